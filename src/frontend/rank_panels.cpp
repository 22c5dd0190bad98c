/*
 * Draws one player's result page, or the results of two players side by side, each from its own
 * layout. Both entry points turn the page first and stop when it is faded out or the layout is
 * absent. They then hide the parts they are about to use, fill in what the row has to show and
 * draw the range, so nothing set for an earlier row remains. Summary and chapter cells are filled
 * by the functions of rank_pages.h; this code decides which of them appear.
 */
#include "rank_panels.h"

#include "frontend_services.h"
#include "rank_chart.h"
#include "rank_draw.h"
#include "rank_sheets.h"
#include "rank_text.h"
#include "sprites.h"
#include "ui_pages.h"

namespace {

// Two code lists of four pairs each: the one-player page uses the first, the pair page picks one
// by list_choice.
constexpr u8 panel_page_codes[2][8] = { { 0, 1, 2, 3, 4, 5, 6, 7 }, { 8, 9, 10, 11, 12, 13, 14, 15 } };
constexpr ui_page_list panel_pages[2] = { { panel_page_codes[0], 4 }, { panel_page_codes[1], 4 } };
constexpr u32 variant_frames[3] = { 2, 1, 0x1000 };
constexpr u32 pair_flags = 146;
constexpr f32 panel_labels_depth = 15.3f;   // just behind the layout's parts (15.2)
constexpr u32 top_left = 5;

// Kinds above 2 count as 2, which keeps the result a valid index into variant_frames.
u32 variant_of(const player_evaluation& row) { return row.kind > 2 ? 2 : row.kind; }
u32 side_of(const player_evaluation& row) { return row.player ? 1 : 0; }
u32 header_of(const player_evaluation& row, u32 variant) {
    return (variant == 2 ? picture_rank_header_beginner0 : picture_rank_header0) + side_of(row);
}

void show_mark(sprite_layout* layout, s32 part, s32 cell) {
    sprite_link_part(layout, part, rank_marks(), cell);
    sprite_show_part(layout, part, 1);
}
void hide(sprite_layout* layout, s32 first, s32 count) {
    for (s32 i = 0; i < count; ++i) sprite_show_part(layout, first + i, 0);
}

// The six chapters: a cell for a chapter played, a mark for the others. A state byte past 2
// (from the file) shows as not played.
void set_chapters(sprite_layout* layout, const player_evaluation& row, s32 cells, s32 marks, u32 compact) {
    // Cells are 11 parts apart: with cells at 22 and marks at 88, chapter 2 owns parts 44 to 54
    // and mark 90.
    for (u32 c = 0; c < rank_panel_chapters_shown; ++c) {
        const s32 first = cells + s32(c) * rank_chapter_cell_parts;
        const u8 state = row.stages[c].result;
        // Hidden before the state is looked at, so a chapter shows either its cell or its mark,
        // and the anchor part of a filled cell stays invisible.
        hide(layout, first, rank_chapter_cell_parts);
        if (state == 1) {
            rank_chapter_cell_set(layout, &row, first, c, compact);
            sprite_show_part(layout, marks + s32(c), 0);
        } else {
            show_mark(layout, marks + s32(c), state == 2 ? rank_mark_second : rank_mark_not_played);
        }
    }
}

void draw_range(const sprite_layout* layout, s32 first, s32 count, f32 alpha) {
    sprite_draw_part_range(picture_rank_sheet, layout, first, count, alpha);
}

} // namespace

u32 rank_panel_flags(s32 flags, const player_evaluation& row, s32 rank) {
    // For kind 0, side 1, rank 0 and a score of 500 this adds 2 and 128, that is 130. A ranked row
    // with no positive score gets the frame flag alone.
    u32 f = u32(flags) | variant_frames[variant_of(row)];
    if (rank == -1) f |= side_of(row) ? 64u : 16u;
    else if (row.score > 0) f |= side_of(row) ? 128u : 32u;
    return f;
}

void rank_panel_draw_player(f32 position, s32 flags, s32, const player_evaluation* row, s32 rank) {
    if (!row) return;
    const f32 alpha = render_draw_page_flip(&panel_pages[0], position, rank_panel_flags(flags, *row, rank));
    sprite_layout* layout = layout_table(layout_rank_panel);
    if (!(alpha > 0.0f) || !layout) return;
    hide(layout, 0, rank_panel_parts);
    // With rank -1 the digit, mark and name simply stay hidden from the call above.
    if (rank != -1) {
        // Any other negative rank counts as 0, the first place, and is shown as 1.
        const u32 shown = rank < 0 ? 0u : u32(rank);
        sprite_set_part_digits(layout, rank_panel_rank_digit, 1, 0, rank_digit_layout(layout_rank_digits_rank), shown + 1);
        show_mark(layout, rank_panel_rank_mark, shown < 3 ? rank_mark_rank + s32(shown) : rank_mark_rank + 3);
        // An empty name shows as five blanks: its parts stay hidden.
        char name[sizeof row->name + 1] = {};
        // The copy is one byte longer than the field and starts zeroed, so a name that fills the
        // whole field still ends in NUL.
        for (u32 i = 0; i < sizeof row->name; ++i) name[i] = row->name[i];
        rank_layout_set_text(layout, rank_panel_name, name, rank_panel_name_chars);
    }
    // Without a positive score only the rank and name remain: no labels, header, summary, chart or
    // chapters.
    if (row->score > 0) {
        // The figures' labels, on the page's depth with its fade, under the figures themselves.
        sprite_draw_alpha(picture_rank_panel_labels, rank_panel_labels_x, rank_panel_labels_y, panel_labels_depth, 1.0f,
                          1.0f, alpha, top_left);
        rank_draw_column_header(header_of(*row, variant_of(*row)), 0, alpha, 0);
        rank_player_summary_draw(layout, row, rank_panel_summary);
        rank_player_chart_draw(row, 0, alpha);
        set_chapters(layout, *row, rank_panel_chapters, rank_panel_chapter_marks, 0);
    }
    // Drawn last, once every part has been filled or hidden.
    draw_range(layout, 0, rank_panel_parts, alpha);
}

void rank_panel_draw_pair(f32 position, s32 page, s32 flags, const player_evaluation* a, const player_evaluation* b,
                          s32 list_choice) {
    if (!a || !b) return;
    const f32 alpha = render_draw_page_flip(&panel_pages[list_choice ? 1 : 0], position, u32(flags) | pair_flags);
    sprite_layout* layout = layout_table(layout_rank_pair);
    if (!(alpha > 0.0f) || !layout) return;
    // Both headers take the variant of the first row, so the columns match even if the kinds
    // differ; the side still comes from each row.
    const u32 variant = variant_of(*a);
    // Pages 0, 4 and -4 show the summaries; 1 to 3 and their repeats show the chapters.
    const bool summaries = ((page % 4) + 4) % 4 == 0;
    const player_evaluation* rows[2] = { a, b };
    for (s32 column = 0; column < 2; ++column) {
        const player_evaluation& row = *rows[column];
        // Column 1 starts at part 90. Each column is hidden, filled and drawn on its own range, so
        // neither touches the other.
        const s32 base = column * rank_pair_column_parts;
        hide(layout, base, rank_pair_column_parts);
        rank_draw_column_header(header_of(row, variant), column, alpha, 0);
        if (summaries) {
            rank_player_summary_draw(layout, &row, base + rank_pair_summary);
            rank_player_chart_draw(&row, u32(column), alpha);
        } else {
            // Compact cells carry the score alone, without place digits or suffix.
            set_chapters(layout, row, base + rank_pair_chapters, base + rank_pair_chapter_marks, 1);
        }
        draw_range(layout, base, rank_pair_column_parts, alpha);
    }
}
