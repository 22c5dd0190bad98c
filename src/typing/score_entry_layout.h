// Where the score name entry's form sits on the 640 x 480 screen, shared by the game
// (score_entry.cpp) and the data pack's pictures (tools/content/score_entry_picture_art.h), so
// that the pictures' frames and the glyph cells cannot drift apart. Picture positions are their
// top-left corners in screen pixels; a field's first cell is the centre of its first glyph.
#pragma once

#include "wq_types.h"

struct score_entry_place {
    s16 x, y;
};
struct score_entry_field_def {
    u8 chars;           // cells of the field
    u8 first_cell;      // over all fields, 0..70
    u8 row_cells;       // cells in a row of the field
    u8 digits_only;
    score_entry_place first;   // screen centre of the first cell
};

inline constexpr u32 score_entry_field_count = 4;
inline constexpr u32 score_entry_cell_count = 71;
inline constexpr u32 score_entry_ok_field = 4;            // the focus on the OK button
inline constexpr u32 score_entry_comment_field = 3;
inline constexpr u32 score_entry_row_cells = 15;

// Glyphs stand at this view depth, where 0.62 model units between cells and 0.58 between rows
// are about 25 and 23 pixels; the glyph model is scaled to fill its cell.
inline constexpr f32 score_entry_glyph_depth = 16.0f;
inline constexpr f32 score_entry_cell_step = 0.62f;
inline constexpr f32 score_entry_row_step = 0.58f;
inline constexpr f32 score_entry_glyph_scale = 0.8f;
// The same steps in screen pixels, the screen's focal scale being 640 within a tenth of a pixel.
inline constexpr f32 score_entry_screen_focal = 640.0f;
inline constexpr f32 score_entry_cell_pixels = score_entry_cell_step * score_entry_screen_focal / score_entry_glyph_depth;
inline constexpr f32 score_entry_row_pixels = score_entry_row_step * score_entry_screen_focal / score_entry_glyph_depth;

inline constexpr score_entry_field_def score_entry_fields[score_entry_field_count] = {
    { 12, 0, 12, 0, { 206, 136 } },    // name
    { 2, 12, 2, 1, { 206, 176 } },     // two digits, not stored
    { 12, 14, 12, 0, { 206, 216 } },   // second text
    { 45, 26, 15, 0, { 206, 256 } },   // comment, rows of 15
};

// Pictures.
inline constexpr u32 score_entry_heading_first = 2812;     // 2812..2816, 128 x 64 tiles side by side
inline constexpr u32 score_entry_heading_count = 5;
inline constexpr score_entry_place score_entry_heading_at = { 0, 8 };
inline constexpr s16 score_entry_heading_step = 128;
inline constexpr u32 score_entry_player_first = 1750;      // + player: the player's label
inline constexpr score_entry_place score_entry_player_at = { 48, 76 };
inline constexpr u32 score_entry_form_picture = 2811;      // the form's panel, drawn 576 x 256
inline constexpr score_entry_place score_entry_form_at = { 32, 112 };
inline constexpr f32 score_entry_form_scale_x = 1.125f;
inline constexpr u32 score_entry_form_width = 512, score_entry_form_height = 256;

// The eight form items: the four field labels, the OK button and the three character sets
// (F1 hiragana, F2 katakana, F3 letters and digits).
inline constexpr u32 score_entry_item_first = 2890;        // 2890..2897
inline constexpr u32 score_entry_item_count = 8;
inline constexpr u32 score_entry_item_ok = 4;
inline constexpr u32 score_entry_item_charset = 5;
struct score_entry_item_def {
    score_entry_place at;
    u16 width, height;
};
inline constexpr score_entry_item_def score_entry_items[score_entry_item_count] = {
    { { 48, 120 }, 128, 32 }, { { 48, 160 }, 128, 32 }, { { 48, 200 }, 128, 32 }, { { 48, 240 }, 128, 32 },
    { { 528, 392 }, 64, 32 },
    { { 48, 392 }, 128, 32 }, { { 192, 392 }, 128, 32 }, { { 336, 392 }, 128, 32 },
};
inline constexpr f32 score_entry_item_dim = 0.45f;         // alpha of an item neither focused nor chosen

// The seconds left, two digits of the HUD's picture font.
inline constexpr u32 score_entry_digit_first = 1855;
inline constexpr score_entry_place score_entry_seconds_at = { 560, 80 };
inline constexpr s32 score_entry_seconds_step = 16;

inline constexpr f32 score_entry_picture_depth = 20.0f;    // behind the glyphs
