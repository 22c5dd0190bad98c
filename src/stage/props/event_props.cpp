/*
 * Runs a set of scripted stage props: a falling sign, a toppling piece, a folding gate, a swinging
 * part and others. The set-up function gives some kinds the starting model, tree or angles that
 * their run functions count on. Each run function then advances its motion before it draws,
 * keeping its progress in the prop record between frames. Most motions wait for an event flag, one
 * for a shot, and one is read from a camera path.
 */
#include "event_props.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "skip_prompt.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// A number at or past the table's size in bytes reads as not set.
bool flag(u32 n) { return n < sizeof g_event_flags && g_event_flags[n] != 0; }

void rotate_zyx(const s32 a[3]) {
    matrix_rotate_z(a[2]);
    matrix_rotate_y(a[1]);
    matrix_rotate_x(a[0]);
}

// Advances a tree's frame up to its frame count - 2 and holds there.
void advance_held(model_tree_anim& anim) {
    // A tree of 10 frames stops at frame 8; one with two frames or fewer never leaves frame 0.
    const s32 last = model_tree_frame_count(&anim) - 2;
    if (anim.frame < last) ++anim.frame;
}

// Kind 13.
constexpr s16 sign_lit = 7552, sign_dark = 7553, sign_post = 7546;
constexpr u32 sign_drop_flag = 109;
constexpr f32 sign_floor = -6.0f;
// Kind 27.
constexpr u32 anim_flag = 97;
constexpr s16 anim_still_model = 6270;
// Kind 28.
constexpr u32 topple_flag = 96;
constexpr s32 quarter = 0x4000;
constexpr u32 cue_thud = 0x1A16A9;
// Kind 30.
constexpr u32 fly_flag = 103;
// Kind 32.
constexpr u32 gate_rise_flag = 55, gate_leaf1_flag = 107, gate_leaf2_flag = 108;
constexpr u32 cue_gate_leaf = 0x2216A9, cue_gate_bar = 0x2516A9;
constexpr s32 gate_step = 0x200;
constexpr s16 gate_model = 6735, gate_leaf = 6736, gate_bar = 6742;
// Kind 35.
constexpr u32 swing_flag = 104, swing_stop_flag = 105;
constexpr u32 cue_swing = 0x1C16A9;
// Kind 44.
constexpr s16 hit_set_other_model = 4297, hit_set_shadow = 4406;
// Kind 73.
constexpr u32 pose_path = 411;
constexpr s16 pose_model = 6470;

} // namespace

void event_prop_set_up(prop_record* p, s32 kind) {
    switch (kind) {
    case 13: p->model = sign_dark; break;
    case 27: p->anim.tree = 7, p->anim.motion = 508; break;
    case 28: p->anim.tree = 10, p->anim.motion = 496; break;
    // prop_gate_run plays each cue while its angle still equals the starting value, so these three
    // must agree with the values it tests.
    case 32:
        p->angles[0] = 0;            // the bar
        p->angles[1] = 0x4000;       // leaf 1
        p->phase = 0x8000;           // leaf 2
        break;
    case 73: p->head.radius = 12.0f; break;
    default: break;
    }
}

void prop_falling_sign_run(task_header* task) {
    prop_record* p = prop_of(task);
    // Taken before the section check, so it tells about the section the record held on entry. The
    // script's section is cut to 8 bits to compare like with like.
    const bool changed = p->section != u8(g_script_section);
    if (prop_section_passed(p, p->value)) task_end_current();
    s32& blink_stopped = p->counters[0];
    if (changed) {
        // Nothing here clears this again: after a section change the sign stays dark until the
        // drop lights it.
        blink_stopped = 1;
        p->model = sign_dark;
    }
    if (g_stage == 1 && flag(119)) prop_end(p);
    f32& y = p->position[1];
    // A skipped scene puts the sign straight on its floor, leaving out whatever remains of the
    // fall and its landing cue.
    if (flag(sign_drop_flag) && g_skip_prompt_used) {
        y = sign_floor;
        p->state = 2;
    }
    switch (p->state) {
    case 0:
        if (!blink_stopped && g_frame_count_b % 40 == 0) p->model = p->model == sign_lit ? sign_dark : sign_lit;
        if (flag(sign_drop_flag)) {
            sound_play_cue(0x19A9);
            sound_play_cue(0x3517A9);
            p->state = 1;
            p->model = sign_lit;
        }
        break;
    case 1:
        p->velocity[1] -= 0.02f;
        y += p->velocity[1];
        if (y < sign_floor) {
            y = sign_floor;
            p->state = 2;
            p->amplitude = 0.4f;
            sound_play_cue(0x1916A9);
        }
        break;
    case 2:
        // The sway along z changes side every frame and loses 7.5 percent: 0.4, -0.37, 0.342 and
        // so on. It drops below 0.05 after 27 frames and is then set to zero.
        p->amplitude *= -0.925f;
        if (std::fabs(p->amplitude) < 0.05f) {
            p->amplitude = 0.0f;
            p->state = 3;
        }
        break;
    default: break;
    }
    // The sign's model lies in world coordinates; the post hangs at the prop's place.
    model_draw(u32(u16(p->model)));
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], y, p->position[2] + p->amplitude);
        model_draw(u32(sign_post));
        matrix_pop(1);
    }
}

void prop_flag_anim_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (g_route_choice == 1) task_end_current();
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(s32(p->head.angle_y));
    if (flag(anim_flag)) {
        // The frame moves on even while the tree is not ready to draw, so a late tree appears
        // partway through its motion.
        advance_held(p->anim);
        if (model_tree_ready(&p->anim)) model_tree_draw_alt_lights(&p->anim);
    } else {
        model_draw_alt_lights(u32(anim_still_model));
    }
    matrix_pop(1);
}

void prop_topple_on_flag_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    s32& speed = p->spins[0];
    s32 angle = s32(p->head.angle_x);
    // Starts the fall only from exactly 0. The speed grows before it is used, so the angle goes
    // 48, 128, 240; the 32nd frame would reach 17408 and is held at 16384 with a single thud.
    if (flag(topple_flag) && angle == 0) speed = 16;
    if (speed > 0 && angle < quarter) {
        speed += 32;
        angle += speed;
        if (angle > quarter) {
            sound_play_cue(cue_thud);
            angle = quarter;
        }
        p->head.angle_x = u32(angle);
    }
    // The motion above has already run, so it does not wait for the tree. The ready test comes
    // first, so that no matrix is pushed and left behind.
    if (!model_tree_ready(&p->anim) || !matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->angles[1]);
    matrix_rotate_x(angle);
    matrix_translate(0.0f, 0.0f, -6.5f);
    model_tree_draw_alt_lights(&p->anim);
    matrix_pop(1);
}

void prop_fly_off_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // Nothing stops the flight while the flag is set. From rest, ten frames drop it about 1.5
    // units and carry it 8 along z.
    if (flag(fly_flag)) {
        p->angles[0] = prop_angle_add(p->angles[0], -0x100);
        p->angles[2] = prop_angle_add(p->angles[2], 0x100);
        p->velocity[1] -= 0.02722f;
        p->position[1] += p->velocity[1];
        p->position[2] += 0.8f;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    rotate_zyx(p->angles);
    model_draw(525);
    matrix_pop(1);
}

void prop_gate_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // Follows the eye's height on every frame the flag is set; once the flag clears, the gate
    // keeps its last height.
    if (flag(gate_rise_flag)) p->position[1] = camera_displayed_slot().pose.eye[1] - 15.0f;
    s32& leaf1 = p->angles[1];
    s32& leaf2 = p->phase;
    s32& bar = p->angles[0];
    s32& counter = p->counters[0];
    if (flag(gate_leaf1_flag)) {
        // The test comes before the step, so the leaf takes 33 steps and rests at 0x8200, one step
        // past 0x8000. Leaf 2 ends at 0xC200 and the bar at 0x1200 in the same way.
        if (leaf1 <= 0x8000) {
            if (leaf1 == 0x4000) sound_play_cue(cue_gate_leaf);
            leaf1 += gate_step;
        }
        ++counter;
    }
    if (flag(gate_leaf2_flag) && leaf2 <= 0xC000) {
        if (leaf2 == 0x8000) sound_play_cue(cue_gate_leaf);
        leaf2 += gate_step;
    }
    // The counter runs only under leaf 1's flag, so from zero the bar starts on the 40th such
    // frame, after leaf 1 has come to rest.
    if (counter > 39 && bar <= 0x1000) {
        if (bar == 0) sound_play_cue(cue_gate_bar);
        bar += gate_step;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    model_draw(u32(gate_model));
    if (matrix_push(nullptr)) {
        matrix_translate(9.619f, 0.0451f, -8.4127f);
        matrix_rotate_y(leaf1);
        model_draw(u32(gate_leaf));
        matrix_translate(-6.5f, 0.0f, 0.0f);
        // The second panel hinges on the end of the first and folds twice as fast: at 0x4000 the
        // turn is a whole circle and the panels lie in line, at 0x8000 it is half a circle and
        // they lie folded together.
        matrix_rotate_y(s32(u32(-0x4000 - leaf1) * 2u));
        model_draw(u32(gate_leaf));
        matrix_pop(1);
    }
    if (matrix_push(nullptr)) {
        matrix_translate(-3.988f, 0.0451f, -9.6331f);
        matrix_rotate_y(leaf2);
        model_draw(u32(gate_leaf));
        matrix_translate(-6.5f, 0.0f, 0.0f);
        // The factor is -2 in 32 bits. Leaf 2 starts at 0x8000, where this makes a whole circle,
        // so its panels also begin in line.
        matrix_rotate_y(s32(u32(leaf2) * 0xFFFFFFFEu));
        model_draw(u32(gate_leaf));
        matrix_pop(1);
    }
    matrix_translate(-3.2134f, 13.0f, -2.0f);
    matrix_rotate_x(bar);
    // Lifted after the turn, so the bar turns about a point 1 below its model's origin.
    matrix_translate(0.0f, 1.0f, 0.0f);
    model_draw(u32(gate_bar));
    matrix_pop(1);
}

void prop_fixed_swing_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    s32& counter = p->counters[0];
    s32& yaw = p->angles[1];
    if (flag(swing_flag) && !flag(swing_stop_flag)) {
        if (p->state == 0) {
            ++counter;
            // The count stands still during a swing, so the waits are 20 and 30 frames by turns.
            if (counter == 20 || counter == 50) {
                p->state = 1;
                sound_play_cue(cue_swing);
            }
            if (counter == 50) counter = 0;
        } else {
            // Out fast and back slowly: the yaw peaks at 1536 on the second frame, when the phase
            // is 0x4000, and the seventh frame passes 0x8000 and resets it.
            p->phase += p->phase < 0x4000 ? 0x2000 : 0x1000;
            yaw = s32(wqSin(f32(p->phase) * (2.0f * 3.14159265f / 65536.0f)) * 1536.0f);
            if (p->phase > 0x8000) {
                p->phase = 0;
                p->state = 0;
                yaw = 0;
            }
        }
    } else {
        // Only the yaw is cleared; a swing cut short keeps its phase and goes on from there if the
        // flags allow it again.
        yaw = 0;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(-620.552f, 66.2938f, -997.982f);
    matrix_rotate_y(yaw);
    model_draw(6375);
    matrix_pop(1);
}

void prop_anim_on_hit_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // Frame 0 means not yet shot. The first hit moves the frame to 1, so later hits are not
    // counted and the prop is no longer registered below.
    if (p->anim.frame == 0 && (p->head.flags & prop_flag_hit)) {
        // Copied before the hit bit is cleared, because the spark still needs the flags to tell
        // which player shot.
        const u32 flags = p->head.flags;
        prop_count_shot(flags, 1);
        sound_play_cue(cue_thud);
        p->head.flags &= ~prop_flag_hit;
        p->anim.frame = 1;
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.5f);
    } else if (p->anim.frame > 0) {
        advance_held(p->anim);
    }
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        rotate_zyx(p->angles);
        if (p->index <= 1) {
            if (model_tree_ready(&p->anim)) model_tree_draw(&p->anim);
        } else {
            model_draw(u32(hit_set_other_model));
        }
        matrix_pop(1);
    }
    if (matrix_push(nullptr)) {
        // Laid just above the ground whatever the prop's own height, so the two do not share a
        // plane.
        matrix_translate(p->position[0], g_ground_height + 0.2f, p->position[2]);
        matrix_scale(8.0f, 1.0f, 8.0f);
        model_draw(u32(hit_set_shadow));
        matrix_pop(1);
    }
    if (p->anim.frame == 0) prop_register_at_height(p, 5.0f);
}

void prop_path_pose_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (g_scene == scene_demo_play) prop_end(p);
    if (prop_section_passed(p, p->value)) task_end_current();
    path_sample s{};
    // counters[0] is only read here, as the path frame. When the path gives no sample, the last
    // pose stays.
    if (path_eval(pose_path, f32(p->counters[0]), &s)) {
        p->position[0] = s.x, p->position[1] = s.y, p->position[2] = s.z;
        p->angles[0] = s.angle_x, p->angles[1] = s.angle_y, p->angles[2] = s.angle_z;
    }
    if (matrix_push(nullptr)) {
        // The z offset is added only for drawing, so it does not build up in the position when the
        // path gives no new one.
        matrix_translate(p->position[0], p->position[1], p->position[2] + p->velocity[2]);
        rotate_zyx(p->angles);
        if (g_point_lights_on) model_draw_alt_lights(u32(pose_model));
        else model_draw(u32(pose_model));
        matrix_pop(1);
    }
    prop_register_at_height(p, 8.0f);
}
