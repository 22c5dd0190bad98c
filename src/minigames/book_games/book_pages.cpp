// The results book's statistics and records pages.
#include "book_pages.h"

#include <cstring>

#include "game_state.h"
#include "rank_draw.h"
#include "rank_numbers.h"
#include "rank_page_cells.h"
#include "typing_kana_table.h"

namespace {

// The left page: a column from x, rows down from the top.
constexpr f32 column_x = 56.0f, value_x = column_x + 168.0f;
// Below the page-turn arrows at the top (y 34).
constexpr f32 grades_y = 62.0f, grade_row_y = 88.0f, grade_row_step = 22.0f;
constexpr f32 figures_y = 206.0f, figure_step = 24.0f;
constexpr f32 weak_y = 332.0f, weak_row_y = 356.0f, weak_row_step = 22.0f;
constexpr f32 plays_y = 100.0f, rows_y = 140.0f, row_step = 30.0f;
constexpr f32 row_value_x = column_x + 40.0f, row_name_x = column_x + 160.0f;

constexpr const char* full_stop = "\x81\x44";      // ．
constexpr const char* percent = "\x81\x93";        // ％
constexpr const char* minute_mark = "\x81\x66";    // ’ as the ranking times write m'ss
constexpr const char* open_mark = "\x81\x6d";      // ［ the reached grade's row
constexpr const char* close_mark = "\x81\x6e";     // ］
constexpr const char* cursor_mark = "\x81\x51";    // ＿

// Clamps into 0..most. The value comes in as 64 bits, so a product such as count * 100 is cut down
// before it is narrowed to s32.
s32 at_most(s64 v, s32 most) { return v < 0 ? 0 : v > most ? most : s32(v); }

// The letters of the menu font carry no alpha: they show once the page lies open.
void label(const char* text, f32 x, f32 y, f32 alpha, u32 flags = 0) {
    if (alpha >= 1.0f) rank_menu_text_draw(rank_text_pixels | flags, 0, text, x, y);
}

// The full stop stands one digit step after the seconds digit, drawn in by 2 pixels, and the
// hundredths start 12 pixels past that step.
void seconds_field(const book_seconds& s, f32 x, f32 y, f32 alpha) {
    rank_cells_number(s.seconds, 1, 0, x, y, alpha);
    rank_cells_text(full_stop, 1, x + f32(rank_digit_step) - 2.0f, y, alpha);
    rank_cells_number(s.hundredths, 2, 1, x + f32(rank_digit_step) + 12.0f, y, alpha);
}

// m'ss.cc with one minute digit in the ranking font.
void one_minute_field(const book_time& t, f32 x, f32 y, f32 alpha) {
    const f32 step = f32(rank_digit_step);
    rank_cells_number(t.digits[0], 1, 1, x, y, alpha);
    rank_cells_text(minute_mark, 1, x + step - 2.0f, y, alpha);
    // The split digits are joined again for the two-digit field: 4 and 7 are drawn as 47.
    rank_cells_number(t.digits[1] * 10 + t.digits[2], 2, 1, x + step + 12.0f, y, alpha);
    rank_cells_text(full_stop, 1, x + 3 * step + 10.0f, y, alpha);
    rank_cells_number(t.digits[3] * 10 + t.digits[4], 2, 1, x + 3 * step + 24.0f, y, alpha);
}

// A romaji key as its full-width capital, a kana key as its glyph.
void weak_key_text(u16 index, u8 input_mode, char (&out)[3]) {
    // Cleared first, so an index in romaji mode that is neither a letter nor a digit leaves an
    // empty string.
    out[0] = out[1] = out[2] = 0;
    if (input_mode == 'A') {
        char c = char(index);
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // Full-width capitals follow on from 82 60 in Shift-JIS and digits from 82 4F, so 'c'
        // becomes 'C' and then 82 62.
        if (c >= 'A' && c <= 'Z') out[0] = char(0x82), out[1] = char(0x60 + (c - 'A'));
        else if (c >= '0' && c <= '9') out[0] = char(0x82), out[1] = char(0x4F + (c - '0'));
        return;
    }
    kana_glyph_to_sjis(index, out);
    out[2] = 0;
}

} // namespace

book_seconds book_seconds_of(u32 frames) {
    // One digit of seconds: ten seconds and more show 9.99, not the units of their seconds.
    if (frames >= 600) return { 9, 99 };
    // At 60 frames a second, 90 frames give 1 and 30 * 100 / 60 = 50, shown as 1.50. The largest
    // count to get here, 599, gives 9.98.
    return { s32(frames / 60), s32(frames % 60) * 100 / 60 };
}

book_time book_record_time_one_minute(s32 frames) {
    return book_time_one_minute(rank_frames_to_centiseconds(frames));
}

book_statistics book_statistics_of(const book_play_figures& p) {
    // Zeroed first, so a play without weak keys returns below with weak_count 0.
    book_statistics s{};
    for (u32 k = 0; k < 5; ++k) s.grade_limits[k] = p.grade_limits ? p.grade_limits[k] : 0;
    // A grade outside 0..4 marks no row.
    s.marked_row = p.grade >= 0 && p.grade < 5 ? p.grade : -1;
    s.words = at_most(p.words, 9999);
    s.typed = at_most(p.typed, 9999);
    s.accuracy = at_most(p.accuracy, 99);
    // The average is cut to whole frames before it is converted: 1000 frames over 7 words are 142
    // frames, shown as 2.36. The test for zero words avoids a division by zero.
    s.per_word = book_seconds_of(p.words_timed ? p.word_frames / p.words_timed : 0);
    // Unlike the pace per word, this spreads the whole play's frames over the correct keys, so
    // pauses between words count too.
    s.per_key = book_seconds_of(p.correct_keys ? p.play_frames / p.correct_keys : 0);
    if (!p.weak) return s;
    u32 sum = 0;
    for (u32 i = 0; i < book_weak_keys; ++i) sum += p.weak[i].count;
    // A sum of zero skips the loop, which keeps the division below defined.
    for (u32 i = 0; i < book_weak_keys && sum; ++i) {
        if (p.weak[i].count == 0) continue;
        // Rows are packed: weak_count moves on just for a key with misses, so the drawing needs no
        // gaps or tests for empty rows.
        book_weak_row& row = s.weak[s.weak_count++];
        // Shares are cut, not rounded: counts 3, 2, 1, 1, 0 give 42, 28, 14 and 14. A single
        // missed key would be 100 and shows as 99, to fit two digits.
        row.share = at_most(s64(p.weak[i].count) * 100 / sum, 99);
        weak_key_text(p.weak[i].index, p.input_mode, row.sjis);
    }
    return s;
}

void book_pages_draw_grade_table(const s32* limits, s32 marked_row, book_limit_form form, f32 x, f32 y0, f32 alpha) {
    label("GRADE", x, y0, alpha);
    for (s32 k = 0; k < 5; ++k) {
        // The title-to-row distance of the statistics page (26) is kept wherever the table is
        // placed: a title at 62 puts the rows at 88, 110, 132, 154 and 176.
        const f32 y = y0 + (grade_row_y - grades_y) + grade_row_step * f32(k);
        if (k == marked_row) {
            rank_cells_text(open_mark, 1, x - 20.0f, y, alpha);
            rank_cells_text(close_mark, 1, x + 150.0f, y, alpha);
        }
        rank_cells_number(k + 1, 1, 0, x, y, alpha);
        if (form == book_limit_form::km) {
            if (k == 0) {
                label("FINISH", x + 32.0f, y, alpha);
                // The first limit is not read in this form, as the label takes its place.
                continue;
            }
            rank_cells_number(at_most(limits[k], 99), 2, 0, x + 40.0f, y, alpha);
            label("KM", x + 72.0f, y, alpha);
        } else if (form == book_limit_form::seconds) {
            if (k == 4) continue;   // the last row has no limit: slower than the fourth
            rank_cells_number(at_most(limits[k], 999), 3, 0, x + 40.0f, y, alpha);
            label("SEC", x + 96.0f, y, alpha);
        } else if (form == book_limit_form::points) {
            rank_cells_number(at_most(limits[k], 99999), 5, 0, x + 28.0f, y, alpha);
            label("PTS", x + 96.0f, y, alpha);
        } else {
            // 3599 is 59:59, the most that two digits of minutes can show. A limit of 95 seconds
            // is drawn as 1 and 35.
            const s32 limit = at_most(limits[k], 3599);
            rank_cells_number(limit / 60, 2, 0, x + 40.0f, y, alpha);
            rank_cells_text(minute_mark, 1, x + 64.0f, y, alpha);
            rank_cells_number(limit % 60, 2, 1, x + 78.0f, y, alpha);
        }
    }
}

void book_pages_draw_statistics(const book_statistics& s, book_limit_form form, f32 alpha) {
    book_pages_draw_grade_table(s.grade_limits, s.marked_row, form, column_x, grades_y, alpha);
    const f32 y0 = figures_y;
    label("WORDS", column_x, y0, alpha);
    rank_cells_number(s.words, 4, 0, value_x, y0, alpha);
    label("TYPED", column_x, y0 + figure_step, alpha);
    rank_cells_number(s.typed, 4, 0, value_x, y0 + figure_step, alpha);
    label("ACCURACY", column_x, y0 + 2 * figure_step, alpha);
    // Starting two digit steps further right lines the units up with those of the four-digit
    // counts above.
    rank_cells_number(s.accuracy, 2, 0, value_x + 2 * f32(rank_digit_step), y0 + 2 * figure_step, alpha);
    rank_cells_text(percent, 1, value_x + 4 * f32(rank_digit_step) + 2.0f, y0 + 2 * figure_step, alpha);
    label("PER WORD", column_x, y0 + 3 * figure_step, alpha);
    seconds_field(s.per_word, value_x, y0 + 3 * figure_step, alpha);
    label("PER KEY", column_x, y0 + 4 * figure_step, alpha);
    seconds_field(s.per_key, value_x, y0 + 4 * figure_step, alpha);
    label("WEAK KEYS", column_x, weak_y, alpha);
    // The second bound keeps the loop inside the array whatever weak_count says.
    for (u32 i = 0; i < s.weak_count && i < book_weak_keys; ++i) {
        const f32 y = weak_row_y + weak_row_step * f32(i);
        rank_cells_text(s.weak[i].sjis, 1, column_x + 16.0f, y, alpha);
        rank_cells_number(s.weak[i].share, 2, 0, value_x + 2 * f32(rank_digit_step), y, alpha);
        rank_cells_text(percent, 1, value_x + 4 * f32(rank_digit_step) + 2.0f, y, alpha);
    }
}

void book_pages_draw_records(const results_book& b, u32 value_kind, f32 alpha) {
    const rank_record* list = b.list;
    if (!list) return;
    label("PLAYS", column_x, plays_y, alpha);
    rank_cells_plays(list->plays, column_x + 96.0f, plays_y, alpha);
    // The position must lie inside the list as well: a result that took no row has no row to type
    // the name in.
    const bool entering = b.name_state != 0 && b.rank_position >= 0 && b.rank_position < s32(rank_record_rows);
    for (u32 row = 0; row < rank_record_rows; ++row) {
        const rank_entry& e = list->rows[row];
        const f32 y = rows_y + row_step * f32(row);
        rank_cells_rank(row, column_x, y, alpha);
        // A row with neither value nor name is empty and shows its rank alone.
        if (e.value == 0 && e.name[0] == 0) continue;
        // The book's own kind is converted here, after the mask has cut off the bits that are not
        // part of the time. Other kinds pass the value on whole.
        if (value_kind == book_value_frames_one_minute)
            one_minute_field(book_record_time_one_minute(s32(u32(e.value) & rank_value_mask)), row_value_x, y, alpha);
        else
            rank_cells_value(value_kind, e.value, row_value_x, y, alpha, g_frame_count);
        // While a name is being entered, its row takes the text from the entry state instead of
        // the stored name.
        if (!(entering && s32(row) == b.rank_position)) {
            rank_cells_name(e.name, row_name_x, y, alpha);
            continue;
        }
        // The name as it is typed, and a cursor after it that fades in and out.
        rank_cells_text(b.name.text, 5, row_name_x, y, alpha);
        if (b.name_state != 1) continue;
        // A wave of 32 frames: it falls from 31 to 16 over the first half and climbs back to 31
        // over the second, so the cursor dims to about half but does not vanish.
        const u32 k = g_frame_count & 31, fade = (g_frame_count & 16) ? k : 31 - k;
        // With all five characters typed the cursor stays under the last one instead of moving
        // past the name.
        const s32 at = b.name.length < 5 ? b.name.length : 4;
        rank_cells_text(cursor_mark, 1, row_name_x + f32(rank_cell_step * at), y + 2.0f, alpha * f32(fade) / 31.0f);
    }
}

void book_pages_label(const char* text, f32 x, f32 y, f32 alpha) { label(text, x, y, alpha); }

void book_pages_draw_weak_keys(const typing_weak_key* weak, u8 input_mode, s32 share_digits, f32 x, f32 y, f32 alpha) {
    if (!weak) return;
    u32 sum = 0;
    for (u32 i = 0; i < book_weak_keys; ++i) sum += weak[i].count;
    // No misses means no shares, and the division below needs a sum above zero.
    if (sum == 0) return;
    // Three digits leave room for a single key's full 100 percent.
    const s32 most = share_digits >= 3 ? 999 : 99;
    u32 row = 0;
    for (u32 i = 0; i < book_weak_keys; ++i) {
        if (weak[i].count == 0) continue;
        char sjis[3];
        weak_key_text(weak[i].index, input_mode, sjis);
        const f32 at = y + weak_row_step * f32(row++);
        rank_cells_text(sjis, 1, x + 16.0f, at, alpha);
        // The field ends six digit steps after x + 96 whatever its width: two digits start four
        // steps in, three digits three steps in, so the percent signs stay in the same column.
        const f32 digits_x = x + f32(rank_digit_step) * f32(6 - share_digits) + 96.0f;
        rank_cells_number(at_most(s64(weak[i].count) * 100 / sum, most), share_digits, 0, digits_x, at, alpha);
        rank_cells_text(percent, 1, digits_x + f32(share_digits * rank_digit_step) + 2.0f, at, alpha);
    }
}
