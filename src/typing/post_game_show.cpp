// The post-game evaluation and its show.
#include "post_game_show.h"

#include <cstddef>

#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layouts.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "name_entry.h"
#include "player_records.h"
#include "rank_evaluation.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_score.h"
#include "user_data.h"
#include "wq_kernel.h"

post_game_show_state g_post_game_show = {};

namespace {

constexpr u32 ranking_screen_set = 4;
constexpr u32 transition_step_frame = 30;
constexpr u32 entry_finish_last = 5;
constexpr u32 rankings_passed_over = offsetof(user_data, setting_4);   // 1: no score tables after a game
// The shared panels lie at depth 0, in front of everything, where the background panel would
// hide the result page it stands behind: it goes behind the page instead, as on the rankings.
constexpr f32 background_depth = 100.0f;

void draw_background() {
    sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(post_game_background_panel), 1.0f,
                                   background_depth);
}

bool one_player() { return g_post_game_players == 1u || g_post_game_players == 2u; }
u32 lone_player() { return g_post_game_players == 2u ? 1u : 0u; }

void lights_reset() {
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_lights();
}

// The hold has ended in phase 2: a lone story player whose evaluation enters the best-players
// list types a name for it. A run that reached stage 6 is not listed.
void offer_name_entry() {
    post_game_show_state& s = g_post_game_show;
    if (s.phase != 2 || g_game_mode != 0 || g_post_game_stage6 || !one_player()) return;
    const s32 row = rank_find_insert_pos(rank_kind_players, 0, &g_player_evaluations[lone_player()]);
    if (row < 0) return;
    s.entry_row = row;
    wqTrace("post-game: a name for best-players row %d\n", row);
    g_name_entry_variant = post_game_name_variant;
    text_load_font();
    text_begin_name_entry();
    s.entry_state = post_game_entry_typing;
}

// Entry state 1 types; 2..5 let the entered name settle on the panel before the show goes on.
void step_entry() {
    post_game_show_state& s = g_post_game_show;
    if (s.entry_state == post_game_entry_typing) {
        const u32 player = lone_player();
        if (!text_name_entry_step(player, u32(s.entry_row))) return;
        player_evaluation& e = g_player_evaluations[player];
        text_end_name_entry(e.name, sizeof e.name);
        rank_insert(rank_kind_players, 0, u32(s.entry_row), &e);
        wqTrace("post-game: best-players row %d: \"%s\" %d\n", s.entry_row, e.name, e.score);
        s.entry_state = 2;
        return;
    }
    s.entry_state = s.entry_state == s32(entry_finish_last) ? post_game_entry_done : s.entry_state + 1;
}

u32 transition_cue(u32 phase) {
    if (phase == 0) return post_game_cue_first;
    if (phase == 2) return post_game_cue_last;
    return post_game_cue_other;
}

f32 step_transition() {
    post_game_show_state& s = g_post_game_show;
    if (s.counter == 0) sound_play_cue(transition_cue(s.phase));
    const f32 panel_time = f32(s.counter) / f32(post_game_transition_frames) + f32(s.phase);
    ++s.counter;
    if (s.counter == transition_step_frame && s.phase > 0) s.step += 2;
    if (s.counter > post_game_transition_frames) {
        if (s.phase == 0) s.phase = one_player() || g_post_game_stage6 ? 2 : 1;
        else ++s.phase;
        s.counter = 0;
        s.hold = post_game_hold_frames;
        wqTrace("post-game: phase %u holds until a key or %u frames\n", s.phase, post_game_hold_frames);
    }
    return panel_time;
}

void draw_panels(f32 panel_time) {
    const post_game_show_state& s = g_post_game_show;
    if (g_post_game_players == 3u) {
        rank_panel_draw_pair(panel_time, s32(s.step), 0, &g_player_evaluations[0], &g_player_evaluations[1],
                             s32(g_post_game_stage6));
    } else if (one_player()) {
        const s32 rank = s.entry_state == post_game_entry_none || s.entry_state == post_game_entry_typing ? -1 : s.entry_row;
        rank_panel_draw_player(panel_time, 0, s32(s.step), &g_player_evaluations[lone_player()], rank);
    }
}

// Phase 3 ends the show: the entered name is saved, then the score name entry follows when the
// ending was reached and a player's total enters the score table; else the game is over.
void leave() {
    post_game_show_state& s = g_post_game_show;
    sound_play_cue(post_game_cue_leave);
    s.phase = 4;
    frame_skip_flip();
    if (s.entry_state == post_game_entry_done) {
        rank_commit_save();
        s.entry_state = post_game_entry_none;
    }
    const bool ranks = score_rank_position(0) > 0 || score_rank_position(1) > 0;
    if (g_stage == 13 && ranks && g_two_player_stage == 0 && g_user_data[rankings_passed_over] == 0)
        g_scene_state = 13;
    else
        scene_goto(scene_game_over);
}

} // namespace

void rank_post_game_evaluate() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_skip_flip();
    lights_reset();
    rank_screen_load(ranking_screen_set, 1);
    g_scene_timer = 0;
    rank_evaluate_players();
    g_post_game_show = post_game_show_state{};
    g_post_game_show.entry_row = -1;
    g_scene_state = 12;
    rank_post_game_show();
}

void rank_post_game_show() {
    post_game_show_state& s = g_post_game_show;
    ++g_scene_timer;
    f32 panel_time;
    if (s.entry_state > post_game_entry_none) {
        // The name is typed over the result it enters, on the same background.
        draw_background();
        step_entry();
        panel_time = f32(s.step / 2 + 1);
    } else if (s.hold > 0) {
        panel_time = f32(s.step / 2 + 1);
        --s.hold;
        if (g_pad_pressed & post_game_hold_keys) s.hold = 0;
        if (s.hold == 0) offer_name_entry();
        draw_background();
    } else {
        panel_time = step_transition();
    }
    draw_panels(panel_time);
    if (s.phase == 3) leave();
}
