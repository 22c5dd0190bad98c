// The knock-over set, the stacks and the rocking drum (prop_falling.h): props a shot tips over
// about a point of their hull, or brings down into a row.
#include <cstdint>
#include <cstring>

#include "actor_record.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_fall_tables.h"
#include "prop_falling.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_view_camera.h"
#include "wq_math.h"

namespace {

s32 roll() { return wqRand(0, 32767); }

// The row's angles are in degrees and become angle words here. base[1] keeps the standing height,
// since position[1] changes in the fall: kind 38 uses it as its landing floor and its final
// height.
void place_from_row(prop_record* p, const prop_set_row& row) {
    p->position[0] = row.x, p->position[1] = row.y, p->position[2] = row.z;
    p->angles[0] = prop_angle_from_degrees(row.angle_x);
    p->angles[1] = prop_angle_from_degrees(row.yaw);
    p->angles[2] = prop_angle_from_degrees(row.angle_z);
    p->base[1] = row.y;
    p->model = s16(knockover_model);
}

// ---- kind 38 ----
constexpr f32 knockover_radius = 3.0f;
constexpr f32 knockover_gravity = 0.04083f;
// Gravity is taken off from the frame of the shot on: 0.75 - 18 * 0.04083 is still above 0 and
// 0.75 - 19 * 0.04083 is below it, so a prop rises for 18 frames.
constexpr f32 knockover_jump = 0.75f;
constexpr f32 spin_growth = 1.05f;
constexpr s32 upright = 0x4000;      // the z angle it comes to rest on
constexpr s32 settle_steps = 2;      // yaw back to 0 and z back upright

// 128 to 256 angle units a frame, about 0.7 to 1.4 degrees, with a second draw for the sign. It is
// never 0, which knockover_settle relies on: a spin that began at 0 would never count its step.
s32 random_spin() {
    const s32 size = 128 + roll() % 129;
    return (roll() & 1) ? -size : size;
}

bool same_sign(s32 a, s32 b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// Runs each frame after the contact, on the spins prop_knockover_run has reversed. They grow by 5
// percent a frame, truncated: -256 becomes -268, then -281. Yaw and z each add one to counters[0],
// in either order, and the second one ends the motion.
void knockover_settle(prop_record* p) {
    s32& yaw_spin = p->spins[1];
    s32& z_spin = p->spins[2];
    yaw_spin = s32(f32(yaw_spin) * spin_growth);
    z_spin = s32(f32(z_spin) * spin_growth);
    p->angles[1] = prop_angle_add(p->angles[1], yaw_spin);
    p->angles[2] = prop_angle_add(p->angles[2], z_spin);
    // A stopped spin (0) has no sign: its step cannot count a second time.
    if (same_sign(p->angles[1], yaw_spin)) {
        // The yaw has the sign of its spin once it has passed 0; a yaw of exactly 0 counts a frame
        // later.
        p->angles[1] = 0;
        yaw_spin = 0;
        ++p->counters[0];
    }
    // The test follows the direction of turn, and an overshoot is snapped back: from 0x4100 a spin
    // of -300 leads to 16340, under 0x4000 (16384), so the angle becomes 0x4000.
    if ((z_spin > 0 && p->angles[2] >= upright) || (z_spin < 0 && p->angles[2] <= upright)) {
        p->angles[2] = upright;
        z_spin = 0;
        ++p->counters[0];
    }
    if (p->counters[0] >= settle_steps) {
        // State 0 lets the prop be shot again. The pivoting left its height wherever the turn put
        // it, so it goes back to base[1] for the next knock.
        p->state = 0;
        p->position[1] = p->base[1];
    }
}

// ---- kind 39 ----
constexpr f32 stack_radius = 5.0f;
constexpr f32 flat_rest = 0.463f;      // segment 0 lies flat
constexpr f32 rolled_rest = 1.6205f;   // the others stand on their tread
constexpr f32 row_spacing = 1.2f;
constexpr f32 slide = 0.3f, drop = 0.4083f;
constexpr s32 rolled_yaw = 0x17C0, turn_step = 0x300;
constexpr s32 end_after = 60;

s32& collapse_count(prop_record& p) { return p.counters[0]; }
s32& end_count(prop_record& p) { return p.counters[1]; }

// One frame of the collapse; true when the top segment is resting.
bool stack_collapse(prop_record& p) {
    const u32 n = stack_segments(u32(p.index));
    if (collapse_count(p) < INT32_MAX) ++collapse_count(p);
    // Each segment overwrites this, from the bottom up, so the value returned is that of the last
    // one looked at.
    bool resting = false;
    for (u32 j = 0; j < n && j < stack_segments_max; ++j) {
        f32* at = p.segment_positions[j];
        s16* turn = p.segment_angles[j];
        if (j == 0 && at[1] <= g_ground_height + flat_rest) {
            at[1] = g_ground_height + flat_rest;
            turn[1] = 0;
            resting = true;
        } else if (j > 0 && !(at[1] > g_ground_height + rolled_rest)) {
            // Segment 0 was moved earlier in this same pass, so the row is measured from its new
            // z: segment 3 goes to 3.6 less. This is repeated every frame, so resting segments
            // follow segment 0 while it still slides.
            at[2] = p.segment_positions[0][2] - row_spacing * f32(j);
            at[1] = g_ground_height + rolled_rest;
            turn[1] = s16(rolled_yaw - s32(j));
            resting = true;
        } else {
            at[2] -= slide;
            resting = false;
            // Segment j starts to drop two frames after segment j - 1.
            if (s32(2 * j) < collapse_count(p)) {
                // Segment 0 drops from count 1, segment 1 from count 3, segment 3 from count 7;
                // until then a segment only slides. The u16 sum lets the yaw wrap round.
                turn[1] = s16(u16(turn[1]) + u16(turn_step));
                at[1] -= drop;
            }
        }
    }
    return resting;
}

// ---- kind 49 ----
constexpr f32 rocker_margin = 0.1f;
constexpr f32 shadow_lift = 0.1f, shadow_size = 10.0f;

s32 rock_impulse() {
    const s32 size = 256 + roll() % 257;
    return (roll() & 1) ? -size : size;
}

// The lowest rim point under the ground other than the one it stands on becomes the new one.
void rocker_contact(prop_record* p) {
    f32 turn[16];
    if (!prop_turn_matrix(p->angles, prop_turn_yzx, turn)) return;
    s32 lowest = -1;
    f32 lowest_y = 0.0f, lowest_o[3] = {};
    for (u32 i = 0; i < rocker_hull_count; ++i) {
        if (s32(i) == p->contact_point) continue;
        f32 o[3];
        prop_turn_point(turn, rocker_hull[i], o);
        // The position is still the last frame's while the angles are new, so this finds the
        // points the new turn pushes under the ground before the drum is placed again.
        const f32 y = p->position[1] + o[1];
        if (!(y < g_ground_height - rocker_margin)) continue;
        if (lowest < 0 || y < lowest_y) lowest = s32(i), lowest_y = y, std::memcpy(lowest_o, o, sizeof o);
    }
    // With no other point deep enough, the drum keeps its contact point and the pivot in scale.
    if (lowest < 0) return;
    p->contact_point = s8(lowest);
    p->scale[0] = p->position[0] + lowest_o[0];
    p->scale[1] = g_ground_height;
    p->scale[2] = p->position[2] + lowest_o[2];
}

// A contact point that is negative or past the hull's end gives point 0, so the result can index a
// hull of count points.
s32 contact_index(const prop_record& p, u32 count) {
    return p.contact_point >= 0 && u32(p.contact_point) < count ? p.contact_point : 0;
}

} // namespace

void prop_create_knockover_set(actor* spawner) {
    const u16 value = prop_spawn_value(spawner);
    for (u32 i = 0; i < knockover_row_count; ++i) {
        prop_record* p = prop_new(prop_knockover_run);
        if (!p) return;   // the task heap traced it
        p->value = s16(value);
        p->index = s16(i);
        place_from_row(p, knockover_rows[i]);
        p->head.radius = knockover_radius;
    }
}

// State 0 waits for a shot, falling lasts until a hull point goes below base[1], and pivoting
// turns the prop back about that point until it settles. The state is read again before drawing,
// so the contact frame is already drawn about its pivot.
void prop_knockover_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    u32& flags = p->head.flags;
    if (p->state == 0 && (flags & prop_flag_hit)) {
        prop_count_shot(flags, 0);
        sound_play_cue(fall_cue_knock);
        spark_spawn_at_aim(prop_shot_player(flags), p, 0.7f);
        p->velocity[1] = knockover_jump;
        p->model = s16(knockover_down_model);
        p->state = prop_contact_falling;
        p->spins[1] = random_spin();
        p->spins[2] = random_spin();
    }
    // Cleared in every state, so a shot during the fall is dropped rather than kept until the prop
    // has settled.
    flags &= ~prop_flag_hit;
    prop_clear_player_bits(p);

    if (p->state == prop_contact_falling) {
        p->velocity[1] -= knockover_gravity;
        p->angles[2] = prop_angle_add(p->angles[2], p->spins[2]);
        p->angles[1] = prop_angle_add(p->angles[1], p->spins[1]);
        p->position[1] += p->velocity[1];
        // Tested only on the way down, so a hull point under the floor at take-off does not count
        // as the landing.
        if (p->velocity[1] < 0.0f &&
            prop_tip_find_contact(p, knockover_hull, knockover_hull_count, p->base[1], 0.0f, prop_turn_zyx)) {
            // Both turns go back at twice the speed: a spin of 200 becomes -400. Settling starts
            // on the next frame.
            p->spins[1] *= -2;
            p->spins[2] *= -2;
            p->counters[0] = 0;
        }
    } else if (p->state == prop_contact_pivoting) {
        knockover_settle(p);
    }

    if (p->state == prop_contact_pivoting) {
        const f32 pivot_y = p->scale[1];
        // Lowered for this placement alone and then put back; otherwise the prop would sink
        // another 0.5 each frame.
        p->scale[1] = pivot_y - 0.5f;
        prop_tip_place_about_pivot(p, knockover_hull[contact_index(*p, knockover_hull_count)], prop_turn_zyx);
        p->scale[1] = pivot_y;
        if (matrix_push(p->world_matrix)) {
            model_draw(u32(u16(p->model)));
            matrix_pop(1);
        }
    } else if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_zyx);
        model_draw(u32(u16(p->model)));
        matrix_pop(1);
    }
    prop_register_at_height(p, -1.0f);
}

void prop_create_stack_set(actor* spawner) {
    const u16 value = prop_spawn_value(spawner);
    for (u32 k = 0; k < stack_row_count; ++k) {
        prop_record* p = prop_new(prop_stack_run);
        if (!p) return;   // the task heap traced it
        p->value = s16(value);
        p->index = s16(k);
        place_from_row(p, stack_rows[k]);
        p->head.radius = stack_radius;
        // Every segment slot is filled, whatever number stack_segments gives for this index. Slot
        // 3 stands 3 * 0.926 = 2.778 above the prop, and each x offset is -2048 to 2048, about 11
        // degrees either way.
        for (u32 j = 0; j < stack_segments_max; ++j) {
            p->segment_positions[j][0] = p->position[0];
            p->segment_positions[j][1] = p->position[1] + f32(j) * stack_segment_height;
            p->segment_positions[j][2] = p->position[2];
            p->segment_angles[j][0] = s16(roll() % 4097 - 2048);
        }
    }
}

void prop_stack_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // The count starts at 1 when the collapse reports rest, so it passes 60 on the 60th frame
    // after that.
    if (end_count(*p) > 0) {
        ++end_count(*p);
        if (end_count(*p) > end_after) task_end_current();
    }
    if (p->state == 0 && prop_react_to_shot(p, fall_cue_knock, 1.0f, false, true)) {
        p->state = 1;
        collapse_count(*p) = 0;
    }
    if (p->state == 1 && stack_collapse(*p) && end_count(*p) == 0) end_count(*p) = 1;

    // 0 is even, so the stack is drawn every frame until the end count starts; after that it
    // flickers, drawn on even counts only.
    if (!(end_count(*p) & 1)) {
        const u32 n = stack_segments(u32(p->index));
        for (u32 j = 0; j < n && j < stack_segments_max; ++j) {
            if (!matrix_push(nullptr)) break;
            const f32* at = p->segment_positions[j];
            const s16* turn = p->segment_angles[j];
            matrix_translate(at[0], at[1], at[2]);
            matrix_rotate_z(p->angles[2]);
            matrix_rotate_y(prop_angle_add(p->angles[1], turn[1]));
            matrix_rotate_x(prop_angle_add(p->angles[0], turn[0]));
            model_draw(u32(u16(p->model)));
            matrix_pop(1);
        }
    }
    if (p->state == 0) prop_register_at_height(p, 3.0f);
}

void prop_rocker_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    u32& flags = p->head.flags;
    if (flags & prop_flag_hit) {
        prop_count_shot(flags, 0);
        sound_play_cue(fall_cue_rock);
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.0f);
        // A hit acts at any time and replaces the velocities instead of adding to them. The yaw
        // spin is -768 to -256, so the drum always turns the same way.
        p->spins[0] = rock_impulse();
        p->spins[2] = rock_impulse();
        p->spins[1] = roll() % 513 - 768;
        flags &= ~prop_flag_hit;
    }
    prop_clear_player_bits(p);

    s32& x = p->angles[0];
    s32& z = p->angles[2];
    // x and z are pulled back towards 0. From x 0 and velocity 320, the first frame takes off 320
    // / 32 = 10 and x becomes 310 * 0.99 = 306; the next takes off 616 / 32 = 19.
    p->spins[0] -= (x + p->spins[0]) / 32;
    p->spins[1] = s32(f32(p->spins[1]) * 0.95f);
    p->angles[1] = prop_angle_add(p->angles[1], p->spins[1]);
    p->spins[2] -= (z + p->spins[2]) / 32;
    x = s32(f32(x + p->spins[0]) * 0.99f);
    z = s32(f32(z + p->spins[2]) * 0.99f);

    // The contact needs the new angles, and the placement needs the new pivot. Both use
    // prop_turn_yzx; with different orders the chosen rim point would not stay on its pivot.
    rocker_contact(p);
    prop_tip_place_about_pivot(p, rocker_hull[contact_index(*p, rocker_hull_count)], prop_turn_yzx);
    if (matrix_push(p->world_matrix)) {
        model_draw(rocker_model);
        matrix_pop(1);
    }
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], g_ground_height + shadow_lift, p->position[2]);
        matrix_scale(shadow_size, 1.0f, shadow_size);
        model_draw(rocker_shadow_model);
        matrix_pop(1);
    }
    prop_register_at_height(p, 1.0f);
}
