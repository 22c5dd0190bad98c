// The pouncing critter's states: wait, crawl, look, pounce, call and die.
#include <cmath>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "pouncing_critter.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Carries out the behaviours that the decision code chooses, one handler call per update, with
// critter_step as the place reached within each. Step 0 sets up the motion and any target, later
// steps wait on the model's frame counter, a countdown or the ground, and most handlers finish by
// raising critter_decision_due. Crawl and pounce share the turning helpers: whole turning motions
// first, then the rest of the angle eased in during the stride or leap. The table is indexed by
// critter_state, so its order must match the enum; one crawl handler serves states 1 to 3 and one
// look handler serves 4 and 5.
const actor_state_fn critter_state_table[critter_state_count] = {
    critter_state_wait,  critter_state_crawl, critter_state_crawl, critter_state_crawl, critter_state_look,
    critter_state_look,  critter_state_pounce, critter_state_croak, critter_state_die,  critter_state_idle,
};

namespace {

constexpr u32 cue_call = 0x3716a9;
// In angle16 a full circle is 65536, so 0x2000 is 45 degrees, the amount one turning motion adds
// to the heading.
constexpr s32 quarter = 0x2000;
constexpr f32 angle_to_rad = 6.2831853f / 65536.0f;
constexpr f32 rad_to_angle = 65536.0f / 6.2831853f;
constexpr f32 edge_distance = 26.0f;

critter_block& block(actor* a) { return *critter_block_of(a); }

// Wraps an angle into -0x8000..0x7fff, so 0x9000 becomes -0x7000.
s32 s16_of(s32 v) { return s32(s16(u16(u32(v)))); }

// The frame counter restarts with the motion, since the steps below time themselves by it.
void play(actor* a, s32 motion, s32 blend) {
    motion_play(a->model, motion, 0, blend);
    a->model.frame_counter = 0;
}

bool motion_ended(const actor* a) { return a->model.frame_counter >= motion_frame_count(a->model.motion_id); }

void due(actor* a) { block(a).critter_flags |= critter_decision_due; }

f32 view_half_angle() { return std::atan2(320.0f, g_focal_scale) * rad_to_angle; }

// The distance of the critter from the vertical plane through the eye of direction t.
f32 plane_distance(const actor* a, s32 t) {
    const f32 r = f32(s16_of(t)) * angle_to_rad;
    // The offset from the eye is projected on the plane's horizontal normal (cos t, -sin t); the
    // sign only tells the side and is dropped.
    const f32 d = (a->pos[0] - g_view_pos[0]) * wqCos(r) - (a->pos[2] - g_view_pos[2]) * wqSin(r);
    return d < 0.0f ? -d : d;
}

// The clamp keeps rounding from handing acos a value outside -1..1, which would give NaN.
s32 arc_cos_angle(f32 x) { return s32(std::acos(x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x)) * rad_to_angle); }

// A heading change drawn from the window [lo, lo + w] clipped to a quarter turn either way.
s32 draw_turn(s32 lo, s32 w) {
    const s32 hi = lo + w;
    const s32 r = s32(u16(wqRand(0, 0x7fff)));
    if (hi < -quarter) return -quarter;   // wholly beyond a bound: its nearer end
    if (lo > quarter) return quarter;
    if (lo < -quarter && hi > quarter) return r % (2 * quarter + 1) - quarter;
    if (lo < -quarter) return r % (hi + quarter + 1) - quarter;
    if (hi > quarter) return lo + r % (quarter + 1 - lo);
    return lo + r % (w + 1);
}

// The crawl's heading window, kept off the sides of the view.
s32 choose_turn(actor* a, u8 state) {
    critter_block& b = block(a);
    const s32 eye = critter_eye_angle(a);
    const f32 vx = a->view_pos[0];
    const f32 depth = -a->view_pos[2];
    s32 lo, w = 0x1800;
    // A plain crawl within a quarter of its depth from the view's middle gets a window of 0x3000
    // centred on the eye angle. Farther out, and for the near crawl at any place, it is 0x1800
    // wide and lies on one side of that angle.
    if (state == critter_crawl) {
        if (vx > 0.25f * depth) lo = eye - 0x1800;
        else if (vx < -0.25f * depth) lo = eye;
        else lo = eye - 0x1800, w = 0x3000;
    } else {
        lo = vx > 0.0f ? eye - 0x1800 : eye;
    }
    const s32 c = g_camera_slots[2].pose.angle[1];
    const s32 y = s32(a->angle_y);
    const s32 v = s32(view_half_angle());
    const f32 d1 = plane_distance(a, c + b.edge_angle - 0x8000);
    // A full stride covers 26 units, so a side plane matters only when it is nearer than that. The
    // arc cosine widens the limit as the plane comes closer: 0 at 26 units, 60 degrees at 13 and
    // 90 degrees on the plane itself.
    if (d1 < edge_distance) {
        const s32 bound = s16_of(arc_cos_angle(d1 / edge_distance) - v - y + c + 0x4000);
        if (bound > lo) lo = bound;
    }
    const f32 d2 = plane_distance(a, c - b.edge_angle - 0x8000);
    if (d2 < edge_distance) {
        const s32 u = s16_of(c - v - arc_cos_angle(d2 / edge_distance) - y - 0x4000);
        // If the upper limit falls below the window's start, the window shrinks to that single
        // angle; otherwise the limit becomes its end.
        if (u < lo) lo = u, w = 0;
        else w = u - lo;
    }
    return draw_turn(s16_of(lo), w);
}

// A turning motion has ended: the body takes its eighth of a turn.
void turn_done(actor* a, critter_block& b) {
    const s32 t = a->model.motion_id == critter_motion_turn_left ? quarter : -quarter;
    a->angle_y = u32(u16(a->angle_y + u32(t)));
    b.turn -= t;
}

void ease_turn(actor* a, critter_block& b) {
    if (b.turn == 0) return;
    // Half the remainder is taken each frame. The division reaches 0 at a remainder of 1 or -1, so
    // that last unit is taken whole and the turn ends at exactly 0.
    s32 half = b.turn / 2;
    if (half == 0) half = b.turn;
    a->angle_y = u32(u16(a->angle_y + u32(half)));
    b.turn -= half;
}

void start_turn_or(actor* a, critter_block& b, s32 limit, s32 straight_motion, u8 straight_step) {
    if (b.turn >= limit) play(a, critter_motion_turn_left, 2), b.critter_step = 1;
    else if (b.turn <= -limit) play(a, critter_motion_turn_right, 2), b.critter_step = 1;
    else play(a, straight_motion, 2), b.critter_step = straight_step;
}

// Repeats turning motions until the remainder is within the limit. For a crawl with 0x5000 to go,
// two left turns leave 0x3000 and then 0x1000, and the stride begins.
void keep_turning(actor* a, critter_block& b, s32 limit, s32 then_motion) {
    if (!motion_ended(a)) return;
    turn_done(a, b);
    if (b.turn <= limit && b.turn >= -limit) {
        play(a, then_motion, 2);
        b.critter_step = 2;
    } else {
        play(a, b.turn > 0 ? critter_motion_turn_left : critter_motion_turn_right, 2);
    }
}

void remove_counted(actor* a) {
    critter_remove(a);
}

} // namespace

void critter_state_idle(actor*) {}

void critter_state_wait(actor* a) {
    critter_block& b = block(a);
    if (b.critter_step == 0) {
        // A motion already playing is left to run on, so that entering the wait does not make it
        // jump back to its first frame.
        if (a->model.motion_id != b.wait_motion) play(a, b.wait_motion, 2);
        b.critter_step = 1;
    }
    // Both the path and the frame must match, so a frame number reached on another camera path
    // does not end the wait.
    if (s32(g_camera_path_id) == b.turn && g_camera_path_frame >= b.wait_frame) due(a);
}

void critter_state_crawl(actor* a) {
    critter_block& b = block(a);
    switch (b.critter_step) {
    case 0:
        // A commanded turn was already put in b.turn by next_command and must not be overwritten.
        if (b.critter_state != critter_crawl_turned) b.turn = choose_turn(a, b.critter_state);
        start_turn_or(a, b, 0x1556, critter_motion_stride, 2);
        return;
    case 1: keep_turning(a, b, quarter, critter_motion_stride); return;
    case 2: {
        if (a->model.frame_counter < 18) return;
        // The stride goes along the final heading, though the body is still easing toward it.
        // Heading 0 faces -z, which is why the speeds below are negative when moving forward.
        const s32 h = s32(a->angle_y) + b.turn;
        const f32 r = f32(s16_of(h)) * angle_to_rad;
        const f32 s = wqSin(r), c = wqCos(r);
        f32 f;
        if (b.critter_state == critter_crawl_turned) {
            f = -1.0f;
        } else if (b.critter_state == critter_crawl_near) {
            const f32 ax = a->pos[0] - 26.0f * s - g_view_pos[0];
            const f32 az = a->pos[2] - 26.0f * c - g_view_pos[2];
            // A full stride is taken if it ends at least 40 units from the eye; otherwise it is
            // shortened to cover the distance beyond 40. From 55 units the speed is 15 / 26, about
            // 0.58 a frame.
            f = wqSqrt(ax * ax + az * az) >= 40.0f ? -1.0f : (b.eye_distance - 40.0f) / -26.0f;
        } else {
            // The speed is drawn from 0.6 to 1.0 in tenths, so a stride covers between 15.6 and 26
            // units.
            f = -f32(10 - wqRand(0, 0x7fff) % 5) / 10.0f;
        }
        a->vel[0] = f * s;
        a->vel[2] = f * c;
        b.critter_step = 3;
        return;
    }
    case 3:
        ease_turn(a, b);
        // The body moves from frame 18 to frame 44, which is 26 steps and the source of the 26
        // units used above.
        if (a->model.frame_counter < 44) return;
        a->vel[0] = a->vel[2] = 0.0f;
        b.critter_step = 4;
        return;
    default:
        if (motion_ended(a)) due(a);
        return;
    }
}

void critter_state_look(actor* a) {
    critter_block& b = block(a);
    if (b.critter_step == 0) {
        b.turn = b.critter_state == critter_look_at_eye ? critter_eye_angle(a) : 0;
        if (a->model.motion_id != critter_motion_look) play(a, critter_motion_look, 2);
        b.critter_step = 1;
        return;
    }
    // The heading changes by at most 64 a frame, about a third of a degree.
    s32 t = b.turn > 64 ? 64 : (b.turn < -64 ? -64 : b.turn);
    a->angle_y = u32(u16(a->angle_y + u32(t)));
    b.turn -= t;
    if (motion_ended(a)) due(a);
}

void critter_state_pounce(actor* a) {
    critter_block& b = block(a);
    switch (b.critter_step) {
    case 0: {
        // With one typist the landing point is centred; with two it lies 3 units to the left for
        // player 0 and to the right for player 1. The height is drawn from -6, -3 and 0, and the
        // depth is 12.5 in front of the camera.
        const f32 x = g_typist_count == 1 ? 0.0f : 3.0f * f32(2 * a->victim - 1);
        const f32 y = 3.0f * f32(wqRand(0, 0x7fff) % 3 - 1) - 3.0f;
        const f32 view[3] = { x, y, -12.5f };
        zombie_view_to_world(view, b.leap_target);
        const f32 dx = b.leap_target[0] - a->pos[0];
        const f32 dz = b.leap_target[2] - a->pos[2];
        // The target's heading from the critter, which looks along its own -z.
        b.turn = s16_of(s32(std::atan2(-dx, -dz) * rad_to_angle) - s32(a->angle_y));
        const f32 hr = f32(s16_of(s32(a->angle_y) + b.turn)) * angle_to_rad;
        // Adding along the reversed heading moves the target 3 units back toward the critter, so
        // it stops short of the point chosen above.
        b.leap_target[0] += 3.0f * wqSin(hr);
        b.leap_target[2] += 3.0f * wqCos(hr);
        start_turn_or(a, b, 0x1001, critter_motion_pounce, 2);
        return;
    }
    case 1: keep_turning(a, b, 0x1000, critter_motion_pounce); return;
    case 2:
        if (a->model.frame_counter < 30) return;
        a->vel[0] = (b.leap_target[0] - a->pos[0]) / 30.0f;
        a->vel[2] = (b.leap_target[2] - a->pos[2]) / 30.0f;
        // The leap takes 30 moves, and gravity has added up 0 + 1 + ... + 29 = 435 times by the
        // last. Spread over the 30 moves that is 14.5 times the acceleration, taken off here so
        // that the height is met exactly.
        a->vel[1] = (b.leap_target[1] - a->pos[1]) / 30.0f - a->accel[1] * 29.0f * 0.5f;
        b.critter_flags |= critter_pulsing;
        b.critter_step = 3;
        return;
    case 3:
        ease_turn(a, b);
        // Velocity was set at frame 30, so 30 moves have been made by now. It is cleared together
        // with setting the cling flag, or gravity would pull the critter down at once.
        if (a->model.frame_counter < 60) return;
        a->vel[0] = a->vel[1] = a->vel[2] = 0.0f;
        b.critter_flags |= critter_clinging;
        play(a, critter_motion_rest, 2);
        // A pounce ordered by the command list has no victim, since only decide_alone names one,
        // and so it costs nobody a hit.
        if (a->victim == 0 || a->victim == 1) player_take_hit(a->victim, 1, 9);
        b.critter_step = 4;
        return;
    case 4:
        if (!(b.critter_flags & critter_pulse_last)) return;
        // Dropping the cling flag lets critter_move apply gravity again, and the next step waits
        // for the ground.
        b.critter_flags &= ~(critter_pulsing | critter_pulse_last | critter_clinging);
        play(a, critter_motion_pounce, 61);
        b.critter_step = 5;
        return;
    default:
        if (a->pos[1] > g_ground_height) return;
        remove_counted(a);
        return;
    }
}

void critter_state_croak(actor* a) {
    critter_block& b = block(a);
    if (b.critter_step == 0) {
        play(a, critter_motion_rest, 2);
        // turn serves as a countdown of 64 to 89 frames, and wait_frame marks the value at which
        // the pulse and the cue start, 0 to 25 frames into it.
        b.turn = 64 + wqRand(0, 0x7fff) % 26;
        b.wait_frame = b.turn - wqRand(0, 0x7fff) % 26;
        b.critter_step = 1;
        return;
    }
    if (!(b.critter_flags & critter_pulsing) && b.turn == b.wait_frame) {
        b.critter_flags |= critter_pulsing;
        play(a, critter_motion_rest, 2);
        sound_play_cue(cue_call);
    }
    if (b.critter_flags & critter_pulse_last) b.critter_flags &= ~(critter_pulsing | critter_pulse_last);
    if (b.turn-- == 0) due(a);
}

void critter_state_die(actor* a) {
    critter_block& b = block(a);
    switch (b.critter_step) {
    case 0: {
        play(a, critter_motion_die, 2);
        // The pose may have been frozen; without clearing this bit the frame counter would stand
        // still and the death motion would never end.
        a->flags &= ~0x4000u;
        // The count is tested while this critter is still in it, so 1 means that it is the last.
        // The line after takes it out, and the order matters.
        if (!((a->flags & 0x800000) && g_enemy_count_b == 1)) a->flags |= actor_no_focus;
        critter_uncount(a, critter_left_count_b);
        const f32 push[3] = { 0.0f, 0.0f, -0.5f };
        const f32* m = camera_displayed_world();
        // Turns the push from view space into world space: 0.5 a frame along the view's -z, away
        // from the camera.
        for (u32 k = 0; k < 3; ++k) a->vel[k] = push[0] * m[k] + push[1] * m[4 + k] + push[2] * m[8 + k];
        b.critter_flags = 0;
        if (a->victim == 0 || a->victim == 1) g_player_targeted[a->victim] = 0;
        // The player is free for another critter from here on, and -1 keeps critter_remove from
        // releasing that player a second time.
        a->victim = -1;
        b.critter_step = 1;
        return;
    }
    case 1: {
        if (a->pos[1] <= g_ground_height) {
            a->pos[1] = g_ground_height;
            if (a->vel[1] == 0.0f) {
                a->vel[0] *= 0.8f;
                a->vel[2] *= 0.8f;
            } else {
                // A bounce returns 30 percent of the fall speed. Landing at 0.5 gives 0.15 upward,
                // and the next landing at about that speed gives 0.045, which is under 0.05 and
                // becomes 0. From then on the body only slides and slows.
                a->vel[1] *= -0.3f;
                if (std::fabs(a->vel[1]) < 0.05f) a->vel[1] = 0.0f;
                a->vel[0] *= 0.6f;
                a->vel[2] *= 0.6f;
            }
            if (std::fabs(a->vel[0]) < 0.05f) a->vel[0] = 0.0f;
            if (std::fabs(a->vel[2]) < 0.05f) a->vel[2] = 0.0f;
        }
        const bool at_end = motion_ended(a);
        if (at_end) a->flags |= 0x4000;   // the pose holds
        // Comparing with exact zero works because small speeds were snapped to 0 above. Both rest
        // and the end of the motion are needed, whichever comes first.
        if (a->vel[0] == 0.0f && a->vel[1] == 0.0f && a->vel[2] == 0.0f && at_end) {
            effect_spawn_pool_under_actor(a);
            // The body now sinks through the ground, as this step no longer holds it at ground
            // height and gravity does not act there. Over the 180 frames it goes down about 6.3
            // units, more than its height of 3.
            a->vel[1] = -0.035f;
            b.turn = 180;
            b.critter_step = 2;
        }
        return;
    }
    default:
        if (b.turn-- == 0) remove_counted(a);
        return;
    }
}
