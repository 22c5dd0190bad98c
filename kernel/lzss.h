// The LZSS packing of HAB directories and the draw library's files: a 4096-byte ring
// window, initially zero, written from 4078; a flag byte before every eight tokens, used
// from its lowest bit; bit 1 a literal byte, bit 0 a two-byte match (12-bit window offset,
// length 3 to 18). The input may end anywhere, also inside a token.
#pragma once

#include "wq_types.h"

constexpr u32 kLzssWindowSize = 4096;
constexpr u32 kLzssWindowStart = 4078;
constexpr u32 kLzssMinMatch = 3;
constexpr u32 kLzssMaxMatch = 18;

enum class LzssStatus { ok, overflow };

// Expands at most `destination_size` bytes. Stops with `overflow` (after writing exactly
// `destination_size` bytes) as soon as the data would produce one more byte, so data fed
// from a file can never write past the buffer. `written` receives the bytes produced.
LzssStatus lzssExpand(u8* destination, u32 destination_size, const u8* source, u32 source_size, u32* written);
