/*
 * Runs three ways for a zombie to fall or finish, each as a state called once a frame that keeps
 * its place in step. The flung death aims at a point near the camera, rides the shared leap to it,
 * then falls and bounces into a corpse. The plain fall drops straight down and returns the zombie
 * to state 1. The burst waits for the camera to be far enough away, breaks the body and passes to
 * state 6. Both falls keep their speed in vel and accel and compare the next height with a ground
 * probe.
 */
#include "zombie_falls.h"

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "hit_effects.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "zombie_bits.h"
#include "zombie_death.h"
#include "zombie_ground.h"
#include "zombie_leap.h"

namespace {

constexpr f32 gravity_flung = -0.03675f;
constexpr f32 gravity_light = -0.02722222f;
constexpr f32 gravity_fall = -0.1633333f;
constexpr f32 gravity_fall_crawler = -0.08166666f;
constexpr f32 bounce = -0.25f;
constexpr f32 bounce_floor = 0.15f;
constexpr u32 cue_bounce = 0x2a16a9;

// Frames count from 0, so a motion of 60 frames is at its last one from frame 59.
bool at_last_frame(const actor* a) { return a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1; }

// The ground a falling body lands on; water lets it sink to the stage's default ground.
zombie_ground landing_ground(const actor* a) {
    zombie_ground g = g_zombie_ground_probe(a->pos[0], a->pos[1], a->pos[2]);
    if (zombie_ground_is_water(g.kind)) g.height = g_ground_height;
    return g;
}

} // namespace

// With v 4, h 0, e 1.5, s 1 and r 7 the point lies 0.125 to the side, 1.125 lower and 0.375 along
// z from the body. v divides each offset and must not be 0.
void zombie_flung_point(const actor* a, f32 v, f32 h, f32 e, s32 s, u16 r, f32 world[3]) {
    const f32 view[3] = { a->view_pos[0] + f32(s) * 0.5f / v,
                          a->view_pos[1] - (h + 3.0f + f32((r % 5) + 1) * 0.5f) / v, a->view_pos[2] + e / v };
    zombie_view_to_world(view, world);
}

void zombie_state_flung(actor* a) {
    if (a->step == 0) {
        a->flags |= zombie_flag_no_ground_snap;
        zombie_mark_dead(a);
        f32 v = 1.0f;
        f32 h = 0.0f;
        // The depth offset depends on how far off the body is; variants 5 and 6 replace it with -7
        // below.
        const f32 near_depth = a->view_pos[2] <= -25.0f ? 1.5f : -5.0f;
        f32 e = near_depth;
        const s32 s = (zombie_rand() & 1) ? -1 : 1;
        if (a->variant == 4) {
            // A negative tilt wraps in the unsigned sum and so subtracts: a draw of 3 with side -1
            // takes 768 off the angle.
            a->angle_x += u32(s32(zombie_rand() % 5) * s * 256);
        } else if (a->variant == 5) {
            e = -7.0f;
        } else if (a->variant == 6) {
            a->behaviour_flags &= ~zb_walls_push;
            h = 7.0f;
            e = -7.0f;
        } else {
            // Shrinks the offsets to a quarter, so a depth of -5 becomes -1.25.
            v = 4.0f;
        }
        f32 point[3];
        zombie_flung_point(a, v, h, e, s, zombie_rand(), point);
        // A stored landing point replaces the computed one, unless the entry asked for it to be
        // ignored, as zombie_state_climb_out can.
        if ((a->behaviour_flags & zb_land_on_leap_end) && !(a->behaviour_flags & zb_ignore_leap_end)) {
            for (u32 k = 0; k < 3; ++k) point[k] = a->leap_end[k];
        }
        zombie_leap_setup(a->pos[0], a->pos[1], a->pos[2], point[0], point[1], point[2]);
        zombie_pick_death_motion(a);
        zombie_stop_motion();
        a->behaviour_flags &= ~zb_effects_done;
        a->step = 1;
        return;
    }
    if (at_last_frame(a)) a->flags |= zombie_flag_motion_frozen;
    if (a->step == 1) {
        // The leap drives the body until this returns 0; only then do gravity and the ground test
        // begin.
        if (zombie_leap_velocity()) return;
        a->accel[1] = a->variant == 4 || a->variant == 5 ? gravity_light : gravity_flung;
        a->timer2 = 0;
        a->step = 2;
        return;
    }
    ++a->timer2;
    a->vel[1] += a->accel[1];
    const zombie_ground g = landing_ground(a);
    if (a->pos[1] + a->vel[1] > g.height) return;
    a->pos[1] = g.height;
    zombie_ground_hook_landing(a);
    const bool water = zombie_ground_is_water(g.kind);
    // The speed at impact is tested, before the bounce reduces it. A hit at -0.8 rises at 0.2, and
    // the next one, near -0.2, still bounces once more. After 120 frames of falling, or in water,
    // the first contact is the last.
    if (a->timer2 < 120 && -a->vel[1] > bounce_floor && !water) {
        a->vel[1] *= bounce;
        return;
    }
    if (water) a->flags |= actor_no_shadow;
    zombie_stop_motion();
    zombie_to_corpse(a);
}

void zombie_state_fall(actor* a) {
    if (a->step == 0) {
        a->flags |= 0x22400;
        a->behaviour_flags |= zb_scripted_move;
        a->accel[1] = gravity_fall;
        if (a->variant == 4) {
            motion_play(a->model, 1110, zombie_rand() % 5, 5);
            a->accel[1] = gravity_fall_crawler;
        }
        a->step = 1;
        return;
    }
    if (a->step == 1) {
        a->vel[1] += a->accel[1];
        const zombie_ground g = g_zombie_ground_probe(a->pos[0], a->pos[1], a->pos[2]);
        if (a->pos[1] + a->vel[1] > g.height) return;
        a->pos[1] = g.height;
        if (a->variant == 4) {
            // Here the rebound is tested: an impact at -0.8 gives 0.2 and bounces, one at -0.5
            // gives 0.125 and stays down.
            if (-a->vel[1] * -bounce > bounce_floor) {
                a->vel[1] *= bounce;
                sound_play_cue(cue_bounce);
                return;
            }
        } else if (a->hp < 1) {
            motion_play(a->model, 998, 15, 1);
        }
        zombie_stop_motion();
        // Takes back the same bits that step 0 set; the two masks have to stay equal.
        a->flags &= ~0x22400u;
        a->behaviour_flags &= ~zb_scripted_move;
        a->step = 2;
        return;
    }
    if (at_last_frame(a)) {
        a->state = 1;
        a->step = 0;
    }
}

void zombie_state_burst(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= 0x3500;
        a->behaviour_flags |= zb_dying;
        a->hp = 0;
        a->step = 1;
        return;
    case 1: {
        // Waits, writhing, while the camera is nearer than the zombie's near distance.
        const s32 row = a->range_class >= 0 && a->range_class < 4 ? a->range_class : 0;
        const f32 dx = g_view_pos[0] - a->pos[0];
        const f32 dz = g_view_pos[2] - a->pos[2];
        const f32 near = g_event_points[row][0];
        // Squares are compared, which needs no root, and height is ignored. With a near distance
        // of 5, offsets of 3 and 3 give 18 against 25, and the zombie waits.
        if (dx * dx + dz * dz < near * near) {
            // Started only when it is not already playing, or it would begin again on each frame.
            if (a->model.motion_id != 522) motion_play(a->model, 522, zombie_rand() % 10, 5);
            return;
        }
        a->step = 2;
        return;
    }
    case 2:
        motion_play(a->model, 518, zombie_rand() % 10, 10);
        a->timer = 0;
        // The body breaks 95 to 104 frames into the motion.
        a->timer2 = 95 + zombie_rand() % 10;
        a->step = 3;
        return;
    case 3:
        // Until the break, a player lock on this zombie is dropped on each frame, so a lock taken
        // again does not last.
        if (!(a->behaviour_flags & zb_locks_cleared) && a->target_index >= 0) {
            for (u32 p = 0; p < 2; ++p)
                if (target_get_player_lock(p) == a->target_index) target_set_player_lock(-1, p);
        }
        ++a->timer;
        // timer rises by one a frame, so equality makes the break happen a single time.
        if (a->timer == a->timer2) {
            actor_part& body = a->parts[1];
            body.part_damage_step = 1;
            body.part_model = part_damage_model(actor_kind(*a), 1, 1);
            effect_spawn_bone_splash(a, 1);
            effect_spawn_bone_spray_repeat(a, 1);
            emerge_spawn(a);
            a->behaviour_flags |= zb_locks_cleared;
            zombie_release_victim(a);
            a->part_timer = -1;
        }
        if (at_last_frame(a)) a->step = 4;
        return;
    default:
        a->behaviour_flags |= zb_dying;
        a->state = 6;
        a->step = 0;
        return;
    }
}
