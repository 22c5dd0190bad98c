/*
 * Puts the shared play globals back to their starting values at three depths: a stage's play
 * state, a VS Boss run, and the per-run tables of stage states and people counts. The first two
 * also queue the stage's sound, camera and motion resources and block until they are loaded, so
 * they are slow calls. The stage states are rebuilt from the unlock bits in the user data.
 */
#include "play_state_reset.h"

#include <cstring>

#include "actor_registry.h"
#include "actor_services.h"
#include "box_rewards.h"
#include "camera_paths.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_state.h"
#include "hud_layout.h"
#include "items.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "motion_bank.h"
#include "player_records.h"
#include "resource_queue.h"
#include "route_control.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "stage_bonus.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "wave_list.h"

u32 g_stage_states[6] = { 0, 0, 0, 0, 0, 2 };

namespace {

constexpr u32 stage_states_default[6] = { 0, 0, 0, 0, 0, 2 };
constexpr u32 stage_state_open = 0;
constexpr u32 stage_state_locked = 2;
constexpr u8 phase_bars_in = 5;
constexpr u32 stage_flags_run_clear = 0x38;
constexpr u32 stage_flag_players_join = 0x2;
constexpr u32 progress_last_stage_open = 0x20;

// The stage's sound bank, camera paths and the mode's motion sets, all loaded now.
void load_stage_resources() {
    sound_select_stage_bank();
    path_request_stage_paths();
    motion_queue_mode_sets();
    res_wait_all();
}

// Copied with memcpy, so the offset need not be aligned for a u32.
u32 user_u32(u32 offset) {
    u32 v;
    std::memcpy(&v, g_user_data + offset, sizeof v);
    return v;
}

} // namespace

void stage_reset_play_state() {
    g_route_zombie_count = 0;
    g_zombie_control = nullptr;   // its block went with the stage's task heap
    g_wave_list = nullptr;        // so did the water's list
    g_enemy_count_b = 0;
    g_enemy_count = 0;
    // stage_bonus_reset below clears the stage's codes but not this fill count. Both have to go
    // together, or the next stage_bonus_add would store its code behind zeroed places.
    if (g_stage < stage_id_count) g_stage_bonus_count[g_stage] = 0;
    if (g_stage < stage_id_count) g_stage_special_spawns[g_stage] = 0;
    stage_bonus_reset();
    for (player_record& p : g_players) p.shots = p.prop_shots = 0;
    g_frame_count_b = 0;
    g_screen_shake = 0;
    g_stage_end = 0;
    light_set_angles(&g_light_state, 0, 0);
    g_sky_mode = 0;
    g_rain_on = 0;
    g_view_path_advance = 0;
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    g_stage_phase = phase_bars_in;
    g_stage_phase_prev = phase_bars_in;
    target_slots_clear();
    hud_overlays_clear();
    load_stage_resources();
    res_load_stage_collision();
    event_area_history_reset();
    g_shot_allowed = 0;
    input_reset_aim_points();
    // Item counts, the alternating item choice and the script's mark belong to one stage's
    // play: a new stage or run starts without what the last one left.
    prop_item_counts_reset();
    item_kind_choose_reset();
    g_script_mark = { -1, 0, 0, 0, 0, 0 };
}

// g_player_count and g_vs_boss_level must be set before this call, as the typing level is computed
// from them.
void stage_run_reset() {
    // Clears bits 0x38 and sets 0x2, leaving the others: 0x3C becomes 0x06.
    g_stage_flags = (g_stage_flags & ~stage_flags_run_clear) | stage_flag_players_join;
    // One player at VS Boss level 0 starts at -3 + 4 = 1. Two players at level 4 get 8 + 8 = 16,
    // one above that level's band, which stage_clamp_level_vs_boss brings down to 15.
    g_typing_level = s16(stage_vs_start_level() + 4 * g_player_count);
    g_boss_fight = 0;
    g_boss_time = 0;
    g_enemy_count = 0;
    g_typing_level_delta = 0;
    g_play_timer_on = 1;
    g_play_time = 1;
    for (u32 p = 0; p < 2; ++p) {
        g_players[p].shots = g_players[p].prop_shots = 0;
        typing_player_init(p);
    }
    load_stage_resources();
    prop_once_flags_reset();
    g_shot_allowed = 0;
    input_reset_aim_points();
}

void stage_init_substage_flags() {
    // The defaults come first because the early returns below keep them: in other scenes and modes
    // stages 0 to 4 are open and stage 5 is locked.
    std::memcpy(g_stage_states, stage_states_default, sizeof g_stage_states);
    if (g_scene != scene_stage_play) return;
    u32 first_bit = 0;
    switch (g_game_mode) {
    case 0: first_bit = 0; break;
    case 1: first_bit = 5; break;
    case 7: first_bit = 10; break;
    case 11: first_bit = 15; break;
    default: return;
    }
    const u32 unlock = user_u32(user_data_unlock_bits);
    // Each mode owns five consecutive unlock bits, one for each of stages 1 to 5. In mode 1, stage
    // 3 reads bit 5 + 3 - 1 = 7. Entry 0 is not touched, so the first stage stays open.
    for (u32 s = 1; s <= 5; ++s)
        g_stage_states[s] = (unlock >> (first_bit + s - 1)) & 1 ? stage_state_open : stage_state_locked;
    // Must follow the loop, which would otherwise overwrite it: in modes 1 and 11 the progress
    // flag opens stage 5 even when its unlock bit is 0.
    if ((g_game_mode == 1 || g_game_mode == 11) && (user_u32(user_data_progress_flags) & progress_last_stage_open))
        g_stage_states[5] = stage_state_open;
}

// A run's counts of spawned and rescued people start again.
void stage_run_records_reset() {
    g_spawned_count = 0;
    g_rescue_count = 0;
}
