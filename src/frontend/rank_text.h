// Shift-JIS text in the character parts of a layout: each character is linked to its glyph
// cell of the ranking font sheet.
#pragma once

#include "layouts.h"
#include "wq_types.h"

constexpr s32 rank_text_row_parts = 15;   // a line feed moves to the next row of 15 parts

// The glyph cell of the character at `character`, or -1 when the sheet has none; 0 for a null
// pointer or an empty string.
s32 rank_glyph_index(const char* character);

// Hides parts first .. first + count - 1, then shows the text in them, one part a character
// (one- or two-byte), stopping at NUL or after count characters. A line feed moves to the
// start of the next row of 15 parts; a character without a glyph leaves its part hidden.
// Only the count parts of the field are ever touched.
void rank_layout_set_text(sprite_layout* layout, s32 first, const char* text, s32 count);
