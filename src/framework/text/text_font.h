// The game font and its two uses: message windows (a Shift-JIS string turned into one 32 x 32
// texture per character and drawn as screen quads, with colour, highlight and half-width
// escapes, centring and a nine-cell frame) and glyph models (one character on a flat square
// model in a model-bank slot). Glyphs are drawn from the 2-bit font into 16-bit ARGB1555
// pixels, as light text with a black outline or as dark ink.
//
// Message escapes are three bytes: "$@d" highlight (d a digit, or '/'), "$Cd" colour d & 7
// ("$C/" white), "$SH" half-width on, "$S/" off. Main thread only.
#pragma once

#include "font_code_map.h"
#include "wq_types.h"

constexpr u32 text_glyph_buffer_side = 32;                  // the pixel buffer, 32 x 32 u16
constexpr u32 text_message_copy_size = 512;                 // bytes of characters and escapes kept
constexpr u32 text_message_glyph_limit = 256;               // textures: one per drawn character
constexpr u32 text_frame_texture_entry = 5394;              // the texture-table entry of the frame
constexpr u32 text_blend_mode = 0x5430000;                  // blending of glyph quads and frame cells
constexpr s32 text_colour_white = 7;

// Message colours by index 0..7 (ARGB): black, blue, red, magenta, green, cyan, yellow, white.
extern const u32 text_colour_table[8];

// Loads "font.bin" from the system archive the first time it succeeds (a missing or damaged
// font is traced and leaves every glyph empty); every call sets the glyph model's corners.
void text_load_font();
u32 text_font_loaded();                                     // 1 once the font is in
void text_font_forget_for_test();                           // the next load reads the archive again

// The glyph's 144 bytes, null outside 0x8140..0xEAA4 or before the font is loaded.
const u8* text_glyph_of_code(u32 code);

// Glyph rendering into the 32 x 32 pixel buffer with the current style: styles 3..7 ink, every
// other value light text with an outline. The glyph's top-left corner goes to (row, column);
// a corner further than 8 from the top or left edge is refused (the glyph would leave the buffer).
void text_set_style(s32 style);
void text_clear_glyph_buffer();
void text_render_glyph(u32 row, const u8* glyph, u32 column);
// Style 0, a cleared buffer, the code's glyph at (2, 2) when it has one: the buffer.
const u16* text_render_code_glyph(u32 code);
const u16* text_glyph_pixels();                              // the buffer as it is
// The glyph models' texture provider: the buffer, and the sign that the model build asked for
// its pixels (a build whose texture never asked for them fails).
const u16* text_glyph_buffer();

// Glyph models. The character is two Shift-JIS bytes; 0, or -1 when the character has no
// glyph or the model could not be built (the slot is then left as it was).
s32 text_make_char_model(const char* sjis_char, s32 model_slot, s32 style);
s32 text_build_char_model(const char* sjis_char, s32 model_slot, s32 style);   // null: an empty glyph

// Messages. A message is cut after its 256th character, at 512 bytes of characters and escapes,
// and at an escape or character that does not fit whole.
void text_set_message(const char* text);
void text_draw_message(f32 x, f32 y, f32 w, f32 h);         // centred as the centring flags say
void text_draw_message_centred(f32 x, f32 y, f32 w, f32 h); // centring flags 3
void text_draw_message_window(f32 x, f32 y, f32 w, f32 h);  // frame, then the centred message
void text_draw_frame(f32 x, f32 y, f32 w, f32 h);            // nine cells around the rectangle
void text_set_highlight(s32 index, s32 colour_index);       // "$@" + that digit draws in the colour
void text_messages_reset();                                 // copy and textures cleared, defaults
void text_release_message();                                // the textures released, the state reset

// Centring: x + w/2 - 6 x the first line's units (full-width 2, single byte and half-width 1);
// y + h/2 - 12 x the lines. Both return their x or y while no message textures exist.
f32 text_measure_line_x(const char* text, f32 x, f32 w);
f32 text_measure_lines_y(const char* text, f32 y, f32 h);

// The message as kept and drawn, and its glyph texture count.
const char* text_message_copy();
u32 text_message_texture_count();
