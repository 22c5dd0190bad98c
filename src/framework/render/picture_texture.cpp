/*
 * Turns packed 16-bit picture data into a texture, undoing the storage order on the way. The low
 * three bits of a record's format, or a tag at the start of the data, select the pixel format, and
 * the bits from 8 up select the layout. tex_chip_from_picture turns down what it cannot convert
 * before it creates a chip, then locks the surface and lets picture_convert fill it. Both check
 * the input against picture_data_bytes_needed, whose arithmetic has to cover the highest index the
 * copy loops read.
 */
#include "picture_texture.h"

#include <algorithm>
#include <cstring>

#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

constexpr u32 texel_bytes = 2;

u16 texel_at(const u8* data, u64 index) {
    // Reading byte by byte, low byte first, puts no alignment demand on the data.
    return static_cast<u16>(data[index * texel_bytes] | data[index * texel_bytes + 1] << 8);
}

void put_texel(u8* destination, u32 pitch, u32 x, u32 y, u16 value) {
    u8* at = destination + u64(y) * pitch + u64(x) * texel_bytes;
    at[0] = static_cast<u8>(value);
    at[1] = static_cast<u8>(value >> 8);
}

// The layout's arithmetic for one square twiddled tile of side `side`.
u64 twiddled_texels(u32 side_x, u32 side_y) {
    // The index grows with x and with y, so the far corner has the highest one, and one more is
    // the reach. An 8 x 8 tile needs 64 texels, but 8 x 4 needs 48, not 32, because the
    // interleaved order leaves gaps.
    return side_x && side_y ? u64(picture_twiddle_index(side_x - 1, side_y - 1)) + 1 : 0;
}

} // namespace

u32 picture_twiddle_index(u32 x, u32 y) {
    u32 index = 0;
    for (u32 bit = 0; bit < 16; ++bit) {
        // y fills the even bits and x the odd ones, so neighbours in a column come first: (0, 1)
        // is 1 and (1, 0) is 2. For (3, 1) the bits are 1 + 2 + 8 = 11.
        index |= ((y >> bit) & 1u) << (2 * bit);
        index |= ((x >> bit) & 1u) << (2 * bit + 1);
    }
    return index;
}

u32 picture_pixel_format(const picture_record& record, const void* data, u32 data_size) {
    // The tag overrides the record's own format bits. The size is tested first so that the
    // comparison stays within the data.
    if (data && data_size >= sizeof picture_paletted_tag &&
        std::memcmp(data, picture_paletted_tag, sizeof picture_paletted_tag) == 0)
        return 3;
    return record.format & 7u;
}

u32 picture_surface_format(u32 pixel_format) {
    switch (pixel_format) {
    case 0: return 3;    // A1R5G5B5
    case 1: return 1;    // R5G6B5
    case 2: return 4;    // A4R4G4B4
    case 6: return 10;
    // 0 means there is no matching surface format, and tex_chip_from_picture then gives no
    // texture. Tagged pictures, format 3, end here.
    default: return 0;
    }
}

u64 picture_data_bytes_needed(u32 layout, u32 width, u32 height) {
    if (width == 0 || height == 0) return 0;
    switch (layout) {
    case picture_layout_twiddled: return twiddled_texels(width, height) * texel_bytes;
    // One index byte stands for a block of 2 x 2 texels, so an 8 x 8 picture needs 16 bytes after
    // the codebook.
    case picture_layout_vq: return picture_vq_codebook_bytes + twiddled_texels(width / 2, height / 2);
    case picture_layout_rectangle: return u64(width) * height * texel_bytes;
    case picture_layout_twiddled_rectangle: {
        const u32 side = std::min(width, height);
        const u32 tiles = std::max(width, height) / side;
        // All tiles but the last count as full squares, and the last counts up to its highest
        // index. For 16 x 8 that is two tiles of side 8: (64 + 64) x 2 = 256 bytes.
        return (u64(tiles - 1) * side * side + twiddled_texels(side, side)) * texel_bytes;
    }
    default: return 0;
    }
}

bool picture_convert(const picture_record& record, const void* data, u32 data_size, void* destination, u32 pitch) {
    if (record.width <= 0 || record.height <= 0 || !destination) return false;
    const u32 width = static_cast<u32>(record.width);
    const u32 height = static_cast<u32>(record.height);
    const u32 layout = record.format >> 8;
    if (u64(pitch) < u64(width) * texel_bytes) return false;
    // Success here means that the destination was left exactly as it was, not even cleared.
    if (layout == picture_layout_untouched) return true;
    const u64 needed = picture_data_bytes_needed(layout, width, height);
    if (needed > data_size || (needed && !data)) return false;

    u8* out = static_cast<u8*>(destination);
    const u8* in = static_cast<const u8*>(data);
    // Only the picture's own width is cleared, not the rest of the pitch. Texels that no block or
    // tile covers, such as the last column of an odd width in the vq layout, keep this zero.
    for (u32 y = 0; y < height; ++y) std::memset(out + u64(y) * pitch, 0, u64(width) * texel_bytes);

    switch (layout) {
    case picture_layout_twiddled:
        for (u32 y = 0; y < height; ++y)
            for (u32 x = 0; x < width; ++x) put_texel(out, pitch, x, y, texel_at(in, picture_twiddle_index(x, y)));
        break;
    case picture_layout_vq: {
        const u8* indexes = in + picture_vq_codebook_bytes;
        for (u32 by = 0; by < height / 2; ++by)
            for (u32 bx = 0; bx < width / 2; ++bx) {
                const u32 entry = indexes[picture_twiddle_index(bx, by)];
                // A codebook entry is four texels stored column by column: top left, bottom left,
                // top right, bottom right. Entry 5 starts at texel 20, which is byte 40.
                const u64 first = u64(entry) * 4;
                put_texel(out, pitch, 2 * bx, 2 * by, texel_at(in, first));
                put_texel(out, pitch, 2 * bx, 2 * by + 1, texel_at(in, first + 1));
                put_texel(out, pitch, 2 * bx + 1, 2 * by, texel_at(in, first + 2));
                put_texel(out, pitch, 2 * bx + 1, 2 * by + 1, texel_at(in, first + 3));
            }
        break;
    }
    case picture_layout_rectangle:
        for (u32 y = 0; y < height; ++y)
            std::memcpy(out + u64(y) * pitch, in + u64(y) * width * texel_bytes, u64(width) * texel_bytes);
        break;
    case picture_layout_twiddled_rectangle: {
        const u32 side = std::min(width, height);
        const u32 tiles = std::max(width, height) / side;
        const bool downwards = width < height;
        for (u32 tile = 0; tile < tiles; ++tile) {
            // Tiles follow each other in the data and are laid along the longer side: in a 32 x 8
            // picture tile 2 starts at texel 128 and is drawn from x = 16, in an 8 x 32 one from y
            // = 16.
            const u64 base = u64(tile) * side * side;
            const u32 left = downwards ? 0 : tile * side;
            const u32 top = downwards ? tile * side : 0;
            for (u32 y = 0; y < side; ++y)
                for (u32 x = 0; x < side; ++x)
                    put_texel(out, pitch, left + x, top + y, texel_at(in, base + picture_twiddle_index(x, y)));
        }
        break;
    }
    default:
        break;   // an unknown layout stays cleared
    }
    return true;
}

WqBmrChip* tex_chip_from_picture(const picture_record* record, const void* data, u32 data_size) {
    if (!record || record->width <= 0 || record->height <= 0) return nullptr;
    const u32 surface_format = picture_surface_format(picture_pixel_format(*record, data, data_size));
    if (surface_format == 0) return nullptr;
    const u32 width = static_cast<u32>(record->width);
    const u32 height = static_cast<u32>(record->height);
    const u32 layout = record->format >> 8;
    const u64 needed = picture_data_bytes_needed(layout, width, height);
    // picture_convert makes the same test, but its result is not looked at below; testing here
    // gives null for short data instead of a chip that was never filled.
    if (layout != picture_layout_untouched && (needed > data_size || (needed && !data))) {
        wqTrace("picture %ux%u layout %u needs %llu bytes of data, has %u: no texture\n", width, height, layout,
                static_cast<unsigned long long>(needed), data_size);
        return nullptr;
    }
    const WqSurfaceDesc desc{ 3, 2, width, height, surface_format, 0 };
    WqBmrChip* chip = wqCreateBmrChip(&desc, nullptr);
    if (!chip) return nullptr;
    WqSurface* surface = wqGetBmrChipSurface(chip);
    WqSurfaceLock lock{};
    // From here on the chip is returned even if its surface cannot be locked, so a non-null result
    // does not prove that the picture was written. The caller receives the chip; nothing here
    // keeps it.
    if (!surface || wqLockSurface(surface, &lock, 0) != 0) return chip;
    // The pitch is signed and has to be positive before the cast, and the locked area must hold
    // the whole picture, since picture_convert checks the pitch but not the number of rows.
    if (lock.pitch > 0 && lock.address && lock.width >= width && lock.height >= height)
        picture_convert(*record, data, data_size, lock.address, static_cast<u32>(lock.pitch));
    wqUnlockSurface(surface);
    return chip;
}
