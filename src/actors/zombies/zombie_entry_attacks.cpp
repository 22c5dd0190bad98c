// Scripted entries that strike a player on cue: the grab from the scenery, the strikes from a
// hold point and the pounce from above.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "stage_services.h"
#include "word_timeout.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_ground.h"
#include "zombie_leap.h"
#include "zombie_states.h"
#include "zombie_victim.h"

namespace {
constexpr s32 motion_grab_lead = 188;
constexpr s32 motion_grab_lead_in = 189;
constexpr s32 motion_grab_soft = 179;
constexpr s32 motion_pounce = 393;
constexpr s32 motion_pounce_wait = 300;
constexpr u32 impact_heavy = 0x62;
constexpr u32 pounce_flags = 0x22100;
constexpr u32 hidden_flags = 0x90000;
// Three rows of four. Their second and fourth numbers run through motion 393 without a gap: 0 to
// 15, 16 to 26 and 27 to 40.
const s32 zombie_pounce_leap[12] = { 393, 0, 5, 15, 393, 16, 5, 26, 393, 27, 5, 40 };

// Any number but 0 and 1 is passed over, so a strike whose victim is -1 plays on without a hit.
void hit(s32 player, s32 kind) {
    if (player == 0 || player == 1) player_take_hit(player, 1, kind);
}

void stay_at_hold(actor* a) {
    std::memcpy(a->pos, a->leap_start, sizeof a->pos);
    std::memset(a->vel, 0, sizeof a->vel);
}
} // namespace

// Waits for a camera path cue, strikes once at a given motion frame and removes the zombie when
// the motion ends. Its data words are the cue frame at 4, the motion at 8 and the hit frame at 12.
void zombie_state_grab(actor* a) {
    const s32 motion = zombie_data_word(a, 8);
    switch (a->step) {
    case 0:
        a->timer = zombie_data_word(a, 4);
        // Motion 188 has a lead-in, 189, that plays until the cue starts 188 itself. Other motions
        // are set now and held frozen until the cue releases them.
        if (motion == motion_grab_lead) {
            motion_set(a->model, motion_grab_lead_in);
        } else {
            motion_set(a->model, motion);
            a->flags |= zombie_flag_motion_frozen;
        }
        a->behaviour_flags |= zb_scripted_move;
        a->step = 1;
        return;
    case 1:
        // A cue of -1 does not wait. Otherwise the path frame is compared for equality, so the cue
        // must be a frame the path really stops on.
        if (a->timer != -1 && !zombie_path_reached(a->timer)) return;
        if (motion == motion_grab_lead) motion_play(a->model, motion_grab_lead, 0, 1);
        target_word_timer_set(0);
        zombie_choose_victim(a);
        zombie_aim_point(a);
        a->flags &= ~u32(zombie_flag_motion_frozen | actor_no_part_damage);
        zombie_ground_hooks[3](a);
        a->leap_start[1] = a->pos[1];
        a->step = 2;
        return;
    case 2:
        // Tested with less-than, so a motion that steps over the hit frame still strikes; the next
        // step keeps it from striking twice.
        if (a->model.motion_frame < zombie_data_word(a, 12)) return;
        hit(a->victim, a->model.motion_id == motion_grab_soft ? 0 : 9);
        a->step = 3;
        return;
    default:
        if (!zombie_at_motion_end(a)) return;
        zombie_entry_impact(a->pos, impact_heavy);
        zombie_remove(a);
        return;
    }
}

// Glides to a hold point, then strikes from it again and again: step 5 returns to step 2. The data
// gives the point at 4, 8 and 12, the glide's frames at 16, the wait at 18, the idle and strike
// motions at 20 and 24, the hit frame at 28 and the wanted player at 30.
void zombie_state_staged_strike(actor* a) {
    const s32 idle = zombie_data_word(a, 20);
    // Pins the zombie before the step runs. leap_start is filled at the end of step 1, so this
    // must not happen earlier.
    if (a->step >= 2) stay_at_hold(a);
    switch (a->step) {
    case 0: {
        motion_set(a->model, idle);
        a->flags |= zombie_flag_no_stagger;
        a->behaviour_flags |= zb_scripted_move;
        // At least one frame to the hold point: a count of 0 would divide by zero.
        const s32 frames = zombie_data_half(a, 16);
        a->timer = frames > 1 ? frames : 1;
        // The way left is spread evenly: 30 units in 60 frames give a velocity of 0.5.
        for (u32 i = 0; i < 3; ++i) a->vel[i] = (zombie_data_f32(a, 4 + 4 * i) - a->pos[i]) / f32(a->timer);
        a->step = 1;
        return;
    }
    case 1:
        if (zombie_tick(a->timer) > 0) return;
        std::memcpy(a->leap_start, a->pos, sizeof a->leap_start);
        // zombie_stop_motion takes no actor, so the current one is set first.
        g_current_actor = a;
        zombie_stop_motion();
        a->timer = zombie_data_half(a, 18);
        a->step = 2;
        return;
    case 2:
        if (g_player_count == 0) return;
        a->step = 3;
        return;
    case 3:
        // The tick stands first, so the wait runs down even while no player is in. After it, a
        // victim is looked for on each call until one is free.
        if (zombie_tick(a->timer) > 0 || g_player_count == 0) return;
        if (zombie_pick_staged_victim(a, zombie_data_byte(a, 30)) < 0) return;
        zombie_aim_point(a);
        a->flags &= ~u32(zombie_flag_motion_frozen);
        motion_play(a->model, zombie_data_word(a, 24), 0, 5);
        a->step = 4;
        return;
    case 4:
        if (a->model.motion_frame < zombie_data_half(a, 28)) return;
        hit(a->victim, 7);
        a->step = 5;
        return;
    default:
        if (!zombie_at_motion_end(a)) return;
        zombie_release_victim(a);
        // Later strikes wait twice as long as the first: a wait of 40 becomes 80.
        a->timer = 2 * s32(zombie_data_half(a, 18));
        motion_play(a->model, idle, s32(zombie_rand() % 10), 5);
        a->step = 2;
        return;
    }
}

// Waits, shows itself, leaps at a player or a given point and ends in state 1. Word 4 is the wait,
// and the floats at 8, 12 and 16 are the point.
void zombie_state_pounce(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= pounce_flags;
        a->behaviour_flags = (a->behaviour_flags & ~zb_walls_push) | zb_scripted_move;
        // The next-state byte serves here as a switch for starting hidden; the end of the pounce
        // goes to state 1 whatever it holds.
        if (zombie_next_state(a) == 1) zombie_hide(a, hidden_flags);
        motion_set(a->model, motion_pounce_wait);
        a->timer = zombie_data_word(a, 4);
        a->step = 1;
        return;
    case 1: {
        if (zombie_tick(a->timer) >= 1) return;
        zombie_show(a);
        a->flags |= actor_attacking;
        zombie_choose_victim(a);
        // Without a claim the leap still aims as for player 0, whom it hits; the claim it
        // never made is not given back at the end.
        const s8 claimed = a->victim;
        if (claimed < 0) a->victim = 0;
        f32 point[3] = { zombie_data_f32(a, 8), zombie_data_f32(a, 12), zombie_data_f32(a, 16) };
        // An x of exactly -1.0 in the data means that no point is given.
        if (point[0] != -1.0f) zombie_leap_target(a, point, 1);
        else zombie_leap_target(a, point, 0);
        a->victim = claimed;
        zombie_leap_begin(a, point, zombie_pounce_leap, 1);
        a->behaviour_flags &= ~zb_effects_done;
        a->step = 2;
        return;
    }
    case 2: {
        // The leap runs first: its landing may come in the frame the landing motion ends.
        const u32 running = zombie_leap_run(a, 1);
        if (a->model.motion_id == motion_pounce) {
            const s32 frame = a->model.motion_frame;
            // The hit needs both the motion frame and the leap's phase. zb_effects_done, cleared
            // just before the leap, limits it to one.
            if (frame >= 27 && a->leap_phase == 4 && !(a->behaviour_flags & zb_effects_done)) {
                a->behaviour_flags |= zb_effects_done;
                hit(a->victim >= 0 ? a->victim : 0, 9);
            }
            if (frame == 1 || frame == 15) {
                const f32 at[3] = { a->pos[0], g_zombie_ground_probe(a->pos[0], a->pos[1] + 20.0f, a->pos[2]).height,
                                    a->pos[2] };
                zombie_entry_impact(at, impact_heavy);
            }
        }
        if (!running) a->step = 3;
        return;
    }
    default:
        if (!zombie_at_motion_end(a)) return;
        // Undoes what the steps set, and wall pushing, taken off in step 0, comes back.
        a->flags &= ~u32(actor_attacking | zombie_flag_no_ground_snap | zombie_flag_no_stagger);
        a->behaviour_flags = (a->behaviour_flags & ~(zb_scripted_move | zb_effects_done)) | zb_walls_push;
        zombie_release_victim(a);
        actor_set_state(a, 1);
        return;
    }
}
