// The name-entry panel's pictures and where they sit on the 640 x 480 screen, shared by the
// panel (name_entry.cpp) and the data pack's art (tools/content/name_entry_picture_art.h), so
// that the art is drawn round the places the panel puts its pictures and glyphs.
// Part of the project's picture table (picture_content.h).
//
// Two forms share the panel. Typing: the heading, the name's label, the underline of its five
// cells, the key hint and a prompt picked by the caller's variant (picture_name_entry_prompt0
// + variant). The question: its heading, the label, "yes" and "no" and the marker at the
// chosen one. The name's glyphs stand in front of the label in both.
//
// The places are the panel's own, and they put the name's glyph row (see below) across the
// left halves of "yes" and "no": those two pictures therefore carry their words on their right
// halves, past the name's last cell, and the marker's arrow stands just left of them.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 picture_name_entry_group_number = 487;

enum : u16 {
    picture_name_entry_prompt0 = 3398,        // + variant: the typing form's prompt
    picture_name_entry_hint = 3409,           // the key hint; also variant 11's prompt (3398 + 11)
    picture_name_entry_lit_underline = 3408,  // the underline when the entry flag 0x08 asks for it lit
    picture_name_entry_underline = 3410,
    picture_name_entry_prompt_tally = 3411,   // variant 13: the stage tally's ranking
    picture_name_entry_question_alt = 3417,   // the question heading of entry flag 0x40
    picture_name_entry_panel = 3418,          // drawn centred
    picture_name_entry_label = 3419,
    picture_name_entry_heading = 3420,
    picture_name_entry_no = 3421,
    picture_name_entry_question = 3422,       // the question heading of entry flag 0x20
    picture_name_entry_alt_hint = 3423,       // the key hint when entry flag 0x02 asks for the other one
    picture_name_entry_marker = 3424,
    picture_name_entry_yes = 3425,
    picture_name_entry_prompt_boss = 3430,    // variant 32: the boss fight's time ranking
    picture_name_entry_dim = 4088,            // 8 x 8, stretched over the whole screen
};

// The variants the callers give (the best-players list's prompt is the hint picture itself).
inline constexpr u32 name_entry_variant_best_players = 11;
inline constexpr u32 name_entry_variant_tally = 13;
inline constexpr u32 name_entry_variant_boss = 32;

// Top-left corners on the screen (the panel's is its centre).
struct name_entry_place {
    s16 x, y;
};
inline constexpr name_entry_place name_entry_panel_centre = { 320, 240 };
inline constexpr name_entry_place name_entry_label_at = { 192, 237 };
inline constexpr name_entry_place name_entry_heading_at = { 192, 178 };
inline constexpr name_entry_place name_entry_hint_at = { 192, 277 };
inline constexpr name_entry_place name_entry_underline_at = { 256, 254 };
inline constexpr name_entry_place name_entry_prompt_at = { 357, 261 };
inline constexpr name_entry_place name_entry_question_at = { 192, 187 };
inline constexpr name_entry_place name_entry_question_alt_at = { 192, 179 };
inline constexpr name_entry_place name_entry_yes_at = { 289, 242 };
inline constexpr name_entry_place name_entry_no_at = { 288, 268 };
inline constexpr name_entry_place name_entry_marker_yes_at = { 258, 243 };
inline constexpr name_entry_place name_entry_marker_no_at = { 258, 270 };
inline constexpr s16 name_entry_dim_scale_x = 80, name_entry_dim_scale_y = 60;   // 8 x 8 to the screen

// The name's glyph models: five characters at most; character n's top-left corner in view space, at this view depth
// and scale. The glyph model is 0.875 units square and its 32-texel picture keeps the glyph's
// 24 texels two in from the corner.
inline constexpr u32 name_entry_chars = 5;
inline constexpr f32 name_entry_char_step = 0.116f;
inline constexpr f32 name_entry_char_left = -0.22f;
inline constexpr f32 name_entry_char_top = 0.044f;
inline constexpr f32 name_entry_glyph_depth = 3.0f;
inline constexpr f32 name_entry_glyph_scale = 0.15f;

// The same row on the screen, for the art: 640 pixels a view unit at depth 1 (the game's
// projection), so a cell is 28 pixels square and the cells are 24.75 pixels apart.
inline constexpr f32 name_entry_screen_focal = 640.0f;
inline constexpr f32 name_entry_pixels = name_entry_screen_focal / name_entry_glyph_depth;
inline constexpr f32 name_entry_cell_pixels = 0.875f * name_entry_glyph_scale * name_entry_pixels;
inline constexpr f32 name_entry_cell_step_pixels = name_entry_char_step * name_entry_pixels;
inline constexpr f32 name_entry_cell_left = 320.0f + name_entry_char_left * name_entry_pixels;
inline constexpr f32 name_entry_cell_top = 240.0f - name_entry_char_top * name_entry_pixels;
inline constexpr f32 name_entry_ink_inset = 2.0f / 32.0f * name_entry_cell_pixels;   // glyph texels start here
inline constexpr f32 name_entry_ink_side = 24.0f / 32.0f * name_entry_cell_pixels;

// The panel picture's drawn rectangle inside its 512 x 256 texture: every other picture's ink
// lies inside it on the screen.
struct name_entry_rect {
    s16 x0, y0, x1, y1;   // x1, y1 exclusive
};
inline constexpr name_entry_rect name_entry_panel_in_picture = { 56, 44, 456, 212 };
inline constexpr s16 name_entry_panel_width = 512, name_entry_panel_height = 256;

inline constexpr picture_def picture_name_entry_pictures[] = {
    { picture_name_entry_dim, 8, 8, 0 },
    { picture_name_entry_panel, name_entry_panel_width, name_entry_panel_height, 0 },
    { picture_name_entry_label, 128, 32, 0 },
    { picture_name_entry_heading, 256, 32, 0 },
    { picture_name_entry_hint, 128, 32, 0 },
    { picture_name_entry_alt_hint, 128, 32, 0 },
    { picture_name_entry_underline, 256, 8, 0 },
    { picture_name_entry_lit_underline, 256, 8, 0 },
    { picture_name_entry_prompt_tally, 256, 32, 0 },
    { picture_name_entry_prompt_boss, 256, 32, 0 },
    { picture_name_entry_question, 512, 32, 0 },
    { picture_name_entry_question_alt, 256, 32, 0 },
    { picture_name_entry_yes, 256, 32, 0 },
    { picture_name_entry_no, 256, 32, 0 },
    { picture_name_entry_marker, 256, 32, 0 },
};
inline constexpr picture_group_def picture_name_entry_group = { picture_name_entry_group_number, "picname.bin",
                                                                picture_name_entry_pictures,
                                                                std::size(picture_name_entry_pictures) };
