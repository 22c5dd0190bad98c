// Scripted entries that hold the zombie in place until its cue: a time, a moment of the camera
// path or an event flag, hidden or posing, before it goes on with the state its data names.
#include "actor_class.h"
#include "actor_record.h"
#include "game_state.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_states.h"
#include "zombie_victim.h"

namespace {
constexpr s16 state_attack = 3;
constexpr s16 state_step_back = 4;
constexpr s16 state_leave = 10;
constexpr s16 state_motion_then = 21;
constexpr u32 hidden_wait_flags = 0x90100;

// A flag number outside g_event_flags is damaged data: the zombie ends, its counts given back
// as it was counted.
bool flag_raised(actor* a, s64 n) {
    const s32 v = zombie_event_flag(n);
    if (v < 0) {
        zombie_end_invalid(a, "event flag number outside the flags");
        return false;
    }
    return v == 1;
}
} // namespace

void zombie_state_pose_timed(actor* a) {
    if (a->step == 0) {
        a->timer = zombie_data_word(a, 8);
        a->step = 1;
    }
    zombie_pose(a, zombie_data_word(a, 4));
    if (zombie_tick(a->timer) < 1) zombie_next_or_walk(a, 12);
}

void zombie_state_pose_until(actor* a) {
    zombie_pose(a, zombie_data_word(a, 4));
    const bool mode3_area1 = g_game_mode == 3 && g_area == 1;
    if (!zombie_path_reached(zombie_data_word(a, mode3_area1 ? 12 : 8))) return;
    actor_set_state(a, mode3_area1 ? state_leave : zombie_next_state(a));
}

void zombie_state_hidden(actor* a) {
    const bool shown_while_waiting = zombie_data_byte(a, 12) != 0;
    switch (a->step) {
    case 0:
        if (!shown_while_waiting) zombie_hide(a, hidden_wait_flags);
        a->step = 1;
        [[fallthrough]];
    case 1:
        zombie_pose(a, zombie_data_word(a, 4));
        if (!zombie_path_reached(zombie_data_uhalf(a, 8))) return;
        if (shown_while_waiting) model_set_bone_flag_all(a->model, 1);
        else zombie_show(a);
        if (zombie_data_byte(a, 13) == 0 || !zombie_choose_victim(a)) {
            actor_set_state(a, zombie_next_state(a));
            return;
        }
        a->timer = zombie_data_half(a, 14);
        a->step = 3;
        return;
    default:
        if (zombie_tick(a->timer) >= 1) return;
        a->zombie_flags |= zf_cooldown;
        a->no_damage_timer = zombie_data_half(a, 16);
        actor_set_state(a, state_attack);
        return;
    }
}

void zombie_state_wait_flag(actor* a) {
    zombie_pose(a, zombie_data_word(a, 4));
    if (flag_raised(a, zombie_data_word(a, 8))) actor_set_state(a, zombie_next_state(a));
}

void zombie_state_motion_then(actor* a) {
    switch (a->step) {
    case 0:
        motion_set(a->model, zombie_data_word(a, 4));
        a->timer = zombie_data_word(a, 8);
        a->step = 1;
        return;
    case 1:
        if (zombie_tick(a->timer) > 0) return;
        a->flags &= ~u32(zombie_flag_motion_frozen);
        a->step = 2;
        return;
    default: {
        if (a->model.motion_id == 966 && a->model.motion_frame == 38) a->flags &= ~u32(actor_no_part_damage);
        if (!zombie_at_motion_end(a)) return;
        a->flags &= ~u32(zombie_flag_no_stagger);
        s16 next = zombie_next_state(a);
        if (next == state_motion_then) next = 1;
        actor_set_state(a, next);
        if (next == state_step_back) zombie_distance_band(a);
        return;
    }
    }
}

// Spawned uncounted: the zombie enters the enemy counts only when its flag rises, and only
// if it is still out of them (a counted zombie that reaches this state is not counted twice).
void zombie_state_appear(actor* a) {
    switch (a->step) {
    case 0: {
        a->flags |= actor_no_part_damage;
        const s32 m = zombie_data_word(a, 8);
        motion_play(a->model, m, zombie_frame_in(m, zombie_rand()), 5);
        a->step = 1;
        return;
    }
    case 1:
        if (!flag_raised(a, zombie_data_ubyte(a, 4))) return;
        a->flags &= ~u32(actor_no_focus);
        if ((a->aux_flags & zombie_aux_uncounted) && a->model.model_type != 9) {
            a->aux_flags &= ~zombie_aux_uncounted;
            ++g_enemy_count;
            ++g_enemy_count_b;
        }
        a->timer = zombie_data_word(a, 12);
        a->step = 2;
        return;
    case 2:
        if (zombie_tick(a->timer) >= 1) return;
        motion_play(a->model, zombie_data_word(a, 16), s32(zombie_rand() % 10), 5);
        a->step = 3;
        return;
    default:
        if (a->model.motion_id == 963 && !zombie_at_motion_end(a)) return;
        a->flags &= ~u32(actor_no_part_damage);
        actor_set_state(a, 1);
        return;
    }
}
