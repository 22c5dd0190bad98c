// Palettes over a memory-backed device, with and without palette textures: entry codes, the
// keep-copy rule, load counts, attaching to surfaces, and indexed pixels drawn through the
// converted path and the device-palette path.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fake_texture_device.h"
#include "surface_area.h"
#include "surfaces.h"
#include "wq_draw.h"

namespace {

// Entry i of format 10 (blue, green, red, alpha): red i, green 2i, blue 3i, opaque.
std::array<u32, 256> rampEntries() {
    std::array<u32, 256> e{};
    // The multiplications bind before the mask, so green wraps from entry 128 and blue from entry
    // 86. Entry 7 is 0xFF070E15; entry 255 is 0xFFFFFEFD, its green being 510 and its blue 765 cut
    // to eight bits.
    for (u32 i = 0; i < 256; ++i) e[i] = 0xFF000000u | (i << 16) | ((2 * i & 0xFF) << 8) | (3 * i & 0xFF);
    return e;
}

// Each test calls start() itself rather than leaving it to SetUp, because the choice of palette
// textures and kept copies belongs to the test. Nothing may be created before that call.
class Palettes : public ::testing::Test {
protected:
    FakeTextureDevice device;
    std::array<u32, 256> ramp = rampEntries();
    // The capability and the P8 format are set on the device first, so that they are already in
    // place when the surface area is created over it.
    void start(bool palettes, bool keep_copy = true) {
        device.palettes = palettes;
        if (palettes) device.formats.insert(d3dfmt::P8);
        ASSERT_EQ(surfaceAreaCreate(&device, 8, keep_copy), 0);
    }
    // The area goes first, and only then is the device checked for leftovers. Several tests leave
    // surfaces unreleased, so this also checks that destroying the area gives back what they held.
    void TearDown() override {
        surfaceAreaDestroy();
        EXPECT_TRUE(device.memory.empty());
        EXPECT_TRUE(device.live.empty());
    }
    static WqSurface* create(u32 w, u32 h, u32 format, u32 flags = 0) {
        const WqSurfaceDesc desc{flags, 2, w, h, format, 0};
        return wqCreateSurface(&desc);
    }
    // Reads the library's own record behind the handle, since the reference and load counts are
    // compared directly.
    static Palette* record(WqPalette* p) { return asPalette(p); }
    DeviceTexture* resource(WqSurface* s) { return asSurface(s)->texture->resource; }
    // Writes to the start of the first row only; later rows keep their contents. The count is in
    // bytes, not pixels: four pixels of a 4-bit surface take 2. The tests read the device's pixels
    // straight after the unlock, so the upload has to happen by then.
    void writeRow(WqSurface* s, const u8* bytes, u32 count) {
        WqSurfaceLock lock{};
        ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
        std::memcpy(lock.address, bytes, count);
        ASSERT_EQ(wqUnlockSurface(s), 0);
    }
};

TEST_F(Palettes, EntryCodesAndFormats) {
    start(false);
    WqPalette* small = wqCreatePalette(0, 0, 10, ramp.data());
    WqPalette* big = wqCreatePalette(0, 1, 16, ramp.data());
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(wqGetPalettePixelFormat(big), 10u);
    EXPECT_EQ(wqGetPaletteIndexFormat(small), 0u);
    EXPECT_EQ(wqGetPaletteIndexFormat(big), 1u);
    u32 out[16] = {};
    // Entries 10 to 16 would run one past the 16 of a small palette, so the whole read is refused.
    // Six entries from 10 end exactly at entry 15, which lands in out[5].
    EXPECT_EQ(wqGetPaletteEntries(small, 10, 7, out), -1005);
    EXPECT_EQ(wqGetPaletteEntries(small, 0, 1, nullptr), -1005);
    ASSERT_EQ(wqGetPaletteEntries(small, 10, 6, out), 0);
    EXPECT_EQ(out[5], ramp[15]);
    const u32 white = 0xFFFFFFFF;
    EXPECT_EQ(wqSetPaletteEntries(small, 3, 1, 16, &white), 0);  // 16 stands for 10
    EXPECT_EQ(wqSetPaletteEntries(small, 3, 1, 14, &white), -1023);
    EXPECT_EQ(wqSetPaletteEntries(small, 16, 1, 10, &white), -1005);
    EXPECT_EQ(wqSetPaletteEntries(small, 0, 1, 10, nullptr), -1005);
    ASSERT_EQ(wqGetPaletteEntries(small, 3, 1, out), 0);
    EXPECT_EQ(out[0], white);
    EXPECT_EQ(wqCreatePalette(0, 2, 10, ramp.data()), nullptr);  // size 0 or 1
    EXPECT_EQ(wqCreatePalette(0, 0, 11, ramp.data()), nullptr);  // no such entry format
    wqReleasePalette(small);
    EXPECT_EQ(wqIsValidPalette(small), 0);
    // The handle is stale from here on. The two getters have no error code to give, so they answer
    // 2, which is neither index size, and 0; the other calls return -1033.
    EXPECT_EQ(wqGetPaletteIndexFormat(small), 2u);
    EXPECT_EQ(wqGetPalettePixelFormat(small), 0u);
    EXPECT_EQ(wqLoadPalette(small), -1033);
    EXPECT_EQ(wqUnloadPalette(small), -1033);
    EXPECT_EQ(wqGetPaletteEntries(small, 0, 1, out), -1033);
    // Memory that never held a palette must be answered with 0 as well, not only a palette that
    // was released.
    static u8 outside[64];
    EXPECT_EQ(wqIsValidPalette(reinterpret_cast<WqPalette*>(outside)), 0);
    wqReleasePalette(big);
}

TEST_F(Palettes, WithoutKeptCopiesEntriesCannotBeReadOrWritten) {
    // The second argument turns kept copies off. Creation still succeeds; only the calls that
    // touch the entries are refused.
    start(false, false);
    WqPalette* p = wqCreatePalette(0, 0, 10, ramp.data());
    ASSERT_NE(p, nullptr);
    u32 out[1];
    EXPECT_EQ(wqGetPaletteEntries(p, 0, 1, out), -1001);
    EXPECT_EQ(wqSetPaletteEntries(p, 0, 1, 10, out), -1001);
    wqReleasePalette(p);
}

TEST_F(Palettes, LoadCountsFollowTheTexturesThatUseThem) {
    start(false);
    WqPalette* later = wqCreatePalette(2, 1, 10, ramp.data());  // not loaded at creation
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(record(later)->load_count, 0u);
    EXPECT_FALSE(record(later)->device.loaded);
    ASSERT_EQ(wqLoadPalette(later), 0);
    EXPECT_EQ(record(later)->load_count, 1u);
    EXPECT_TRUE(record(later)->device.loaded);

    WqPalette* p = wqCreatePalette(0, 1, 10, ramp.data());
    EXPECT_EQ(record(p)->load_count, 1u);
    WqSurface* s = create(4, 4, 8);
    // Creation gave p one load and one reference, and the attachment adds one of each, making 2
    // and 2.
    ASSERT_EQ(wqSetPaletteToSurface(s, p), 0);     // on the device: one user more
    EXPECT_EQ(record(p)->load_count, 2u);
    EXPECT_EQ(record(p)->references, 2u);
    EXPECT_EQ(wqGetPalette(s), p);
    // The explicit load had brought this palette to 1, so the attachment makes it 2, while p falls
    // back to the counts it had at creation.
    ASSERT_EQ(wqSetPaletteToSurface(s, later), 0); // the old one loses its user and reference
    EXPECT_EQ(record(p)->load_count, 1u);
    EXPECT_EQ(record(p)->references, 1u);
    EXPECT_EQ(record(later)->load_count, 2u);
    wqReleasePalette(later);                        // the surface keeps it alive
    EXPECT_EQ(wqIsValidPalette(later), 1);
    wqReleaseSurface(s);
    EXPECT_EQ(wqIsValidPalette(later), 0);
    ASSERT_EQ(wqUnloadPalette(p), 0);
    // The first call took the count from 1 to 0. The second still reports success and must not
    // wrap the unsigned count.
    ASSERT_EQ(wqUnloadPalette(p), 0);              // nothing below 0
    EXPECT_EQ(record(p)->load_count, 0u);
    EXPECT_FALSE(record(p)->device.loaded);        // software palettes leave the device at 0
    wqReleasePalette(p);
}

TEST_F(Palettes, RefusedPaletteChangesNothing) {
    start(false);
    WqPalette* p16 = wqCreatePalette(0, 0, 10, ramp.data());
    WqPalette* p256 = wqCreatePalette(0, 1, 10, ramp.data());
    WqSurface* four = create(4, 4, 7);
    WqSurface* colour = create(4, 4, 10);
    ASSERT_EQ(wqSetPaletteToSurface(four, p16), 0);
    // Taken after the attachment, so that the refused calls below can be shown to leave both
    // counts alone.
    const u32 references = record(p16)->references, loads = record(p16)->load_count;
    // A 4-bit surface takes only the 16-entry size. Null is refused in the same way and does not
    // detach the palette already there.
    EXPECT_EQ(wqSetPaletteToSurface(four, p256), -1033);
    EXPECT_EQ(wqSetPaletteToSurface(four, nullptr), -1033);
    EXPECT_EQ(wqGetPalette(four), p16);
    EXPECT_EQ(record(p16)->references, references);
    EXPECT_EQ(record(p16)->load_count, loads);
    EXPECT_EQ(record(p256)->references, 1u);
    EXPECT_EQ(wqSetPaletteToSurface(colour, p16), -1008);
    EXPECT_EQ(wqSetPaletteToSurface(nullptr, p16), -1002);
    ASSERT_EQ(wqSetPaletteToSurface(four, p16), 0);  // the same again: nothing changes
    EXPECT_EQ(record(p16)->references, references);
    wqReleasePalette(p16);
    wqReleasePalette(p256);
}

TEST_F(Palettes, IndexedPixelsExpandThroughThePaletteWithoutPaletteTextures) {
    start(false);
    WqSurface* eight = create(4, 2, 8);
    WqSurface* four = create(4, 2, 7);
    ASSERT_NE(eight, nullptr);
    ASSERT_NE(four, nullptr);
    // The device has no palette textures here, so an 8-bit indexed surface gets a 32-bit texture
    // to hold the expanded colours.
    EXPECT_EQ(FakeTextureDevice::of(resource(eight))->format, u32(d3dfmt::A8R8G8B8));
    const u8 indices[4] = {0, 1, 2, 255};
    writeRow(eight, indices, 4);  // no palette yet: the texture waits
    EXPECT_EQ(device.pixel(resource(eight), 1, 0), 0xCDCDCDCDu);
    WqPalette* p = wqCreatePalette(0, 1, 10, ramp.data());
    ASSERT_EQ(wqSetPaletteToSurface(eight, p), 0);  // attaching uploads at once
    for (u32 x = 0; x < 4; ++x) EXPECT_EQ(device.pixel(resource(eight), x, 0), ramp[indices[x]]) << x;
    EXPECT_EQ(device.pixel(resource(eight), 3, 1), ramp[0]);  // the second row: zero indices

    WqPalette* p16 = wqCreatePalette(0, 0, 10, ramp.data());
    ASSERT_EQ(wqSetPaletteToSurface(four, p16), 0);
    const u8 packed[2] = {0x21, 0x43};  // pixels 1, 2, 3, 4: the leftmost in the low nibble
    writeRow(four, packed, 2);
    for (u32 x = 0; x < 4; ++x) EXPECT_EQ(device.pixel(resource(four), x, 0), ramp[x + 1]) << x;

    const u32 red = 0xFFFF0000;
    // Pixel 2 of the first row holds index 2, so it must turn red without the surface being locked
    // again.
    ASSERT_EQ(wqSetPaletteEntries(p, 2, 1, 10, &red), 0);  // listeners upload again
    EXPECT_EQ(device.pixel(resource(eight), 2, 0), red);
    wqReleasePalette(p);
    wqReleasePalette(p16);
}

TEST_F(Palettes, IndexedPixelsStayIndicesWithPaletteTextures) {
    start(true);
    WqSurface* eight = create(4, 2, 8);
    WqSurface* four = create(4, 2, 7);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(FakeTextureDevice::of(resource(eight))->format, u32(d3dfmt::P8));
    EXPECT_EQ(asSurface(eight)->system, nullptr);  // P8 is sampled directly
    WqPalette* p = wqCreatePalette(0, 1, 10, ramp.data());
    const s32 number = record(p)->device.number;
    ASSERT_EQ(device.device_palettes.count(u32(number)), 1u);
    // Entry 7 is small enough that neither 14 nor 21 wraps, and its three colours differ, so
    // swapped channels would show.
    const RgbaEntry e = device.device_palettes[u32(number)][7];
    EXPECT_EQ(e.r, 7);
    EXPECT_EQ(e.g, 14);
    EXPECT_EQ(e.b, 21);
    EXPECT_EQ(e.a, 255);
    ASSERT_EQ(wqSetPaletteToSurface(eight, p), 0);
    const u8 indices[4] = {9, 8, 7, 6};
    writeRow(eight, indices, 4);
    // The texel is the raw index written at x = 2, not the colour it selects.
    EXPECT_EQ(device.pixel(resource(eight), 2, 0), 7u);
    // Binding the surface must also make its palette the device's current one, or the indices
    // would be looked up in another.
    ASSERT_EQ(wqSetSurfaceAsTexture(eight), 0);
    EXPECT_EQ(device.current_palette, u32(number));

    WqPalette* p16 = wqCreatePalette(0, 0, 10, ramp.data());
    ASSERT_EQ(wqSetPaletteToSurface(four, p16), 0);
    const u8 packed[2] = {0x21, 0x43};  // unpacked with the same nibble order as the expansion
    writeRow(four, packed, 2);
    for (u32 x = 0; x < 4; ++x) EXPECT_EQ(device.pixel(resource(four), x, 0), x + 1) << x;

    // After a reset the device palettes are written again.
    device.device_palettes.clear();
    // The device's palettes were emptied just before, so finding the number again proves that the
    // restore wrote it. The release has to come before the restore, as around a real reset.
    surfaceAreaReleaseBeforeReset();
    ASSERT_EQ(surfaceAreaRestoreAfterReset(), 0);
    EXPECT_EQ(device.device_palettes.count(u32(number)), 1u);
    wqReleasePalette(p);
    wqReleasePalette(p16);
}

}  // namespace
