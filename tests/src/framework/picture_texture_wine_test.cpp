// Picture textures on the draw library's real device: the chip holds the converted texels in
// the surface format of the picture's pixel format, read back through a lock; pictures that
// make no texture leave no chip behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture_texture.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

// The libraries start once for the whole suite, and the tests share one device. A chip left behind
// by one test would still be there in the next, so tests release what they make and compare chip
// counts with a value taken at their own start.
class PictureChips : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(wqInitializeEx(0x4000000, 8000), 0);
        ASSERT_EQ(wqDrawInitializeEx(640, 480, 32, 1 | 8, 24, 2), 0);
        ASSERT_EQ(wqInitializeBmr(16, 64), 0);
    }
    // Shutdown runs in the reverse order of the start: chips, then drawing, then the kernel.
    static void TearDownTestSuite() {
        wqTerminateBmr();
        wqDrawTerminate();
        wqTerminate();
    }
};

std::vector<u8> numbered_texels(u32 count) {
    std::vector<u8> data(count * 2);
    for (u32 i = 0; i < count; ++i) {
        // Low byte first, matching how texel() reads the surface.
        data[2 * i] = u8(i);
        data[2 * i + 1] = u8(i >> 8);
    }
    return data;
}

u16 texel(const WqSurfaceLock& lock, u32 x, u32 y) {
    // Rows are stepped by the pitch the lock reports, since a surface row may be wider than its
    // texels. The offset is computed in 64 bits.
    const u8* at = static_cast<const u8*>(lock.address) + u64(y) * u32(lock.pitch) + x * 2;
    return u16(at[0] | at[1] << 8);
}

// The picture is two 32 x 32 tiles side by side, so texel 1024 must appear at (32, 0). Its 2048
// texels match the 64 x 32 area exactly.
TEST_F(PictureChips, AWideTwiddledRectangleLandsInItsChip) {
    const picture_record record{ 64, 32, u16(picture_layout_twiddled_rectangle << 8 | 0), 0, 0 };
    const std::vector<u8> data = numbered_texels(2048);
    const u32 chips_before = wqGetBmrChipCount();
    WqBmrChip* chip = tex_chip_from_picture(&record, data.data(), u32(data.size()));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(wqGetBmrChipCount(), chips_before + 1);
    WqRect region{};
    ASSERT_EQ(wqGetBmrChipRegion(chip, &region), 0);
    // Only the size of the region is checked, as a difference of edges, so the test does not
    // depend on where the region starts.
    EXPECT_EQ(region.right - region.left, 64);
    EXPECT_EQ(region.bottom - region.top, 32);

    WqSurface* surface = wqGetBmrChipSurface(chip);
    WqSurfaceLock lock{};
    // The texels are readable through lock.address only between this lock and the unlock below;
    // the chip is released after that.
    ASSERT_EQ(wqLockSurface(surface, &lock, 1), 0);
    EXPECT_EQ(lock.format, 3u);   // A1R5G5B5
    EXPECT_EQ(texel(lock, 0, 0), 0);
    EXPECT_EQ(texel(lock, 1, 0), 2);
    EXPECT_EQ(texel(lock, 0, 1), 1);
    EXPECT_EQ(texel(lock, 31, 31), 1023);
    EXPECT_EQ(texel(lock, 32, 0), 1024);
    EXPECT_EQ(texel(lock, 63, 31), 2047);
    ASSERT_EQ(wqUnlockSurface(surface), 0);
    wqReleaseBmrChip(chip);
    // Releasing the chip must bring the count back to where it began, which shows that the picture
    // left nothing else registered.
    EXPECT_EQ(wqGetBmrChipCount(), chips_before);
}

// The same 128 bytes are loaded under three pixel formats. The surface format changes, but the
// 16-bit texel values must arrive unchanged, so no colour conversion may take place on the way.
TEST_F(PictureChips, EachPixelFormatGetsItsSurfaceFormat) {
    const std::vector<u8> data = numbered_texels(64);
    struct Case { u16 pixel_format; u32 surface_format; };
    const Case cases[] = { { 0, 3 }, { 1, 1 }, { 2, 4 } };
    for (const Case& c : cases) {
        const picture_record record{ 8, 8, u16(picture_layout_rectangle << 8 | c.pixel_format), 0, 0 };
        WqBmrChip* chip = tex_chip_from_picture(&record, data.data(), u32(data.size()));
        ASSERT_NE(chip, nullptr) << c.pixel_format;
        WqSurfaceLock lock{};
        ASSERT_EQ(wqLockSurface(wqGetBmrChipSurface(chip), &lock, 1), 0);
        EXPECT_EQ(lock.format, c.surface_format);
        EXPECT_EQ(texel(lock, 3, 2), 19) << c.pixel_format;   // row 2, column 3 of a rectangle
        wqUnlockSurface(wqGetBmrChipSurface(chip));
        // Released in each round, so that every format starts without the chip of the one before.
        wqReleaseBmrChip(chip);
    }
}

TEST_F(PictureChips, PicturesWithoutATextureLeaveNoChip) {
    // Taken before the first attempt; the last check compares with it, so a chip made and then
    // abandoned by any of the three failures would show.
    const u32 chips_before = wqGetBmrChipCount();
    std::vector<u8> data = numbered_texels(64);
    const picture_record rectangle{ 8, 8, u16(picture_layout_rectangle << 8), 0, 0 };
    EXPECT_EQ(tex_chip_from_picture(&rectangle, data.data(), 127), nullptr) << "one byte short";
    // The data is long enough here, so the refusal comes from pixel format 3, which has no surface
    // format.
    const picture_record yuv{ 8, 8, u16(picture_layout_rectangle << 8 | 3), 0, 0 };
    EXPECT_EQ(tex_chip_from_picture(&yuv, data.data(), u32(data.size())), nullptr);
    // The tag is written last because the first case needs plain data. The record still says
    // format 0, which makes a texture from untagged data of this length, so only the tag can
    // prevent it.
    std::memcpy(data.data(), "4xdi", 4);
    EXPECT_EQ(tex_chip_from_picture(&rectangle, data.data(), u32(data.size())), nullptr) << "paletted";
    EXPECT_EQ(wqGetBmrChipCount(), chips_before);
}

} // namespace
