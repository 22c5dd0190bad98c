// The result panels of one player or two, as the post-game ranking and the players page show
// them: a turning page with the rank and name, the player's header and summary, and a cell or
// mark for each of the six chapters.
#pragma once

#include "rank_evaluation.h"
#include "rank_pages.h"
#include "wq_types.h"

// Parts of the one-player panel layout.
enum : s32 {
    rank_panel_rank_digit = 0,
    rank_panel_rank_mark = 1,
    rank_panel_name = 2,          // 5 characters
    rank_panel_summary = 7,       // rank_summary_parts
    rank_panel_chapters = 22,     // 6 cells of rank_chapter_cell_parts
    rank_panel_chapter_marks = 88,   // 6: a chapter not played or of the second mark
    rank_panel_parts = 94,
};
// Parts of each column of the two-player layout.
enum : s32 {
    rank_pair_summary = 0,
    rank_pair_chapters = 15,
    rank_pair_chapter_marks = 81,
    rank_pair_column_parts = 90,
};
constexpr s32 rank_panel_name_chars = 5;
// The labels picture's top-left on the screen: its rows are level with the panel's fields.
constexpr f32 rank_panel_labels_x = 40.0f, rank_panel_labels_y = 100.0f;
// The six stage rows, 26 pixels apart from this height, stand below the grades chart (rank_chart.h
// puts it left of the middle, down to y 285 for the best grades).
constexpr s32 rank_panel_stage_rows_y = 300;
constexpr u32 rank_panel_chapters_shown = 6;

// The flags the panel's page turns with: the frame of the row's score table (2, 1 or 0x1000)
// and, for a result that did not enter (rank -1), 64 or 16 by side; else for a positive total
// 128 or 32 by side.
u32 rank_panel_flags(s32 flags, const player_evaluation& row, s32 rank);
