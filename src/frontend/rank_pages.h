// The parts of a ranking page that show one row: a player's summary and chapter cells, and a
// page of a score table. The rows come from the user data and every byte of them that picks a
// cell (side, grade, class, place) is clamped before use.
#pragma once

#include "layouts.h"
#include "rank_evaluation.h"
#include "wq_types.h"

// Score-table page: the part of each row's fields in its column of 88 parts.
enum : s32 {
    rank_table_column_parts = 88,
    rank_table_rank_digit = 0,
    rank_table_rank_mark = 1,
    rank_table_year = 2,       // 4 digits
    rank_table_month = 6,      // 2 digits
    rank_table_day = 8,        // 2 digits
    rank_table_name = 10,      // 12 characters
    rank_table_title = 22,     // 12 characters
    rank_table_comment = 34,   // 45 characters in rows of 15
    rank_table_grade = 79,
    rank_table_modifier = 80,
    rank_table_score = 81,     // 4 digits
    rank_table_fields_end = 85,
};
constexpr s32 rank_table_name_chars = 12;
constexpr s32 rank_table_comment_chars = 45;
constexpr u32 rank_shown_max = 9999;

// Fills one column of the score-table page from a row: rank, and when the row was ever
// written (checksum word not 0) its date, texts, grade and score; the fields of an unwritten
// row are hidden.
void rank_table_column_set(sprite_layout* layout, s32 column, u32 row_number, const score_row& row);

// Score-table page: rows first row and first row + 1 (modulo 8) of table variant 0..2 in the
// two columns of a turning page. Nothing for another variant or while the page is faded out.
void rank_page_draw_table(f32 position, s32 first_row, s32 flags, u32 variant);

// A player's summary from part first: the five evaluation letters (first .. first + 4), the
// total score (4 digits at first + 9 below 10000, else the ten-thousands in 3 digits at
// first + 5 and the rest zero-padded at first + 9; shown at most as 999 and 9999), and the
// class as the number class + 1 (first + 13) with its picture (first + 14).
void rank_player_summary_draw(sprite_layout* layout, const player_evaluation* row, s32 first);
constexpr s32 rank_summary_parts = 15;

// One chapter's cell from part first: parts first .. first + 4 placed 12 pixels apart from the
// x of the anchor part first + 5 (compact: of part first + 10, less 24), the chapter score in
// 4 digits (first .. first + 3, at most 9999), and unless compact the place in 3 digits
// (first + 6) with its ordinal suffix (first + 9). The anchors only give places.
void rank_chapter_cell_set(sprite_layout* layout, const player_evaluation* row, s32 first, u32 chapter, u32 compact);
enum : s32 {
    rank_chapter_anchor = 5,
    rank_chapter_place = 6,
    rank_chapter_suffix = 9,
    rank_chapter_anchor_compact = 10,
    rank_chapter_cell_parts = 11,
};
