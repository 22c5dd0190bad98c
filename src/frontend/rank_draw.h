// Drawing helpers of the ranking screens: column headers, the history graph of a record and
// its lines, and the ranking menu's ASCII text.
#pragma once

#include "rank_layout.h"
#include "rank_pictures.h"
#include "wq_types.h"


// The screen y of a history point by the play's byte modulo 5.
inline constexpr f32 rank_history_heights[5] = { 186, 205, 223, 241, 260 };
constexpr f32 rank_history_depth = 15.2f;

// A player header (105, 106, 2023, 2024) on its backing, or any other header picture, in
// column 0 or 1; mirrored in x when asked.
void rank_draw_column_header(u32 picture, s32 column, f32 alpha, u32 mirrored);

// The record's last plays (at most 30) as points joined by lines, the newest at the right,
// in column 0 or 1. Nothing for a null record or no plays.
void rank_draw_history_graph(const rank_record* record, s32 column, f32 alpha);

// Picture 1368 stretched over the segment, turned to its angle and tinted green.
void rank_draw_line(f32 x1, f32 y1, f32 x2, f32 y2, f32 depth, f32 width);

// Menu text flags.
enum : u32 {
    rank_text_centred = 0x2,     // x = 320 - length x 8
    rank_text_pixels = 0x4,      // x and y in pixels, letters at 0.8
    rank_text_colour0 = 0x8,     // colour value 0 instead of 1
    rank_text_red = 0x10,
    rank_text_grey = 0x40,
    rank_text_front = 0x100,     // depth 0.9 (else 1.0)
};
// ASCII text, 16 pixels a letter: capitals and small letters from their picture tables (small
// letters 7 pixels lower), anything else only advances. x and y count 16-pixel cells unless
// rank_text_pixels. The tint is white again afterwards.
void rank_menu_text_draw(u32 flags, u32 category, const char* text, f32 x, f32 y);
