// Reading an uncompressed 4-bit Windows bitmap into A1R5G5B5 pixels with black as the
// colour key (transparent), as the console's font texture needs it.
#pragma once

#include "wq_types.h"

inline constexpr u32 kConsoleBitmapMaxSide = 1024;

// Checks the headers, the palette and the pixel rows against size before reading any of them.
// pixels receives width x height values, top row first; false (nothing written) when the
// data is not such a bitmap or capacity (in pixels) is too small.
bool consoleBitmapDecode(const u8* data, u32 size, u16* pixels, u32 capacity, u32* width, u32* height);
