/*
 * Ranks the time of a finished boss run, takes a name for it and shows the chapter's list until a
 * key leads back to the menu stage. Setup loads the pictures, inserts the time and ends by running
 * the first step itself; each later step advances the fade, handles at most one input mode and
 * then draws. All of them share g_vs_result, while the name being typed lives in
 * g_name_input_line. A ranked run cannot leave before its name is confirmed with Yes, because the
 * other input modes keep the fade-out from starting.
 */
#include "vs_result.h"

#include <cstring>

#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layout_file.h"
#include "light_faders.h"
#include "name_entry.h"
#include "picture_content.h"
#include "player_records.h"
#include "rank_draw.h"
#include "rank_layout.h"
#include "rank_numbers.h"
#include "rank_page_cells.h"
#include "resource_queue.h"
#include "save_data.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_grade.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "vs_boss_pictures.h"
#include "vs_boss_select.h"

vs_result_screen g_vs_result = {};
// Resetting g_vs_result leaves this line untouched; setup clears it separately, and only when the
// run is ranked.
kana_input_line g_name_input_line = {};

namespace {

constexpr u32 pad_confirm = 0x80008;
constexpr u32 pad_back = 0x20002;
constexpr u8 key_f1 = 0x3A, key_f3 = 0x3C;
constexpr s32 fade_frames = 60;
constexpr f32 enter_hint_x = 40.0f, enter_hint_y = 300.0f;   // under the run's labels, left of the list

constexpr u32 cue_shown = 0x36A9;
constexpr u32 cue_open_confirm = 0x536A9;
constexpr u32 cue_inserted = 0x736A9;
constexpr u32 cue_edited = 0x936A9;
constexpr u32 cue_stored = 0x3016A9;
constexpr u32 cue_not_stored = 0x500A9;
constexpr u32 cue_highlight = 0x3E16A9;
constexpr u32 cue_fade_first = 0x136A9;
constexpr u32 cue_fade_later = 0x236A9;
constexpr u32 cue_leave = 0x336A9;

constexpr u32 rank_common_group = 481;
constexpr u32 result_model_groups[] = { 238, 241, 244 };
constexpr u32 menu_stage = 0, menu_area = 16;
constexpr u32 stage_play_state_restart = 1;
constexpr u32 name_entry_confirm_flags = 32;

// A negative header is drawn mirrored.
constexpr s32 column_headers[13] = { 3107, 3110, -3110, 3111, -3111, 3112, -3112, 3113, 3114, 3115, 3116, 3117, 3108 };

rank_entry* chapter_list(u32 chapter) {
    // The lists lie one after another inside g_user_data, so writing through the returned pointer
    // changes the user data directly. Callers cast a signed course to u32: -1 becomes a huge
    // number and gives null here, so every caller has to test the result.
    if (chapter >= rank_vsboss_lists) return nullptr;
    return reinterpret_cast<rank_entry*>(g_user_data + rank_vsboss_lists_offset) + chapter * rank_vsboss_list_rows;
}

u32 active_player() { return g_active_player == 1 ? 1 : 0; }

u32 chapter_row() {
    const s32 c = g_course;
    // Clamped because column_headers has 13 entries, the last at index 12; a course of 13 shares
    // row 12. The list lookup uses the unclamped course instead.
    return c < 0 ? 0 : c > 12 ? 12 : u32(c);
}

// Runs once a step while entry is 1 and takes one key: Enter asks for confirmation, F1..F3 switch
// the character page, and anything else goes to the input line.
void take_typing_key(vs_result_screen& r) {
    const u32 player = active_player();
    const u8 key = key_get_pressed(player);
    if (key == 0) return;
    if (key == key_code_enter) {
        // As in the tally: an Enter that comes before any letter is more likely a key pressed
        // through the screen than a wish for no name; it is refused once, with its sound.
        if (!g_name_input_line.text[0] && !r.empty_refused) {
            sound_play_cue(name_entry_cue_refused);
            // Nothing but setup clears this again, so the refusal happens once per screen, even if
            // the player comes back from the prompt with an empty name.
            r.empty_refused = 1;
            return;
        }
        sound_play_cue(cue_open_confirm);
        text_open_name_entry();
        g_name_entry_flags = name_entry_confirm_flags;
        // The prompt opens on No, so a second Enter pressed by habit returns to typing instead of
        // storing the name.
        r.entry = 3;
        return;
    }
    if (key >= key_f1 && key <= key_f3) {
        // The three key codes are consecutive, so the difference is the page: 0x3B - 0x3A = 1 for
        // the middle one.
        r.page = u32(key - key_f1);
        g_name_input_line.charset = u8(r.page);
        return;
    }
    g_name_input_line.charset = u8(r.page);
    const u8 result = kana_input_key(&g_name_input_line, player, kana_input_mode_any);
    // The limit is applied after every key, since a single key may leave the line longer than the
    // five characters a row shows.
    kana_input_truncate(&g_name_input_line, s32(vs_name_chars));
    if (result & 0x2) sound_play_cue(cue_inserted);
    else if (result & 0x80) sound_play_cue(cue_edited);
}

void take_confirm_key(vs_result_screen& r) {
    // The prompt is drawn before the key is read, so a moved highlight shows from the next step.
    text_draw_name_entry(g_name_input_line.text, r.entry == 2 ? 1 : 0, 1.0f);
    const u8 key = key_get_pressed(active_player());
    // Must be tested before the next branch, which takes Enter on No and Escape from either
    // choice.
    if (key == key_code_enter && r.entry == 2) {
        sound_play_cue(cue_stored);
        if (rank_entry* list = chapter_list(u32(s32(g_course))); list && r.rank < vs_result_rows) {
            rank_entry& e = list[r.rank];
            std::memset(e.name, 0, sizeof e.name);
            kana_copy_chars(e.name, sizeof e.name, g_name_input_line.text, s32(vs_name_chars));
        }
        // Without this flag the leaving step skips the save.
        g_new_record = 1;
        // With entry back at 0 the step listens to the pad again, and the next press can start the
        // fade-out.
        r.entry = 0;
        text_close_name_entry();
    } else if (key == key_code_enter || key == key_code_escape) {
        sound_play_cue(cue_not_stored);
        // Back to typing with the text kept, as the input line is not reset.
        r.entry = 1;
        text_close_name_entry();
    } else if (key == key_code_up || key == key_code_down) {
        const u32 to = key == key_code_up ? 2 : 3;
        if (to != r.entry) sound_play_cue(cue_highlight);
        r.entry = to;
    }
}

// The page-flip's fade of the screen: in over the first phase, out over the last.
f32 screen_alpha(f32 fade) {
    // The value runs from 0 to 2 over the whole screen: 0.5 gives alpha 0.5 on the way in, 1.0
    // gives full, 1.5 gives 0.5 again on the way out, and 2.0 gives 0.
    const f32 a = fade < 1.0f ? fade : 2.0f - fade;
    return a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
}

void draw_time(s32 frames, f32 x, f32 y, f32 alpha) {
    const rank_time_fields t = rank_time_split(frames);
    const f32 depth = 0.2f;
    // Three two-digit fields 44 pixels apart: in the list, where x is 382, they start at 382, 426
    // and 470, ahead of the name column at 518.
    sprite_draw_number(u32(t.minutes), 2, 16, picture_hud_digit0, x, y, depth, 1.0f, 1.0f, alpha, 5);
    sprite_draw_number(u32(t.seconds), 2, 16, picture_hud_digit0, x + 44.0f, y, depth, 1.0f, 1.0f, alpha, 5);
    sprite_draw_number(u32(t.hundredths), 2, 16, picture_hud_digit0, x + 88.0f, y, depth, 1.0f, 1.0f, alpha, 5);
}

} // namespace

u32 vs_rank_insert(u32 chapter, s32 time) {
    rank_entry* list = chapter_list(chapter);
    // A stored value of 0 marks an empty row, so a time of 0 must never be inserted.
    if (!list || time <= 0) return vs_result_not_ranked;
    for (u32 i = 0; i < vs_result_rows; ++i) {
        // Passes filled rows that are as fast or faster. With 3000, 3500, 4000 in the list, a time
        // of 3500 stops at row 2.
        if (list[i].value != 0 && list[i].value <= time) continue;
        // For row 2 this moves 7 entries, rows 2..8 to 3..9, and overwrites the old row 9; for row
        // 9 it moves nothing.
        std::memmove(&list[i + 1], &list[i], (vs_result_rows - 1 - i) * sizeof(rank_entry));
        list[i] = rank_entry{};
        list[i].value = time;
        return i;
    }
    return vs_result_not_ranked;
}

void vs_result_setup() {
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_skip_flip();
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
    res_request_picture_group(rank_common_group);
    for (u32 g : result_model_groups) res_request_model_group(g);
    res_request_picture_group(vs_result_picture_group);
    res_request_picture_group(picture_group_hud);   // the digits of the times
    res_wait_all();
    text_load_font();
    layout_tables_load();   // the ranking font's cells, for the names

    vs_result_screen& r = g_vs_result;
    // Must come before the rank and entry are set below, as it wipes the whole screen state.
    r = vs_result_screen{};
    r.fade = 1;
    r.rank = vs_result_not_ranked;
    const u32 player = active_player();
    // Counted even for a lost run, since the draw shows the speed rank either way.
    grade_speed_add_stage(player);
    // A player without lives left gets no place and no name entry; the list is then only shown.
    if (g_players[player].lives > 0) {
        r.rank = vs_rank_insert(u32(s32(g_course)), g_boss_time);
        if (r.rank < vs_result_rows) {
            r.entry = 1;
            kana_input_reset(&g_name_input_line);
            g_name_input_line.charset = 0;
            g_name_input_line.kind = g_typing_input_mode != 'A' ? 1 : 0;
        }
    }
    g_scene_state = 16;
    sound_play_cue(cue_shown);
    vs_result_step();
}

void vs_result_step() {
    vs_result_screen& r = g_vs_result;
    // A fade starts at 1 and ends when the count passes 60, so it takes 60 steps. Input is ignored
    // meanwhile, because everything below needs fade to be 0.
    if (r.fade > 0 && ++r.fade > fade_frames) {
        ++r.phase;
        r.fade = 0;
    }
    bool waits_for_key = false;
    if (r.fade == 0) {
        if (r.phase == 1 && r.entry == 1) {
            take_typing_key(r);
        } else if (r.phase == 1 && (r.entry == 2 || r.entry == 3)) {
            // Reached only when no name is being entered, so keys that also set pad bits cannot
            // close the screen during typing or confirming.
            take_confirm_key(r);
        } else if (g_pad_pressed & (pad_confirm | pad_back)) {
            r.fade = 1;
            sound_play_cue(r.phase == 0 ? cue_fade_first : cue_fade_later);
        } else {
            waits_for_key = true;
        }
        // No menu panel: ours is an opaque window at depth 0, in front of the list.
    }
    ++r.blink;
    if (waits_for_key) {
        // The screen waits for a key: it says which, pulsing, where no row or prompt stands.
        const u32 t = r.blink % 64;
        // A triangle wave over 64 steps: t = 0 gives 0.55, t = 31 and 32 give 1.0, and t = 63
        // gives 0.55 again, so the hint never vanishes.
        const f32 pulse = 0.55f + 0.45f * f32(t < 32 ? t : 63 - t) / 31.0f;
        sprite_draw_alpha(vs_picture_result_enter_hint, enter_hint_x, enter_hint_y, 0.2f, 1.0f, 1.0f, pulse, 0);
    }
    // Joins phase and fade into one value: phase 1 with fade 30 passes 1.5, which is half faded
    // out.
    vs_result_draw(f32(r.fade) / f32(fade_frames) + f32(r.phase));
    if (r.phase >= 2 && r.entry == 0) {
        sound_play_cue(cue_leave);
        frame_skip_flip();
        if (g_new_record) {
            typing_spelling_prefs_save();
            save_user_data_if_enabled();
        }
        g_stage = menu_stage;
        res_load_stage_events();
        g_area = menu_area;
        g_scene_state = stage_play_state_restart;
    }
}

void vs_result_draw(f32 fade) {
    const vs_result_screen& r = g_vs_result;
    const f32 a = screen_alpha(fade);
    const u32 row = chapter_row();
    sprite_draw_alpha(vs_result_titles[row], 361.0f, 34.0f, 0.2f, 1.0f, 1.0f, a, 0);
    const s32 header = column_headers[row];
    // An entry such as -3110 draws picture 3110 with the mirror argument set to 1.
    rank_draw_column_header(u32(header < 0 ? -header : header), 0, a, header < 0 ? 1 : 0);
    sprite_draw_alpha(vs_picture_result_label_first, 49.0f, 157.0f, 0.2f, 1.0f, 1.0f, a, 0);
    // The pictures are not in screen order: the third one labels the speed rank at 208, the second
    // the place at 261.
    sprite_draw_alpha(vs_picture_result_label_first + 2, 49.0f, 208.0f, 0.2f, 1.0f, 1.0f, a, 0);
    sprite_draw_alpha(vs_picture_result_label_first + 1, 49.0f, 261.0f, 0.2f, 1.0f, 1.0f, a, 0);

    // The run: its time, its speed rank and its place.
    draw_time(g_boss_time, 160.0f, 157.0f, a);
    const u32 player = active_player();
    sprite_draw_number(u32(grade_speed_rank(player) + 1), 1, 16, picture_hud_digit0, 160.0f, 208.0f, 0.2f, 1.0f, 1.0f,
                       a, 5);
    if (r.rank < vs_result_rows)
        sprite_draw_number(r.rank + 1, 2, 16, picture_hud_digit0, 160.0f, 261.0f, 0.2f, 1.0f, 1.0f, a, 5);

    // The character pages: dimmed when no name is entered, the current one lit while typing.
    const bool typing = r.entry == 1;
    const f32 page_alpha = r.entry == 0 ? a * 0.5f : a;
    for (u32 p = 0; p < 3; ++p) {
        // The lit buttons follow the three plain ones, so page 1 while typing uses the first
        // picture + 4.
        const u32 picture = vs_picture_page_button_first + p + (typing && p == r.page ? 3 : 0);
        sprite_draw_alpha(picture, vs_page_button_x + vs_page_button_step * f32(p), vs_page_button_y, 0.2f, 1.0f, 1.0f,
                          page_alpha, 0);
    }
    if (typing && r.phase == 1) {
        const u32 t = r.blink % 64;
        const u32 tri = t < 32 ? t : 63 - t;
        sprite_draw_alpha(vs_picture_result_typing, 40.0f, 352.0f, 0.2f, 1.0f, 1.0f, a * f32(tri) / 31.0f, 0);
    }
    // The name being typed, a half-typed romaji letter included.
    const bool naming = r.entry != 0 && r.rank < vs_result_rows;
    if (naming) rank_cells_text(g_name_input_line.text, s32(vs_name_chars) + 1, vs_typed_name_x, vs_typed_name_y, a);

    // The chapter's ten best times; the ranked row shows the name as it is typed.
    const rank_entry* list = chapter_list(u32(s32(g_course)));
    // A course without a list still gets the title, the run and the page buttons drawn above.
    if (!list) return;
    for (u32 i = 0; i < vs_result_rows; ++i) {
        const f32 y = vs_row_y + vs_row_step * f32(i);
        const f32 row_alpha = i == r.rank ? a : a * 0.8f;
        sprite_draw_number(i + 1, 2, 16, picture_hud_digit0, vs_row_rank_x, y, 0.2f, 0.8f, 0.8f, row_alpha, 5);
        if (list[i].value > 0) draw_time(list[i].value, vs_row_time_x, y, row_alpha);
        // Once the name is stored, naming turns false and the row reads it from the list instead
        // of the input line.
        if (naming && i == r.rank) rank_cells_text(g_name_input_line.text, s32(vs_name_chars), vs_row_name_x, y + vs_row_name_dy, row_alpha);
        else rank_cells_name(list[i].name, vs_row_name_x, y + vs_row_name_dy, row_alpha);
    }
}
