// The console's built-in 8x16 font: characters 32..127 in a 128 x 128 image of 16 columns
// and 6 rows of cells (character c at column c mod 16, row c / 16 - 2), held as glyph masks
// and written out as the 4-bit Windows bitmap the console loads its texture from.
#pragma once

#include "wq_types.h"

inline constexpr u32 kConsoleFirstCharacter = 32;
inline constexpr u32 kConsoleFontCharacters = 96;
inline constexpr u32 kConsoleFontSize = 128;          // pixels, both ways
inline constexpr u32 kConsoleFontBitmapBytes = 8260;  // headers, 3 palette colours, pixels, 2 bytes pad

// Palette indices of the image.
enum : u32 { kConsoleInkNone = 0, kConsoleInk = 1, kConsoleInkShadow = 2 };

u8 consoleGlyphRow(u32 character, u32 row);  // bit 7 leftmost; 0 outside 32..127 or row >= 16
u32 consoleFontIndex(u32 x, u32 y);          // palette index of an image pixel (0 outside)
void consoleFontBitmap(u8 out[kConsoleFontBitmapBytes]);
