// Special enemy A's body each frame: the pose, the ground following of its two legs, the leg
// corrections eased toward the solver's targets, the pulse and the shutter on its body, and
// the drawing of its parts (the model's own bone draw is off).
#include <cstring>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "enemy_a_legs.h"
#include "enemy_a_tables.h"
#include "float_to_int.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// While this is set, enemy_a_draw_body leaves the frame counter alone, but the body is still drawn
// and its legs, pulse and shutter keep stepping.
constexpr u32 flag_pose_held = 0x4000;
constexpr u32 flag_no_ground_following = 0x20000;
// Divided by the pulse's speed to give the pause at each end, so a faster pulse also rests for
// less time: speed 2 waits 15 calls.
constexpr f32 pulse_rest = 30.0f;

struct leg_parts {
    u32 thigh, shin, foot;
};
// The same order indexes bends, ankle, ground, has and targets below, so entry 0 must stay the leg
// that the _a fields correct.
constexpr leg_parts legs[2] = { { 13, 14, 15 }, { 10, 11, 12 } };   // leg A, leg B

// A matrix of the stack's convention times the camera's world matrix: camera space to world.
void to_world(const f32 camera_space[16], f32 out[16]) {
    // A failed push leaves nothing to pop, so this path returns before matrix_pop with the input
    // copied unchanged.
    if (!matrix_push(camera_space)) {
        std::memcpy(out, camera_space, 16 * sizeof(f32));
        return;
    }
    matrix_multiply_right(camera_displayed_world());
    matrix_get(out);
    matrix_pop(1);
}

// The drop is applied in the foot's own axes, so a tilted foot moves the point sideways as well as
// down.
void ankle_point(const actor_part& foot, f32 out[3]) {
    f32 world[16];
    to_world(foot.bone_matrix, world);
    const f32 drop[3] = { 0.0f, -enemy_a_ankle_drop, 0.0f };
    matrix_push(world);
    matrix_transform_point(drop, out);
    matrix_pop(1);
}

// Runs the model number back and forth between pulse_low and pulse_high. With a high of 804 and
// speed 2, 803 becomes 805, is clamped to 804, waits 15 calls and then descends at -2.
void step_pulse(enemy_a_block& b) {
    if (b.pulse_delay != 0) {
        --b.pulse_delay;
        return;
    }
    b.pulse_model = s16(float_to_int(f32(b.pulse_model) + b.pulse_speed));
    if (b.pulse_speed > 0.0f && b.pulse_model >= b.pulse_high) {
        b.pulse_model = b.pulse_high;
        b.pulse_delay = s16(float_to_int(pulse_rest / b.pulse_speed));
        b.pulse_speed = -b.pulse_speed;
    } else if (b.pulse_speed < 0.0f && b.pulse_model <= b.pulse_low) {
        b.pulse_model = b.pulse_low;
        // The sign is turned before the division here, and after it at the high end, so that the
        // delay comes out positive both times.
        b.pulse_speed = -b.pulse_speed;
        b.pulse_delay = s16(float_to_int(pulse_rest / b.pulse_speed));
    }
}

// The typeable bit changes only at the two ends. An opening shutter therefore stays untypeable
// until fully open, and a closing one stays typeable until fully shut.
void step_shutter(actor& a, enemy_a_block& b) {
    if (b.shutter_delay != 0) {
        // A negative delay holds the shutter; it stays negative however long the hold lasts.
        if (b.shutter_delay > -32768) --b.shutter_delay;
        return;
    }
    const enemy_a_shutter_row& row = enemy_a_shutter_timing[enemy_a_level()];
    const u32 cycle = b.shutter_cycle < 0 ? 0u : (b.shutter_cycle > 2 ? 2u : u32(b.shutter_cycle));
    b.shutter_model = s16(float_to_int(f32(b.shutter_model) + b.shutter_speed));
    if (b.shutter_model <= b.shutter_shut) {
        a.word_class |= word_class_not_typeable;
        b.shutter_model = b.shutter_shut;
        b.shutter_delay = row.shut_time[cycle];
        b.shutter_speed = row.opening_speed;
        // The cycle advances on shutting, after its shut time is read. From 0 the times used are
        // shut 0, open 1, shut 1, open 2, and column 2 from then on.
        b.shutter_cycle = s16(cycle < 2 ? cycle + 1 : 2);
    } else if (b.shutter_model >= b.shutter_open) {
        a.word_class &= ~word_class_not_typeable;
        b.shutter_model = b.shutter_open;
        b.shutter_delay = row.open_time[cycle];
        b.shutter_speed = row.closing_speed;
    }
}

// Replaces the top matrix and leaves it there for the caller to build on. Model numbers 0 and 1
// draw nothing, which is how draw_leg gets only the lifted thigh matrix.
void draw_at(const f32 matrix[16], const f32 lift[3], u32 model) {
    matrix_set(matrix);
    f32 p[3];
    matrix_get_position(p);
    for (u32 i = 0; i < 3; ++i) p[i] += lift[i];
    matrix_set_position(p);
    if (model > 1) model_draw(model);
}

// The shin is chained from the corrected thigh instead of using its own bone matrix, so knee must
// be the whole bend: the pose's bend plus the correction.
void draw_leg(const actor& a, const leg_parts& leg, const f32 lift[3], s32 yaw, s32 pitch, s32 knee) {
    draw_at(a.parts[leg.thigh].bone_matrix, lift, 0);
    matrix_rotate_y(yaw);
    matrix_rotate_x(pitch);
    if (a.parts[leg.thigh].part_model > 1) model_draw(a.parts[leg.thigh].part_model);
    matrix_translate(0.0f, -enemy_a_thigh_length, 0.0f);
    matrix_rotate_x(knee);
    if (a.parts[leg.shin].part_model > 1) model_draw(a.parts[leg.shin].part_model);
    matrix_translate(0.0f, -enemy_a_shin_length, 0.0f);
    f32 ankle[3];
    matrix_get_position(ankle);
    // The foot keeps the pose's orientation and takes only its position from the chain, so ankle
    // has to be read before this overwrites the matrix.
    matrix_set(a.parts[leg.foot].bone_matrix);
    matrix_set_position(ankle);
    if (a.parts[leg.foot].part_model > 1) model_draw(a.parts[leg.foot].part_model);
}

void draw_parts(const actor& a, const enemy_a_block& b, f32 offset, const s32 bends[2]) {
    // The body's lift is along the world's up axis, which the view turns into camera space.
    const f32* view = camera_displayed_view();
    const f32 lift[3] = { offset * view[4], offset * view[5], offset * view[6] };
    // The drawing below overwrites the top matrix, so one pushed level keeps the caller's intact.
    if (!matrix_push(nullptr)) return;
    for (u32 part = 1; part <= 9; ++part) {
        draw_at(a.parts[part].bone_matrix, lift, a.parts[part].part_model);
        if (part != 1) continue;
        model_draw(u32(b.pulse_model));
        model_draw(u32(b.shutter_model));
    }
    draw_leg(a, legs[0], lift, b.hip_yaw_a, b.hip_pitch_a, b.knee_a + bends[0]);
    draw_leg(a, legs[1], lift, b.hip_yaw_b, b.hip_pitch_b, b.knee_b + bends[1]);
    matrix_pop(1);
}

} // namespace

// Law of cosines: a, b and c are squared sides, e and g the lengths whose squares are b and c, and
// the result is the angle opposite a, with 0x10000 as a full turn. For a = 3 and the rest 1, v is
// -0.5, the arctangent gives -60 degrees, and adding 0x8000 makes 120.
s32 enemy_a_cosine_angle(f32 a, f32 b, f32 c, f32 e, f32 g) {
    const f32 numerator = b + c - a;
    const f32 denominator = 2.0f * e * g;
    // A side of length 0 leaves no triangle: the angle is taken as its limit by the sign.
    if (!(denominator != 0.0f)) return numerator < 0.0f ? 0x8000 : 0;
    const f32 v = numerator / denominator;
    if (!(v == v)) return 0;
    // These limits keep the square root's argument from going negative, and the zero case avoids
    // dividing by v.
    if (v >= 1.0f) return 0;
    if (v <= -1.0f) return 0x8000;
    if (v == 0.0f) return 0x4000;
    const s32 angle = angle_from_radians(wqArcTan(wqSqrt(1.0f - v * v) / v));
    return v < 0.0f ? angle + 0x8000 : angle;
}

s32 enemy_a_angle_approach(s32 target, s32 angle, f32 factor) {
    s32 difference = s32(u16(u32(target - angle)));
    if (difference > 0x8000) difference -= 0x10000;
    return angle + float_to_int(f32(difference) * factor);
}

// Each pair holds the last frame it covers and its mode, and the first match wins, so pairs must
// be in rising order. With ends 10, 20 and -1, frame 10 takes the first, 11 the second and 21 the
// third.
s32 enemy_a_foot_mode(s32 marks_index, s32 frame) {
    if (marks_index < 0 || marks_index >= enemy_a_marks_count) return enemy_a_foot_mode_none;
    const enemy_a_marks& m = enemy_a_motion_marks[marks_index];
    for (const auto& pair : m.pairs)
        if (pair[0] == -1 || pair[0] >= frame) return pair[1];
    return enemy_a_foot_mode_none;
}

void enemy_a_set_marks(s32 index) {
    if (!g_enemy_a_block) return;
    if (index < 0 || index >= enemy_a_marks_count) {
        wqTrace("enemy A: marks record %d is outside 0..%d; the last one stays\n", index, enemy_a_marks_count - 1);
        return;
    }
    g_enemy_a_block->marks_index = s16(index);
}

// A missing block counts as shut. Between the two ends both queries return 0, so neither is the
// negation of the other.
u32 enemy_a_shutter_is_open(const enemy_a_block* b) { return b && b->shutter_model >= b->shutter_open ? 1 : 0; }
u32 enemy_a_shutter_is_shut(const enemy_a_block* b) { return !b || b->shutter_model <= b->shutter_shut ? 1 : 0; }

void enemy_a_draw_body(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    light_apply_scene_light1();
    // The bone matrices read below come from this call, so it has to precede the ankle, knee and
    // leg work.
    model_update_draw(a->model, a->pos, a->parts);
    if (!(a->flags & flag_pose_held)) ++a->model.frame_counter;

    const bool feet = !(b->mode & enemy_a_legs_off);
    f32 ankle[2][3] = {};
    s32 foot_mode = enemy_a_foot_mode_none;
    if (feet) {
        ankle_point(a->parts[legs[0].foot], ankle[0]);
        ankle_point(a->parts[legs[1].foot], ankle[1]);
        foot_mode = enemy_a_foot_mode(b->marks_index, a->model.motion_frame);
    }
    s32 bends[2];
    for (u32 leg = 0; leg < 2; ++leg)
        bends[leg] = enemy_a_pose_knee_bend(a->parts[legs[leg].thigh].bone_matrix, a->parts[legs[leg].shin].bone_matrix);

    f32 offset = 0.0f;
    enemy_a_leg_angles targets[2] = {};
    // When this is skipped, offset and targets stay zero, so the leg corrections fade back to the
    // plain pose instead of snapping.
    if (feet && !(a->flags & flag_no_ground_following) && !(a->model.track_flags[0] & track_blending)) {
        f32 ground[2];
        for (u32 leg = 0; leg < 2; ++leg)
            ground[leg] = stage_ground_height(ankle[leg][0], ankle[leg][1] + 100.0f, ankle[leg][2]);
        const f32 ankle_y[2] = { ankle[0][1], ankle[1][1] };
        const f32 under = stage_ground_height(a->pos[0], a->pos[1] + 100.0f, a->pos[2]);
        offset = enemy_a_body_offset(foot_mode, ankle_y, ground, a->pos[1], under);
        // The bones were posed before this move, so the same offset is added again to the thigh
        // below and to the drawn parts.
        a->pos[1] += offset;
        u32 has[2];
        for (u32 leg = 0; leg < 2; ++leg)
            has[leg] = enemy_a_foot_has_target(enemy_a_foot_planted(foot_mode, leg), ankle[leg][1], ground[leg], offset);
        if (!has[0] && !has[1]) offset = 0.0f;
        for (u32 leg = 0; leg < 2; ++leg) {
            if (!has[leg]) continue;
            f32 thigh[16];
            to_world(a->parts[legs[leg].thigh].bone_matrix, thigh);
            thigh[13] += offset;
            // Only the height changes: the foot is sent to the ground straight above or below its
            // posed ankle.
            const f32 target[3] = { ankle[leg][0], ground[leg], ankle[leg][2] };
            targets[leg] = enemy_a_leg_targets(thigh, target, bends[leg]);
        }
    }
    b->body_offset = offset;

    // Each call covers half of the remaining angle: from 0 toward 0x400 it goes 0x200, 0x300,
    // 0x380.
    b->hip_pitch_a = enemy_a_angle_approach(targets[0].hip_pitch, b->hip_pitch_a, 0.5f);
    b->hip_yaw_a = enemy_a_angle_approach(targets[0].hip_yaw, b->hip_yaw_a, 0.5f);
    b->knee_a = enemy_a_angle_approach(targets[0].knee, b->knee_a, 0.5f);
    b->hip_pitch_b = enemy_a_angle_approach(targets[1].hip_pitch, b->hip_pitch_b, 0.5f);
    b->hip_yaw_b = enemy_a_angle_approach(targets[1].hip_yaw, b->hip_yaw_b, 0.5f);
    b->knee_b = enemy_a_angle_approach(targets[1].knee, b->knee_b, 0.5f);

    step_pulse(*b);
    step_shutter(*a, *b);
    if (a->model.model_flags & model_flag_draw_bones) draw_parts(*a, *b, offset, bends);
    light_apply_scene_light0();
}
