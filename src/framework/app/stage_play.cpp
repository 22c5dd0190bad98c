/*
 * Plays a stage from set-up through running, continue, clear and game over, as a table of
 * functions of which each scene step picks one. A state hands over by writing g_scene_state, and
 * the new function is entered on the next step unless the old one calls it directly. Set-up and
 * restart rebuild the task tree through game_start_stage, which frees the old tree and its
 * resources before loading new ones; the play states then advance that tree with
 * game_run_stage_frame. That frame function also drives the typing level and the play clock, so
 * the level rises with frames played and moves with players joining or leaving.
 */
#include "stage_play.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "actor_services.h"
#include "crate_content.h"
#include "continue_pictures.h"
#include "credits.h"
#include "effect_model_content.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "large_zombie_content.h"
#include "light_faders.h"
#include "loading_backdrop_pictures.h"
#include "model_bank.h"
#include "player_figure_content.h"
#include "prop_content.h"
#include "resource_queue.h"
#include "save_data.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "typing_records.h"
#include "typing_services.h"
#include "versus_controller.h"
#include "wq_kernel.h"

// Written at the end of game_start_stage, so while a new tree is being built it still holds the
// old, already freed root.
task_header* g_stage_root = nullptr;
s32 g_continue_counter = 0;
u32 g_continue_change[2] = {};
s32 g_typing_level_delta = 0;
u32 g_play_timer_on = 0;
u32 g_play_time = 0;
u8 g_player_countdown[2] = {};
u32 g_next_stage = 0;
u32 g_run_stage_count = 0;
u16 g_next_area = 0;
s16 g_player_count_seen = 0;
s16 g_typist_count_seen = 0;

namespace {

constexpr s16 player_state_continue = 4;
constexpr s16 player_state_playing = 5;
constexpr s16 player_state_game_over = 6;
constexpr s16 player_state_rejoin = 2;

// One mask per player, both tested against the same g_pad_pressed word, so one player's press does
// not count as the other's.
constexpr u32 skip_bits[2] = { 0x2, 0x20000 };
constexpr u32 story_picture_groups[] = { 497, 505 };
// The mini games' areas draw the lives row, the word panels' arrow and the stage banners; the
// story modes' preload lists are not asked for in the hub's mode.
constexpr u32 minigame_picture_groups[] = { 454, 476, 497 };
constexpr u32 stage0_model_group = player_props_group;   // the opening scene's torch
constexpr u32 course_final_course = 9;

// Set-up wait of state 0, the after-clear counter of state 6, the frames of state 10 and the
// credit counts the continue countdown watches.
u32 setup_started = 0;
u32 setup_wait = 0;
s32 after_clear_counter = 0;
u32 leave_frames = 0;
u32 continue_credits_seen[2] = {};
// ~0u means no bad state has been reported; it keeps stage_play_scene_step from tracing the same
// number on every step.
u32 last_bad_state = ~0u;

// Indexed by stage id, -1 for no group: stage 11 gives 499. An id past the end, such as 16, is
// answered with -1 by stage_picture_group.
constexpr s16 stage_picture_groups[] = { 495, 500, 501, 502, 503, 504, 500, -1, -1, -1, -1, 499, -1, 496 };

struct course_entry {
    s16 stage;
    s16 area;
};
// The row is the course step. state_after_clear raises g_course before the look-up, so going from
// 0 to 1 gives stage 1, area 41.
constexpr course_entry course_table[course_step_count] = {
    { 0, 16 }, { 1, 41 }, { 1, 39 }, { 2, 15 }, { 2, 17 }, { 3, 27 }, { 3, 29 }, { 4, 9 }, { 5, 21 }, { 0, 16 },
};

// Modes 6 and 7 are set up from vs_screen_area as well, so code that asks both this and
// is_versus_mode depends on which it asks first.
bool is_story_mode(u32 mode) {
    return mode == 0 || mode == 1 || mode == 5 || mode == 6 || mode == 7 || mode == 11;
}

bool is_versus_mode(u32 mode) { return vs_screen_area(mode) >= 0; }

// A versus run is over, cleared or lost: the mode's screen comes back, its controller made
// anew, and reads how the run ended.
void versus_back_to_screen(u32 ended_stage) {
    // Stored one up: a run that ended at stage 0 leaves 1, distinct from the variable's initial 0.
    g_run_stage_count = ended_stage + 1;
    g_scene_state = stage_state_setup;
}

bool player_out(u32 p) {
    return player_state_out_of_play(g_players[p].state) != 0;
}

bool both_players_out() {
    return player_out(0) && player_out(1);
}

// With apply 0 just the record changes; otherwise the player's task, if there is one, is switched
// too. The callers here pass 0.
void set_player_state(u32 p, s16 state, u32 apply) {
    g_players[p].state = state;
    if (apply && g_players[p].task) player_set_state(state, 1, g_players[p].task);
}

// Copied with memcpy so that the offset need not be aligned for a u32.
u32 user_word(u32 offset) {
    u32 v;
    std::memcpy(&v, g_user_data + offset, sizeof v);
    return v;
}

void set_user_word(u32 offset, u32 v) {
    std::memcpy(g_user_data + offset, &v, sizeof v);
}

bool password_20_24_awarded() {
    for (s32 i = 20; i <= 24; ++i)
        if (password_is_awarded(i)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// States

void state_setup();
void state_restart();
void state_running();
void state_continue_start();
void state_continue_countdown();
void state_cleared();
void state_after_clear();
void state_game_over_look();
void state_leave();

using stage_state_fn = void (*)();
// The position is the state number, so the order must match the stage_state_ constants, and a new
// state needs stage_state_count raised with it. A missing entry would be null and
// stage_play_scene_step would call it.
const stage_state_fn stage_state_table[stage_state_count] = {
    state_setup,               // 0
    state_restart,             // 1
    state_running,             // 2
    state_continue_start,      // 3
    state_continue_countdown,  // 4
    state_cleared,             // 5
    state_after_clear,         // 6
    ending_setup,              // 7
    ending_run,                // 8
    state_game_over_look,      // 9
    state_leave,               // 10
    rank_post_game_evaluate,   // 11
    rank_post_game_show,       // 12
    rank_score_entry_start,    // 13
    rank_score_entry_run,      // 14
    vs_result_setup,           // 15
    vs_result_step,            // 16
    extra_stage_state_award,   // 17
    extra_stage_state_show,    // 18
};

void state_setup() {
    if (!setup_started) {
        setup_started = 1;
        setup_wait = stage_setup_wait_frames;
    }
    // The step that loads 30 also takes the first one off: 29 steps return here and the 30th does
    // the set-up. Clearing setup_started lets a later return to this state wait again.
    if (--setup_wait > 0) return;
    setup_started = 0;

    // The mode alone fixes the stage here; the side modes take their area from g_area_resume. This
    // has to come before res_load_stage_events and the start, which go by the stage chosen.
    switch (g_game_mode) {
    case 2: g_stage = 8; g_area = g_area_resume; break;
    case 3: g_stage = 7; g_area = g_area_resume; break;
    case 4: g_stage = 0; g_area = 16; break;
    case 8: g_stage = 9; g_area = g_area_resume; break;
    case 9: g_stage = 10; g_area = g_area_resume; break;
    case 10: g_stage = 16; g_area = g_area_resume; break;
    case 6: case 7: case 12: g_stage = 0; g_area = u16(vs_screen_area(g_game_mode)); break;
    case 11:
        g_stage_play_word = 0;
        g_stage = 0;
        g_area = 0;
        break;
    default: g_stage = 0; g_area = 0; break;
    }
    res_load_stage_events();
    stage_init_substage_flags();
    sound_stop_all();
    game_set_stage_counters();
    prop_once_flags_reset();
    tally_values_reset();
    std::fill(std::begin(g_stage_bonus_count), std::end(g_stage_bonus_count), s16(0));
    stage_run_records_reset();
    // The restart state is shown while the stage is built, so code run by the stage start finds
    // the same state number as on a real restart. Running is set once the tree exists.
    g_scene_state = stage_state_restart;
    game_start_stage(&g_stage_root, 0);
    g_scene_state = stage_state_running;
}

void state_restart() {
    // Players still playing go to state 2 before the rebuild. Their tasks are not told, because
    // game_start_stage frees the whole tree next.
    for (u32 p = 0; p < 2; ++p)
        if (g_players[p].state == player_state_playing) set_player_state(p, player_state_rejoin, 0);
    game_start_stage(&g_stage_root, 0);
    g_scene_state = stage_state_running;
}

void state_running() {
    // The next state is chosen before the frame runs, so the tree still gets this frame and the
    // new state begins on the next step. state_cleared and state_after_clear call this function as
    // well, and with both players out the choice made here replaces theirs.
    if (both_players_out()) {
        if (g_scene != scene_stage_play) {
            g_scene_state = stage_state_continue_start;
        } else if (is_versus_mode(g_game_mode)) {
            g_scene_state = stage_state_game_over_look;   // a versus run has no continue
        } else if (is_story_mode(g_game_mode)) {
            g_scene_state = credit_can_start() ? stage_state_continue_start : stage_state_game_over_look;
        } else {
            // The side modes have no continue; so has a mode the table does not know.
            g_scene_state = stage_state_game_over_look;
        }
    }
    game_run_stage_frame(g_stage_root);
    ++g_scene_timer;
}

void state_continue_start() {
    game_run_stage_frame(g_stage_root);
    // 0x9FFF is 40959, so at 45 a frame the countdown lasts 911 frames, and each digit about 91.
    g_continue_counter = continue_counter_start;
    for (u32 p = 0; p < 2; ++p) {
        // The counts are remembered as a baseline: the countdown compares with them to notice a
        // change, and a stale g_continue_change is cleared so it cannot restart the countdown at
        // once.
        continue_credits_seen[p] = credit_count(p);
        g_continue_change[p] = 0;
    }
    wqTrace("stage play: the continue countdown runs\n");
    g_scene_state = stage_state_continue_countdown;
}

void state_continue_countdown() {
    game_run_stage_frame(g_stage_root);

    // A credit inserted (or taken) mid-countdown gives the players the whole countdown again.
    bool changed = false;
    for (u32 p = 0; p < 2; ++p)
        if (credit_count(p) != continue_credits_seen[p] || g_continue_change[p]) changed = true;
    if (changed) {
        g_continue_counter = continue_counter_start;
        for (u32 p = 0; p < 2; ++p) {
            // The new count becomes the baseline, so one change restarts the countdown once and
            // not on each following frame.
            continue_credits_seen[p] = credit_count(p);
            g_continue_change[p] = 0;
        }
    }

    // The skip jumps to the end of the shown digit; 9 and 8 always show in full.
    for (u32 p = 0; p < 2; ++p) {
        // Example: 0x6ABC becomes 0x6001, still drawn as 6 this frame; the step of 45 then leaves
        // 0x5FD4, which shows 5 on the next. At digit 0 the counter becomes 1 and the countdown
        // expires in the same frame. The limit 0x8000 is what keeps 9 and 8 from being skipped.
        if (g_players[p].state == player_state_continue && (g_pad_pressed & skip_bits[p]) &&
            g_continue_counter < 0x8000)
            g_continue_counter = (g_continue_counter & ~0xFFF) + 1;
    }

    const s32 digit = std::clamp(g_continue_counter / 4096, 0, 9);
    sprite_draw(picture_continue_panel, 128.0f, 200.0f, 0.0006f, 1.0f, 1.0f, 0, 10);
    // The ten digit pictures must have consecutive ids, starting at picture_continue_digit0.
    sprite_draw(picture_continue_digit0 + static_cast<u32>(digit), 482.0f, 188.0f, 0.0006f, 1.0f, 1.0f, 0, 10);

    // Tested after the drawing, so the panel is still shown on the frame a player comes back.
    // Leaving here also skips the decrement, and the counter is set anew by state_continue_start
    // next time.
    if (!both_players_out()) {
        g_scene_state = stage_state_running;
        player_state4_override(0);
        player_state4_override(1);
        return;
    }
    g_continue_counter -= continue_counter_step;
    if (g_continue_counter > 0) return;
    wqTrace("stage play: the continue countdown ran out\n");
    // Just the players in the continue or game-over state are closed with an expired continue; one
    // who is out for another reason keeps the record as it is.
    for (u32 p = 0; p < 2; ++p) {
        player_record& r = g_players[p];
        if (r.state != player_state_continue && r.state != player_state_game_over) continue;
        player_stats_accumulate(&r);
        r.active = 2;   // ended by an expired continue
        // The bound keeps stages outside the story from writing past stage_results.
        if (g_stage < story_stage_count) r.stage_results[g_stage].result = 2;
    }
    g_scene_state = stage_state_results;
}

void state_cleared() {
    const u32 stage = g_stage;
    if (is_story_mode(g_game_mode)) {
        // Example for stage 3: those of stages 0 to 2 still at 0 become 2, stage 3 becomes 1 and
        // stage 4 goes back to 0. A lower stage that already holds another value keeps it.
        if (stage <= 5) {
            for (u32 s = 0; s < stage; ++s)
                if (g_stage_states[s] == 0) g_stage_states[s] = 2;
            g_stage_states[stage] = 1;
            if (stage < 5) g_stage_states[stage + 1] = 0;
        }
        if (stage <= 6) tally_commit_stage_results();
        // Each listed mode owns four neighbouring bits, one for each of stages 0 to 3: mode 1 at
        // stage 2 sets 0x20 << 2 = 0x80. Modes 5 and 6 keep base 0, so the OR changes nothing.
        u32 base = 0;
        switch (g_game_mode) {
        case 0: base = 0x1; break;
        case 1: base = 0x20; break;
        case 7: base = 0x400; break;
        case 11: base = 0x8000; break;
        default: break;
        }
        if (stage < 4) set_user_word(user_data_unlock_bits, user_word(user_data_unlock_bits) | (base << stage));
        else if (stage == 4) password_award(22);
        if (stage <= 5) set_user_word(user_data_progress_flags, user_word(user_data_progress_flags) | 0x40);
    }
    save_user_data_if_enabled();
    // Loaded here because state_after_clear draws them from its first step on.
    if (password_20_24_awarded()) password_sprites_load();
    g_scene_state = stage_state_after_clear;
    // With 1, the first decrement in state_after_clear reaches 0, so it moves on at once; a larger
    // value would play that many frames less one in between.
    after_clear_counter = 1;
    state_running();
}

void state_after_clear() {
    // While one of these passwords counts as awarded, each step just draws and returns: the stage
    // stands still and the counter is not touched. Even the step that releases the sprites
    // returns, so the move to the next stage waits for a later step that finds none awarded.
    if (password_20_24_awarded()) {
        if (password_draw_awarded(0)) password_sprites_release();
        return;
    }
    if (--after_clear_counter > 0) {
        state_running();
        return;
    }
    res_wait_all();
    switch (g_game_mode) {
    // The side modes go round again on their own stage id. g_area is not written, so the restart
    // uses the area the play left there.
    case 2: g_stage = 8; res_load_stage_events(); g_scene_state = stage_state_restart; break;
    case 3: g_stage = 7; res_load_stage_events(); g_scene_state = stage_state_restart; break;
    case 8: g_stage = 9; res_load_stage_events(); g_scene_state = stage_state_restart; break;
    case 9: g_stage = 10; res_load_stage_events(); g_scene_state = stage_state_restart; break;
    case 10: g_stage = 16; res_load_stage_events(); g_scene_state = stage_state_restart; break;
    case 4: {
        // The boss rush (resume area 1) steps through the course table; the other VS Boss
        // fights end after one stage.
        u16 stage = 0, area = 0;
        if (g_area_resume != 1) {
            g_scene_state = stage_state_course_final;
        } else if (++g_course >= static_cast<s8>(course_final_course) ||
                   !course_step(static_cast<u32>(g_course), &stage, &area)) {
            g_scene_state = stage_state_course_final;
        } else {
            g_stage = stage;
            g_area = area;
            res_load_stage_events();
            res_load_stage_collision();
            res_wait_all();
            g_scene_state = stage_state_restart;
        }
        break;
    }
    case 6: case 7: case 12: versus_back_to_screen(g_stage); break;
    default:
        // Story play: the cleared stage's successor is kept for stage 0's script, which runs
        // between stages. It starts at its first area: the area the cleared stage ended at
        // names a place in that stage's list, not in the next one's.
        g_next_stage = g_stage + 1;
        g_next_area = 0;
        g_stage = 0;
        g_area = 0;
        res_load_stage_events();
        // The order of these tests decides: clearing stage 6 gives 7 and goes to the results in
        // every mode that gets here. Clearing stage 5 gives 6, which is the ending, except in
        // modes 1 and 11, which go to the extras after any earlier stage.
        if (g_next_stage > 6) {
            for (u32 p = 0; p < 2; ++p)
                if (g_players[p].state == player_state_playing) set_player_state(p, player_state_continue, 0);
            g_scene_state = stage_state_results;
        } else if (g_game_mode == 1 || g_game_mode == 11) {
            g_scene_state = stage_state_extras;
        } else {
            g_scene_state = g_next_stage == 6 ? stage_state_ending : stage_state_restart;
        }
        break;
    }
    frame_request_skip_flip();
}

// Writes the red look straight into both light states, then into the current values of the faders
// that feed them. Fog colours run to 255 while tints run to 1, so the two sets of numbers are not
// interchangeable.
void state_game_over_look() {
    light_params& a = g_light_state;
    a.fog_red = 255;
    a.fog_green = 0;
    a.fog_blue = 0;
    a.fog_start = -600.0f;
    a.fog_end = 1800.0f;
    a.tint_red = 1.0f;
    a.tint_green = 0.2f;
    a.tint_blue = 0.1f;
    light_params& b = g_light_state_b;
    b.tint_red = 1.0f;
    b.tint_green = 0.2f;
    b.tint_blue = 0.1f;
    b.tint_alpha = 1.0f;
    // The faders would otherwise take the look back on their next step.
    g_light_faders[light_fader_fog_start].current = -600.0f;
    g_light_faders[light_fader_fog_end].current = 1800.0f;
    g_light_faders[light_fader_fog_red].current = 255.0f;
    g_light_faders[light_fader_fog_red + 1].current = 0.0f;
    g_light_faders[light_fader_fog_red + 2].current = 0.0f;
    // Both fader arrays use the same tint indexes; the tint alpha is set for the second one alone,
    // as it is in the light states above.
    for (light_fader* f : { g_light_faders, g_light_faders_b }) {
        f[light_fader_tint_red].current = 1.0f;
        f[light_fader_tint_red + 1].current = 0.2f;
        f[light_fader_tint_red + 2].current = 0.1f;
    }
    g_light_faders_b[light_fader_tint_alpha].current = 1.0f;
    leave_frames = 0;
    g_scene_state = stage_state_leave;
    // Called directly, so this step already counts as the first of the two frames that state_leave
    // waits for.
    state_leave();
}

void state_leave() {
    game_run_stage_frame(g_stage_root);
    // The second frame with the look leaves the stage. Mode 4 changes scene, a versus run returns
    // to its screen, and the rest go to the results.
    if (++leave_frames != 2) return;
    g_typist_count_seen = g_typist_count;
    if (g_game_mode == 4) scene_goto(scene_game_over);
    else if (is_versus_mode(g_game_mode)) versus_back_to_screen(g_stage);
    else g_scene_state = stage_state_results;
}

// For two active players the lives are pooled: 3 and 3 reach the limit of 6, as do 5 and 1. An
// unexpected g_active_player counts as not strong.
bool strong_side() {
    switch (g_active_player) {
    case 0: return g_players[0].lives >= 4;
    case 1: return g_players[1].lives >= 4;
    case 2: return g_players[0].lives + g_players[1].lives >= 6;
    default: return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

void stage_play_scene_step() {
    // Guards the table index. A bad state is traced when first met and leaves everything standing;
    // a good step in between resets the memory, so the same number is traced again later.
    if (g_scene_state >= stage_state_count) {
        if (g_scene_state != last_bad_state) wqTrace("stage-play state %u does not exist: nothing runs\n", g_scene_state);
        last_bad_state = g_scene_state;
        return;
    }
    last_bad_state = ~0u;
    stage_state_table[g_scene_state]();
}

s32 stage_picture_group(u32 stage) {
    return stage < std::size(stage_picture_groups) ? stage_picture_groups[stage] : -1;
}

// On false the two outputs are left untouched, so callers must not rely on them.
bool course_step(u32 course, u16* stage, u16* area) {
    if (course >= course_step_count) return false;
    *stage = static_cast<u16>(course_table[course].stage);
    *area = static_cast<u16>(course_table[course].area);
    return true;
}

// Order matters: the tasks go before the resources they may use, old requests are drained before
// new ones are queued, and the new tree starts after everything has loaded. root may be null if
// the caller does not want the new root.
void game_start_stage(task_header** root, u32 mode) {
    g_stage_frame_count = 0;
    player_random_seed();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();

    if (mode == 1) {
        // One warm-up frame shows the loading backdrop while the stage loads.
        res_request_picture_group(loading_backdrop_group);
        // The backdrop must have arrived before it can be drawn. It is drawn twice because
        // presenting ends that frame, and the next one, begun at once, needs it too.
        res_wait_models_pictures();
        hud_draw_tile_backdrop();
        frame_3d_end();
        frame_present();
        frame_3d_begin();
        hud_draw_tile_backdrop();
    } else {
        frame_request_skip_flip();
    }

    if (g_stage == 0) res_request_model_group(stage0_model_group);
    const s32 stage_group = stage_picture_group(g_stage);
    switch (g_game_mode) {
    // The preload lists may hold -1 entries, which are skipped. The stage's own group is added
    // where the table names one.
    case 0: case 1: case 5: case 6: case 7: case 11: case 12:
        for (u32 i = 0; i < model_preload_count(); ++i) {
            const s32 g = model_preload_group(i);
            if (g != -1) res_request_model_group(static_cast<u32>(g));
        }
        for (u32 i = 0; i < picture_preload_count(); ++i) {
            const s32 g = picture_preload_group(i);
            if (g != -1) res_request_picture_group(static_cast<u32>(g));
        }
        for (u32 g : story_picture_groups) res_request_picture_group(g);
        if (stage_group >= 0) res_request_picture_group(static_cast<u32>(stage_group));
        break;
    case 10:
        stage_request_minigame_models();
        for (u32 g : minigame_picture_groups) res_request_picture_group(g);
        break;
    case 4:
        // The resident groups hold the HUD's lives row and gauge, which a VS Boss fight draws
        // too; straight from the title no story stage has loaded them yet.
        for (u32 i = 0; i < picture_preload_count(); ++i) {
            const s32 g = picture_preload_group(i);
            if (g != -1) res_request_picture_group(static_cast<u32>(g));
        }
        // In this mode the stage's own pictures are wanted just for stages 2 and 5, groups 501 and
        // 504.
        if ((g_stage == 2 || g_stage == 5) && stage_group >= 0) res_request_picture_group(static_cast<u32>(stage_group));
        break;
    default:
        break;
    }
    res_wait_all();

    task_header* started = task_start_tree(stage_root_init);
    if (root) *root = started;
    camera_view_reset();
    stage_reset_play_state();
}

void stage_request_minigame_models() {
    for (u32 g : { effect_model_group, prop_tree_model_group, large_zombie_group, crate_model_group }) res_request_model_group(g);
}

// The parameter is unused; it is there to fit the set-up function that task_start_tree takes.
// Everything created here relies on the waits in game_start_stage having finished.
void stage_root_init(task_header*) {
    event_script_start();
    light_create_task();
    camera_create_task();
    stage_sky_task_start();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    stage_letterbox_task_start();
    light_create_point_task();
    stage_area_task_start();
    stage_rain_task_start();
    actor_focus_task_start();
    zombie_near_task_start();
    collide_create_task();
    player_score_panel_create();
    target_stage_begin();
    if (g_scene == scene_demo_play) stage_demo_timer_start();
}

// The level step reads g_play_time before it is raised. As a run starts at 1, the first period
// raise falls on the 1800th frame with the clock on.
void game_run_stage_frame(task_header* root) {
    if (root) task_run_tree(root);
    game_typing_level_step();
    if (g_play_timer_on) ++g_play_time;
    for (u32 p = 0; p < 2; ++p) {
        // Tested first because g_player_countdown is unsigned: a step down from 0 would wrap to
        // 255.
        if (g_invulnerable_timer[p] > 0) --g_invulnerable_timer[p];
        if (g_player_countdown[p] > 0) --g_player_countdown[p];
    }
}

void game_set_stage_counters() {
    g_typing_level = 1;
    g_play_timer_on = 1;
    g_typing_level_delta = 0;
    // Starts at 1, since 0 % 1800 is 0 and would raise the level on the very first frame.
    g_play_time = 1;
    typing_level_override(2);
}

void game_typing_level_step() {
    const s16 before = g_typing_level;
    // Each player who joined since the last step adds 4 and each who left takes 4 away. From 13, a
    // join together with a strong side's period raise makes 13 + 4 + 2 = 19, which is held to 15
    // below.
    s32 level = before + 4 * (g_player_count - g_player_count_seen);
    if (g_play_time % typing_level_period == 0) {
        level += 1;
        if (strong_side()) level += 1;
    }
    level += g_typing_level_delta;
    // Cleared once used, so a requested change is applied a single time.
    g_typing_level_delta = 0;
    g_typing_level = static_cast<s16>(std::clamp<s32>(level, 0, typing_level_max));
    // Called before the comparison below, so a level it lowers also restarts the period.
    stage_clamp_level_vs_boss();
    // A lower level (a player left) starts the period again, so the next raise is a whole
    // period away.
    if (g_typing_level < before) g_play_time = 0;
    // Remembered last, so a join or leave is counted in one step and not repeated.
    g_player_count_seen = g_player_count;
    g_typist_count_seen = g_typist_count;
}
