// The BMR parser against files made by the fixture writer, damaged one field at a time, and
// the chip geometry against hand-worked cases.
#include <gtest/gtest.h>

#include <cstring>

#include "bmr_format.h"
#include "bmr_geometry.h"
#include "../../tools/fixtures/bmr_writer.h"

namespace {

using wqfix::BmrBytes;

// Checks what the BMR parser accepts, refuses or merely marks, and how chip rectangles become
// texture coordinates. The parser tests build a file in memory, patch or cut its bytes, and run it
// through this helper, which returns the parser's code and fills the caller's description when one
// is given. The size and geometry tests call their functions directly with hand-made records.
// Expected numbers are worked out by hand, so a change to a record layout or rounding rule shows
// up here.
s32 parse(const BmrBytes& file, BmrDescription* d = nullptr) {
    BmrDescription local;
    MemoryStream stream(file.data(), file.size());
    return bmrParse(stream, d ? d : &local);
}

u32 argb(u32 level, u32 x, u32 y) { return 0xFF000000u | level << 16 | x << 8 | y; }

// One palette, a stored 8x4 surface with two extra levels, and two chips.
BmrBytes sample() {
    wqfix::BmrSurfaceInput s{8, 4, 10, 2, 0xFFFFFFFFu, wqfix::bmrLevels32(8, 4, 2, argb)};
    // The second chip names surface 5 although the file has one surface; the parser must keep such
    // an index and still return 0.
    return wqfix::writeBmr({{{1, 2, 3, 4, 5}}}, {s}, {{0, 1, 2, 0, 0, 8, 4}, {5, 0, 0, 0, 0, 0, 0}});
}

TEST(BmrParse, MagicDecidesFirst) {
    BmrBytes file = sample();
    EXPECT_EQ(parse(file), 0);
    // Only the first four bytes change, so the separate code shows that this magic is told apart
    // from an unknown one.
    std::memcpy(file.data(), "LBMR", 4);
    EXPECT_EQ(parse(file), -1032);
    std::memcpy(file.data(), "BMR2", 4);
    EXPECT_EQ(parse(file), -1001);
    EXPECT_EQ(parse(BmrBytes{'B', 'M', 'R'}), -1001);
    EXPECT_EQ(parse(BmrBytes{'B', 'M', 'R', '1'}), -1001);  // no header
}

TEST(BmrParse, ReadsTheTablesAndOnlyTheLowHalfOfEachCount) {
    BmrBytes file = sample();
    // The low halves remain 1 and 2, the sample's real counts. Read in full, 0x50001 would ask for
    // 327681 records and run past the end of the file.
    wqfix::bmrPut32(file, 20, 0x50001);
    wqfix::bmrPut32(file, 28, 0xFFFF0002);
    BmrDescription d;
    ASSERT_EQ(parse(file, &d), 0);
    ASSERT_EQ(d.palettes.size(), 1u);
    EXPECT_EQ(d.palettes[0].entry_count, 5);
    ASSERT_EQ(d.surfaces.size(), 1u);
    const BmrSurfacePlan& s = d.surfaces[0];
    EXPECT_EQ(s.mip_levels, 2u);
    // Four bytes a pixel over 8x4, 4x2 and 2x1: 168 bytes, the base level plus the two extra ones.
    EXPECT_EQ(s.levels_size, 4u * (32 + 8 + 2));
    EXPECT_EQ(s.data_size, s.levels_size);
    EXPECT_TRUE(s.pixels_fit);
    ASSERT_EQ(d.chips.size(), 2u);
    EXPECT_EQ(d.chips[0].centre_y, 2);
    EXPECT_EQ(d.chips[1].surface_index, 5u);
}

TEST(BmrParse, EveryTableAndRangeMustLieInTheFile) {
    const BmrBytes file = sample();
    // The index one past the last chip gives the end of the chip table.
    const size_t tables_end = wqfix::bmrChipRecordAt(1, 1, 2);
    // Each of the last four cuts takes away just one byte of what it tests, so an off-by-one in a
    // bounds check is caught; 47 bytes end inside the header.
    for (size_t cut : {size_t(47), wqfix::bmrPaletteRecordAt(1) - 1, wqfix::bmrSurfaceRecordAt(1, 1) - 1, tables_end - 1,
                       file.size() - 1}) {
        const BmrBytes truncated(file.begin(), file.begin() + cut);
        EXPECT_EQ(parse(truncated), -1001) << cut;
    }
    const size_t surface = wqfix::bmrSurfaceRecordAt(1, 0);
    struct Damage { size_t at; u32 value; };
    // Five palette entries take 20 bytes. With the offset 0xFFFFFFF0, a 32-bit sum would wrap to 4
    // and look valid, so the check has to survive the overflow.
    const Damage damages[] = {
        {wqfix::bmrPaletteRecordAt(0), u32(file.size() - 19)},  // five entries from 4 bytes before... short by 1
        {wqfix::bmrPaletteRecordAt(0), 0xFFFFFFF0u},            // far past the end, no wrap
        {surface, u32(file.size())},                            // data at the end
        {surface + 4, 0xFFFFFFFFu},                             // stored size past the end
    };
    for (const Damage& d : damages) {
        // A fresh copy for each case, so that an earlier damage cannot cause the refusal.
        BmrBytes damaged = file;
        wqfix::bmrPut32(damaged, d.at, d.value);
        EXPECT_EQ(parse(damaged), -1001) << d.at << " " << d.value;
    }
}

TEST(BmrParse, PaletteCountsDecideTheBufferBeforeAnyEntryIsRead) {
    // Counts up to 16 share the small buffer and those up to 256 the large one; 0 means that no
    // palette is made.
    EXPECT_EQ(bmrPaletteSize(0), 16u);
    EXPECT_EQ(bmrPaletteSize(5), 16u);
    EXPECT_EQ(bmrPaletteSize(16), 16u);
    EXPECT_EQ(bmrPaletteSize(17), 256u);
    EXPECT_EQ(bmrPaletteSize(256), 256u);
    EXPECT_EQ(bmrPaletteSize(257), 0u);
    // 300 entries are never read, so their offset is not checked and the file loads.
    BmrBytes file = wqfix::writeBmr({{{}, 300}}, {}, {});
    // With a count of 256 or less, an offset like this would refuse the file.
    wqfix::bmrPut32(file, wqfix::bmrPaletteRecordAt(0), 0xFFFFFF00u);
    BmrDescription d;
    ASSERT_EQ(parse(file, &d), 0);
    EXPECT_EQ(d.palettes[0].entry_count, 300);
}

TEST(BmrParse, PixelDataShorterThanTheLevelsIsMarked) {
    struct Case {
        u32 width, height, format, mips;
        size_t bytes;
        bool lzss;
        s64 packing, unpacked;
        bool has_pixels, fits;
    };
    // The byte counts are those before packing. The 4-bit surface needs 50 * 60 bytes and then 25
    // * 30, 3750 in all; the 8x4 one without extra levels needs 128.
    const Case cases[] = {
        {8, 4, 10, 2, 168, false, -1, -1, true, true},
        {8, 4, 10, 2, 167, false, -1, -1, true, false},   // one byte short of the last level
        {8, 4, 10, 2, 168, false, -1, 100, true, false},  // the unpacked size cuts stored data
        {100, 60, 7, 1, 3000 + 750, false, -1, -1, true, true},  // 4-bit rows: 50 then 25 bytes
        {8, 4, 10, 0, 128, true, -1, -1, true, true},
        {8, 4, 10, 0, 128, true, -1, 0x7FFFFFFF, true, false},  // more than packed data can give
        {8, 4, 10, 0, 0, false, 2, -1, false, false},           // unknown packing: no pixels
    };
    for (const Case& c : cases) {
        wqfix::BmrSurfaceInput s{c.width, c.height, c.format, c.mips, 0xFFFFFFFFu, BmrBytes(c.bytes, 0x11), c.lzss,
                                c.packing, c.unpacked};
        BmrDescription d;
        // Too few pixels for the levels do not refuse the file, unlike a stored range that leaves
        // it: the parse returns 0 and only the surface is marked.
        ASSERT_EQ(parse(wqfix::writeBmr({}, {s}, {}), &d), 0) << c.bytes;
        EXPECT_EQ(d.surfaces[0].has_pixels, c.has_pixels) << c.bytes;
        EXPECT_EQ(d.surfaces[0].pixels_fit, c.fits) << c.bytes << " " << c.unpacked;
    }
}

TEST(BmrParse, LevelSizesSaturateInsteadOfWrapping) {
    BmrSurfaceRecord r{};
    r.width = r.height = 0xFFFFFFFFu;
    r.format = 0xFFFFFFFFu;
    // The pixel count of the first level alone is just under 2^64, so adding the next level would
    // wrap to a small total that short data could satisfy. The largest 64-bit value stands for any
    // such size.
    EXPECT_EQ(bmrLevelsSize(r, 0xFFFF), ~0ull);
    r.width = 64;
    r.height = 2;
    r.format = 10;
    // Level 1 is 32x1 at four bytes a pixel.
    EXPECT_EQ(bmrLevelSize(r, 1), 128u);
    // The halved height is not held at 1: 2 >> 2 is 0, and the level has no bytes.
    EXPECT_EQ(bmrLevelSize(r, 2), 0u);  // height gone
    // C++ leaves a 32-bit shift by 40 undefined, so the size function must cope with levels beyond
    // the width of the type.
    EXPECT_EQ(bmrLevelSize(r, 40), 0u);
}

// The size holds the image's width and height, then the texture's. The coordinates are in the
// order v0, v1, u0, u1, vertical pair first.
struct GeometryCase {
    ChipSurfaceSize size;
    bool region_given;
    WqRect region;
    f32 uv[4];
    u32 flags;
    WqPoint centre;
};
// The centre is half the region's size, relative to its corner: 10..50 by 20..40 gives (20, 10).
// Without a device texture the divisors are still 128 and 64, but the partial flag stays clear.
// The last region is reversed and is not reordered; its centre x is -3 / 2, cut toward zero to -1.
const GeometryCase kGeometry[] = {
    {{100, 60, 128, 64}, false, {}, {0, 60.0f / 64, 0, 100.0f / 128}, CHIP_PARTIAL, {50, 30}},
    {{128, 64, 128, 64}, false, {}, {0, 1, 0, 1}, 0, {64, 32}},
    {{100, 60, 100, 60}, false, {}, {0, 60.0f / 64, 0, 100.0f / 128}, 0, {50, 30}},  // no device texture
    {{128, 64, 128, 64}, true, {10, 20, 50, 40}, {20.0f / 64, 40.0f / 64, 10.0f / 128, 50.0f / 128}, CHIP_PARTIAL, {20, 10}},
    {{1, 1, 1, 1}, true, {5, 5, 2, 1}, {5, 1, 5, 2}, CHIP_PARTIAL, {-1, -2}},
};

TEST(ChipGeometry, RegionCentreAndCoordinates) {
    for (const GeometryCase& c : kGeometry) {
        // The null centre asks for a computed one; a null region stands for the whole image.
        const ChipGeometry g = chipGeometry(&c.size, nullptr, c.region_given ? &c.region : nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(g.uv[i], c.uv[i]) << c.size.width << " uv " << i;
        EXPECT_EQ(g.flags, c.flags) << c.size.width;
        EXPECT_EQ(g.centre.x, c.centre.x) << c.size.width;
        EXPECT_EQ(g.centre.y, c.centre.y) << c.size.width;
    }
}

TEST(ChipGeometry, AGivenCentreStaysAndNoSurfaceMeansZeros) {
    const WqPoint centre{-3, 7};
    const ChipSurfaceSize size{100, 60, 128, 64};
    const ChipGeometry g = chipGeometry(&size, &centre, nullptr);
    EXPECT_EQ(g.centre.x, -3);
    EXPECT_EQ(g.centre.y, 7);
    // The default region ends at the image's width, 100, and not at the texture's 128.
    EXPECT_EQ(g.region.right, 100);
    const ChipGeometry none = chipGeometry(nullptr, nullptr, nullptr);
    EXPECT_EQ(none.flags, 0u);
    EXPECT_EQ(none.region.right, 0);
    EXPECT_EQ(none.centre.x, 0);
    for (f32 v : none.uv) EXPECT_EQ(v, 0.0f);
    // Zero rounds up to 1, which keeps the result usable as a divisor.
    EXPECT_EQ(chipRoundUpToPowerOfTwo(0), 1u);
    // The next power above 0x80000001 is 2^32, so the result needs more than 32 bits.
    EXPECT_EQ(chipRoundUpToPowerOfTwo(0x80000001u), 0x100000000ull);
}

}  // namespace
