// Words on the word games' result pages as rows of glyph models (games 7 and 9): a row's first
// glyph stands at a point given in pixels from the screen's middle (x right, y up), drawn at
// depth 10 over whatever the page lies on (the results book, the duels' panel), each glyph 0.4
// of its size and 0.3 units after the one before (about 19 pixels at the default view).
#pragma once

#include "wq_types.h"

constexpr f32 result_glyph_depth = 10.0f;
constexpr f32 result_glyph_scale = 0.4f;
constexpr f32 result_glyph_step = 0.3f;

// The model ids of the row up to its first 0 (at most `count`), at the book's alpha. A glyph
// whose model is not loaded is skipped but keeps its place.
void result_glyph_row_draw(const s32* ids, u32 count, f32 x, f32 y, f32 alpha);
// The screen pixel of glyph j's point in a row drawn at (x, y), at the view's focal scale.
void result_glyph_place(f32 x, f32 y, s32 j, f32* screen_x, f32* screen_y);
