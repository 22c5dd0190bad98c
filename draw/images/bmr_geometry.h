// Where a chip lies on its texture: its region, centre, texture coordinates and the flag
// that says the region is not the whole texture. Pure arithmetic, shared by pool chips and
// the chips of BMR images.
#pragma once

#include "wq_draw.h"
#include "wq_types.h"

enum : u32 { CHIP_PARTIAL = 0x2 };  // the region is not the whole texture

struct ChipGeometry {
    u32 flags;
    WqPoint centre;
    WqRect region;
    f32 uv[4];  // v top, v bottom, u left, u right
};

// What the chip's surface offers: its size, and the size its texture coordinates are
// measured against (the device texture's when it has one, else its own).
struct ChipSurfaceSize {
    u32 width, height;
    u32 texture_width, texture_height;
};

u64 chipRoundUpToPowerOfTwo(u32 value);  // 0 and 1 give 1

// The region defaults to the whole surface, the centre to the region's middle (signed
// halves); without a surface (null size) both default to zero and the coordinates are zero.
ChipGeometry chipGeometry(const ChipSurfaceSize* surface, const WqPoint* centre, const WqRect* region);

// Texture coordinates and flag for a region, measured against the texture size rounded up
// to powers of two; the flag compares with the size before rounding.
void chipTextureCoordinates(const WqRect& region, u32 texture_width, u32 texture_height, f32 uv[4], u32* flags);
