/*
 * Describes pixel formats by number through two tables, one of bit sizes and one of Direct3D
 * formats, and maps Direct3D formats back with a switch. The two directions are not exact
 * inverses: several depth formats fold into one number, and formats 12-16 have no Direct3D
 * counterpart.
 */
#include "pixel_formats.h"

namespace {
// Indexed by format number; entry 0 stands for every unknown number.
const u8 kBits[21] = {0, 16, 16, 16, 16, 1, 2, 4, 8, 24, 32, 32, 16, 24, 32, 32, 32, 32, 24, 16, 8};
const u32 kD3DFormats[21] = {
    d3dfmt::UNKNOWN,  d3dfmt::R5G6B5,   d3dfmt::X1R5G5B5, d3dfmt::A1R5G5B5, d3dfmt::A4R4G4B4,
    d3dfmt::UNKNOWN,  d3dfmt::UNKNOWN,  d3dfmt::UNKNOWN,  d3dfmt::P8,       d3dfmt::R8G8B8,
    d3dfmt::A8R8G8B8, d3dfmt::X8R8G8B8, d3dfmt::UNKNOWN,  d3dfmt::UNKNOWN,  d3dfmt::UNKNOWN,
    d3dfmt::UNKNOWN,  d3dfmt::UNKNOWN,  d3dfmt::D32,      d3dfmt::D24X8,    d3dfmt::D16,
    d3dfmt::UNKNOWN,
};
}  // namespace

u32 pixelFormatBits(u32 format) { return format <= 20 ? kBits[format] : 0; }

bool isDepthFormat(u32 format) { return format >= PIXEL_DEPTH32 && format <= PIXEL_DEPTH8; }

u64 pixelRowBytes(u32 format, u32 width) {
    const u64 bits = format >= 1 && format <= 20 ? kBits[format] : format;
    // Adding 7 rounds a partial last byte up: 5 pixels of format 7 make 20 bits, and 27 / 8 gives
    // 3 bytes.
    return (u64(width) * bits + 7) / 8;
}

u32 d3dFormatOfPixelFormat(u32 format, bool depth_texture) {
    // Must come before the table lookup, whose entry for 18 is D24X8.
    if (format == PIXEL_DEPTH24 && depth_texture) return d3dfmt::D24S8;
    return format <= 20 ? kD3DFormats[format] : d3dfmt::UNKNOWN;
}

u32 pixelFormatOfD3DFormat(u32 d3d_format) {
    switch (d3d_format) {
    case d3dfmt::R8G8B8: return PIXEL_B8G8R8;
    case d3dfmt::A8R8G8B8: return PIXEL_B8G8R8A8;
    case d3dfmt::X8R8G8B8: return PIXEL_B8G8R8X8;
    case d3dfmt::R5G6B5: return PIXEL_R5G6B5;
    case d3dfmt::X1R5G5B5: return PIXEL_X1R5G5B5;
    case d3dfmt::A1R5G5B5: return PIXEL_A1R5G5B5;
    case d3dfmt::A4R4G4B4: return PIXEL_A4R4G4B4;
    case d3dfmt::P8: return PIXEL_INDEX8;
    // Both 16-bit forms become 19, so D16_LOCKABLE mapped there and back comes out as D16.
    case d3dfmt::D16_LOCKABLE: case d3dfmt::D16: return PIXEL_DEPTH16;
    case d3dfmt::D32: return PIXEL_DEPTH32;
    case d3dfmt::D24S8: case d3dfmt::D24X8: case d3dfmt::D24X4S4: return PIXEL_DEPTH24;
    default: return 0;
    }
}
