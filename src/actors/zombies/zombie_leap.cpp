/*
 * Moves an actor along a gravity parabola and plays three motions over it. The setup routines
 * store start, end and length and put timer back to 0. The step and velocity routines read those
 * fields, advance timer and answer 0 once the arc is over, so a setup has to come first.
 * zombie_leap_begin stores an arc and a 12-word record; zombie_leap_run, called frame by frame,
 * fits that record to the arc in place and takes leap_phase from 0 to 4.
 */
#include "zombie_leap.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "hit_effects.h"
#include "large_zombie.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "stage_services.h"

zombie_leap_record g_zombie_leap_records[zombie_leap_record_slots] = {};

namespace {

constexpr u32 enraged = 0x2000000;          // behaviour_flags
constexpr u32 calm_flags = 0x44000000;      // flags: either one keeps the slow leap
constexpr u32 finished = 0x4000000;         // flags: the word was completed
constexpr u32 shootable_kept = 0x200;       // behaviour_flags of kinds 22..25: stay unshootable
constexpr u32 landed_flags = 0x180000;      // behaviour_flags of kinds 22..25 at the end
constexpr u32 leap_end_impact = 80;

bool large_kind(const actor& a) { return actor_kind(a) >= 22 && actor_kind(a) <= 25; }

s32 saturate(s64 v) {
    if (v > 2147483647) return 2147483647;
    if (v < -2147483647 - 1) return -2147483647 - 1;
    return s32(v);
}

// The arc's length: whatever a caller or a shared work word holds, at least one frame.
s32 arc_frames(const actor& a) { return a.timer2 > 1 ? a.timer2 : 1; }

f32 horizontal_distance(const f32 start[3], const f32 end[3]) {
    const f32 dx = end[0] - start[0], dz = end[2] - start[2];
    return std::sqrt(dx * dx + dz * dz);
}

void setup_on(actor& a, const f32 start[3], const f32 end[3], s32 frames) {
    std::memcpy(a.leap_start, start, sizeof a.leap_start);
    std::memcpy(a.leap_end, end, sizeof a.leap_end);
    a.timer = 0;
    a.timer2 = frames > 1 ? frames : 1;
}

s32 stepped_on(actor& a, const f32 start[3], const f32 end[3], s32 k) {
    if (k < 1) k = 1;
    // With k = 4 and a distance of 2.6, n is 10, T becomes 8 and the result is 2 steps. Below one
    // full step, say n = 2, T would be 0; setup_on raises it to 1 and the result is 0.
    const s32 n = float_to_int(horizontal_distance(start, end) * f32(k));
    setup_on(a, start, end, n - n % k);
    return n / k;
}

u32 step_on(actor& a, s32 step) {
    if (step < 1) step = 1;
    const s32 frames = arc_frames(a);
    // The extra step in the bound lets one call land on or past T, so the end point is reached
    // whatever the step. T = 10 with step 3 runs at timer 0, 3, 6, 9 and 12, the last clamped to
    // 10; the call at 15 returns 0.
    if (s64(a.timer) >= s64(frames) + step) return 0;
    // Past the end (a step of more than one frame overshoots T) the zombie stays on the end
    // point instead of following the parabola below it.
    const s32 done = a.timer < 0 ? 0 : (a.timer > frames ? frames : a.timer);
    const f32 t = f32(done), T = f32(frames), g = zombie_leap_gravity;
    const f32* s = a.leap_start;
    const f32* e = a.leap_end;
    a.pos[0] = s[0] + t * (e[0] - s[0]) / T;
    a.pos[2] = s[2] + t * (e[2] - s[2]) / T;
    // At t = 0 this is the start height; at t = T the gravity terms cancel and leave the end
    // height. Between level points the peak lies g * T * T / 8 above them, about 3.06 for T = 30.
    a.pos[1] = s[1] + ((2.0f * (e[1] - s[1]) + T * T * g) * t) / (2.0f * T) - g * t * t / 2.0f;
    a.timer = saturate(s64(a.timer) + step);
    return 1;
}

// One frame's velocity of the arc with gravity along `gravity_axis` (0 x, 1 y, 2 z) pulling
// toward the negative side (sign 1) or the positive side (sign -1).
u32 velocity_on(actor& a, s32 gravity_axis, f32 sign) {
    const s32 old = a.timer;
    if (a.timer < 2147483647) ++a.timer;
    const s32 frames = arc_frames(a);
    // The test uses the timer from before the increment, so an arc begun at 0 yields T velocities.
    // After that vel is not written and keeps its last value.
    if (old >= frames) return 0;
    const f32 T = f32(frames), g = zombie_leap_gravity * sign;
    for (s32 i = 0; i < 3; ++i) {
        const f32 d = a.leap_end[i] - a.leap_start[i];
        a.vel[i] = i == gravity_axis ? (T * T * g + 2.0f * d) / (2.0f * T) - g * f32(a.timer) : d / T;
    }
    return 1;
}

void play(actor& a, s32 motion, s32 start, s32 blend) { motion_play(a.model, motion, start, blend); }

} // namespace

s32* zombie_leap_record_of(actor* a) {
    // The slot follows target_index, so the record is looked up afresh on each use. An index past
    // the table falls back to the actor's own words, just as a negative one does.
    if (a->target_index >= 0 && u32(a->target_index) < zombie_leap_record_slots) return g_zombie_leap_records[a->target_index].w;
    return a->leap_record;
}

s32 zombie_leap_frames_for(const actor* a, f32 distance) {
    const s32 m = ((a->behaviour_flags & enraged) && !(a->flags & calm_flags)) ? 10 : 15;
    const s32 n = float_to_int(distance * f32(m) / 30.0f);
    return n > m ? n : m;
}

void zombie_leap_setup(f32 sx, f32 sy, f32 sz, f32 ex, f32 ey, f32 ez) {
    actor* a = g_current_actor;
    if (!a) return;
    const f32 start[3] = { sx, sy, sz }, end[3] = { ex, ey, ez };
    setup_on(*a, start, end, zombie_leap_frames_for(a, horizontal_distance(start, end)));
}

void zombie_leap_setup_frames(const f32 start[3], const f32 end[3], s32 frames) {
    if (g_current_actor) setup_on(*g_current_actor, start, end, frames);
}

s32 zombie_leap_setup_stepped(const f32 start[3], const f32 end[3], s32 k) {
    return g_current_actor ? stepped_on(*g_current_actor, start, end, k) : 0;
}

u32 zombie_leap_step(s32 step) { return g_current_actor ? step_on(*g_current_actor, step) : 0; }

u32 zombie_leap_velocity() { return g_current_actor ? velocity_on(*g_current_actor, 1, 1.0f) : 0; }

u32 zombie_leap_velocity_axis(s32 axis) {
    // The two tables are read as pairs: 0 gives y with sign 1, the same downward pull as
    // zombie_leap_velocity, and 3 gives x with sign 1, a pull toward negative x.
    static const s32 gravity_axis[6] = { 1, 1, 0, 0, 2, 2 };
    static const f32 sign[6] = { 1.0f, -1.0f, -1.0f, 1.0f, -1.0f, 1.0f };
    if (!g_current_actor || axis < 0 || axis > 5) return 0;
    return velocity_on(*g_current_actor, gravity_axis[axis], sign[axis]);
}

void zombie_leap_record_set(const s32 record[zombie_leap_record_words]) {
    if (g_current_actor && record)
        std::memcpy(zombie_leap_record_of(g_current_actor), record, zombie_leap_record_words * sizeof(s32));
}

void zombie_leap_fit_frames(actor* a) {
    s32* w = zombie_leap_record_of(a);
    const s64 frames = arc_frames(*a);
    // d is what the arc has left after phase B's own frames. T = 20 with B from 10 to 24 leaves 6:
    // blends of 1 and 2 grow two rounds to 3 and 4, and the surplus frame comes off B's blend,
    // giving 2 and 4. At d = 0 the record stays as it is.
    const s64 d = s64(w[5]) - w[7] + frames;
    if (d > 0) {
        s64 w6 = w[6], w10 = w[10];
        // Both blends grow by one a round until together they cover d.
        if (w6 + w10 < d) {
            const s64 rounds = (d - (w6 + w10) + 1) / 2;
            w6 += rounds, w10 += rounds;
        }
        if (d < w6 + w10) --w6;
        w[6] = saturate(w6 < 127 ? w6 : 127);
        w[10] = saturate(w10 < 127 ? w10 : 127);
    } else if (d < 0) {
        w[6] = w[10] = 1;
        // Phase B's start and end close in by one frame a round until the phases fit T and B
        // is at most one frame long.
        s64 w5 = w[5], w7 = w[7];
        // T = 10 with B from 5 to 25 gives a gap of 20 and a limit of 1. Ten rounds bring both
        // ends to 15, and the check after them moves the start to 14.
        const s64 gap = w7 - w5, limit = frames - 2 < 1 ? frames - 2 : 1;
        if (gap > limit) {
            const s64 rounds = (gap - limit + 1) / 2;
            w5 += rounds, w7 -= rounds;
        }
        if (w7 - w5 < 1) --w5;
        w[5] = saturate(w5);
        w[7] = saturate(w7);
    }
}

void zombie_leap_fit_frames_alt(actor* a) {
    s32* w = zombie_leap_record_of(a);
    // Unlike in zombie_leap_fit_frames, the present blends already count as covered. T = 40, B
    // from 10 to 20 and blends of 5 leave d = 20, so each blend grows by 10.
    const s64 d = s64(w[5]) - w[10] - w[7] - w[6] + arc_frames(*a);
    const s64 magnitude = d < 0 ? -d : d, h = magnitude / 2;
    if (d > 0) {
        s64 w6 = s64(w[6]) + h, w10 = s64(w[10]) + h;
        const s64 rest = d - w10 - w6;
        if (rest > 0) w6 += rest;
        w[6] = saturate(w6);
        w[10] = saturate(w10);
    } else {
        // The record is too long for the arc, so B and C enter their motions later, though not
        // past the frames where they end, w[7] and w[11].
        s64 w5 = s64(w[5]) + h, w9 = s64(w[9]) + h;
        if (w5 > w[7]) w5 = w[7];
        if (w9 > w[11]) w9 = w[11];
        const s64 rest = magnitude - w9 - w5;
        if (rest > 0) w5 = w5 + rest < w[7] ? w5 + rest : w[7];
        w[5] = saturate(w5);
        w[9] = saturate(w9);
    }
}

void zombie_leap_begin(actor* actor_in, const f32 end[3], const s32* record, s32 k) {
    if (!actor_in || !end) return;
    actor& a = *actor_in;
    if (actor_kind(a) == 25) setup_on(a, a.pos, end, zombie_leap_frames_for(&a, horizontal_distance(a.pos, end)));
    else stepped_on(a, a.pos, end, k);
    // The words are copied because the fit in zombie_leap_run rewrites the stored ones; a second
    // leap on the same copy would start from values already fitted to another length.
    if (record) std::memcpy(zombie_leap_record_of(&a), record, zombie_leap_record_words * sizeof(s32));
    else large_zombie_attack_record_set(&a);
    a.leap_phase = 0;
}

u32 zombie_leap_run(actor* actor_in, s32 step) {
    if (!actor_in) return 0;
    actor& a = *actor_in;
    s32* w = zombie_leap_record_of(&a);
    // Each phase change goes on with the next phase's test in the same frame; five phases
    // bound the walk.
    for (u32 pass = 0; pass < 5; ++pass) {
        switch (a.leap_phase) {
        case 0:
            if (actor_kind(a) == 25) zombie_leap_fit_frames_alt(&a);
            else zombie_leap_fit_frames(&a);
            play(a, w[0], w[1], w[2]);
            a.leap_phase = 1;
            break;
        case 1:
            if (a.model.motion_frame < w[3]) return 1;
            play(a, w[4], w[5], w[6]);
            if (large_kind(a)) {
                // Large zombies open up to part damage when the flight motion starts.
                // shootable_kept holds that back for one leap and is then used up.
                if (!(a.behaviour_flags & shootable_kept)) a.flags &= ~u32(actor_no_part_damage);
                a.behaviour_flags &= ~shootable_kept;
            }
            a.leap_phase = 2;
            break;
        case 2:
            step_on(a, step);
            if (a.model.motion_frame < w[7]) return 1;
            // The step above has already moved timer, say from 6 to 8 at step 2. Taking it back to
            // 6 makes phase 3 place the actor on the same point again instead of skipping ahead.
            play(a, w[8], w[9], w[10]);
            // Phase 3 advances the arc again in this frame.
            a.timer = saturate(s64(a.timer) - (step < 1 ? 1 : step));
            a.leap_phase = 3;
            break;
        case 3:
            if (step_on(a, step)) return 1;
            effect_spawn_impact_at({ { a.pos[0], a.pos[1], a.pos[2] }, 0, s32(a.angle_y), 0 }, leap_end_impact, 0, 0);
            a.leap_phase = 4;
            break;
        case 4:
            if (a.model.motion_frame < w[11]) return 1;
            if (large_kind(a)) a.behaviour_flags |= landed_flags;
            return 0;
        default:
            return 0;   // a damaged phase word: no leap runs
        }
    }
    return 1;
}

void zombie_knockback_leap(actor* actor_in) {
    if (!actor_in) return;
    actor& a = *actor_in;
    const f32* v = a.view_pos;
    const f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The push grows as the actor nears the camera: a length of 30 gives 5 units along negative
    // view z, or 7.5 with the finished flag. A zero length gives no push and avoids the division.
    f32 k = length > 0.0f ? 150.0f / length : 0.0f;
    if (a.flags & finished) k *= 1.5f;
    const f32 away[3] = { v[0], v[1], v[2] - k };
    f32 end[3] = { a.pos[0], a.pos[1], a.pos[2] };
    // If the push fails, end stays at the actor's own position and the leap becomes a hop on the
    // spot of the minimum length.
    if (matrix_push(camera_displayed_world())) {
        matrix_transform_point(away, end);
        matrix_pop(1);
    }
    setup_on(a, a.pos, end, zombie_leap_frames_for(&a, horizontal_distance(a.pos, end)));
}

void zombie_stop_motion() {
    if (!g_current_actor) return;
    std::memset(g_current_actor->vel, 0, sizeof g_current_actor->vel);
    std::memset(g_current_actor->accel, 0, sizeof g_current_actor->accel);
}

void zombie_motion_start_at(s32 motion, s32 start_frame, s32 blend_frames) {
    if (g_current_actor) motion_play(g_current_actor->model, motion, start_frame, blend_frames);
}
