/*
 * Fills sprite layouts from rows of the user data and draws the score-table page.
 * rank_page_draw_table turns the page, copies two rows out of the user data, fills one column of
 * the page layout from each through rank_table_column_set and draws it. The summary and chapter
 * functions only fill the layout they are given; the caller draws it. A fill sets or hides the
 * parts that depend on the row, because the same layout is filled again for the next one.
 */
#include "rank_pages.h"

#include <cstring>

#include "rank_draw.h"
#include "rank_layout.h"
#include "rank_numbers.h"
#include "rank_sheets.h"
#include "rank_text.h"
#include "ui_pages.h"

namespace {

// The highest offset each value may add to its first mark cell. Larger bytes from the user data
// are clamped to these, so a link never leaves its group of marks.
constexpr u32 max_grade = 5, max_modifier = 2, max_class = 4, max_eval_grade = 4;

u32 clamp_to(u32 v, u32 most) { return v > most ? most : v; }

void link_mark(sprite_layout* layout, s32 part, s32 cell) {
    sprite_link_part(layout, part, rank_marks(), cell);
    sprite_show_part(layout, part, 1);
}
void hide_parts(sprite_layout* layout, s32 first, s32 count) {
    for (s32 i = 0; i < count; ++i) sprite_show_part(layout, first + i, 0);
}
// Rows 0 to 2 have a mark each and all later rows share the fourth: row 1 takes rank_mark_rank +
// 1, row 6 takes rank_mark_rank + 3.
s32 rank_mark_of_row(u32 row) { return row < 3 ? rank_mark_rank + s32(row) : rank_mark_rank + 3; }

// The page list of every score table: four pages and the wrap to rows 0 and 1.
constexpr u8 table_page_codes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
constexpr ui_page_list table_pages = { table_page_codes, s32(sizeof table_page_codes / 2) };
// Indexed by variant, so the variant has to be checked before this is read.
constexpr u32 table_flip_flags[3] = { 14, 13, 0x10C };

} // namespace

void rank_table_column_set(sprite_layout* layout, s32 column, u32 row_number, const score_row& row) {
    if (!layout || column < 0 || column > 1) return;
    // Column 1 begins at part 88, which puts its four score digits at parts 169 to 172.
    const s32 b = column * rank_table_column_parts;
    row_number %= score_table_rows;
    sprite_set_part_digits(layout, b + rank_table_rank_digit, 1, 0, rank_digit_layout(layout_rank_digits_rank), row_number + 1);
    link_mark(layout, b + rank_table_rank_mark, rank_mark_of_row(row_number));
    // The rank digit and mark are already set, so an unwritten row still shows its place while
    // parts 2 to 84 of the column are hidden.
    if (row.checksum == 0) {
        hide_parts(layout, b + rank_table_year, rank_table_fields_end - rank_table_year);
        return;
    }
    const sprite_layout* digits = rank_digit_layout(layout_rank_digits_score);
    sprite_set_part_digits(layout, b + rank_table_year, 4, 1, digits, clamp_to(row.year, 9999));
    sprite_set_part_digits(layout, b + rank_table_month, 2, 1, digits, clamp_to(row.month, 99));
    sprite_set_part_digits(layout, b + rank_table_day, 2, 1, digits, clamp_to(row.day, 99));
    rank_layout_set_text(layout, b + rank_table_name, row.name, rank_table_name_chars);
    rank_layout_set_text(layout, b + rank_table_title, row.second, rank_table_name_chars);
    rank_layout_set_text(layout, b + rank_table_comment, row.comment, rank_table_comment_chars);
    // One byte holds both halves of the grade: 0x32 gives letter 3 and modifier 2, while 0x70 is
    // clamped to letter 5 and has no modifier to show.
    link_mark(layout, b + rank_table_grade, rank_mark_grade_letter + s32(clamp_to(row.title >> 4, max_grade)));
    const u32 modifier = row.title & 0x0Fu;
    if (modifier) link_mark(layout, b + rank_table_modifier, rank_mark_grade_modifier + s32(clamp_to(modifier, max_modifier)));
    else sprite_show_part(layout, b + rank_table_modifier, 0);
    sprite_set_part_digits(layout, b + rank_table_score, 4, 0, digits, clamp_to(row.total, rank_shown_max));
}

void rank_page_draw_table(f32 position, s32 first_row, s32 flags, u32 variant) {
    if (variant >= rank_score_table_count) return;
    const f32 alpha = render_draw_page_flip(&table_pages, position, u32(flags) | table_flip_flags[variant]);
    // Written as a negated test so that a NaN alpha also ends here.
    if (!(alpha > 0.0f)) return;
    sprite_layout* page = layout_table(layout_rank_table_page);
    for (s32 column = 0; column < 2; ++column) {
        // The second modulo brings negative rows into range: first_row -1 shows row 7 in the left
        // column and row 0 in the right.
        const u32 row_number = u32(((first_row + column) % 8 + 8) % 8);
        score_row row;
        std::memcpy(&row, g_user_data + user_data_score_tables[variant] + row_number * sizeof(score_row), sizeof row);
        const u32 side = clamp_to(row.player, 1);
        rank_draw_column_header((variant == 2 ? picture_rank_header_beginner0 : picture_rank_header0) + side, column, alpha, 0);
        // The header is drawn before this test, so it appears even without a page layout.
        if (!page) continue;
        rank_table_column_set(page, column, row_number, row);
        sprite_draw_part_range(picture_rank_sheet, page, column * rank_table_column_parts, rank_table_fields_end, alpha);
    }
}

void rank_player_summary_draw(sprite_layout* layout, const player_evaluation* row, s32 first) {
    if (!layout || !row) return;
    for (s32 i = 0; i < 5; ++i)
        link_mark(layout, first + i, rank_mark_eval_letter + s32(clamp_to(row->categories[i], max_eval_grade)));
    const sprite_layout* digits = rank_digit_layout(layout_rank_digits_score);
    const u32 score = row->score < 0 ? 0u : u32(row->score);
    // 9999 fits the low four digits and the upper three are hidden. From 10000 on the low part is
    // zero-padded: 50007 is set as 5 and 0007, and 1234567 as 123 and 4567.
    if (score < 10000) {
        hide_parts(layout, first + 5, 3);
        sprite_set_part_digits(layout, first + 9, 4, 0, digits, score);
    } else {
        // Three digits hold the ten-thousands up to 999: a larger score shows as the most it can.
        const bool over = score / 10000 > 999;
        sprite_set_part_digits(layout, first + 5, 3, 0, digits, over ? 999 : score / 10000);
        sprite_set_part_digits(layout, first + 9, 4, 1, digits, over ? 9999 : score % 10000);
    }
    // Number and picture run in opposite directions: class 0 shows 1 with the last class mark
    // (+4), class 4 shows 5 with the first.
    const u32 klass = clamp_to(row->speed_rank, max_class);
    sprite_set_part_digits(layout, first + 13, 1, 0, rank_digit_layout(layout_rank_digits_rank), klass + 1);
    link_mark(layout, first + 14, rank_mark_class + s32(max_class - klass));
}

void rank_chapter_cell_set(sprite_layout* layout, const player_evaluation* row, s32 first, u32 chapter, u32 compact) {
    if (!layout || !row || chapter >= evaluation_stage_count || first < 0) return;
    const s32 anchor = compact ? first + rank_chapter_anchor_compact : first + rank_chapter_anchor;
    if (anchor >= layout->part_count) return;
    // The anchor lies outside the five parts moved below, so filling the cell again starts from
    // the same x. A compact anchor at 200 puts the parts at 176, 188, 200, 212 and 224.
    const s32 x = layout->parts[anchor].x - (compact ? 24 : 0);
    for (s32 i = 0; i < 5; ++i)
        if (first + i < layout->part_count) layout->parts[first + i].x = x + 12 * i;
    const player_stage_result& stage = row->stages[chapter];
    sprite_set_part_digits(layout, first, 4, 0, rank_digit_layout(layout_rank_digits_small), clamp_to(stage.total, rank_shown_max));
    if (compact) return;
    const u32 place = stage.percentile;
    sprite_set_part_digits(layout, first + rank_chapter_place, 3, 0, rank_digit_layout(layout_rank_digits_small),
                           clamp_to(place, 999));
    // Marks +1 to +3 belong to places 1 to 3; any other place, 0 included, takes +4.
    link_mark(layout, first + rank_chapter_suffix, place >= 1 && place <= 3 ? rank_mark_place + s32(place) : rank_mark_place + 4);
}
