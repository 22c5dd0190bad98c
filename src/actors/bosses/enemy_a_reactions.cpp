// How special enemy A takes a finished word: it flinches where it stands, or, hit in the air
// during a leap, is thrown back to the ground and gets up. Once its hit points are used up the
// reaction leads into the encounter's defeat: it walks to the back edge of the arena,
// collapses into the water, floats up and drifts (the first two encounters) and leaves the
// enemy count. The reactions close the shutter and hold it shut, so the word rests meanwhile.
#include "camera_slots.h"
#include "enemy_a.h"

#include "actor_record.h"
#include "actor_steering.h"
#include "angle_math.h"
#include "enemy_a_moves.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "word_source.h"
#include "wq_math.h"
#include "zombie_follow.h"

namespace {

constexpr f32 throw_speed = 2.5f;
constexpr f32 fall_gravity = -0.08166666f;
constexpr f32 float_up = 0.00068055553f;
constexpr u32 defeat_group = 49;            // the model group the defeats need
constexpr u32 cue_get_up_water = 0xc16a9;   // phase 2
constexpr u32 cue_get_up = 0x1d16a9;
constexpr u32 cue_collapse = 0x1417a9;
constexpr u32 cue_defeat = 0x1717a9;
constexpr u32 flag_defeated = actor_killed;   // the hit points are used up
constexpr u32 flag_pose_held = enemy_a_flag_pose_held;
constexpr u32 flag_no_ground = enemy_a_flag_no_ground;

// The defeat places, yaw 0x8000.
constexpr f32 defeat_place[3][3] = {
    { -1338.2f, -23.0f, -1931.1f },
    { 227.3f, 23.0f, -2121.9f },
    { 583.2f, -71.3f, -4979.7f },
};

u32 defeated(const actor* a) { return (a->flags & flag_defeated) ? 1 : 0; }

void hold_shut(enemy_a_block& b) {
    if (enemy_a_shutter_is_shut(&b)) b.shutter_delay = -1;
}

// 20 to 50 frames before the shutter moves again, toward open.
void shutter_rest(enemy_a_block& b) { b.shutter_delay = s16(((u32(u16(wqRand(0, 0x7fff))) % 7) + 4) * 5); }

void close_shutter(enemy_a_block& b) {
    b.shutter_speed = -1.0f;
    b.shutter_delay = 0;
}

void resume(actor* a, enemy_a_block& b) {
    switch (b.saved_state) {
    case 7:
        b.cur_state = 5;
        b.cur_step = 0;
        b.roar_count = 0;
        break;
    case 8: case 9: case 12: case 14:
        b.cur_state = 6;
        b.cur_step = 0;
        b.counter = 0;
        break;
    case 10: case 11:
        // The title card or the withdrawal step starts again.
        b.cur_state = b.saved_state;
        b.cur_step = b.saved_step > 0 ? u8(b.saved_step - 1) : 0;
        break;
    default:
        b.cur_state = b.saved_state;
        b.cur_step = 0;
        break;
    }
    a->flags &= ~u32(actor_hit_reaction);
    shutter_rest(b);
    word_source_refresh_stage();
}

// Restarts motion 49 or 48 a frame further each frame with a shorter blend, while counter runs.
void restart_step(actor* a, enemy_a_block& b, s16 marks, s32 motion) {
    if (b.counter == 0) return;
    const u32 blend = b.counter;
    b.marks_index = marks;
    --b.counter;
    motion_play(a->model, motion, s32(b.step_counter - b.counter), s32(blend));
}

void get_up(actor* a, enemy_a_block& b) {
    b.step_counter = 10;
    b.counter = 9;
    b.marks_index = 16;
    motion_play(a->model, 42, 1, 10);
    a->flags &= ~flag_pose_held;
    sound_play_cue(b.phase == 2 ? cue_get_up_water : cue_get_up);
}

// The throw of the knock-down: toward the back of the arena in phase 2, else away from the
// viewer along the line from it (upward too when the enemy is above the camera).
void throw_back(actor* a, const enemy_a_block& b) {
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dy = a->pos[1] - g_view_pos[1];
    const f32 dz = a->pos[2] - g_view_pos[2];
    const s32 e = angle_from_radians(wqArcTan2(dy, wqSqrt(dx * dx + dz * dz)));
    const s32 h = angle_from_radians(wqArcTan2(dx, dz));
    const f32 ce = wqCos(angle_to_radians(e));
    if (b.phase == 2) {
        a->vel[0] = ce * -throw_speed * b.arena_axis[0];
        a->vel[2] = ce * -throw_speed * b.arena_axis[2];
    } else {
        a->vel[0] = wqSin(angle_to_radians(h)) * ce * throw_speed;
        a->vel[2] = wqCos(angle_to_radians(h)) * ce * throw_speed;
    }
    a->vel[1] = wqSin(angle_to_radians(e)) * throw_speed;
    a->accel[1] = fall_gravity;
}

// ---- The defeats.

void place_at(actor* a, const f32 place[3]) {
    for (u32 k = 0; k < 3; ++k) a->pos[k] = place[k];
    a->angle_x = 0;
    a->angle_y = 0x8000;
    a->angle_z = 0;
}

void splash(const f32 at[3], s32 yaw, s32 preset, f32 scale) {
    prop_place p = { { at[0], at[1], at[2] }, { 0, yaw, 0 } };
    prop_spawn_flipbook(p, preset, scale);
}

// Walks backwards to the back edge; there the collapse starts.
u32 reached_back_edge(actor* a, enemy_a_block& b) {
    if (!enemy_a_keep_inside_edge(b.corner[1], b.corner[2], a->pos, 10.0f)) return 1;
    enemy_a_back_toward_home(a, b, 50.0f);
    return 0;
}

void fall_backwards(actor* a) {
    const f32 yaw = angle_to_radians(s32(a->angle_y));
    a->flags |= flag_pose_held;
    a->vel[0] = wqSin(yaw) * 0.7f;
    a->vel[1] = -1.0f;
    a->vel[2] = wqCos(yaw) * 0.7f;
    a->accel[1] = fall_gravity;
}

// Motion 46 takes over from the collapse with the body where it lies; it floats up.
void start_drift(actor* a, enemy_a_block& b) {
    b.marks_index = 18;
    motion_set(a->model, 46);
    a->model.motion_frame = 0;
    zombie_root_rebase(a);
    motion_play(a->model, 46, 0, 10);
    a->vel[0] = -0.03f;
    a->vel[1] = 0.0f;
    a->vel[2] = -0.005f;
    a->angle_y = 0x4000;
    a->accel[1] = float_up;
}

f32 water_under(const actor* a) { return stage_wave_height(a->pos); }

void drift(actor* a) {
    a->pos[0] += a->vel[0];
    a->pos[2] += a->vel[2];
}

// The float, the bob and the still drift, steps `first` to first + 2 of a defeat: the body
// rises to the surface, bobs on it with a shrinking amplitude (kept in vel y) and lies still;
// counter runs down in the last two.
void float_and_bob(actor* a, enemy_a_block& b, u8 first) {
    if (b.cur_step == first) {
        drift(a);
        a->vel[1] += a->accel[1];
        a->pos[1] += a->vel[1];
        if (a->pos[1] >= water_under(a)) {
            b.bob_phase = 0;
            b.bob_step = 0x200;
            a->vel[1] /= wqSin(angle_to_radians(0x200));
            a->flags |= flag_pose_held;
            b.cur_step = u8(first + 1);
        }
    } else if (b.cur_step == first + 1) {
        drift(a);
        const u32 before = b.bob_phase;
        b.bob_phase += u32(b.bob_step);
        if ((before ^ b.bob_phase) & 0x8000) {
            a->vel[1] *= 0.8f;
            if (b.bob_step > 128) b.bob_step -= 64;
            if (a->vel[1] < 0.3f && a->vel[1] > -0.3f) {
                b.bob_phase = 0;
                b.cur_step = u8(first + 2);
            }
        }
        a->pos[1] = water_under(a) + wqSin(angle_to_radians(s32(b.bob_phase & 0xFFFF))) * a->vel[1];
        --b.counter;
    } else if (b.cur_step == first + 2) {
        drift(a);
        a->pos[1] = water_under(a);
        --b.counter;
    }
}

// A head or body that never meets water (a stage without it) settles after this many frames
// of the sinking test, so that the defeat always ends and leaves the count.
constexpr u32 water_wait_limit = 600;

u32 waited_for_water(enemy_a_block& b) { return ++b.wait >= water_wait_limit ? 1 : 0; }

void start_collapse(actor* a, enemy_a_block& b, s32 blend) {
    motion_play(a->model, 29, 0, blend);
    sound_play_cue(cue_collapse);
    b.wait = 0;
    b.cur_step = 2;
}

void leave_play(actor* a) {
    a->flags |= actor_no_focus;
    enemy_a_uncount(a);
}

// Step 0 of the second and last defeats: at the defeat place, still, backing up.
void defeat_set_up(actor* a, enemy_a_block& b, const f32 place[3]) {
    motion_play(a->model, 60, 0, 0);
    b.mode |= enemy_a_fence_off;
    place_at(a, place);
    for (f32& v : a->vel) v = 0.0f;
    a->accel[1] = 0.0f;
    res_request_model_group(defeat_group);
    sound_play_cue(cue_defeat);
    b.cur_step = 1;
}

// Steps 1 and 2 of the second and last defeats: it backs up to the back edge and collapses
// there; at the collapse's frame 45 it falls backwards (step 3). Returns 1 in that frame.
u32 collapse_and_fall(actor* a, enemy_a_block& b) {
    if (b.cur_step == 1) {
        if (reached_back_edge(a, b)) start_collapse(a, b, 5);
        return 0;
    }
    if (b.cur_step != 2) return 0;
    if (a->model.motion_frame >= 15) a->flags |= actor_no_shadow;
    if (!enemy_a_motion_past(a, 45)) return 0;
    fall_backwards(a);
    b.cur_step = 3;
    return 1;
}

} // namespace

void enemy_a_defeat_of_phase(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    // Each encounter ends in its own defeat whichever of its phases the hit points ran out in.
    const s32 state = enemy_a_defeat_state(b->phase);
    b->cur_state = u8(state);
    b->cur_step = 0;
    g_event_flags[state == 20 ? 31 : 17] = 1;
}

void enemy_a_state_flinch(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        a->word_class |= word_class_word_off;
        if (b->saved_state == 11) {
            motion_play(a->model, 43, 0, 10);
        } else {
            b->marks_index = 10;
            motion_play(a->model, 33, 0, 10);
            if (a->flags & flag_no_ground) a->pos[1] = enemy_a_ground_under(a);
        }
        close_shutter(*b);
        b->cur_step = 1;
        [[fallthrough]];
    case 1: {
        enemy_a_back_toward_home(a, *b, 100.0f);
        const s32 frame = a->model.motion_frame;
        const s32 last = motion_frame_count(a->model.motion_id) - 1;
        // A killing word that lands after frame 20 of the flinch still leads to the defeat:
        // the flinch never resumes a defeated enemy.
        if (defeated(a) && (frame >= 20 || frame >= last)) {
            enemy_a_defeat_of_phase(a);
            break;
        }
        if (frame >= last) {
            resume(a, *b);
            break;
        }
        hold_shut(*b);
        break;
    }
    default:
        break;
    }
}

void enemy_a_state_knockdown(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    const s32 last = motion_frame_count(a->model.motion_id) - 1;
    switch (b->cur_step) {
    case 0:
        b->mode &= ~u32(enemy_a_fence_off);
        a->word_class |= word_class_word_off;
        b->step_counter = 10;
        b->counter = 9;
        b->marks_index = 20;
        motion_play(a->model, 49, 1, 10);
        throw_back(a, *b);
        close_shutter(*b);
        b->cur_step = 1;
        break;
    case 1: {
        restart_step(a, *b, 20, 49);
        hold_shut(*b);
        const f32 ground = enemy_a_ground_under(a);
        if (a->pos[1] < ground) {
            a->vel[0] *= 0.1f;
            a->vel[2] *= 0.1f;
            a->vel[1] = a->accel[1] = 0.0f;
            a->pos[1] = ground;
            // Landed after the motion ended (its last pose held): up at once; else at its end.
            if (a->flags & flag_pose_held) {
                get_up(a, *b);
                b->cur_step = 3;
            } else {
                b->cur_step = 2;
            }
        } else if (a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1) {
            a->flags |= flag_pose_held;
        }
        break;
    }
    case 2:
        if (a->model.motion_frame >= last) {
            get_up(a, *b);
            b->cur_step = 3;
        }
        hold_shut(*b);
        break;
    case 3:
        restart_step(a, *b, 29, 48);
        if (a->model.motion_frame >= motion_frame_count(a->model.motion_id)) {
            a->vel[0] = a->vel[2] = 0.0f;
            b->marks_index = 13;
            motion_play(a->model, 39, 0, 10);
            b->cur_step = 4;
        }
        hold_shut(*b);
        break;
    case 4: {
        const s32 frame = a->model.motion_frame;
        if (defeated(a) && (frame >= 60 || frame >= last)) {
            enemy_a_defeat_of_phase(a);
            break;
        }
        if (frame >= last) {
            b->cur_state = 6;
            b->cur_step = 0;
            b->counter = 0;
            a->flags &= ~u32(actor_hit_reaction);
            shutter_rest(*b);
            word_source_refresh_stage();
        }
        break;
    }
    default:
        break;
    }
    enemy_a_integrate(a);
}

void enemy_a_state_defeat_first(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        b->marks_index = 28;
        motion_play(a->model, 60, 0, 10);
        b->mode |= enemy_a_fence_off;
        place_at(a, defeat_place[0]);
        b->counter = 120;
        res_request_model_group(defeat_group);
        g_boss_fight = 0;
        b->cur_step = 1;
        [[fallthrough]];
    case 1:
        if (reached_back_edge(a, *b)) {
            b->marks_index = 6;
            start_collapse(a, *b, 10);
        }
        break;
    case 2: {
        if (a->model.motion_frame >= 15) a->flags |= actor_no_shadow;
        f32 body[3];
        enemy_a_part_world(a, 1, body);
        if (body[1] <= stage_wave_height(body) || waited_for_water(*b)) {
            a->flags |= flag_no_ground;
            b->mode |= enemy_a_legs_off;
            splash(body, camera_displayed_yaw(), 0, 3.0f);
            splash(body, 0, 2, 3.0f);
            b->cur_step = 3;
        }
        break;
    }
    case 3:
        if (a->model.motion_frame >= motion_frame_count(29)) {
            start_drift(a, *b);
            b->cur_step = 4;
        }
        break;
    default:
        float_and_bob(a, *b, 4);
        break;
    }
    if (b->counter == 0) {
        leave_play(a);
        res_request_model_group_unload(defeat_group);
    }
}

void enemy_a_state_defeat_second(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        defeat_set_up(a, *b, defeat_place[1]);
        b->counter = 120;
        g_boss_fight = 0;
        [[fallthrough]];
    case 1:
    case 2:
        collapse_and_fall(a, *b);
        break;
    case 3: {
        enemy_a_integrate(a);
        f32 head[3];
        enemy_a_part_world(a, 2, head);
        if (head[1] <= water_under(a) || waited_for_water(*b)) {
            splash(head, camera_displayed_yaw(), 0, 8.0f);
            splash(head, 0, 2, 3.0f);
            for (f32& v : a->vel) v *= 0.5f;
            a->accel[1] = 0.013611111f;
            a->flags &= ~flag_pose_held;
            b->cur_step = 4;
        }
        break;
    }
    case 4:
        enemy_a_integrate(a);
        if (a->model.motion_frame >= motion_frame_count(29)) {
            start_drift(a, *b);
            b->cur_step = 5;
        }
        break;
    default:
        float_and_bob(a, *b, 5);
        break;
    }
    if (b->counter == 0) res_request_model_group_unload(defeat_group);
    // Out of the count once the unload is asked for: taken from it once, never set to 0.
    if (s32(b->counter) < 0) leave_play(a);
}

void enemy_a_state_defeat_last(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        a->flags |= actor_no_focus;
        defeat_set_up(a, *b, defeat_place[2]);
        [[fallthrough]];
    case 1:
    case 2:
        if (collapse_and_fall(a, *b)) b->counter = 30;
        break;
    case 3: {
        enemy_a_integrate(a);
        if (b->counter > 0) --b->counter;
        if (b->counter == 0) {
            f32 head[3];
            enemy_a_part_world(a, 2, head);
            splash(head, camera_displayed_yaw(), 0, 8.0f);
            b->counter = 90;
            b->cur_step = 4;
        }
        break;
    }
    case 4:
        if (b->counter == 0) break;
        if (--b->counter == 0) {
            enemy_a_uncount(a);
            res_request_model_group_unload(defeat_group);
        }
        break;
    default:
        break;
    }
}
