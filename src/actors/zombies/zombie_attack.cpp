// The common zombie's strike: the attack, the step back after it, the leap attack of variant 4
// and the hit that costs the victim a life.
#include "camera_slots.h"
#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_view_camera.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_split.h"
#include "zombie_ground.h"
#include "zombie_leap.h"
#include "zombie_states.h"
#include "zombie_tables.h"
#include "zombie_victim.h"

namespace {
constexpr u32 cue_bounce = 0x2916a9;
constexpr f32 fall_gravity = -0.02722222f;
// The variant-4 leap: three phases of {motion, start frame, blend, end frame}.
const s32 zombie_variant4_leap[12] = { 1109, 0, 5, 10, 1109, 11, 5, 38, 1110, 0, 3, 0 };

f32 horizontal_distance(const f32 a[3], const f32 b[3]) {
    const f32 dx = a[0] - b[0];
    const f32 dz = a[2] - b[2];
    return wqSqrt(dx * dx + dz * dz);
}

f32 distance(const f32 a[3], const f32 b[3]) {
    const f32 dx = a[0] - b[0];
    const f32 dy = a[1] - b[1];
    const f32 dz = a[2] - b[2];
    return wqSqrt(dx * dx + dy * dy + dz * dz);
}

const zombie_attack_row* current_row(const actor* a) {
    return zombie_attack_row_of(a->model.model_type, a->variant, a->attack_index);
}

// The draw is made even where zombie_state_attack then sets a fixed index, so the shared random
// sequence moves on the same way. A negative choice, when no attack fits, falls back to index 0.
void choose_attack(actor* a) {
    const u32 r = u32(wqRand(0, 0x7fff));
    const s32 c = zombie_attack_choice(a->model.model_type, a->variant, a->lost_parts, r);
    a->attack_index = s8(c < 0 ? 0 : (c & 0xFF));
}

// Keeps the place of the first strike only: zb_anchor_set blocks later calls, so
// zombie_state_step_back circles the same centre after every attack.
void remember_anchor(actor* a) {
    if (a->behaviour_flags & zb_anchor_set) return;
    for (u32 i = 0; i < 3; ++i) a->anchor[i] = a->pos[i];
    a->behaviour_flags |= zb_anchor_set;
}

bool special_attack_area(const actor* a) {
    return a->model.model_type == 0 &&
           ((g_game_mode == 3 && g_area == 25) || (g_game_mode == 9 && g_area == 1) || (g_game_mode == 10 && g_area == 19));
}
} // namespace

// Applies the blow of the current attack row to the victim, who must be player 0 or 1. Both attack
// states call it, so the checks for a dying zombie, a missing row and lost parts are kept here.
void zombie_attack_hit(actor* a) {
    // A zombie finished or dying mid-swing strikes nobody, even when its state keeps running
    // (a death that keeps the step).
    if ((a->flags & actor_killed) || (a->behaviour_flags & zb_dying)) return;
    const zombie_attack_row* row = current_row(a);
    if (!row || (a->victim != 0 && a->victim != 1)) return;
    const u32 lost = a->lost_parts & 7u;
    // Only the low three bits of lost_parts count. With a mask of 3, losing part bit 1 still lets
    // the blow land, while losing bits 1 and 2 stops it. A mask of 0 stops it every time.
    if ((lost & row->parts_mask) == row->parts_mask) return;   // every part the attack needs is gone
    // A zombie with this flag strikes once and leaves play.
    if (a->flags & 0x2000000) {
        player_take_hit(a->victim, 0, row->hit_kind);
        zombie_remove(a);
        return;
    }
    player_take_hit(a->victim, 1, row->hit_kind);
}

// Step 0 picks the attack, step 1 walks until the aim point is within reach and starts the swing,
// and the last step lands the blow and waits for the motion to end. The row is looked up again on
// each update from attack_index, so the index must not change mid-swing. A missing row ends the
// attack through state 4.
void zombie_state_attack(actor* a) {
    switch (a->step) {
    case 0:
        a->flags &= ~actor_no_part_damage;
        a->flags |= actor_attacking;
        choose_attack(a);
        if (g_game_mode == 3 && g_area == 13) a->attack_index = 0;
        if (special_attack_area(a)) a->attack_index = 3;
        a->step = 1;
        return;
    case 1: {
        zombie_aim_point(a);
        const zombie_attack_row* row = current_row(a);
        if (!row) {
            actor_set_state(a, 4);
            return;
        }
        // Height is left out, so a raised aim point does not keep the zombie walking. During the
        // cooldown it swings from where it stands, whatever the distance.
        if (horizontal_distance(a->pos, a->zombie_aim_point) > row->reach && !(a->zombie_flags & zf_cooldown)) {
            if (a->model.motion_id != row->approach_motion) {
                // zombie_motion_start_at takes no actor, so the zombie has to be made current
                // first. The motion test above keeps the walk from restarting on every update.
                g_current_actor = a;
                zombie_motion_start_at(row->approach_motion, 0, 10);
            }
            return;
        }
        motion_play(a->model, row->attack_motion, 0, 5);
        zombie_ground_hooks[3](a);
        // Clearing zb_effects_done lets this move have its own splash or landing effects.
        a->behaviour_flags = (a->behaviour_flags & ~zb_effects_done) | zb_attack_started;
        zombie_play_voice(a, 3);
        remember_anchor(a);
        a->step = 2;
        return;
    }
    default: {
        zombie_aim_point(a);
        const zombie_attack_row* row = current_row(a);
        if (!row) {
            actor_set_state(a, 4);
            return;
        }
        if (a->model.motion_frame == row->hit_frame) zombie_attack_hit(a);
        zombie_ground_hooks[4](a);
        // Frames count from 0, so a 40-frame motion ends the attack at frame 39.
        if (a->model.motion_frame >= motion_frame_count(row->attack_motion) - 1) actor_set_state(a, 4);
        return;
    }
    }
}

// Circles the anchor with side steps until the zombie is far enough from the last aim point or 240
// updates have passed, then gives up its victim. It stays unranked meanwhile, so it holds no place
// among the nearest.
void zombie_state_step_back(actor* a) {
    if (a->step == 0) {
        a->behaviour_flags &= ~zb_circle_ccw;
        a->flags = (a->flags & ~actor_attacking) | actor_unranked;
        a->push_toggle = 60;
        a->timer2 = 0;
        a->step = 1;
        return;
    }
    const s32 side = zombie_motion_of(a, zombie_motion_side_step);
    zombie_motion_play(a, side, s32(u32(wqRand(0, 0x7fff)) % 5), 10);
    // The sign sets the circling direction, and zombie_body_step flips the bit when something is
    // in the way.
    actor_yaw_step_to_point(a, a->anchor[0], a->anchor[2], (a->behaviour_flags & zb_circle_ccw) ? 64 : -64);
    ++a->timer2;
    const f32 near = zombie_band_distances(a)[0];
    const f32 d = distance(a->pos, a->zombie_aim_point);
    // Variant 4 needs only 0.7 of the near distance: with near at 20 it may turn back beyond 14.
    const bool far_enough = a->timer2 > 240 || d > near || (a->variant == 4 && d > 0.7f * near);
    // The side step finishes its stride before the zombie turns back.
    const bool stride_done = a->model.motion_id != side || a->model.motion_frame >= motion_frame_count(side) - 1;
    if (!far_enough || !stride_done) return;
    // A running cooldown keeps its remaining time, which zombie_state_close counts down before the
    // next strike.
    if (!(a->zombie_flags & zf_cooldown)) a->no_damage_timer = 0;
    a->flags &= ~actor_unranked;
    zombie_release_victim(a);
    actor_set_state(a, 2);
}

// Approaches, leaps, strikes when the leap ends, then is thrown back and bounces to rest before
// state 4.
void zombie_state_leap_attack(actor* a) {
    switch (a->step) {
    case 0:
        // 0x20000 is zombie_flag_no_ground_snap: without it zombie_body_step would pull the zombie
        // to the ground in mid-leap. The last step clears it.
        a->flags |= 0x10020000;
        choose_attack(a);
        remember_anchor(a);
        a->step = 1;
        return;
    case 1: {
        zombie_aim_point(a);
        const zombie_attack_row* row = current_row(a);
        if (row && horizontal_distance(a->pos, a->zombie_aim_point) > row->reach) {
            if (a->model.motion_id != row->approach_motion) motion_play(a->model, row->approach_motion, 0, 10);
            return;
        }
        a->step = 2;
        return;
    }
    case 2:
        zombie_leap_target(a, a->zombie_aim_point, 0);
        zombie_leap_begin(a, a->zombie_aim_point, zombie_variant4_leap, 2);
        zombie_play_voice(a, 3);
        a->step = 3;
        return;
    case 3: {
        const u32 both = zb_crawler | zb_special_pending;
        // With timer2 at 40 the split waits until timer reaches 11. Clearing the pending bit first
        // makes it happen once.
        if (a->timer2 / 4 < a->timer && a->variant == 4 && (a->behaviour_flags & both) == both) {
            a->behaviour_flags &= ~zb_special_pending;
            zombie_split(a);
        }
        // A result of 1 keeps the leap going; any other lands the blow once, as the step moves on.
        if (zombie_leap_run(a, 1) != 1) {
            zombie_attack_hit(a);
            a->step = 4;
        }
        return;
    }
    case 4: {
        if (!a->model.motion_finished) return;
        g_current_actor = a;
        zombie_stop_motion();
        a->accel[1] = fall_gravity;
        // Back, away from the camera: along the camera's own look (its -z turned by its yaw).
        matrix_push(nullptr);
        matrix_identity();
        matrix_rotate_y(camera_displayed_yaw());
        const f32 back[3] = { 0.0f, 0.0f, -0.3f };
        f32 v[3];
        matrix_transform_vector(back, v);
        matrix_pop(1);
        a->vel[0] = v[0];
        a->vel[2] = v[2];
        a->step = 5;
        return;
    }
    default: {
        a->vel[1] += a->accel[1];
        const f32 g = stage_ground_height(a->pos[0], a->pos[1], a->pos[2]);
        // Tests the height the zombie is about to reach, so it is set on the ground before it can
        // sink below it.
        if (a->pos[1] + a->vel[1] > g) return;
        a->pos[1] = g;
        // Each landing keeps a quarter of the speed, reversed: -0.8 becomes 0.2 and bounces again,
        // -0.4 becomes 0.1 and ends the fall.
        a->vel[1] *= -0.25f;
        sound_play_cue(cue_bounce);
        if (a->vel[1] > 0.15f || a->vel[1] < -0.15f) return;
        g_current_actor = a;
        zombie_stop_motion();
        a->flags &= ~0x20000u;
        actor_set_state(a, 4);
        return;
    }
    }
}
