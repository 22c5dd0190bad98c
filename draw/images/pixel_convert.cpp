/*
 * Converts rectangles of pixels between colour formats, turns palette entries into RGBA, and
 * expands indexed pixels through a palette. Each colour format is a small type that loads a pixel
 * into 8-bit channels and stores it back, and a table holds one row function for each pair of
 * formats. Both rectangle functions check formats first, then return early for empty sizes, then
 * check pitch, buffer size and overlap before touching a pixel. Nothing is written when a check
 * fails.
 */
#include "pixel_convert.h"

#include <cstdint>
#include <cstring>

#include "draw_codes.h"
#include "pixel_formats.h"

namespace {

// Channels widened to 8 bits with zero low bits. Narrowing from here keeps the top bits, which
// gives every narrowing and widening rule between 4, 5, 6 and 8 bits exactly (6 to 5 keeps the
// top 5, 4 to 5 is x 2, ...). Alpha is held as 8 bits chosen so that each destination rule
// reads it the same way: a 4-bit a is a x 16 + 15 (0 stays 0), a 1-bit or flag alpha 0 or 255.
struct Rgba { u32 r, g, b, a; };

// Reads the low byte first, so the result does not depend on the machine's byte order or on
// alignment.
u32 load16(const u8* p) { return p[0] | u32(p[1]) << 8; }
void store16(u8* p, u32 v) { p[0] = u8(v); p[1] = u8(v >> 8); }

// The widest values load as 248, 252 and 248, not 255, as the low bits stay zero. Storing shifts
// them back to 31, 63 and 31, so a round trip loses nothing.
struct R5G6B5 {
    static constexpr u32 kBytes = 2; static constexpr bool kAlpha = false;
    static Rgba load(const u8* p) { u32 v = load16(p); return {(v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3, 255}; }
    static void store(u8* p, Rgba c, bool) { store16(p, (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3); }
};
// The top bit is ignored when loading and written as 0.
struct X1R5G5B5 {
    static constexpr u32 kBytes = 2; static constexpr bool kAlpha = false;
    static Rgba load(const u8* p) { u32 v = load16(p); return {((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, 255}; }
    static void store(u8* p, Rgba c, bool) { store16(p, (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3); }
};
struct A1R5G5B5 {
    static constexpr u32 kBytes = 2; static constexpr bool kAlpha = true;
    static Rgba load(const u8* p) { Rgba c = X1R5G5B5::load(p); c.a = p[1] & 0x80 ? 255 : 0; return c; }
    // Alpha of 128 or more sets the bit, and 127 or less clears it.
    static void store(u8* p, Rgba c, bool) { store16(p, (c.a >> 7) << 15 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3); }
};
struct A4R4G4B4 {
    static constexpr u32 kBytes = 2; static constexpr bool kAlpha = true;
    static Rgba load(const u8* p) {
        u32 v = load16(p), a = v >> 12;
        // A 4-bit alpha of 8 becomes 143, which narrows back to 8 and counts as opaque in one bit;
        // 7 becomes 127 and counts as transparent.
        return {((v >> 8) & 15) << 4, ((v >> 4) & 15) << 4, (v & 15) << 4, a ? a * 16 + 15 : 0};
    }
    static void store(u8* p, Rgba c, bool) { store16(p, (c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4); }
};
// Byte-ordered formats: offsets of red, green, blue and alpha (-1 none; unused bytes written 0).
template <u32 Bytes, int R, int G, int B, int A>
struct ByteFormat {
    static constexpr u32 kBytes = Bytes; static constexpr bool kAlpha = A >= 0;
    // The inner test keeps the index from being negative in formats without alpha, where the value
    // is not used.
    static Rgba load(const u8* p) { return {p[R], p[G], p[B], A >= 0 ? p[A < 0 ? 0 : A] : 255u}; }
    static void store(u8* p, Rgba c, bool) {
        p[R] = u8(c.r); p[G] = u8(c.g); p[B] = u8(c.b);
        // Three-byte formats must not write here: p[3] is the next pixel, or lies past the end
        // after the last one.
        if constexpr (Bytes == 4) p[3] = A >= 0 ? u8(c.a) : 0;
    }
};
using B8G8R8 = ByteFormat<3, 2, 1, 0, -1>;
using B8G8R8A8 = ByteFormat<4, 2, 1, 0, 3>;
using B8G8R8X8 = ByteFormat<4, 2, 1, 0, -1>;
using R8G8B8 = ByteFormat<3, 0, 1, 2, -1>;
using R8G8B8A8 = ByteFormat<4, 0, 1, 2, 3>;
using R8G8B8X8 = ByteFormat<4, 0, 1, 2, -1>;
struct X1B5G5R5 {
    static constexpr u32 kBytes = 2; static constexpr bool kAlpha = true;
    static Rgba load(const u8* p) {
        u32 v = load16(p);
        // Red is in the low bits and blue in the high ones. A set flag means transparent, so
        // 0x8000 loads as black with alpha 0.
        return {(v & 31) << 3, ((v >> 5) & 31) << 3, ((v >> 10) & 31) << 3, v & 0x8000 ? 0u : 255u};
    }
    // The flag marks transparency; a source without alpha sets it on every pixel.
    static void store(u8* p, Rgba c, bool source_alpha) {
        // With source alpha, 255 gives flag 0 and 0 gives flag 1.
        const u32 flag = source_alpha ? (c.a >> 7) ^ 1 : 1;
        store16(p, flag << 15 | (c.b >> 3) << 10 | (c.g >> 3) << 5 | c.r >> 3);
    }
};

using RowFn = void (*)(u8* dst, const u8* src, u32 width);

// One instance is made for each pair of formats, so no format test runs per pixel. S::kAlpha tells
// the store whether the loaded alpha came from the source or was filled in.
template <class S, class D>
void convertRow(u8* dst, const u8* src, u32 width) {
    for (u32 x = 0; x < width; ++x, src += S::kBytes, dst += D::kBytes) D::store(dst, S::load(src), S::kAlpha);
}

// Converter slots in format order 1-4, 9-15; 16 uses the slot of 10.
template <class S>
constexpr RowFn kRowFrom[11] = {
    convertRow<S, R5G6B5>,   convertRow<S, X1R5G5B5>, convertRow<S, A1R5G5B5>, convertRow<S, A4R4G4B4>,
    convertRow<S, B8G8R8>,   convertRow<S, B8G8R8A8>, convertRow<S, B8G8R8X8>, convertRow<S, X1B5G5R5>,
    convertRow<S, R8G8B8>,   convertRow<S, R8G8B8A8>, convertRow<S, R8G8B8X8>,
};
// Indexed by source slot, then destination slot. Both orders must match converterSlot; a new
// format needs its place in all three.
const RowFn* const kRowConverters[11] = {
    kRowFrom<R5G6B5>, kRowFrom<X1R5G5B5>, kRowFrom<A1R5G5B5>, kRowFrom<A4R4G4B4>,
    kRowFrom<B8G8R8>, kRowFrom<B8G8R8A8>, kRowFrom<B8G8R8X8>, kRowFrom<X1B5G5R5>,
    kRowFrom<R8G8B8>, kRowFrom<R8G8B8A8>, kRowFrom<R8G8B8X8>,
};

// Slot of a convertible format, or -1.
int converterSlot(u32 format) {
    if (format >= 1 && format <= 4) return int(format) - 1;
    // Format 9 goes to slot 4 and 15 to slot 10; 5 to 8 have no slot and are refused.
    if (format >= 9 && format <= 15) return int(format) - 5;
    if (format == PIXEL_B8G8R8A8_ALT) return 5;
    return -1;
}

// One side of a rectangle, resolved and checked. All sums are 64-bit, so no row count or
// pitch from a file can wrap them.
struct Span { u64 pitch, extent; };

bool checkSpan(const void* data, u64 size, u64 pitch, u64 row_bytes, u32 height, Span& out) {
    if (!data || pitch < row_bytes) return false;
    out.pitch = pitch;
    // The last row needs only its pixels, not a full pitch: 4 rows of 12 bytes at pitch 16 take 3
    // * 16 + 12 = 60. height must not be 0, or the subtraction would wrap.
    out.extent = (u64(height) - 1) * pitch + row_bytes;
    return out.extent <= size;
}

bool overlaps(const void* a, u64 a_size, const void* b, u64 b_size) {
    const auto pa = reinterpret_cast<std::uintptr_t>(a), pb = reinterpret_cast<std::uintptr_t>(b);
    // Ranges that only touch do not overlap. The extents include the gaps between rows, so two
    // rectangles side by side in one image count as overlapping.
    return pa < pb + b_size && pb < pa + a_size;
}

// Checks both sides of a width x height rectangle (both non-zero).
s32 checkRect(const PixelTarget& dst, u64 dst_row, const PixelSource& src, u64 src_row, u32 height,
              Span& d, Span& s) {
    // Only the destination may give pitch 0 to mean tightly packed rows; a source pitch of 0 fails
    // the check as shorter than a row.
    const u64 dst_pitch = dst.pitch ? dst.pitch : dst_row;
    if (!checkSpan(dst.data, dst.size, dst_pitch, dst_row, height, d) ||
        !checkSpan(src.data, src.size, src.pitch, src_row, height, s) ||
        overlaps(dst.data, d.extent, src.data, s.extent))
        return DRAW_ERR_BAD_ARGUMENT;
    return 0;
}

}  // namespace

s32 convertPixels(const PixelTarget& dst, const PixelSource& src, u32 width, u32 height) {
    const int from = converterSlot(src.format), to = converterSlot(dst.format);
    // Tested before the empty size, so an unsupported format is reported even when there is
    // nothing to convert.
    if (from < 0 || to < 0) return DRAW_ERR_NOT_SUPPORTED;
    if (width == 0 || height == 0) return 0;
    const u32 src_bytes = pixelFormatBits(src.format) / 8, dst_bytes = pixelFormatBits(dst.format) / 8;
    Span d, s;
    if (s32 r = checkRect(dst, u64(width) * dst_bytes, src, u64(width) * src_bytes, height, d, s)) return r;

    auto* out = static_cast<u8*>(dst.data);
    auto* in = static_cast<const u8*>(src.data);
    // Slots are compared rather than formats, so 10 and 16 count as the same. Bytes are copied as
    // they are, including unused ones that a conversion would write as 0.
    if (from == to) {
        for (u32 y = 0; y < height; ++y) std::memcpy(out + y * d.pitch, in + y * s.pitch, size_t(width) * src_bytes);
        return 0;
    }
    const RowFn row = kRowConverters[from][to];
    for (u32 y = 0; y < height; ++y) row(out + y * d.pitch, in + y * s.pitch, width);
    return 0;
}

// Writes four bytes per entry in the order red, green, blue, alpha. The caller provides room for
// count entries in out; only the source size is checked.
s32 convertPaletteEntries(RgbaEntry* out, const void* entries, u64 entries_size, u32 format, u32 count) {
    const u32 entry_bytes = format == PIXEL_X1B5G5R5 ? 2
                            : format == PIXEL_B8G8R8 || format == PIXEL_B8G8R8A8 || format == PIXEL_R8G8B8A8 ||
                                      format == PIXEL_B8G8R8A8_ALT
                                ? 4
                                : 0;
    if (!entry_bytes) return DRAW_ERR_NOT_SUPPORTED;
    if (count == 0) return 0;
    // The product is taken in 64 bits: 256 four-byte entries need entries_size of at least 1024.
    if (!out || !entries || u64(count) * entry_bytes > entries_size) return DRAW_ERR_BAD_ARGUMENT;
    auto* in = static_cast<const u8*>(entries);
    auto* rgba = reinterpret_cast<u8*>(out);
    for (u32 i = 0; i < count; ++i, in += entry_bytes, rgba += 4) {
        switch (format) {
        case PIXEL_X1B5G5R5: R8G8B8A8::store(rgba, X1B5G5R5::load(in), true); break;
        // Stored in four bytes like 10 but without alpha: the entry is opaque.
        case PIXEL_B8G8R8: R8G8B8A8::store(rgba, B8G8R8X8::load(in), true); break;
        case PIXEL_R8G8B8A8: std::memcpy(rgba, in, 4); break;
        // Only formats 10 and 16 arrive here, as the size test above has refused the rest.
        default: R8G8B8A8::store(rgba, B8G8R8A8::load(in), true); break;
        }
    }
    return 0;
}

// Expands packed indices to one byte each, or to colours through the table. The table has 256
// entries, so even the largest 8-bit index stays inside it.
s32 expandIndexedPixels(const PixelTarget& dst, const PixelSource& src, const RgbaEntry (&entries)[256],
                        u32 width, u32 height) {
    if (src.format < PIXEL_INDEX1 || src.format > PIXEL_INDEX8) return DRAW_ERR_NOT_SUPPORTED;
    if (dst.format != PIXEL_INDEX8 && dst.format != PIXEL_B8G8R8A8 && dst.format != PIXEL_B8G8R8X8)
        return DRAW_ERR_NOT_SUPPORTED;
    if (width == 0 || height == 0) return 0;
    const u32 dst_bytes = pixelFormatBits(dst.format) / 8;
    Span d, s;
    if (s32 r = checkRect(dst, u64(width) * dst_bytes, src, pixelRowBytes(src.format, width), height, d, s)) return r;

    // Four-bit indices give per_byte 2 and mask 15.
    const u32 bits = pixelFormatBits(src.format), per_byte = 8 / bits, mask = (1u << bits) - 1;
    auto* out = static_cast<u8*>(dst.data);
    auto* in = static_cast<const u8*>(src.data);
    for (u32 y = 0; y < height; ++y) {
        const u8* row = in + y * s.pitch;
        u8* o = out + y * d.pitch;
        for (u32 x = 0; x < width; ++x, o += dst_bytes) {
            // The first pixel is in the lowest bits: a four-bit row starting with byte 0x21 gives
            // index 1, then 2. Pixel 3 reads byte 1 shifted right by 4.
            const u32 index = row[x / per_byte] >> (x % per_byte * bits) & mask;
            // The index itself is the output, so the palette is not consulted.
            if (dst.format == PIXEL_INDEX8) { *o = u8(index); continue; }
            const RgbaEntry& e = entries[index];
            o[0] = e.b; o[1] = e.g; o[2] = e.r;
            // The format without alpha gets 0 in its unused byte, as the row converters write it.
            o[3] = dst.format == PIXEL_B8G8R8A8 ? e.a : 0;
        }
    }
    return 0;
}
