// Converting rectangles of pixels between formats (pixel_formats.h), and expanding indexed
// pixels through a palette. Nothing is allocated; every size, pitch and rectangle is checked
// against the buffers before memory is touched, so data from files can be passed as is.
#pragma once

#include "wq_types.h"

struct PixelTarget {
    void* data;
    u64 size;    // bytes available at data
    u32 format;
    u32 pitch;   // bytes between rows; 0 packs them at width x bytes per pixel
};

struct PixelSource {
    const void* data;
    u64 size;
    u32 format;
    u32 pitch;   // always given
};

// Writes height rows of width pixels of src into dst. 0 (nothing written for an empty
// rectangle); -1032 when either format is not one of 1-4 or 9-16; -1005 for a null buffer, a
// pitch shorter than a row, a rectangle that does not fit its buffer, or overlapping buffers.
// Nothing is written on failure.
s32 convertPixels(const PixelTarget& dst, const PixelSource& src, u32 width, u32 height);

// A palette's converted entries, as the device takes them.
struct RgbaEntry { u8 r, g, b, a; };
static_assert(sizeof(RgbaEntry) == 4);

// Converts count palette entries in format 9, 10, 12, 14 or 16 (entries of 4 bytes, 2 for
// 12; 9 as blue, green, red and an unused byte) to red, green, blue, alpha. 0; -1005 for a
// null buffer or entries shorter than count; -1032 for another format.
s32 convertPaletteEntries(RgbaEntry* out, const void* entries, u64 entries_size, u32 format, u32 count);

// Expands indexed pixels (formats 5-8) through the 256 converted entries: to format 10 or 11
// each index becomes its colour (11 with the fourth byte 0), to format 8 the indices are
// unpacked one per byte. Sub-byte sources take the leftmost pixel from the lowest bits.
// Codes as convertPixels.
s32 expandIndexedPixels(const PixelTarget& dst, const PixelSource& src, const RgbaEntry (&entries)[256],
                        u32 width, u32 height);
