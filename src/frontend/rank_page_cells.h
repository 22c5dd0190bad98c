// Fields of the ranking pages drawn at a screen position through the ranking widgets: a
// scratch layout whose parts the field places in a row, fills (text, digits, times, marks)
// and draws at once with the page's alpha. Cells are 16 pixels; digits step by 12.
#pragma once

#include "rank_layout.h"
#include "wq_types.h"

constexpr s32 rank_cell_step = 16;
constexpr s32 rank_digit_step = 12;

// Shift-JIS text of at most `chars` characters (a name: 5); nothing for null.
void rank_cells_text(const char* text, s32 chars, f32 x, f32 y, f32 alpha);
// Text from a fixed field that need not end in NUL (a row's name: 12 bytes).
void rank_cells_name(const char (&name)[12], f32 x, f32 y, f32 alpha);
// `digits` digits of value (a negative value as 0), leading zeros hidden unless zero_pad.
void rank_cells_number(s32 value, s32 digits, u32 zero_pad, f32 x, f32 y, f32 alpha);
// A rank number 1.. in the rank digits and its mark.
void rank_cells_rank(u32 row, f32 x, f32 y, f32 alpha);
// One cell of the marks layout (rank_mark_*).
void rank_cells_mark(s32 cell, f32 x, f32 y, f32 alpha);
// A time in frames as m'ss.cc (59'59.99 from the widgets' cap).
void rank_cells_time(s32 frames, f32 x, f32 y, f32 alpha);
// A record value by its kind (rank_value_*, masked by rank_value_mask first); `frame` blinks
// the separators of kind 4's and 5's times (shown in 16 of every 32 frames).
void rank_cells_value(u32 kind, s32 value, f32 x, f32 y, f32 alpha, u32 frame);
// A play count: two digits and the ordinal suffix, or the not-played mark for none.
void rank_cells_plays(u32 plays, f32 x, f32 y, f32 alpha);
