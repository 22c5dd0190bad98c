// What the screens that let the player type text share (the password entry, the name
// entries): one character of a text built as a glyph model in a model-bank slot, and the two
// walks between character counts of an entry line and cells of a fixed-width grid, where a
// line feed moves on to the next row's first cell.
#pragma once

#include "kana_input_line.h"
#include "wq_types.h"

// Builds the first character of text (two Shift-JIS bytes) as a white glyph model in the slot,
// after releasing what the slot held: 1 when built; 0 for a null text, a character the font
// has no glyph for or a build that failed.
u32 text_render_glyph_to_slot(u32 slot, const char* text);
// The same for the character at text as an entry line holds it (`bytes` 2 for a two-byte
// character, else 1): a one-byte character is built as its full-width form. 1 when built.
u32 text_render_char_to_slot(u32 slot, const char* text, u32 bytes);

// The cell that follows the first n characters of the line's text, rows `width` cells wide.
// 0 for a null line or n below 1.
s32 text_grid_cell_of_char(const kana_input_line* line, s32 width, s32 n);
// How many characters of the line's text fill the grid up to the cell. 0 for a null line or a
// cell below 1.
s32 text_grid_char_of_cell(const kana_input_line* line, s32 width, s32 cell);
