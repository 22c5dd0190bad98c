// Pixel format table, the rectangle converter's channel and alpha rules for every pair of
// formats, indexed expansion and the checks that keep file data inside its buffers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "draw_codes.h"
#include "pixel_convert.h"
#include "pixel_formats.h"

namespace {

// These tests feed small hand-worked buffers to convertPixels, expandIndexedPixels,
// convertPaletteEntries and the format lookups, and compare the results byte by byte. Destinations
// are filled with a marker byte, usually 0xCD, before a call, so a write past the last pixel, into
// row padding or during a refused call shows up as a changed byte. Buffers are described by
// pointer, size in bytes, format and pitch, and the sizes given are often the exact minimum, which
// pins the bounds checks from both sides. The twelve formats listed here are the ones
// convertPixels accepts as source and as target, and their order is the column order of the
// expected values in the pair table.
constexpr u32 kFormats[12] = {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16};

// Whole bytes only: a format below 8 bits would give 0, so put and get suit the 16, 24 and 32-bit
// formats they are called with.
u32 bytesOf(u32 format) { return pixelFormatBits(format) / 8; }

// Stores the low byte first whatever the host's byte order, and needs no alignment. Format 9 with
// 0xFF8040 is stored as 40 80 FF.
void put(u8* p, u32 format, u32 value) {
    for (u32 i = 0; i < bytesOf(format); ++i) p[i] = u8(value >> (8 * i));
}
// Inverse of put: reads just the format's own bytes, so the upper bits of a 16 or 24-bit result
// are zero.
u32 get(const u8* p, u32 format) {
    u32 v = 0;
    for (u32 i = 0; i < bytesOf(format); ++i) v |= u32(p[i]) << (8 * i);
    return v;
}

// One source pixel (its little-endian value) and its value in each format of kFormats.
// 16-bit values are written with 4 digits, 24-bit ones with 6.
struct PairCase { u32 from, value; u32 expected[12]; };
// Colour channels widen by shifting, with zeros in the low bits: 0xA5C3 in format 1 has red 0x14,
// green 0x2E and blue 0x03, which gives 0xA0B818 in format 9. Alpha follows other rules. Four bits
// widen with ones below (8 becomes 0x8F), and one bit becomes 0x00 or 0xFF. Narrowing to one bit
// splits between 0x7F and 0x80, hence the row pairs with those two alphas. Format 12 uses bit 15
// the other way round from format 3: clear gives alpha 0xFF, and alpha below 0x80 sets it. The
// spare byte of formats 11 and 15 survives only a copy to the same format.
static const PairCase kPairCases[] = {
    { 1, 0xFFFF, {0xFFFF, 0x7FFF, 0xFFFF, 0xFFFF, 0xF8FCF8, 0xFFF8FCF8, 0x00F8FCF8, 0xFFFF, 0xF8FCF8, 0xFFF8FCF8, 0x00F8FCF8, 0xFFF8FCF8}},
    { 1, 0xA5C3, {0xA5C3, 0x52E3, 0xD2E3, 0xFAB1, 0xA0B818, 0xFFA0B818, 0x00A0B818, 0x8EF4, 0x18B8A0, 0xFF18B8A0, 0x0018B8A0, 0xFFA0B818}},
    { 2, 0x7FFF, {0xFFDF, 0x7FFF, 0xFFFF, 0xFFFF, 0xF8F8F8, 0xFFF8F8F8, 0x00F8F8F8, 0xFFFF, 0xF8F8F8, 0xFFF8F8F8, 0x00F8F8F8, 0xFFF8F8F8}},
    { 2, 0x2A4C, {0x548C, 0x2A4C, 0xAA4C, 0xF596, 0x509060, 0xFF509060, 0x00509060, 0xB24A, 0x609050, 0xFF609050, 0x00609050, 0xFF509060}},
    { 3, 0xAA4C, {0x548C, 0x2A4C, 0xAA4C, 0xF596, 0x509060, 0xFF509060, 0x00509060, 0x324A, 0x609050, 0xFF609050, 0x00609050, 0xFF509060}},
    { 3, 0x7C1F, {0xF81F, 0x7C1F, 0x7C1F, 0x0F0F, 0xF800F8, 0x00F800F8, 0x00F800F8, 0xFC1F, 0xF800F8, 0x00F800F8, 0x00F800F8, 0x00F800F8}},
    { 4, 0x1000, {0x0000, 0x0000, 0x0000, 0x1000, 0x000000, 0x1F000000, 0x00000000, 0x8000, 0x000000, 0x1F000000, 0x00000000, 0x1F000000}},
    { 4, 0x8C3A, {0xC194, 0x60D4, 0xE0D4, 0x8C3A, 0xC030A0, 0x8FC030A0, 0x00C030A0, 0x50D8, 0xA030C0, 0x8FA030C0, 0x00A030C0, 0x8FC030A0}},
    { 9, 0xFF8040, {0xFC08, 0x7E08, 0xFE08, 0xFF84, 0xFF8040, 0xFFFF8040, 0x00FF8040, 0xA21F, 0x4080FF, 0xFF4080FF, 0x004080FF, 0xFFFF8040}},
    { 9, 0x0812F0, {0x089E, 0x045E, 0x845E, 0xF01F, 0x0812F0, 0xFF0812F0, 0x000812F0, 0xF841, 0xF01208, 0xFFF01208, 0x00F01208, 0xFF0812F0}},
    {10, 0x80FF8040, {0xFC08, 0x7E08, 0xFE08, 0x8F84, 0xFF8040, 0x80FF8040, 0x00FF8040, 0x221F, 0x4080FF, 0x804080FF, 0x004080FF, 0x80FF8040}},
    {10, 0x7F0812F0, {0x089E, 0x045E, 0x045E, 0x701F, 0x0812F0, 0x7F0812F0, 0x000812F0, 0xF841, 0xF01208, 0x7FF01208, 0x00F01208, 0x7F0812F0}},
    {11, 0xAAFF8040, {0xFC08, 0x7E08, 0xFE08, 0xFF84, 0xFF8040, 0xFFFF8040, 0xAAFF8040, 0xA21F, 0x4080FF, 0xFF4080FF, 0x004080FF, 0xFFFF8040}},
    {11, 0x000812F0, {0x089E, 0x045E, 0x845E, 0xF01F, 0x0812F0, 0xFF0812F0, 0x000812F0, 0xF841, 0xF01208, 0xFFF01208, 0x00F01208, 0xFF0812F0}},
    {12, 0x8000, {0x0000, 0x0000, 0x0000, 0x0000, 0x000000, 0x00000000, 0x00000000, 0x8000, 0x000000, 0x00000000, 0x00000000, 0x00000000}},
    {12, 0x001F, {0xF800, 0x7C00, 0xFC00, 0xFF00, 0xF80000, 0xFFF80000, 0x00F80000, 0x001F, 0x0000F8, 0xFF0000F8, 0x000000F8, 0xFFF80000}},
    {12, 0x7C3A, {0xD05F, 0x683F, 0xE83F, 0xFD0F, 0xD008F8, 0xFFD008F8, 0x00D008F8, 0x7C3A, 0xF808D0, 0xFFF808D0, 0x00F808D0, 0xFFD008F8}},
    {13, 0x4080FF, {0xFC08, 0x7E08, 0xFE08, 0xFF84, 0xFF8040, 0xFFFF8040, 0x00FF8040, 0xA21F, 0x4080FF, 0xFF4080FF, 0x004080FF, 0xFFFF8040}},
    {13, 0xF01208, {0x089E, 0x045E, 0x845E, 0xF01F, 0x0812F0, 0xFF0812F0, 0x000812F0, 0xF841, 0xF01208, 0xFFF01208, 0x00F01208, 0xFF0812F0}},
    {14, 0x804080FF, {0xFC08, 0x7E08, 0xFE08, 0x8F84, 0xFF8040, 0x80FF8040, 0x00FF8040, 0x221F, 0x4080FF, 0x804080FF, 0x004080FF, 0x80FF8040}},
    {14, 0x7FF01208, {0x089E, 0x045E, 0x045E, 0x701F, 0x0812F0, 0x7F0812F0, 0x000812F0, 0xF841, 0xF01208, 0x7FF01208, 0x00F01208, 0x7F0812F0}},
    {15, 0xAA4080FF, {0xFC08, 0x7E08, 0xFE08, 0xFF84, 0xFF8040, 0xFFFF8040, 0x00FF8040, 0xA21F, 0x4080FF, 0xFF4080FF, 0xAA4080FF, 0xFFFF8040}},
    {15, 0x00F01208, {0x089E, 0x045E, 0x845E, 0xF01F, 0x0812F0, 0xFF0812F0, 0x000812F0, 0xF841, 0xF01208, 0xFFF01208, 0x00F01208, 0xFF0812F0}},
    {16, 0x80FF8040, {0xFC08, 0x7E08, 0xFE08, 0x8F84, 0xFF8040, 0x80FF8040, 0x00FF8040, 0x221F, 0x4080FF, 0x804080FF, 0x004080FF, 0x80FF8040}},
    {16, 0x00123456, {0x11AA, 0x08CA, 0x08CA, 0x0135, 0x123456, 0x00123456, 0x00123456, 0xA8C2, 0x563412, 0x00563412, 0x00563412, 0x00123456}},
};

// Runs each table row against all twelve targets, the source's own format included, so the
// same-format copy is covered too.
TEST(PixelConvert, EveryPairFollowsTheChannelAndAlphaRules) {
    for (const auto& c : kPairCases) {
        u8 src[4];
        put(src, c.from, c.value);
        for (u32 i = 0; i < 12; ++i) {
            const u32 to = kFormats[i];
            // Eight bytes leave at least four marker bytes behind the widest pixel.
            std::array<u8, 8> dst;
            dst.fill(0xCD);
            // Each size is exactly one pixel. A 2-byte source with pitch 4 must still pass,
            // because the pitch is not owed after the last row.
            const s32 r = convertPixels({dst.data(), bytesOf(to), to, 0}, {src, bytesOf(c.from), c.from, 4}, 1, 1);
            EXPECT_EQ(r, 0) << c.from << "->" << to;
            EXPECT_EQ(get(dst.data(), to), c.expected[i]) << std::hex << c.from << "->" << std::dec << to << " of 0x"
                                                         << std::hex << c.value;
            for (u32 k = bytesOf(to); k < dst.size(); ++k) EXPECT_EQ(dst[k], 0xCD) << c.from << "->" << to;
        }
    }
}

// Width 3 makes rows of 9 source bytes and 6 destination bytes, neither a multiple of four, so a
// converter that rounds rows up or steps by row length instead of pitch gives wrong pixels.
TEST(PixelConvert, RectanglesKeepOddWidthsAndPaddedPitches) {
    // 3 x 2 of format 9 with 3 bytes of row padding into format 1 with 2 bytes of padding.
    const u32 colours[2][3] = {{0xFF8040, 0x0812F0, 0xFFFFFF}, {0x000000, 0x0812F0, 0xFF8040}};
    // 0xFF8040 becomes 0xFC08: red 0x1F in the top five bits, green 0x20 in the middle six, blue
    // 0x08 in the low five.
    const u32 expected[2][3] = {{0xFC08, 0x089E, 0xFFFF}, {0x0000, 0x089E, 0xFC08}};
    u8 src[2 * 12];
    // 0xEE in the source padding would turn up as a wrong colour if padding were read as pixels.
    std::memset(src, 0xEE, sizeof src);
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 3; ++x) put(src + y * 12 + x * 3, 9, colours[y][x]);
    u8 dst[2 * 8];
    std::memset(dst, 0xCD, sizeof dst);
    // The last row needs no padding after it: 8 + 6 bytes are enough.
    ASSERT_EQ(convertPixels({dst, 14, 1, 8}, {src, 12 + 9, 9, 12}, 3, 2), 0);
    for (u32 y = 0; y < 2; ++y) {
        for (u32 x = 0; x < 3; ++x) EXPECT_EQ(get(dst + y * 8 + x * 2, 1), expected[y][x]) << x << "," << y;
        // In the second row these are bytes 14 and 15, which also lie beyond the 14 bytes declared
        // for the destination.
        EXPECT_EQ(dst[y * 8 + 6], 0xCD);
        EXPECT_EQ(dst[y * 8 + 7], 0xCD);
    }
}

// A destination pitch of 0 means rows follow each other without a gap. The source pitch gets no
// such meaning here: it is 16 for rows of 12 used bytes.
TEST(PixelConvert, DestinationPitchZeroPacksRows) {
    u8 src[2 * 16] = {};
    put(src + 16 + 8, 10, 0xFF112233);  // third pixel of the second row
    // Two packed rows of 9 bytes, plus one marker byte.
    u8 dst[18 + 1];
    std::memset(dst, 0xCD, sizeof dst);
    ASSERT_EQ(convertPixels({dst, 18, 9, 0}, {src, sizeof src, 10, 16}, 3, 2), 0);
    // The one coloured source pixel must land at 9 + 6, and its alpha of 0xFF is dropped because
    // format 9 has no room for it.
    EXPECT_EQ(get(dst + 9 + 6, 9), 0x112233u);   // rows 9 bytes apart
    EXPECT_EQ(get(dst + 9, 9), 0u);
    EXPECT_EQ(dst[18], 0xCD);
    // Equal formats copy the row bytes as they are, the unused byte included.
    u8 same[8] = {};
    // 0xAA and 0xBB sit in the fourth byte of each pixel. Rebuilding the pixels channel by channel
    // would lose them.
    const u8 in[8] = {1, 2, 3, 0xAA, 5, 6, 7, 0xBB};
    ASSERT_EQ(convertPixels({same, 8, 11, 0}, {in, 8, 11, 8}, 2, 1), 0);
    EXPECT_EQ(std::memcmp(same, in, 8), 0);
}

TEST(PixelConvert, UnconvertibleFormatsAreRefusedBeforeWriting) {
    // 5 to 8 are the indexed formats, which need a palette and go through expandIndexedPixels; 17
    // to 20 are depth formats; 0, 21 and 0xFFFFFFFF have no entry in the table.
    const u32 refused[] = {0, 5, 6, 7, 8, 17, 18, 19, 20, 21, 0xFFFFFFFF};
    u8 src[16] = {}, dst[16];
    for (u32 f : refused) {
        std::memset(dst, 0xCD, sizeof dst);
        // The other side is always format 10 with ample room, so the refusal can come only from f,
        // tried first as source and then as target.
        EXPECT_EQ(convertPixels({dst, 16, 10, 0}, {src, 16, f, 4}, 1, 1), DRAW_ERR_NOT_SUPPORTED) << f;
        EXPECT_EQ(convertPixels({dst, 16, f, 0}, {src, 16, 10, 4}, 1, 1), DRAW_ERR_NOT_SUPPORTED) << f;
        for (u8 b : dst) EXPECT_EQ(b, 0xCD) << f;
    }
}

// Rectangles as they might come from a damaged file; each must be refused untouched.
struct BadRect { const char* what; bool null_dst, null_src; u64 dst_size; u32 dst_pitch; u64 src_size; u32 src_pitch, width, height; };
// Both formats used with this table take 4 bytes a pixel, so a 2 x 2 rectangle needs rows of 8
// bytes and 16 bytes packed, or 12 + 8 = 20 with a destination pitch of 12. The short sizes are
// one below those. The wrap rows need 64-bit arithmetic: 0x40000001 x 4 is 0x100000004, which
// would pass as 4 bytes in 32 bits, and 0x10000 rows of pitch 0x10000 before the last row would
// count as 0.
static const BadRect kBadRects[] = {
    {"null destination", true, false, 64, 0, 64, 8, 2, 2},
    {"null source", false, true, 64, 0, 64, 8, 2, 2},
    {"source pitch shorter than a row", false, false, 64, 0, 64, 7, 2, 2},
    {"destination pitch shorter than a row", false, false, 64, 7, 64, 8, 2, 2},
    {"destination one byte short", false, false, 15, 0, 64, 8, 2, 2},
    {"padded destination one byte short", false, false, 19, 12, 64, 8, 2, 2},
    {"source one byte short", false, false, 64, 0, 15, 8, 2, 2},
    {"height x pitch wraps 32 bits", false, false, 64, 0, 64, 0x10000, 1, 0x10001},
    {"width x 4 wraps 32 bits", false, false, 64, 0, 64, 16, 0x40000001, 1},
    {"height wraps the packed size", false, false, 64, 0, 64, 8, 2, 0xFFFFFFFF},
};

// The destination is never refilled between cases, so every check also relies on the earlier
// refusals having written nothing.
TEST(PixelConvert, BadRectanglesAreRefusedUntouched) {
    std::vector<u8> src(64, 0x11), dst(64, 0xCD);
    for (const auto& c : kBadRects) {
        // Formats 11 and 10 differ, so these cases take the converting path and not the plain row
        // copy.
        const s32 r = convertPixels({c.null_dst ? nullptr : dst.data(), c.dst_size, 10, c.dst_pitch},
                                    {c.null_src ? nullptr : src.data(), c.src_size, 11, c.src_pitch}, c.width, c.height);
        EXPECT_EQ(r, DRAW_ERR_BAD_ARGUMENT) << c.what;
        for (u8 b : dst) ASSERT_EQ(b, 0xCD) << c.what;
    }
    // Overlapping buffers, and an empty rectangle (which writes nothing and succeeds).
    EXPECT_EQ(convertPixels({dst.data() + 4, 32, 10, 0}, {dst.data(), 32, 11, 8}, 2, 2), DRAW_ERR_BAD_ARGUMENT);
    // Zero width and zero height are tried separately, and both return 0, not an error.
    EXPECT_EQ(convertPixels({dst.data(), 64, 10, 0}, {src.data(), 64, 11, 8}, 0, 5), 0);
    EXPECT_EQ(convertPixels({dst.data(), 64, 10, 0}, {src.data(), 64, 11, 8}, 5, 0), 0);
    for (u8 b : dst) EXPECT_EQ(b, 0xCD);
}

TEST(PixelFormats, BitsDepthAndRowBytes) {
    // Indexed by format number. Numbers without a format have 0 bits.
    const u32 bits[22] = {0, 16, 16, 16, 16, 1, 2, 4, 8, 24, 32, 32, 16, 24, 32, 32, 32, 32, 24, 16, 8, 0};
    for (u32 f = 0; f < 22; ++f) {
        EXPECT_EQ(pixelFormatBits(f), bits[f]) << f;
        EXPECT_EQ(isDepthFormat(f), f >= 17 && f <= 20) << f;
    }
    struct RowCase { u32 format, width; u64 bytes; };
    // Bits are rounded up to whole bytes: 9 pixels of 1 bit take 2 bytes, and 3 pixels of 25 bits
    // are 75 bits, so 10 bytes. The last two rows overflow 32 bits, so the product must be formed
    // in 64.
    const RowCase rows[] = {{5, 9, 2}, {6, 5, 2}, {7, 3, 2}, {8, 3, 3}, {9, 3, 9}, {1, 3, 6}, {20, 3, 3},
                            {25, 3, 10},                      // an unknown number counts as its bits
                            {10, 0xFFFFFFFF, 0x3FFFFFFFCull}, {0xFFFFFFFF, 0xFFFFFFFF, 0x1FFFFFFFC0000001ull}};
    for (const auto& c : rows) EXPECT_EQ(pixelRowBytes(c.format, c.width), c.bytes) << c.format << " x " << c.width;
}

TEST(PixelFormats, Direct3DMappingBothWays) {
    // Indexed by format number; 0 marks a format without a Direct3D 8 counterpart, such as the
    // sub-byte indices and the 8-bit depth format.
    const u32 to_d3d[21] = {0, 23, 24, 25, 26, 0, 0, 0, 41, 20, 21, 22, 0, 0, 0, 0, 0, 71, 77, 80, 0};
    for (u32 f = 0; f < 21; ++f) EXPECT_EQ(d3dFormatOfPixelFormat(f), to_d3d[f]) << f;
    // The second argument asks for stencil bits: format 18 then maps to D24S8 (75) in place of 77.
    EXPECT_EQ(d3dFormatOfPixelFormat(18, true), u32(d3dfmt::D24S8));
    EXPECT_EQ(d3dFormatOfPixelFormat(99), 0u);
    struct Back { u32 d3d, format; };
    // The way back is not one to one. 70 and 80 both give 19, and 75, 77 and 79 all give 18, so a
    // round trip can change the Direct3D number.
    const Back back[] = {{20, 9}, {21, 10}, {22, 11}, {23, 1}, {24, 2}, {25, 3}, {26, 4}, {41, 8},
                         {70, 19}, {80, 19}, {71, 17}, {75, 18}, {77, 18}, {79, 18},
                         {73, 0}, {0, 0}, {27, 0}, {50, 0}};   // D15S1, unknown, X4R4G4B4, ...
    for (const auto& b : back) EXPECT_EQ(pixelFormatOfD3DFormat(b.d3d), b.format) << b.d3d;
}

TEST(PaletteEntries, ConvertToRedGreenBlueAlpha) {
    struct EntryCase { u32 format; u8 in[4]; RgbaEntry out; };
    const EntryCase cases[] = {
        {10, {0x40, 0x80, 0xFF, 0x7F}, {0xFF, 0x80, 0x40, 0x7F}},   // first and third bytes swap
        {16, {0x40, 0x80, 0xFF, 0x7F}, {0xFF, 0x80, 0x40, 0x7F}},
        {14, {0xFF, 0x80, 0x40, 0x7F}, {0xFF, 0x80, 0x40, 0x7F}},   // copied
        {9, {0x40, 0x80, 0xFF, 0x12}, {0xFF, 0x80, 0x40, 0xFF}},    // no alpha: opaque
        {12, {0x1F, 0x00}, {0xF8, 0x00, 0x00, 0xFF}},               // as the converter, 12 to 14
        {12, {0x00, 0x80}, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        // The second entry shows that a count of 1 writes one entry, although the input may hold
        // bytes for two.
        RgbaEntry out[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
        ASSERT_EQ(convertPaletteEntries(out, c.in, 4, c.format, 1), 0) << c.format;
        EXPECT_EQ(std::memcmp(&out[0], &c.out, 4), 0) << c.format;
        EXPECT_EQ(out[1].r, 1) << c.format;
    }
    RgbaEntry out[16];
    const u8 entries[8] = {};
    // Format 11 is refused for palettes although convertPixels accepts it.
    EXPECT_EQ(convertPaletteEntries(out, entries, 8, 11, 1), DRAW_ERR_NOT_SUPPORTED);
    EXPECT_EQ(convertPaletteEntries(out, entries, 8, 10, 3), DRAW_ERR_BAD_ARGUMENT);   // 12 bytes needed
    // Format 12 takes 2 bytes an entry, so 8 bytes hold exactly four; a fifth is refused on the
    // next line.
    EXPECT_EQ(convertPaletteEntries(out, entries, 8, 12, 4), 0);
    EXPECT_EQ(convertPaletteEntries(out, entries, 8, 12, 5), DRAW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(convertPaletteEntries(nullptr, entries, 8, 12, 1), DRAW_ERR_BAD_ARGUMENT);
}

struct IndexedTest : ::testing::Test {
    RgbaEntry palette[256] = {};
    void SetUp() override {
        // Each channel has its own offset, so a swapped channel cannot pass. The sums wrap at 256:
        // entry 0xC8 has alpha 0x48.
        for (u32 i = 0; i < 256; ++i) palette[i] = {u8(i), u8(0x10 + i), u8(0x20 + i), u8(0x80 + i)};
    }
};

// Sub-byte indices: the leftmost pixel is in the lowest bits, for every depth and target.
TEST_F(IndexedTest, IndicesUnpackLowBitsFirst) {
    // 0xE4 is 11 10 01 00 in binary, so 2-bit indices read from the low end are 0, 1, 2, 3, and
    // the fifth comes from the low bits of 0x02.
    struct IndexCase { u32 format, width; u8 bytes[2]; u8 indices[5]; };
    const IndexCase cases[] = {
        {5, 5, {0x15, 0}, {1, 0, 1, 0, 1}},
        {6, 5, {0xE4, 0x02}, {0, 1, 2, 3, 2}},
        {7, 3, {0x21, 0x0F}, {1, 2, 15}},
        {8, 2, {0xC8, 0x07}, {0xC8, 0x07}},
    };
    for (const auto& c : cases) {
        u8 p8[8];
        std::memset(p8, 0xCD, sizeof p8);
        // With target format 8 the indices themselves are written, one per byte, not palette
        // colours.
        ASSERT_EQ(expandIndexedPixels({p8, 8, 8, 0}, {c.bytes, 2, c.format, 2}, palette, c.width, 1), 0) << c.format;
        for (u32 x = 0; x < c.width; ++x) EXPECT_EQ(p8[x], c.indices[x]) << c.format << " pixel " << x;
        // A width of 5 ends inside a source byte; the leftover bits must not become extra pixels.
        EXPECT_EQ(p8[c.width], 0xCD) << c.format;
        u8 argb[24], xrgb[24];
        ASSERT_EQ(expandIndexedPixels({argb, 24, 10, 0}, {c.bytes, 2, c.format, 2}, palette, c.width, 1), 0);
        ASSERT_EQ(expandIndexedPixels({xrgb, 24, 11, 0}, {c.bytes, 2, c.format, 2}, palette, c.width, 1), 0);
        for (u32 x = 0; x < c.width; ++x) {
            const u32 i = c.indices[x];
            // For index 0xC8 the alpha sum is 0x148; the shift drops its ninth bit, which matches
            // the wrapped palette entry.
            EXPECT_EQ(get(argb + 4 * x, 10), (0x80 + i) << 24 | i << 16 | (0x10 + i) << 8 | (0x20 + i)) << c.format;
            // Format 11 has no alpha, and its spare byte is written as 0.
            EXPECT_EQ(get(xrgb + 4 * x, 11), i << 16 | (0x10 + i) << 8 | (0x20 + i)) << c.format;
        }
    }
}

TEST_F(IndexedTest, PitchedRowsAndBadRectangles) {
    // 3 x 2 of 4-bit indices, rows 3 bytes apart (2 used), into a padded P8 target.
    const u8 src[6] = {0x10, 0x02, 0xEE, 0x43, 0x05, 0xEE};
    u8 dst[8];
    std::memset(dst, 0xCD, sizeof dst);
    // Sizes are the minimum again: 4 + 3 bytes for the target and 3 + 2 for the source.
    ASSERT_EQ(expandIndexedPixels({dst, 7, 8, 4}, {src, 5, 7, 3}, palette, 3, 2), 0);
    const u8 expected[8] = {0, 1, 2, 0xCD, 3, 4, 5, 0xCD};
    EXPECT_EQ(std::memcmp(dst, expected, 8), 0);

    std::memset(dst, 0xCD, sizeof dst);
    // One limit is broken at a time: a source of 4 bytes where 5 are needed, a target of 5 where 6
    // are, then a source pitch of 1 under a 2-byte row.
    EXPECT_EQ(expandIndexedPixels({dst, 8, 8, 0}, {src, 4, 7, 3}, palette, 3, 2), DRAW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(expandIndexedPixels({dst, 5, 8, 0}, {src, 6, 7, 3}, palette, 3, 2), DRAW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(expandIndexedPixels({dst, 8, 8, 0}, {src, 6, 7, 1}, palette, 3, 2), DRAW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(expandIndexedPixels({dst, 8, 8, 0}, {src, 6, 7, 3}, palette, 0x7FFFFFFF, 0xFFFFFFFF), DRAW_ERR_BAD_ARGUMENT);
    // Only formats 8, 10 and 11 are used as targets here; 9 is refused, and so is a source that is
    // not indexed.
    EXPECT_EQ(expandIndexedPixels({dst, 8, 9, 0}, {src, 6, 7, 3}, palette, 1, 1), DRAW_ERR_NOT_SUPPORTED);
    EXPECT_EQ(expandIndexedPixels({dst, 8, 8, 0}, {src, 6, 10, 3}, palette, 1, 1), DRAW_ERR_NOT_SUPPORTED);
    for (u8 b : dst) EXPECT_EQ(b, 0xCD);
}

}  // namespace
