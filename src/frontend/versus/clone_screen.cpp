// The clone mode's controller (object type 0x7d) up to its match: the selection screen over
// the recorded players' list, with its month and newest jumps, the deletion question, the
// grades and record of the chosen clone, and the hand-over to the computer typist.
#include <algorithm>

#include "actor_record.h"
#include "app_shell.h"
#include "clone_list.h"
#include "clone_typist.h"
#include "frame_present.h"
#include "keyboard_input.h"
#include "sound_cues.h"
#include "sprites.h"
#include "user_data.h"
#include "versus_carousel.h"
#include "versus_pictures.h"
#include "versus_screen.h"

namespace {

// Runs the clone selection from setup to the start of the match. Setup reads the settings, builds
// the list and picks the opening card, then the select update hands each frame to the shared
// versus screen code, which works through the callbacks in the screen table. Confirming leads to
// clone_match_start, which publishes the selection in g_clone_selected and passes the task on to
// clone_match_update. Deletion is spread over frames: a key raises delete_request, the dialog's
// answer may withdraw it, and the key handler acts once the question is closed.
constexpr u32 screen_groups[] = { vs_clone_picture_group, vs_typist_picture_group, 429, 430, 434 };
constexpr const char* delete_question =   // クローンデータを削除してもよろしいでしょうか？
    "\x83\x4e\x83\x8d\x81\x5b\x83\x93\x83\x66\x81\x5b\x83\x5e\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xe0"
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb5\x82\xe5\x82\xa4\x82\xa9\x81\x48";

// Keys: 1..9 and 0 months 1..10, minus 11, the caret key 12.
constexpr u8 key_1 = 0x1E, key_0 = 0x27, key_minus = 0x2D, key_caret = 0x2E, key_space = 0x2C;

// Opponents by overall grade F..S: model, model group, extra model.
struct grade_opponent {
    u32 model, group;
    s32 extra;
};
// F and E share one opponent; only S names an extra model, the others pass -1.
constexpr grade_opponent grade_opponents[7] = {
    { 52, 191, -1 }, { 52, 191, -1 }, { 59, 198, -1 }, { 7, 146, -1 }, { 60, 199, -1 }, { 63, 202, -1 }, { 32, 171, 7101 },
};

// These four outlive a single visit to the screen, which is how a return to it finds the earlier
// card and computer side.
u32 first_visit = 1;
s32 remembered = -1;
u32 delete_request = 0;
s32 last_computer = 1;

const clone_list_entry* entry_at(s32 index) {
    // The carousel may show more positions than there are clones, so callers must expect null for
    // the padding ones.
    if (index < 0 || index >= g_clone_list_count || index >= s32(clone_list_capacity)) return nullptr;
    const clone_list_entry& e = g_clone_list[index];
    return e.valid ? &e : nullptr;
}

// A grade outside 0..6 counts as F, which keeps every table and picture index in range.
u32 grade_of(u32 g) { return g < 7 ? g : 0; }

u32 card_picture(s32 entry) {
    const clone_list_entry* e = entry_at(entry);
    return e ? u32(vs_grade_cards[grade_of(e->overall_grade)]) : u32(vs_pic_empty_card);
}

// The centre entry's date, "yyyy-mm-dd" in the screen's digits, under its card.
void draw_date(const clone_list_entry& e) {
    const f32 y = 302.0f, cell = 16.0f, left = 242.0f;
    // The limits keep each digit within 0..9, so no picture past the digit set is picked.
    // 2024-03-09 takes ten cells: the year from x 242, a dash at 306, the month from 322, a dash
    // at 354 and the day from 370.
    const u32 year = std::min<u32>(e.header.year, 9999), month = std::min<u32>(e.header.month, 99),
              day = std::min<u32>(e.header.day, 99);
    const u32 digits[8] = { year / 1000, year / 100 % 10, year / 10 % 10, year % 10, month / 10, month % 10, day / 10, day % 10 };
    f32 x = left;
    for (u32 i = 0; i < 8; ++i) {
        sprite_draw(vs_pic_digit0 + digits[i], x, y, 2.0f, 1.0f, 1.0f, 0, 0);
        x += cell;
        if (i == 3 || i == 5) {
            sprite_draw(vs_pic_dash, x, y, 2.0f, 1.0f, 1.0f, 0, 0);
            x += cell;
        }
    }
}

u32 clone_carousel_draw(versus_work& w) {
    // The date appears only when the carousel returns nonzero, and an empty card has none.
    const u32 rest = vs_carousel_draw(w, card_picture);
    if (rest)
        if (const clone_list_entry* e = entry_at(w.selection)) draw_date(*e);
    return rest;
}

void ask_delete(versus_work& w) {
    if (!entry_at(vs_wrap(w.selection, w.shown_count))) {
        sound_play_cue(vs_cue_refused);
        return;
    }
    // Raised before the question opens, so that a "no" has something to withdraw.
    delete_request = 1;
    dialog_request_yes_no(delete_question, dialog_default_caption, clone_delete_answer);
}

// The first key of player 0, then player 1, that means something here acts.
void month_keys(versus_work& w) {
    for (u32 p = 0; p < 2; ++p) {
        const u8 code = key_get_pressed(p);
        // The codes run from 1 up to 0 without a gap: key 1 gives month 1, and key 0 gives 0x27 -
        // 0x1E + 1 = 10.
        if (code >= key_1 && code <= key_0) return clone_list_jump_month(w, u32(code - key_1) + 1);
        if (code == key_minus) return clone_list_jump_month(w, 11);
        if (code == key_caret) return clone_list_jump_month(w, 12);
        if (code == key_space) return clone_list_jump_newest(w);
        if (code == key_code_delete) return ask_delete(w);
    }
}

u32 keys(actor& a, versus_work& w) {
    // A request still standing once the question is gone means it was not answered "no". The
    // deletion takes up the whole frame, so no key acts on the list that has just changed.
    if (delete_request == 1 && !vs_question_pending()) {
        delete_request = 0;
        clone_list_delete_selected(w);
        return 0;
    }
    // Month, newest and delete keys are not looked at until the scroll has ended, so a jump cannot
    // start in the middle of another.
    if (w.scroll_active) {
        if (vs_scroll_step(w)) {
            sound_play_cue(vs_cue_move);
            vs_model_talk(a);
        }
        return 1;
    }
    month_keys(w);
    return 0;
}

void draw_stars(u32 samples, f32 x, f32 y) {
    // One star for each three samples begun: 1 to 3 give one, 4 to 6 two, 10 to 12 four, and 13 or
    // more five. Testing for 13 first also keeps samples + 2 from wrapping at a very large count.
    const u32 n = samples == 0 ? 0 : samples >= 13 ? 5 : (samples + 2) / 3;
    for (u32 i = 0; i < n; ++i) sprite_draw(vs_pic_star, x + 26.0f * f32(i), y, 2.0f, 1.0f, 1.0f, 0, 0);
}

void clone_details_draw(actor&, versus_work& w) {
    vs_details_frame();
    // The introduction stands in for the details until the screen has run long enough.
    if (w.screen_frames < vs_screen_frames_details) {
        vs_host_words_draw(vs_pic_clone_intro);
        return;
    }
    const u32 kana = g_user_data[user_data_input_method] == 1;
    sprite_draw(kana ? vs_pic_input_kana : vs_pic_input_romaji, 64.0f, 306.0f, 3.0f, 1.0f, 1.0f, 0, 0);
    // On a padding card only the frame and the input method are shown.
    const clone_list_entry* e = entry_at(vs_wrap(w.selection, w.shown_count));
    if (!e) return;
    clone_draw_grade_emblem(e->overall_grade, 196.0f, 322.0f, 2.0f);
    clone_draw_grade_letter(e->speed_grade, 472.0f, 337.0f, 2.0f);
    clone_draw_grade_letter(e->reaction_grade, 472.0f, 364.0f, 2.0f);
    clone_draw_grade_letter(e->accuracy_grade, 472.0f, 389.0f, 2.0f);
    clone_draw_stars(e->header.sample_count, 254.0f, 374.0f, 2.0f);
    const u32 record[3] = { e->header.losses, e->header.wins, e->header.draws };
    const f32 xs[3] = { 192.0f, 244.0f, 298.0f };
    // Each count has room for two digits, so anything above 99 shows as 99.
    for (u32 i = 0; i < 3; ++i) clone_draw_number(std::min<u32>(record[i], 99), xs[i], 396.0f, 2.0f, 2, 20.0f);
    if (g_clone_debug_display) {
        const clone_stats_row t = clone_stats_row_of(e->statistics, g_user_data[user_data_input_method], 0);
        const clone_grade_settings& s = g_clone_grade_settings;
        render_debug_locate(2, 20);
        // A clone without keys, reactions or attempts prints 0 instead of dividing by zero.
        // Accuracy is in hundredths of a percent like its thresholds: 3 hits in 4 attempts print
        // 07500.
        render_debug_print("%05u %05u %05u", t.keys ? t.frames / t.keys : 0, t.reactions ? t.reaction_frames / t.reactions : 0,
                           t.attempts ? u32(f32(t.hits) / f32(t.attempts) * 10000.0f) : 0);
        render_debug_print("SPEED    S-%05d A-%05d B-%05d C-%05d", s32(s.speed[6]), s32(s.speed[5]), s32(s.speed[4]), s32(s.speed[3]));
        render_debug_print("REFLEX   S-%05d A-%05d B-%05d C-%05d", s32(s.reflex[6]), s32(s.reflex[5]), s32(s.reflex[4]), s32(s.reflex[3]));
        render_debug_print("ACCURACY S-%05d A-%05d B-%05d C-%05d", s32(s.accuracy[6]), s32(s.accuracy[5]), s32(s.accuracy[4]),
                           s32(s.accuracy[3]));
        render_debug_print("                 D-%05d E-%05d F-%05d", s32(s.speed[2]), s32(s.speed[1]), s32(s.speed[0]));
    }
}

// Padding cards are turned down here, so that the index remembered and later published belongs to
// a real entry.
u32 can_confirm(const versus_work& w) { return entry_at(w.selection) != nullptr; }
void remember(const versus_work& w) { remembered = w.selection; }

void clone_mode_setup(task_header* task);
void clone_select_update(task_header* task);
void clone_match_start(task_header* task);

const versus_screen_def screen = {
    vs_pic_clone_tile0, vs_pic_clone_title, keys, 0.0f, screen_groups, u32(std::size(screen_groups)),
    clone_carousel_draw, clone_details_draw,
    can_confirm, nullptr, remember, clone_match_start,
};

void clone_mode_setup(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    // Comes before the list is built because the INI supplies the grade settings, and the entries
    // carry grades.
    clone_debug_ini_read();
    clone_dummy_ini_make();
    clone_dummy_ini_make_1000();
    vs_screen_load(screen_groups, u32(std::size(screen_groups)), 1);
    w->alpha = 1.0f;
    const s32 count = clone_list_build();
    // At least five positions are shown: two clones leave three empty cards.
    w->shown_count = std::max(count, 5);
    if (first_visit) {
        // The first visit opens on the last entry.
        w->selection = count > 0 ? count - 1 : 0;
        first_visit = 0;
    } else {
        // The list may have shrunk since the last visit: a remembered 7 in a list of four becomes
        // 3. An empty list, or nothing remembered yet, gives 0.
        w->selection = remembered < 0 || count <= 0 ? 0 : remembered >= count ? count - 1 : remembered;
    }
    w->previous_selection = w->selection;
    delete_request = 0;
    sound_play_cue(vs_cue_music);
    a.task.update = clone_select_update;
}

void clone_select_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    vs_select_step(a, *w, screen);
}

void clone_match_start(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    // Kept so that the next clone_mode_create starts with the same computer side.
    last_computer = vs_match_begin(a, *w);
    // clone_record_match_result finds the clone's file through this index, so it must be set
    // before the match ends and the list must keep its order until then.
    g_clone_selected = w->selection;
    clone_opponent_ids_set(a);
    vs_match_hand_over(a, clone_match_update);
}

} // namespace

// A "yes" changes nothing here; the request stays up, and keys deletes on a later frame.
void clone_delete_answer(s32 yes) {
    if (!yes) delete_request = 0;
}

void clone_opponent_ids_set(actor& a) {
    versus_work* w = versus_work_of(a);
    if (!w) return;
    const clone_list_entry* e = entry_at(w->selection);
    // Without an entry the opponent falls back to grade F's.
    const grade_opponent& o = grade_opponents[e ? grade_of(e->overall_grade) : 0];
    vs_opponent_ids_set(*w, o.model, o.group, o.extra);
}

void clone_draw_number(u32 value, f32 x, f32 y, f32 depth, u32 digits, f32 spacing) {
    // At least one and at most six digits. The caller gives the left edge, and the shared routine
    // gets the position past the last digit: x 192 with two digits spaced 20 becomes 232.
    digits = std::clamp<u32>(digits, 1, 6);
    vs_draw_number(value, x + spacing * f32(digits), y, depth, digits, spacing);
}

void clone_draw_grade_letter(u32 grade, f32 x, f32 y, f32 depth) {
    sprite_draw(vs_pic_letter_f + grade_of(grade), x, y, depth, 1.0f, 1.0f, 0, 0);
}

void clone_draw_grade_emblem(u32 grade, f32 x, f32 y, f32 depth) {
    sprite_draw(vs_pic_emblem_f + grade_of(grade), x, y, depth, 1.0f, 1.0f, 0, 0);
}

// The depth argument is ignored; stars are drawn at depth 2.
void clone_draw_stars(u32 samples, f32 x, f32 y, f32) { draw_stars(samples, x, y); }

void clone_mode_create(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    vs_controller_create(a, clone_mode_setup, last_computer, 0);
}
