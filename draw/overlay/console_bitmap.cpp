/*
 * Turns an uncompressed 4-bit bitmap into A1R5G5B5 pixels. The headers, the palette and the extent
 * of the rows are checked first, and the outputs are written only after the last check, so a
 * refused bitmap leaves them untouched. Each nibble is then looked up in a 16-entry table built
 * from the palette.
 */
#include "console_bitmap.h"

namespace {
u32 get16(const u8* p) { return u32(p[0]) | u32(p[1]) << 8; }
u32 get32(const u8* p) { return get16(p) | get16(p + 2) << 16; }
}  // namespace

bool consoleBitmapDecode(const u8* data, u32 size, u16* pixels, u32 capacity, u32* width, u32* height) {
    if (!data || !pixels || !width || !height || size < 14 + 40) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const u8* info = data + 14;
    const u32 info_size = get32(info);
    const s32 w = static_cast<s32>(get32(info + 4)), h = static_cast<s32>(get32(info + 8));
    if (info_size < 40 || u64(14) + info_size > size) return false;
    if (get16(info + 12) != 1 || get16(info + 14) != 4 || get32(info + 16) != 0) return false;
    // Negative heights (top-down rows) are taken too; INT_MIN is refused before negation.
    if (w <= 0 || w > s32(kConsoleBitmapMaxSide) || h == 0 || h < -s32(kConsoleBitmapMaxSide) ||
        h > s32(kConsoleBitmapMaxSide))
        return false;
    const u32 cols = u32(w), rows = u32(h < 0 ? -h : h);
    if (u64(cols) * rows > capacity) return false;
    u32 colours = get32(info + 32);
    // A zero count in the header stands for the full 16 colours of a 4-bit image.
    if (colours == 0) colours = 16;
    if (colours > 16) return false;
    const u64 palette_offset = 14 + u64(info_size);
    if (palette_offset + u64(colours) * 4 > size) return false;
    // Rows are padded to whole 32-bit words: 5 columns are 20 bits, and (20 + 31) / 32 * 4 gives 4
    // bytes; 128 columns take 64.
    const u64 stride = (u64(cols) * 4 + 31) / 32 * 4;
    const u64 offset = get32(data + 10);
    if (offset < palette_offset + u64(colours) * 4 || offset + stride * rows > size) return false;

    u16 colour[16] = {};  // indices past the palette stay transparent
    for (u32 i = 0; i < colours; ++i) {
        const u8* e = data + palette_offset + 4 * i;
        const u32 b = e[0], g = e[1], r = e[2];
        // Only an exact 0, 0, 0 is the key; 1, 1, 1 becomes 0x8000, an opaque black.
        colour[i] = (r | g | b) == 0 ? 0 : u16(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    }
    for (u32 y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first, so output row 0 reads stored row rows -
        // 1.
        const u8* row = data + offset + stride * (h > 0 ? rows - 1 - y : y);
        for (u32 x = 0; x < cols; ++x) {
            const u32 index = x & 1 ? row[x / 2] & 0xF : row[x / 2] >> 4;
            pixels[u64(y) * cols + x] = colour[index];
        }
    }
    *width = cols;
    *height = rows;
    return true;
}
