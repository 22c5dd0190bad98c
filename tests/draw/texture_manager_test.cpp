// The texture manager over a memory-backed device: format choice, uploads with edge padding,
// the memory figures through create, release, evict and reset cycles, the frame-buffer
// texture and the tiles of the debug view.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_texture_device.h"
#include "surface_area.h"
#include "surfaces.h"
#include "wq_draw.h"

namespace {

// Runs the surface area and its texture manager on a device kept in memory, so the tests can read
// texels, stage bindings and byte counts straight from the device. Tests set the device's formats
// and limits first, call start to build the area over it, then work through the wq calls and
// compare the manager's figures with what the device holds. TearDown destroys the area and then
// expects no memory and no live textures, so every test is a leak check as well.
class Textures : public ::testing::Test {
protected:
    FakeTextureDevice device;
    void start(u32 capacity = 16) { ASSERT_EQ(surfaceAreaCreate(&device, capacity, true), 0); }
    void TearDown() override {
        // Runs even for tests that never called start, or whose area failed to start, so
        // destroying an absent area has to be harmless.
        surfaceAreaDestroy();
        EXPECT_TRUE(device.memory.empty());
        EXPECT_TRUE(device.live.empty());
    }
    static WqSurface* create(u32 type, u32 w, u32 h, u32 format, u32 flags = 0) {
        const WqSurfaceDesc desc{flags, type, w, h, format, 0};
        return wqCreateSurface(&desc);
    }
    TextureManager& manager() { return surfaceArea().textures; }
    // Looked up anew at each call, because a reset may put a different device texture behind the
    // same surface. The surface must have a texture holder.
    DeviceTexture* resource(WqSurface* s) { return asSurface(s)->texture->resource; }
    // What the device holds in use, counted from its live textures (depth surfaces too).
    u64 deviceBytes() {
        u64 n = 0;
        // Staging copies in system memory are skipped, since the manager's in_use leaves them out
        // too.
        for (FakeTexture* t : device.live)
            if (t->pool != TexturePool::system_memory) n += device.resourceBytes(FakeTextureDevice::handle(t));
        return n;
    }
};

TEST_F(Textures, AreaThatCannotStartLeavesNothingBehind) {
    // Each pass lets that many allocations succeed before one fails. With 2, holders and palettes
    // exist when the surfaces fail, and both must be given back.
    for (int allowed = 0; allowed < 3; ++allowed) {  // holders, palettes, surfaces
        device.allocations_left = allowed;
        EXPECT_EQ(surfaceAreaCreate(&device, 16, true), -1007) << allowed;
        EXPECT_FALSE(surfaceAreaReady());
        EXPECT_TRUE(device.memory.empty()) << allowed;
    }
    device.allocations_left = -1;
    EXPECT_EQ(surfaceAreaCreate(nullptr, 16, true), -1005);
    // Without an area, creation yields null for a missing description and for a valid one, and the
    // memory figure reads 0.
    EXPECT_EQ(wqCreateSurface(nullptr), nullptr);
    const WqSurfaceDesc desc{0, 2, 8, 8, 10, 0};
    EXPECT_EQ(wqCreateSurface(&desc), nullptr);  // no area: nothing to create in
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 0u);
}

TEST_F(Textures, CandidatesDecideTheDeviceFormat) {
    // requested and chosen are surface format numbers, not Direct3D ones, and 0 means that no
    // candidate fits. The order of candidates matters: format 10 with both 16-bit formats on offer
    // takes 4, while 12 takes 3 ahead of 1.
    struct Case { std::set<u32> formats; u32 requested, chosen; };
    const Case cases[] = {
        {{d3dfmt::A8R8G8B8}, 10, 10},
        {{d3dfmt::A4R4G4B4, d3dfmt::A1R5G5B5}, 10, 4},         // 14 has no device format
        {{d3dfmt::A1R5G5B5, d3dfmt::R5G6B5}, 12, 3},
        {{d3dfmt::X8R8G8B8, d3dfmt::R5G6B5}, 13, 11},
        {{d3dfmt::R5G6B5}, 15, 1},
        {{}, 1, 0},
        {{d3dfmt::A8R8G8B8}, 8, 0},                            // indexed formats are not looked up
        {{d3dfmt::A8R8G8B8}, 16, 0},
    };
    for (const Case& c : cases) {
        device.formats = c.formats;
        EXPECT_EQ(findTextureFormat(device, c.requested), c.chosen) << c.requested;
    }
}

TEST_F(Textures, ConvertedUploadPadsTheRightColumnAndTheBottomRows) {
    device.formats = {d3dfmt::A1R5G5B5, d3dfmt::R5G6B5};
    start();
    // The size is not a power of two on purpose: the device texture is 128 x 64, which leaves
    // columns 100-127 and rows 60-63 to be padded.
    WqSurface* s = create(2, 100, 60, 12);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(FakeTextureDevice::of(resource(s))->format, u32(d3dfmt::A1R5G5B5));
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    ASSERT_EQ(lock.pitch, 200);
    // Format 12: red in bits 4-0, green 9-5, blue 14-10. Red = x % 32, blue = y % 32.
    for (u32 y = 0; y < 60; ++y)
        for (u32 x = 0; x < 100; ++x) {
            // For x = 5, y = 7 this stores 0x1C05, and the converted texel must read 0x9407: alpha
            // set, and red and blue changed places.
            const u16 v = u16((x % 32) | ((y % 32) << 10));
            std::memcpy(static_cast<u8*>(lock.address) + y * 200 + x * 2, &v, 2);
        }
    ASSERT_EQ(wqUnlockSurface(s), 0);
    // A1R5G5B5: alpha set (the flag was clear), red in 14-10, blue in 4-0.
    auto expected = [](u32 x, u32 y) { return 0x8000u | ((x % 32) << 10) | (y % 32); };
    DeviceTexture* t = resource(s);
    EXPECT_EQ(device.pixel(t, 5, 7), expected(5, 7));
    // Column 99 has red 99 % 32 = 3. Padding that repeats it differs from a pattern that ran on,
    // which would give 4, 17 and 31 at these three columns.
    for (u32 y : {0u, 30u, 59u})
        for (u32 x : {100u, 113u, 127u}) EXPECT_EQ(device.pixel(t, x, y), expected(99, y)) << x << "," << y;
    for (u32 y = 60; y < 64; ++y) {
        for (u32 x : {0u, 50u, 99u}) EXPECT_EQ(device.pixel(t, x, y), expected(x, 59)) << x << "," << y;
        EXPECT_EQ(device.pixel(t, 100, y), expected(99, 59));  // 101 pixels of row 59
        EXPECT_EQ(device.pixel(t, 101, y), 0xCDCDu);           // the rest is not written
    }
}

TEST_F(Textures, AvailableMemoryIsExactThroughCreateReleaseAndEvict) {
    // Set before start, and the figure read right after it shows the full amount, so the area
    // itself takes no texture memory.
    device.available = 100000;
    start();
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u);
    WqSurface* a = create(2, 64, 64, 10);       // 16384 bytes
    WqSurface* b = create(2, 32, 32, 10, 1);    // 4096 bytes and a staging copy, not counted
    WqSurface* c = create(2, 32, 32, 10, 2);    // deferred: nothing yet
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u - 16384 - 4096);
    EXPECT_EQ(manager().in_use, deviceBytes());
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(c, &lock, 0), 0);   // a staging copy for the deferred texture
    ASSERT_EQ(wqUnlockSurface(c), 0);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u - 16384 - 4096);
    // Loading is what charges the deferred texture: 16384 + 2 x 4096 = 24576 bytes in use, 75424
    // left.
    ASSERT_EQ(wqLoadSurfaceToTexture(c, 0), 0);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u - 16384 - 8192);
    // Repeated so that an error of a few bytes per unload and load would add up and show. Each
    // round gives back b's 4096 bytes and takes them again.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(wqUnloadSurfaceFromTexture(b), 0);
        EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u - 16384 - 4096);
        ASSERT_EQ(wqLoadSurfaceToTexture(b, 0), 0);
        EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u - 16384 - 8192);
    }
    EXPECT_EQ(manager().in_use, deviceBytes());
    wqReleaseSurface(a);
    wqReleaseSurface(b);
    wqReleaseSurface(c);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 100000u);
    EXPECT_EQ(manager().in_use, 0u);
}

TEST_F(Textures, AvailableMemoryNeverGoesBelowZero) {
    // The texture needs 16384 bytes, more than the device reports. Creation still succeeds, and
    // the unsigned figure must stop at 0 where 1000 - 16384 would wrap to a huge number.
    device.available = 1000;
    start();
    WqSurface* s = create(2, 64, 64, 10);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), 0u);
    // Only the available figure is held at 0; in_use keeps the true byte count.
    const TextureMemoryFigures f = textureMemoryTake();
    EXPECT_EQ(f.in_use, 16384u);
    EXPECT_EQ(f.available, 0u);
}

TEST_F(Textures, PeakFollowsTheHighestUseSinceTheLastQuery) {
    start();
    WqSurface* a = create(2, 64, 64, 10);
    WqSurface* b = create(2, 64, 64, 10);
    // Both textures were live together, 2 x 16384 = 32768 bytes, and releasing one before the
    // query must not lower the peak.
    wqReleaseSurface(b);
    TextureMemoryFigures f = textureMemoryTake();
    EXPECT_EQ(f.peak, 32768u);
    EXPECT_EQ(f.in_use, 16384u);
    f = textureMemoryTake();
    EXPECT_EQ(f.peak, 16384u);  // restarted at the bytes in use
    wqReleaseSurface(a);
}

TEST_F(Textures, FrameBufferTextureTakesTheBackBufferAndSurvivesAReset) {
    start();
    ASSERT_EQ(wqSetDrawBufferAsTexture(), 0);
    // A reference into the manager, not a copy, so the checks after the reset see the new texture
    // pointer.
    const FrameBufferTexture& f = manager().frame;
    ASSERT_NE(f.texture, nullptr);
    // Direct3D requires default pool resources to be released before a device reset, which is why
    // this texture has to be dropped and made again.
    EXPECT_TRUE(f.default_pool);
    EXPECT_EQ(FakeTextureDevice::of(f.texture)->width, 64u);
    EXPECT_EQ(device.stage[0], FakeTextureDevice::of(f.texture));
    // The last texel of the 64 x 32 texture, so the copy must have reached its far corner.
    EXPECT_EQ(device.pixel(f.texture, 63, 31), device.back_value);
    EXPECT_EQ(manager().in_use, 64u * 32 * 4);
    surfaceAreaReleaseBeforeReset();
    EXPECT_EQ(manager().in_use, 0u);
    // The stage has to be emptied along with the texture, or it would keep pointing at a released
    // one.
    EXPECT_EQ(device.stage[0], nullptr);
    ASSERT_EQ(surfaceAreaRestoreAfterReset(), 0);
    ASSERT_NE(f.texture, nullptr);
    EXPECT_EQ(device.stage[0], FakeTextureDevice::of(f.texture));
    EXPECT_EQ(manager().in_use, 64u * 32 * 4);
}

TEST_F(Textures, ConvertedTexturesComeBackAfterAResetWithTheirStages) {
    device.formats = {d3dfmt::A4R4G4B4};
    start();
    WqSurface* s = create(2, 4, 4, 10);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    // 4 x 4 texels of 4 bytes are 64 bytes. All bits set stays all bits set in A4R4G4B4, hence
    // 0xFFFF below.
    std::memset(lock.address, 0xFF, 64);
    ASSERT_EQ(wqUnlockSurface(s), 0);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(3, s), 0);
    surfaceAreaReleaseBeforeReset();
    ASSERT_EQ(surfaceAreaRestoreAfterReset(), 0);
    // The stage is compared with the surface's current device texture, so the binding must follow
    // the surface through the reset.
    EXPECT_EQ(device.stage[3], FakeTextureDevice::of(resource(s)));
    EXPECT_EQ(device.pixel(resource(s), 3, 3), 0xFFFFu);
}

struct Tile { u32 index; f32 x0, y0, x1, y1; };

void record(TextureHolder* h, f32 x0, f32 y0, f32 x1, f32 y1, void* argument) {
    auto& tiles = *static_cast<std::vector<Tile>*>(argument);
    // The holder's distance from the start of the array gives its index, which ties each tile to a
    // texture.
    tiles.push_back({u32(h - surfaceArea().textures.array), x0, y0, x1, y1});
}

TEST_F(Textures, TilesWalkRowsAndStopWhenTheScreenIsFull) {
    start(32);
    std::vector<WqSurface*> made;
    for (int i = 0; i < 10; ++i) made.push_back(create(2, 16, 16, 10));
    made.push_back(create(2, 16, 16, 10, 2));  // not on the device: no tile
    std::vector<Tile> tiles;
    // 340 x 240: three 100-pixel tiles a row (10 + 110 x 3 = 340), two rows.
    EXPECT_EQ(textureTilesWalk(manager(), 0, 0, 340, 240, record, &tiles), 6u);
    ASSERT_EQ(tiles.size(), 6u);
    // Tiles are 100 wide with gaps of 10: x runs 10-110, 120-220, 230-330, and the second row
    // starts at y = 120. A third row would end at 330, below the screen's 240.
    EXPECT_EQ(tiles[0].x0, 10.0f);
    EXPECT_EQ(tiles[0].y0, 10.0f);
    EXPECT_EQ(tiles[2].x1, 330.0f);
    EXPECT_EQ(tiles[3].x0, 10.0f);
    EXPECT_EQ(tiles[3].y0, 120.0f);
    tiles.clear();
    // The walk returns the index to resume from, here the 6 from the first call, or 0 once nothing
    // is left over.
    EXPECT_EQ(textureTilesWalk(manager(), 6, 0, 340, 240, record, &tiles), 0u);  // the last four fit
    EXPECT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].index, 6u);
    tiles.clear();
    // Index 10 is the deferred texture, which gets no tile, so the walk finishes with none.
    EXPECT_EQ(textureTilesWalk(manager(), 10, 0, 340, 240, record, &tiles), 0u);
    EXPECT_TRUE(tiles.empty());
    // Sized tiles: 1024 bytes / 256 = 4 pixels wide.
    EXPECT_EQ(textureTilesWalk(manager(), 0, 1, 340, 240, record, &tiles), 0u);
    // All ten fit in one row: the first tile spans 10-14 and the next, after the gap of 10, spans
    // 24-28.
    ASSERT_EQ(tiles.size(), 10u);
    EXPECT_EQ(tiles[1].x0, 24.0f);
    EXPECT_EQ(tiles[1].x1, 28.0f);
}

}  // namespace
