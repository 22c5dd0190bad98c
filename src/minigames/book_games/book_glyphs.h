// The character models the book games write their texts with: one model a character (a
// Shift-JIS pair or a single byte) from the glyph models' ring of slots, and their drawing at a
// screen point.
#pragma once

#include "wq_types.h"

// Fills `list` (room for `capacity` entries, the last a 0 that ends it) with a model for each
// character of `text` in font style `style`; `ring` counts through the slots and wraps. A
// character whose model could not be made stands as 0.
void book_glyphs_make(u16* list, u32 capacity, const char* text, s32 style, u16& ring);
// A character model centred on screen point (x, y) in the plane z = -30, scaled by (sx, sy)
// and, when `turn`, rotated a quarter turn about x to face the eye.
void book_glyph_draw(u32 model, f32 x, f32 y, f32 sx, f32 sy, bool turn, f32 alpha);
// The same at another distance from the eye (the size on screen shrinks with it): the results
// book's open pages stand 17 in front of the eye and hide what lies behind them.
void book_glyph_draw_at(u32 model, f32 x, f32 y, f32 depth, f32 sx, f32 sy, bool turn, f32 alpha);
