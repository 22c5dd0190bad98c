// The ranking screens' shared layouts in the layout file (layout_file.h), after the
// framework's own: the glyph cells of the ranking font, the digit layouts and the marks
// (grade letters, rank and place pictures, units, classes), all cut from one sheet picture.
// A layout the loaded file lacks is null, and the widgets then show nothing of it.
#pragma once

#include "layout_file.h"
#include "layouts.h"
#include "wq_types.h"

enum : u32 {
    layout_rank_font_sheet = layout_framework_count,   // glyph cells, by rank_glyph_index
    layout_rank_digits_score,                          // 0..9: the score tables' digits
    layout_rank_digits_rank,                           // 0..9: rank numbers
    layout_rank_digits_small,                          // 0..9: the lists' small numbers
    layout_rank_marks,                                 // rank_mark_* cells
    layout_rank_table_page,                            // two columns of 88 parts (rank_pages.h)
    layout_rank_panel,                                 // one player's result panel (rank_panels.h)
    layout_rank_pair,                                  // two players' panels side by side
    layout_rank_count_end,
};

constexpr s32 rank_font_cells = 317;   // the katakana cells reach 241 + 75

// Cells of the marks layout.
enum : s32 {
    rank_mark_grade_letter = 1,     // + grade 0..5 (the high nibble of a grade byte)
    rank_mark_grade_modifier = 6,   // + modifier 1..2 (the low nibble)
    rank_mark_rank = 10,            // + row 0..2; 13 for every lower row
    rank_mark_place = 16,           // + place 1..3; 20 for every other place
    rank_mark_unit = 22,            // - value kind 0..1
    rank_mark_class = 24,           // + 4 - class 0..4
    rank_mark_eval_letter = 29,     // + evaluation grade 0..4
    rank_mark_not_played = 34,      // a chapter the player did not reach
    rank_mark_second = 35,          // a chapter of the second mark
    rank_mark_count = 36,
};

const sprite_layout* rank_font_sheet();
const sprite_layout* rank_digit_layout(u32 layout_index);   // one of the three digit layouts, else null
const sprite_layout* rank_marks();

static_assert(layout_rank_count_end <= layout_file_max_layouts);
static_assert(rank_font_cells <= s32(layout_file_max_parts));
