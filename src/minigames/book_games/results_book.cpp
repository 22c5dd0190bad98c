// The results book's steps, its name entry and its time fields.
#include "results_book.h"

#include <cstring>

#include "actor_record.h"
#include "book_sheet.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "model_channels.h"
#include "name_entry.h"
#include "save_data.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_matcher.h"
#include "typing_player.h"

namespace {

constexpr s32 turn_frames = 60;
constexpr u32 confirm_bits = 0x80008, cancel_bits = 0x20002;
constexpr u8 key_escape = 0x29, key_f1 = 0x3A, key_f3 = 0x3C, key_up = 0x52, key_down = 0x51;

// Storing a name in results_book_name_key sets g_round_mark, so that is one case that saves here.
// The save comes first because the hub call ends the controller.
void leave_to_hub(actor* controller) {
    if (g_round_mark) typing_spelling_prefs_save();
    minigame_back_to_hub(controller);
}

// A turn starts with flip_timer at 1; sixty calls later it reaches 61, the page goes up and the
// timer returns to 0. The drawn position does not jump there: page 1 with timer 60 draws at 2.0,
// and so does page 2 with timer 0.
void flip(results_book& b) {
    if (b.flip_timer > 0 && ++b.flip_timer > turn_frames) ++b.page, b.flip_timer = 0;
    b.page_alpha = render_draw_page_flip(b.pages, f32(b.page) + f32(b.flip_timer) / f32(turn_frames), 4);
}

// Needs v from 0 to 99, which the callers get by modulo. With blank_leading, 7 gives blank, 7 and
// 0 gives blank, 0.
void two_digits(u8* out, s32 v, bool blank_leading) {
    out[0] = blank_leading && v / 10 == 0 ? book_blank : u8(v / 10);
    out[1] = u8(v % 10);
}

} // namespace

void results_book_begin(results_book& b, rank_record* list, s32 rank_position, s32 grade, s32 result_time,
                        const ui_page_list* pages, results_book_draw_fn draw) {
    std::memset(&b, 0, sizeof b);
    b.list = list;
    b.rank_position = rank_position;
    b.grade = grade;
    b.result_time = result_time;
    b.pages = pages;
    b.draw = draw;
    // Without a list, or with a position past its last row, there is no row to name and the second
    // page takes the turning keys at once.
    b.name_state = rank_position < s32(rank_record_rows) && list ? 1 : 0;
}

// Integer division splits a turn in halves: timers 0 to 30 give page - 1, timers 31 to 60 give
// page. From page 1 the view is thus 0 until timer 31, then 1.
s32 results_book_visible_page(const results_book& b) { return (b.flip_timer - 1) / 30 - 1 + b.page; }

u32 results_book_step(results_book& b, actor* controller) {
    g_current_actor = controller;
    if (b.phase == 0) {
        book_sheet_load_book_groups();
        kana_input_reset(&b.name);
        b.name.kind = g_typing_input_mode == 'A' ? 0 : 1;
        b.page = 0;
        b.flip_timer = 1;   // the book opens with a turn
        sound_play_cue(0x36a9);
        b.timer = 0;
        b.phase = 1;
        return 0;
    }
    if (b.timer < 215999) ++b.timer;
    // The paper behind the pages: without it a book whose page models are not in the pack
    // showed its summary on a black screen.
    book_sheet_draw_backdrop(1.0f);
    flip(b);
    const s32 v = results_book_visible_page(b);
    if (v == 0 || v == 1) {
        book_sheet_draw_summary(b, v);
        if (b.draw) b.draw(b, v);
    }
    if (b.flip_timer != 0) return 0;
    if (b.phase == 1) {
        // An open name entry takes the keys of the second page. Returning even on the frame the
        // name is stored keeps that Enter from turning the page as well.
        if (v == 1 && b.name_state != 0) {
            results_book_name_key(b);
            return 0;
        }
        if (g_pad_pressed & (confirm_bits | cancel_bits)) {
            b.flip_timer = 1;
            b.timer = 0;
            // Page 1 turns on to the ranking. From page 2 the last turn starts, and phase 2 leaves
            // once that turn has ended.
            if (b.page < 2) sound_play_cue(0x136a9);
            else sound_play_cue(0x236a9), b.phase = 2;
        }
        return 0;
    }
    if (b.phase == 2) {
        leave_to_hub(controller);
        return 1;
    }
    return 0;
}

void results_book_name_key(results_book& b) {
    const u8 key = key_get_pressed(0);
    if (b.name_state == 1) {
        // A lone romaji n is ん once the name ends or a consonant follows, as in the answers.
        if (key != 0) kana_input_fold_n(&b.name, key == key_code_enter ? 0 : char(key_to_ascii(key, key_get_modifiers(0))));
        // Cut before Enter is looked at, so that the name put to the question is at most five
        // long.
        kana_input_truncate(&b.name, 5);
        if (key == key_code_enter) {
            sound_play_cue(0x536a9);
            text_open_name_entry();
            g_name_entry_flags = 0x20;
            b.name_state = 3;   // the question opens with No selected
            return;
        }
        if (key >= key_f1 && key <= key_f3) {
            b.name.charset = u8(key - key_f1);
            return;
        }
        const u8 r = kana_input_key(&b.name, 0, kana_input_mode_any);
        kana_input_truncate(&b.name, 5);
        if (r & 0x02) sound_play_cue(0x736a9);
        else if (r & 0x80) sound_play_cue(0x936a9);
        return;
    }
    if (b.name_state != 2 && b.name_state != 3) return;
    text_draw_name_entry(b.name.text, b.name_state == 2 ? 1 : 0, 1.0f);
    if (key == key_code_enter && b.name_state == 2) {
        sound_play_cue(0x3016a9);
        if (b.list && b.rank_position >= 0 && b.rank_position < s32(rank_record_rows))
            kana_copy_chars(b.list->rows[b.rank_position].name, sizeof b.list->rows[0].name, b.name.text, 5);
        g_round_mark = 1;
        b.name_state = 0;
        text_close_name_entry();
    } else if (key == key_code_enter || key == key_escape) {
        // Enter on No and Escape both go back to typing with the text kept.
        sound_play_cue(0x500a9);
        b.name_state = 1;
        text_close_name_entry();
    } else if (key == key_up || key == key_down) {
        const s32 to = key == key_up ? 2 : 3;
        if (to != b.name_state) sound_play_cue(0x3e16a9);
        b.name_state = to;
    }
}

// Splits hundredths of a second by division and modulo; negative input counts as 0. 375025 has 1
// hour, 2 minutes, 30 seconds and 25 hundredths, giving 1 02 30 25; 9025 has no hour and gives
// blank 1 30 25.
book_time book_time_of(s32 cs) {
    book_time t{};
    if (cs < 0) cs = 0;
    const s32 hours = (cs / 360000) % 24;
    if (hours != 0) {
        t.count = 7;
        t.digits[0] = u8(hours);
        two_digits(t.digits + 1, (cs / 6000) % 60, false);
        two_digits(t.digits + 3, (cs / 100) % 60, false);
        two_digits(t.digits + 5, cs % 100, false);
    } else {
        t.count = 6;
        two_digits(t.digits, (cs / 6000) % 60, true);
        two_digits(t.digits + 2, (cs / 100) % 60, false);
        two_digits(t.digits + 4, cs % 100, false);
    }
    return t;
}

// Five digits with one for the minutes, so ten minutes wrap to 0: 65000 gives 0 50 00.
book_time book_time_one_minute(s32 cs) {
    book_time t{};
    if (cs < 0) cs = 0;
    t.count = 5;
    t.digits[0] = u8((cs / 6000) % 10);
    two_digits(t.digits + 1, (cs / 100) % 60, false);
    two_digits(t.digits + 3, cs % 100, false);
    return t;
}
