// Picture textures: the game's picture records (16-bit texels in a console's tiled layouts)
// converted into draw-library textures. The conversion is pure and writes into any memory
// with a row pitch; tex_chip_from_picture makes the chip and converts into its surface.
#pragma once

#include "wq_types.h"

struct WqBmrChip;

// A picture record as the picture files hold it (little-endian, 12 bytes).
struct picture_record {
    s16 width;
    s16 height;
    u16 format;        // bits 0-2 pixel format, bits 8-15 layout
    u16 entry;         // texture table entry
    u32 data_offset;   // pixel data, from the picture file's data base
};
static_assert(sizeof(picture_record) == 12);

// Texel layouts (bits 8-15 of the format word).
enum : u32 {
    picture_layout_twiddled = 1,             // texel (x, y) at T(x, y)
    picture_layout_vq = 3,                   // 256 x 4-texel codebook, one index byte per 2x2 block at T(bx, by)
    picture_layout_untouched = 5,            // no texels converted: the surface stays as made
    picture_layout_rectangle = 9,            // rows of width texels, top to bottom
    picture_layout_twiddled_rectangle = 13,  // square twiddled tiles of the shorter side, across or downwards
};
constexpr u32 picture_vq_codebook_bytes = 2048;
inline constexpr char picture_paletted_tag[4] = { '4', 'x', 'd', 'i' };   // paletted data: no texture

// T(x, y): the bits of x and y interleaved, y's bit k at bit 2k and x's at bit 2k + 1.
u32 picture_twiddle_index(u32 x, u32 y);
u32 picture_pixel_format(const picture_record& record, const void* data, u32 data_size);  // 3 for "4xdi" data
u32 picture_surface_format(u32 pixel_format);   // 0 → 3, 1 → 1, 2 → 4, 6 → 10; 0 when none (no texture)
// The bytes of pixel data the layout reads for a picture of that size (0 for layouts that
// read none).
u64 picture_data_bytes_needed(u32 layout, u32 width, u32 height);
// Writes the picture's width x height 16-bit texels into destination, row y at y x pitch.
// Texels a layout does not reach are zero. False (destination untouched) when the data is
// shorter than the layout reads, the size is not positive or the pitch is below 2 x width;
// layout 5 writes nothing and gives true.
bool picture_convert(const picture_record& record, const void* data, u32 data_size, void* destination, u32 pitch);

// A chip holding the converted picture, or null: a size that is not positive, a pixel format
// without a surface format (paletted "4xdi" data among them), data shorter than the layout
// reads, or a chip the draw library cannot make. A surface that cannot be locked leaves the
// chip as it was made.
WqBmrChip* tex_chip_from_picture(const picture_record* record, const void* data, u32 data_size);
