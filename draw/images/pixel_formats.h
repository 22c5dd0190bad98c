// Pixel format numbers of surfaces, palettes and textures: their sizes and their Direct3D 8
// equivalents. Bit positions are within the little-endian pixel value.
#pragma once

#include "wq_types.h"

enum PixelFormat : u32 {
    PIXEL_R5G6B5 = 1,
    PIXEL_X1R5G5B5 = 2,    // bit 15 written 0
    PIXEL_A1R5G5B5 = 3,
    PIXEL_A4R4G4B4 = 4,
    PIXEL_INDEX1 = 5,      // sub-byte indices: the leftmost pixel in the lowest bits
    PIXEL_INDEX2 = 6,
    PIXEL_INDEX4 = 7,      // 16-entry palette, two pixels per byte
    PIXEL_INDEX8 = 8,      // 256-entry palette
    PIXEL_B8G8R8 = 9,      // bytes blue, green, red (Direct3D R8G8B8)
    PIXEL_B8G8R8A8 = 10,   // Direct3D A8R8G8B8
    PIXEL_B8G8R8X8 = 11,   // fourth byte written 0
    PIXEL_X1B5G5R5 = 12,   // red 4-0, green 9-5, blue 14-10; bit 15 set = transparent
    PIXEL_R8G8B8 = 13,     // bytes red, green, blue
    PIXEL_R8G8B8A8 = 14,
    PIXEL_R8G8B8X8 = 15,   // fourth byte written 0
    PIXEL_B8G8R8A8_ALT = 16,  // stored and converted as 10
    PIXEL_DEPTH32 = 17,
    PIXEL_DEPTH24 = 18,
    PIXEL_DEPTH16 = 19,
    PIXEL_DEPTH8 = 20,
};

// The Direct3D 8 format numbers the mapping uses; pixel_formats_d3d8.cpp checks them
// against the platform headers.
namespace d3dfmt {
enum : u32 {
    UNKNOWN = 0, R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24,
    A1R5G5B5 = 25, A4R4G4B4 = 26, P8 = 41, D16_LOCKABLE = 70, D32 = 71, D15S1 = 73,
    D24S8 = 75, D24X8 = 77, D24X4S4 = 79, D16 = 80,
};
}

u32 pixelFormatBits(u32 format);             // bits per pixel; 0 outside 1-20
bool isDepthFormat(u32 format);              // 17-20
// Bytes per packed row in files: (width x bits + 7) / 8, a number outside 1-20 counting as
// that many bits per pixel. 64-bit so that no width wraps it.
u64 pixelRowBytes(u32 format, u32 width);
// Direct3D format of a pixel format, 0 when it has none; format 18 is D24X8, or D24S8 for a
// depth texture.
u32 d3dFormatOfPixelFormat(u32 format, bool depth_texture = false);
u32 pixelFormatOfD3DFormat(u32 d3d_format);  // 0 for a format with no pixel format
