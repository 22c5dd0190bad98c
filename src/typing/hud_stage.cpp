// The stage HUD task and the start of the word-target layer.
#include "hud_stage.h"

#include "actor_record.h"
#include "frontend_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_display.h"
#include "panel_layout.h"
#include "player_records.h"
#include "render_replay.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "text_font.h"
#include "typing_grade.h"
#include "typing_items.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "word_source.h"
#include "word_target.h"

namespace {

// Prepares the word-target layer when a stage starts and then draws the HUD from a task every
// frame. The begin functions create the task first and reset the shared state after it: fonts,
// typing players, the panel queue and, for a normal stage, the target table and the word value
// factor. Each frame the normal task draws the word panels, then turns game mode and area into a
// set of bits that decides which meters each player gets, then handles the items. The scripted
// variant skips those choices and draws a fixed set for player 0.
constexpr f32 difficulty_value_factor[5] = { 0.6f, 0.8f, 1.0f, 1.0f, 1.0f };
constexpr u32 full_sound_archives[] = { 0, 1, 3, 4, 6 };
constexpr u32 scripted_panels_from = 61;   // frames of the timeline scene before panels show

// A player at the continue prompt keeps the meters and item slots on screen, though
// item_player_update runs only in the playing state.
bool counts_as_playing(const player_record& r) {
    return r.state == player_state_playing || r.state == player_state_continue;
}

bool hud_scene() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

// Modes 9, 12 and above request no archive here.
void request_sound_archives() {
    switch (g_game_mode) {
    case 0: case 1: case 5: case 6: case 7: case 11:
        for (u32 a : full_sound_archives) res_request_sound_archive(a);
        break;
    case 2: case 3: case 4: case 8: case 10:
        res_request_sound_archive(0);
        break;
    default:
        break;
    }
}

void player_meters_draw(hud_placement* p, u32 player, u32 elements) {
    if (elements & hud_shows_combo_counter) hud_combo_counter_draw(p, player);
    if (elements & hud_shows_points_label) hud_points_label_draw(p, player);
    if (elements & hud_shows_combo_gauge) hud_combo_gauge_draw(p, player);
    if (elements & hud_shows_points_gauge) hud_points_gauge_draw(p, player);
    if (elements & hud_shows_streak_gauge) hud_streak_gauge_draw(p, player);
}

} // namespace

// The area matters only in modes 3, 8, 9 and 10. In mode 8, area 1 gives 0x04 | 0x08 = 0x0C, area
// 3 gives 0x01 | 0x10 = 0x11, and other areas show nothing.
u32 hud_stage_elements(u32 game_mode, u32 area) {
    constexpr u32 counter_and_gauge = hud_shows_combo_counter | hud_shows_combo_gauge;
    switch (game_mode) {
    case 3:
        return area == 15 ? counter_and_gauge : area == 13 ? u32(hud_shows_combo_counter) : 0u;
    case 5: case 6:
        return hud_shows_combo_counter;
    case 8:
        if (area == 1) return hud_shows_points_label | hud_shows_points_gauge;
        return area == 3 ? hud_shows_combo_counter | hud_shows_streak_gauge : 0;
    case 9:
        return area == 9 ? u32(hud_shows_points_gauge) : 0u;
    case 10:
        return area == 27 ? u32(hud_shows_points_gauge) : 0u;
    case 0: case 1: case 2: case 4: case 7: case 11: case 12:
        return counter_and_gauge;
    default:
        return 0;
    }
}

f32 target_word_value_factor() {
    // The password flag outranks mode and difficulty. Without it, modes 0, 1 and 11 give 0.06 at
    // difficulty 0, 0.08 at 1 and 0.1 from 2 up.
    if (g_password_word_flag == 1) return 0.2f;
    if (g_game_mode == 0 || g_game_mode == 1 || g_game_mode == 11) {
        const u8 d = g_user_data[user_data_difficulty];
        return d < 5 ? difficulty_value_factor[d] * 0.1f : 0.1f;   // a damaged setting keeps the plain factor
    }
    return 0.1f;
}

void target_stage_prepare() {
    for (auto& e : g_target_table) e = nullptr;
    request_sound_archives();
    text_load_font();
    target_stage_setup();
    grade_speed_reset_stage();
    typing_player_set_enabled(0, 1);
    typing_player_set_enabled(1, 1);
    g_panel_queue.count = 0;
    // Worked out once, so a later change of mode, difficulty or password flag does not reach this
    // value until the next prepare.
    g_word_value_factor = target_word_value_factor();
}

void target_stage_begin() {
    task_create(hud_stage_run, sizeof(task_header));
    target_stage_prepare();
}

// Unlike the normal prepare, this turns both typing players off, requests no sound archives and
// does not set the word value factor.
void target_stage_prepare_scripted() {
    text_load_font();
    target_stage_setup();
    grade_speed_reset_stage();
    typing_player_set_enabled(0, 0);
    typing_player_set_enabled(1, 0);
    g_panel_queue.count = 0;
    typing_set_input_mode('A');
}

void target_stage_begin_scripted() {
    task_create(hud_scripted_run, sizeof(task_header));
    target_stage_prepare_scripted();
    typing_player_init(0);
    typing_player_init(1);
}

void hud_stage_run(task_header*) {
    // Leaves before render_top_begin, so that begin and end stay paired; the task itself lives on
    // and draws again once the scene fits.
    if (!hud_scene()) return;
    // Words and meters go over the figures and effects the rest of the frame draws: a zombie's
    // head or a shot's flash nearer the eye must not hide what a player reads.
    render_top_begin();
    panel_layout_and_draw();
    // Either of the two bits hides meters and items, but the word panels above are drawn
    // regardless.
    const bool hud_shown = (g_stage_flags & 0x18) == 0;
    hud_placement scratch{};
    if (g_stage_phase == 2 && hud_shown) {
        render_set_tint(1.0f, 1.0f, 1.0f);
        const u32 elements = hud_stage_elements(g_game_mode, g_area);
        for (u32 p = 0; p < 2; ++p)
            if (counts_as_playing(g_players[p])) player_meters_draw(&scratch, p, elements);
    }
    // Items belong to the one player of game mode 1; with no such player there is nothing to run.
    if (g_game_mode == 1 && hud_shown && (g_active_player == 0 || g_active_player == 1)) {
        const u32 p = u32(g_active_player);
        const player_record& r = g_players[p];
        // Items are updated in any stage phase, while the slots show only in phase 2; updating
        // first lets the slots show this frame's result.
        if (r.state == player_state_playing && g_shot_allowed) item_player_update(p);
        if (counts_as_playing(r) && g_stage_phase == 2) hud_item_slots_draw(&scratch, p);
    }
    light_apply_scene_light0();
    render_top_end();
}

void hud_scripted_run(task_header*) {
    render_top_begin();
    if (g_scene_timer < scripted_panels_from) {
        // Panels queued in frames 0 to 60 are dropped, not saved up to appear together at frame
        // 61.
        g_panel_queue.count = 0;
    } else {
        panel_layout_and_draw();
    }
    hud_placement scratch{};
    hud_combo_counter_draw(&scratch, 0);
    hud_combo_gauge_draw(&scratch, 0);
    render_top_end();
}
