// Scripted entries that bring the zombie out and walk it a set way before the approach: rising
// on a camera cue, walking for a time, a distance or past a point.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_ground.h"
#include "zombie_states.h"

namespace {
constexpr s16 state_walk_distance = 15;
constexpr s32 motion_rise = 186;
constexpr s32 motion_rise_other = 1041;
constexpr u32 rising_flags = 0x4100;   // frozen motion, no part damage

// The anchor is moved to where the scripted walk ended, before state 1 takes over.
void to_approach(actor* a) {
    std::memcpy(a->anchor, a->pos, sizeof a->anchor);
    actor_set_state(a, 1);
}

// Height is left out: from (0, 0, 0) to (3, 5, 4) the result is 5.
f32 horizontal_distance(const f32 p[3], const f32 q[3]) {
    const f32 dx = p[0] - q[0], dz = p[2] - q[2];
    return wqSqrt(dx * dx + dz * dz);
}
} // namespace

void zombie_state_rise(actor* a) {
    switch (a->step) {
    case 0: {
        a->flags |= rising_flags;
        const s16 kind = a->model.model_type;
        motion_set(a->model, kind >= 15 && kind <= 17 ? motion_rise : motion_rise_other);
        a->step = 1;
        return;
    }
    case 1:
        // Only the frame is compared, not which camera path is running.
        if (u32(g_camera_path_frame) < zombie_data_uword(a, 4)) return;
        a->flags &= ~rising_flags;
        a->step = 2;
        return;
    default: {
        zombie_rise_effects(a);
        if (!zombie_at_motion_end(a)) return;
        // State 15 is the one follow-up taken from the spawn data here; with another value the
        // zombie goes to state 1.
        if (zombie_next_state(a) == state_walk_distance) zombie_next_or_walk(a, 8);
        else actor_set_state(a, 1);
        return;
    }
    }
}

void zombie_state_walk_timed(actor* a) {
    if (a->step == 0) {
        a->timer = zombie_data_word(a, 4);
        a->step = 1;
    }
    // The walk comes before the countdown, so even a time of 0 gives one frame of walking.
    zombie_entry_walk(a, false);
    if (zombie_tick(a->timer) < 1) to_approach(a);
}

void zombie_state_walk_distance(actor* a) {
    if (a->step == 0) {
        a->walk_distance = zombie_data_f32(a, 4);
        a->step = 1;
    }
    // The start point is taken in a step of its own, so entering at step 1 measures from the
    // present place with the walk_distance already stored.
    if (a->step == 1) {
        std::memcpy(a->leap_start, a->pos, sizeof a->leap_start);
        a->step = 2;
    }
    const bool leaving = (a->flags & actor_unranked) != 0;
    zombie_entry_walk(a, leaving);
    a->walk_done = horizontal_distance(a->pos, a->leap_start);
    // Written as a negated test, so a distance that is not a number keeps the zombie walking
    // instead of ending the state.
    if (!(a->walk_done >= a->walk_distance)) return;
    std::memcpy(a->anchor, a->pos, sizeof a->anchor);
    // An unranked zombie is walking off: it is removed at the end of its distance and gets no next
    // state.
    if (leaving) {
        zombie_remove(a);
        return;
    }
    const bool scripted_next = (g_game_mode == 3 && g_area == 11) || (g_game_mode == 10 && g_area == 5);
    actor_set_state(a, scripted_next ? zombie_next_state(a) : 1);
}

void zombie_state_walk_to(actor* a) {
    if (a->step == 0) {
        for (u32 i = 0; i < 3; ++i) a->leap_start[i] = zombie_data_f32(a, 4 + 4 * i);
        // Keeps the first bearing to the point; the end of the walk is judged against it.
        math_yaw_between_points(a->pos[0], a->pos[2], a->leap_start[0], a->leap_start[2], &a->path_value);
        a->step = 1;
    }
    zombie_entry_walk(a, false);
    actor_yaw_step_to_point(a, a->leap_start[0], a->leap_start[2], 416);
    s32 yaw = 0;
    math_yaw_between_points(a->pos[0], a->pos[2], a->leap_start[0], a->leap_start[2], &yaw);
    // Ends the walk once the point is passed, not when it is touched. In front, the bearing stays
    // near the first one; behind, it has swung by about 0x8000, beyond the quarter turn of 0x4000.
    // A step that overshoots the point therefore still ends it.
    if (!math_angle_within(yaw, a->path_value, 0x4000)) to_approach(a);
}
