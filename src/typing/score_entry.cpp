// The score name entry.
#include "score_entry.h"

#include <cstring>

#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "rank_evaluation.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sjis_text.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "typing_score.h"

// Runs the form on which a ranked player types the texts of a new score row. Starting it clears
// the previous scene, loads the form's resources and opens it for the first player who ranks; each
// frame then takes one key, places the cursor and draws, until OK or the time limit writes the row
// and leads to the rankings. The steps share this form state. Key limits, cursor and glyphs all
// take their cells from score_entry_layout_text, so they agree on where a character stands, and
// the refresh bytes tell the drawing which glyph models an edit has outdated.
score_entry_form g_score_entry = {};

// The fields' cells follow each other and fill the form's 71 cells exactly: the refresh bytes
// and glyph slots are indexed by them.
constexpr bool fields_fill_cells() {
    u32 next = 0;
    for (const score_entry_field_def& f : score_entry_fields) {
        // A zero row width has to be rejected before the remainder is taken, as it would divide by
        // zero.
        if (f.first_cell != next || f.row_cells == 0 || f.chars % f.row_cells != 0) return false;
        next += f.chars;
    }
    return next == score_entry_cell_count;
}
static_assert(fields_fill_cells());

namespace {

constexpr u8 key_code_tab = 0x2B;
constexpr u8 key_code_f1 = 0x3A;
constexpr u8 key_code_f3 = 0x3C;
constexpr u8 line_feed = 10;
constexpr u32 glyph_style = 0;
constexpr u8 blink_shown = 0x80;              // the cursor shows while the counter is below this
const char cursor_glyph[3] = { '\x81', '\x51', 0 };   // the full-width low line

// Set once the entry has written its row, so that a frame run before the scene changes cannot
// write it twice.
bool g_entry_over = false;

const score_entry_field_def& field_def(u32 field) { return score_entry_fields[field]; }

void lights_reset() {
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_lights();
}

// Cells the comment's Enter may still break: a line feed only while the text ends in its
// first two rows.
constexpr u32 line_feed_limit = 2 * score_entry_row_cells;

// A line feed at the cursor, as the line editor would put a character there.
bool insert_line_feed(kana_input_line& line) {
    const u32 end = u32(std::strlen(line.text));
    // The new byte and the terminator must both fit in the buffer; otherwise the line stays
    // untouched and the caller ignores the key.
    if (end + 1 >= kana_input_text_size) return false;
    // The extra byte in the count carries the terminator along.
    std::memmove(line.text + line.cursor_byte + 1, line.text + line.cursor_byte, end - line.cursor_byte + 1);
    line.text[line.cursor_byte] = char(line_feed);
    // A line feed is one byte and one character, so the byte position and the character counts
    // grow by the same amount.
    ++line.cursor_byte;
    ++line.cursor;
    ++line.length;
    line.has_pending = 0;
    return true;
}

// Marks the whole field, because one inserted or deleted character shifts those behind it into
// other cells, whose models then show the wrong glyph.
void mark_field(u32 field) {
    const score_entry_field_def& d = field_def(field);
    for (u32 c = 0; c < d.chars; ++c) g_score_entry.refresh[d.first_cell + c] = 1;
}

// The focused field's cursor cell and character count.
void update_cursor() {
    score_entry_form& f = g_score_entry;
    // The OK item has no line behind it, so the cursor values stay as they were.
    if (f.field >= score_entry_field_count) return;
    const kana_input_line& line = f.lines[f.field];
    s32 cells[kana_input_text_size];
    const u32 end = score_entry_layout_text(f.field, line, cells, nullptr);
    // Behind the last character there is no entry in cells, so the cursor takes the cell where the
    // next character would go.
    f.cursor_cell = u8(line.cursor < line.length ? u32(cells[line.cursor]) : end);
    f.char_count = line.length;
}

// The key goes to the focused field's line; a full field takes only editing keys.
void key_to_line(u32 field, bool line_feed_added, const kana_input_line& before) {
    score_entry_form& f = g_score_entry;
    kana_input_line& line = f.lines[field];
    const score_entry_field_def& d = field_def(field);
    if (!line_feed_added) {
        line.kind = f.input_kind;
        line.charset = d.digits_only ? 2 : f.charset;
        u32 mode = d.digits_only ? kana_input_mode_digits : kana_input_mode_any;
        // Chosen from the layout's cells rather than the character count, because a line feed can
        // use up the rest of a row.
        if (score_entry_layout_text(field, line, nullptr, nullptr) >= d.chars) mode = kana_input_mode_edit;
        kana_input_key(&line, f.player, mode);
    }
    const bool changed = line_feed_added || std::strcmp(before.text, line.text) != 0;
    if (changed) {
        u32 fit = 0;
        score_entry_layout_text(field, line, nullptr, &fit);
        // An edit can push the tail of the text past the last cell, for example when a line feed
        // moves what follows it to the next row. Characters that no longer fit are dropped from
        // the end, before the field is marked for drawing.
        if (fit < line.length) kana_input_truncate(&line, s32(fit));
        mark_field(field);
        sound_play_cue(score_entry_cue_changed);
    } else if (line.cursor != before.cursor) {
        sound_play_cue(score_entry_cue_moved);
    }
}

// Stops at the first field and at OK instead of wrapping round. A real change restarts the blink,
// so the cursor is visible at once in the new field.
void move_focus(s32 by) {
    score_entry_form& f = g_score_entry;
    s32 to = s32(f.field) + by;
    if (to < 0) to = 0;
    if (to > s32(score_entry_ok_field)) to = s32(score_entry_ok_field);
    if (u32(to) == f.field) return;
    f.field = u8(to);
    f.blink = 0;
}

// One key of the form's player; true when the entry is finished.
bool take_key() {
    score_entry_form& f = g_score_entry;
    const u8 key = key_get_pressed(f.player);
    if (key == 0) return false;
    const bool shift = (key_get_modifiers(f.player) & key_mod_shift) != 0;
    if (key == key_code_tab) {
        move_focus(shift ? -1 : 1);
    } else if (key == key_code_up || key == key_code_down) {
        move_focus(key == key_code_up ? -1 : 1);
    } else if (key >= key_code_f1 && key <= key_code_f3) {
        // F1 to F3 give 0 to 2. Only keys typed afterwards use the new set; text already in the
        // line is not converted.
        f.charset = u8(key - key_code_f1);
    } else if (key == key_code_enter) {
        if (f.field == score_entry_ok_field) return true;
        kana_input_line& line = f.lines[f.field];
        // In the comment, Enter breaks the line while the text ends within the first two rows;
        // beyond that it moves on to the next item, as it does in the other fields.
        if (f.field == score_entry_comment_field &&
            score_entry_layout_text(f.field, line, nullptr, nullptr) < line_feed_limit) {
            const kana_input_line before = line;
            if (insert_line_feed(line)) key_to_line(f.field, true, before);
        } else {
            move_focus(1);
        }
    } else if (f.field < score_entry_field_count) {
        const kana_input_line before = f.lines[f.field];
        key_to_line(f.field, false, before);
    }
    return false;
}

// Screen pixels to the glyphs' view space.
f32 view_x(f32 screen_x) { return g_focal_scale != 0 ? (screen_x - 320.0f) * score_entry_glyph_depth / g_focal_scale : 0; }
f32 view_y(f32 screen_y) { return g_focal_scale != 0 ? (240.0f - screen_y) * score_entry_glyph_depth / g_focal_scale : 0; }

void draw_glyph(u32 slot, u32 field, u32 cell) {
    // The slot is tested before the push, so leaving here never leaves a matrix on the stack; past
    // this line the push is matched by the pop at the end.
    if (!model_slot_loaded(slot) || !matrix_push(nullptr)) return;
    const score_entry_field_def& d = field_def(field);
    matrix_identity();
    // The cell counts from the start of the field, not of the form: in rows of 10, cell 13 is
    // column 3 of the second row.
    matrix_translate(view_x(d.first.x) + f32(cell % d.row_cells) * score_entry_cell_step,
                     view_y(d.first.y) - f32(cell / d.row_cells) * score_entry_row_step, -score_entry_glyph_depth);
    matrix_rotate_x(16384);
    matrix_scale(score_entry_glyph_scale, score_entry_glyph_scale, score_entry_glyph_scale);
    model_draw_alpha(slot, 0.99f);
    matrix_pop(1);
}

// The character at text as two Shift-JIS bytes: a typed letter or digit in its full-width form.
bool glyph_bytes(const char* text, u32 size, char out[2]) {
    if (size == 2) {
        out[0] = text[0], out[1] = text[1];
        return true;
    }
    const u16 glyph = kana_glyph_from_ascii(text[0]);
    // Fails when the character has no full-width form or the conversion returns out itself; the
    // caller then builds no model for the cell.
    return glyph != kana_not_found && kana_glyph_to_sjis(glyph, out) != out;
}

void draw_field_glyphs(u32 field) {
    score_entry_form& f = g_score_entry;
    const kana_input_line& line = f.lines[field];
    const score_entry_field_def& d = field_def(field);
    s32 cells[kana_input_text_size];
    score_entry_layout_text(field, line, cells, nullptr);
    u32 byte = 0;
    for (u32 i = 0; i < line.length; ++i) {
        const u32 size = sjis_char_size(line.text + byte);
        if (size == 0) break;
        const char* at = line.text + byte;
        // Advances before the skip below, so that the byte position stays in step with i when a
        // character is not drawn.
        byte += size;
        // Skips line feeds, whose cell is -1, and characters beyond the field, which would
        // otherwise reach into the next field's cells.
        if (cells[i] < 0 || u32(cells[i]) >= d.chars) continue;
        const u32 cell = d.first_cell + u32(cells[i]);
        // A model is built only after an edit, not every frame. If building fails the mark stays,
        // so the outdated glyph is not shown and the next frame tries again.
        if (f.refresh[cell]) {
            char sjis[2];
            if (glyph_bytes(at, size, sjis) && text_make_char_model(sjis, s32(f.slots[cell]), glyph_style) == 0)
                f.refresh[cell] = 0;
        }
        if (!f.refresh[cell]) draw_glyph(f.slots[cell], field, u32(cells[i]));
    }
}

void draw_picture(u32 picture, score_entry_place at, f32 alpha, f32 scale_x = 1.0f) {
    sprite_draw_alpha(picture, at.x, at.y, score_entry_picture_depth, scale_x, 1.0f, alpha, 5);
}

void draw_form() {
    const score_entry_form& f = g_score_entry;
    for (u32 i = 0; i < score_entry_heading_count; ++i)
        draw_picture(score_entry_heading_first + i,
                     { s16(score_entry_heading_at.x + s16(i) * score_entry_heading_step), score_entry_heading_at.y }, 1.0f);
    draw_picture(score_entry_player_first + f.player, score_entry_player_at, 1.0f);
    draw_picture(score_entry_form_picture, score_entry_form_at, 1.0f, score_entry_form_scale_x);
    for (u32 i = 0; i < score_entry_item_count; ++i) {
        // Items before score_entry_item_charset follow the focus; those from there on show the
        // chosen character set, so one of each group can be lit together.
        const bool lit = i < score_entry_item_charset ? i == f.field : i - score_entry_item_charset == f.charset;
        draw_picture(score_entry_item_first + i, score_entry_items[i].at, lit ? 1.0f : score_entry_item_dim);
    }
    for (u32 field = 0; field < score_entry_field_count; ++field) draw_field_glyphs(field);
    if (f.field < score_entry_field_count && f.blink < blink_shown) {
        const u32 end = score_entry_layout_text(f.field, f.lines[f.field], nullptr, nullptr);
        // A full field has no free cell after its text, so the cursor is not drawn there.
        if (end < field_def(f.field).chars) draw_glyph(score_entry_cursor_slot, f.field, f.cursor_cell);
    }
    const u32 elapsed = g_scene_timer / 60;
    // Counts down from 60 in steps of 60 frames: at frame 150 two steps have passed and 58 is
    // shown. From frame 3600 it holds at 0, where the unsigned subtraction would later wrap round.
    const u32 seconds = elapsed >= 60 ? 0 : 60 - elapsed;
    sprite_draw_number(seconds, 2, score_entry_seconds_step, score_entry_digit_first, score_entry_seconds_at.x,
                       score_entry_seconds_at.y, score_entry_picture_depth, 1.0f, 1.0f, 1.0f, 5);
}

} // namespace

// Walks the text once and returns the cell after its end, which may lie beyond the field. Either
// output may be null; cells_out needs room for kana_input_text_size entries, and fit_out receives
// how many leading characters fit.
u32 score_entry_layout_text(u32 field, const kana_input_line& line, s32* cells_out, u32* fit_out) {
    if (field >= score_entry_field_count) return 0;
    const score_entry_field_def& d = field_def(field);
    u32 cell = 0, byte = 0, fit = 0;
    bool fitting = true;
    for (u32 i = 0; i < kana_input_text_size; ++i) {
        const u32 size = sjis_char_size(line.text + byte, kana_input_text_size - 1 - byte);
        if (size == 0) break;
        const bool feed = u8(line.text[byte]) == line_feed;
        if (cells_out) cells_out[i] = feed ? -1 : s32(cell);
        // A line feed jumps to the start of the next row: in rows of 10, one at cell 3 puts the
        // next character in cell 10.
        const u32 next = feed ? (cell / d.row_cells + 1) * d.row_cells : cell + 1;
        // Once one character does not fit, no later one counts, so fit is always a length to which
        // the text can be cut.
        fitting = fitting && next <= d.chars;
        if (fitting) ++fit;
        cell = next;
        byte += size;
    }
    if (fit_out) *fit_out = fit;
    return cell;
}

u32 rank_score_entry_begin(u32 player) {
    // Positions count from 1, and the row stored below from 0. A player who does not rank gets 0
    // back before anything is loaded or changed.
    const s32 position = score_rank_position(player);
    if (position <= 0) return 0;
    g_players[player].state = player_state_name_entry;
    // The entry's model group is the word panels' (frame pieces and letters); the form itself
    // is pictures and glyph models, which are built in their slots without a group.
    res_request_model_group(score_entry_model_group);
    res_request_picture_group(score_entry_picture_group);
    res_wait_all();
    score_entry_form& f = g_score_entry;
    f = score_entry_form{};
    f.row = u8(position - 1);
    f.player = u8(player);
    f.field = 0;
    f.input_kind = g_typing_input_mode != 'A' ? 1 : 0;
    f.charset = 0;
    for (kana_input_line& line : f.lines) {
        kana_input_reset(&line);
        line.kind = f.input_kind;
    }
    // Each cell owns one model slot for the life of the form, so a refresh replaces the glyph in
    // place. The cursor has a slot of its own, built once here.
    for (u32 c = 0; c < score_entry_cell_count; ++c) f.slots[c] = score_entry_first_slot + c;
    text_make_char_model(cursor_glyph, s32(score_entry_cursor_slot), glyph_style);
    g_entry_over = false;
    g_scene_timer = 0;
    return 1;
}

// Clears tasks, sounds and resources of the previous scene before the form requests its own. The
// font is loaded ahead of rank_score_entry_begin, which builds the cursor's glyph.
void rank_score_entry_start() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    text_load_font();
    frame_skip_flip();
    lights_reset();
    // Player 1 is tried only when player 0 does not rank, so one form serves one player. If
    // neither ranks, the end step still runs and leads to the rankings.
    if (!rank_score_entry_begin(0) && !rank_score_entry_begin(1)) {
        rank_score_entry_end();
        return;
    }
    bgm_stop_and_play_cue(0, 0, score_entry_music_cue, 0);
    g_scene_state = 14;
}

void rank_score_entry_run() {
    if (g_entry_over) return;
    ++g_scene_timer;
    // The key comes first, so the cursor and glyphs drawn in this frame already show its effect.
    const bool finished = take_key();
    update_cursor();
    draw_form();
    // The counter wraps at 256, which makes the cursor blink without a reset.
    g_score_entry.blink = u8(g_score_entry.blink + score_entry_blink_step);
    // Running out of time stores the texts as they stand, just as OK does.
    if (finished || g_scene_timer >= score_entry_frames) {
        g_entry_over = true;
        rank_score_insert(g_score_entry.row, g_score_entry.player);
        rank_score_entry_end();
    }
}

// Supplies only the three texts; the total, title, date and checksum are filled in by
// rank_score_insert_texts, which reads them for the given player at that moment.
void rank_score_insert(u32 row, u32 player) {
    const score_entry_form& f = g_score_entry;
    rank_score_insert_texts(row, player, f.lines[0].text, f.lines[2].text, f.lines[score_entry_comment_field].text);
}

void rank_score_entry_end() {
    g_player_count = 0;
    g_typist_count = 0;
    frame_skip_flip();
    for (u32 slot = score_entry_first_slot; slot < score_entry_first_slot + score_entry_cell_count; ++slot)
        if (model_slot_loaded(slot)) model_release(slot);
    if (model_slot_loaded(score_entry_cursor_slot)) model_release(score_entry_cursor_slot);
    res_request_model_group_unload(score_entry_model_group);
    res_request_picture_group_unload(score_entry_picture_group);
    // Picks the rankings screen with the same grouping of modes as rank_score_table_of_mode: 1 and
    // 11 share one. Other modes leave the selection as it was.
    switch (g_game_mode) {
    case 0: rank_screen_entry = 2; break;
    case 1:
    case 11: rank_screen_entry = 3; break;
    case 7: rank_screen_entry = 9; break;
    default: break;
    }
    scene_goto(scene_rankings);
}
