// Surfaces over a memory-backed device: creation and the pool, locks and uploads, copies and
// their clipping, deferred and staged textures, bindings, and handles that are not surfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_texture_device.h"
#include "surface_area.h"
#include "surfaces.h"
#include "wq_draw.h"

namespace {

// Each test starts from a fresh fake device and calls start() itself, so it can first narrow
// device.formats and so decide how surfaces are stored. Tests may leave surfaces unreleased:
// TearDown destroys the whole area and then expects the device to hold no memory and no resources,
// which makes every test a leak check as well.
class Surfaces : public ::testing::Test {
protected:
    FakeTextureDevice device;
    // The 16 is the number of surfaces the pool holds; the pool test fills it exactly and expects
    // a seventeenth creation to fail. An ASSERT inside a helper returns from the helper only, so a
    // failed start is reported but the calling test runs on.
    void start() { ASSERT_EQ(surfaceAreaCreate(&device, 16, true), 0); }
    void SetUp() override {}
    // The area has to go first: surfaces a test left behind still hold their memory and textures
    // until surfaceAreaDestroy gives them back, and the two checks would fail on them.
    void TearDown() override {
        surfaceAreaDestroy();
        EXPECT_TRUE(device.memory.empty()) << "system memory left behind";
        EXPECT_TRUE(device.live.empty()) << "device resources left behind";
    }
    // The descriptor starts with flags while this helper starts with the type, and the fields are
    // filled by position. All of them are u32, so a swapped pair would compile without complaint.
    // The types used here are 1 for a system image, 2 for a texture, 3 for a depth buffer and 4
    // for a render target. A refused creation comes back as null.
    static WqSurface* create(u32 type, u32 w, u32 h, u32 format, u32 flags = 0, u32 mips = 0) {
        const WqSurfaceDesc desc{flags, type, w, h, format, mips};
        return wqCreateSurface(&desc);
    }
    // The result of asSurface is dereferenced unchecked, so pass only a handle that is known to be
    // valid.
    TextureHolder* holder(WqSurface* s) { return asSurface(s)->texture; }
    u64 inUse() { return surfaceArea().textures.in_use; }
};

// Writes four bytes per pixel, so the lock must be of a 32-bit format and must have succeeded.
// Rows advance by the pitch, not by the width: with width 100 and pitch 512, row 1 starts at byte
// 512 and bytes 400 to 511 are left alone. Tests rely on that to see what lies beyond the image.
// The callback is a plain function pointer, so a lambda passed here cannot capture.
void fill32(const WqSurfaceLock& l, u32 (*value)(u32 x, u32 y)) {
    for (u32 y = 0; y < l.height; ++y)
        for (u32 x = 0; x < l.width; ++x) {
            const u32 v = value(x, y);
            std::memcpy(static_cast<u8*>(l.address) + u64(y) * l.pitch + x * 4u, &v, 4);
        }
}

TEST_F(Surfaces, ConvertedTextureIsRoundedUpAndLocksItsSystemCopy) {
    // Format 10 has 32-bit pixels, so with only 16-bit formats on offer the texture must be
    // converted. That is what gives the surface a system copy in its own format beside the device
    // texture.
    device.formats = {d3dfmt::A4R4G4B4, d3dfmt::A1R5G5B5, d3dfmt::R5G6B5};  // no 32-bit textures
    start();
    WqSurface* s = create(2, 100, 60, 10);
    ASSERT_NE(s, nullptr);
    u32 w = 0, h = 0;
    ASSERT_TRUE(surfaceTextureSize(s, &w, &h));
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 64u);
    EXPECT_EQ(FakeTextureDevice::of(holder(s)->resource)->format, u32(d3dfmt::A4R4G4B4));
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    EXPECT_EQ(lock.width, 100u);
    EXPECT_EQ(lock.height, 60u);
    // 100 pixels of 4 bytes: the system copy keeps the size asked for, and only the device texture
    // is rounded up to 128 x 64.
    EXPECT_EQ(lock.pitch, 400);
    EXPECT_EQ(lock.format, 10u);
    EXPECT_EQ(lock.address, asSurface(s)->system);
    fill32(lock, [](u32 x, u32) { return x < 50 ? 0xFF102030u : 0x80F0E0D0u; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    // Each channel keeps its high four bits: FF, 10, 20, 30 become F, 1, 2, 3. In the right half
    // 80, F0, E0, D0 become 8, F, E, D.
    EXPECT_EQ(device.pixel(holder(s)->resource, 0, 0), 0xF123u);    // A4R4G4B4 of 0xFF102030
    EXPECT_EQ(device.pixel(holder(s)->resource, 99, 59), 0x8FEDu);
    EXPECT_EQ(device.pixel(holder(s)->resource, 127, 0), 0x8FEDu);  // the edge repeated
    wqReleaseSurface(s);
}

TEST_F(Surfaces, DirectTextureIsWrittenThroughTheDeviceLockAtItsPitch) {
    start();
    WqSurface* s = create(2, 100, 60, 10);
    ASSERT_NE(s, nullptr);
    // The fake device's default formats include one that takes these pixels unchanged, so no
    // second copy is kept and the lock hands out the texture's own memory.
    EXPECT_EQ(asSurface(s)->system, nullptr);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    // The row length of the rounded texture, 128 x 4, although the lock still reports the 100
    // pixels asked for. A caller that stepped by width would write skewed rows.
    EXPECT_EQ(lock.pitch, 512);
    EXPECT_EQ(lock.width, 100u);
    FakeTexture* t = FakeTextureDevice::of(holder(s)->resource);
    EXPECT_EQ(lock.address, t->data[0].data());
    fill32(lock, [](u32 x, u32 y) { return x + 1000 * y; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    EXPECT_EQ(device.pixel(holder(s)->resource, 99, 59), 59099u);
    // Column 100 lies past the image but inside the 128-wide texture. It still reads as the fake's
    // unwritten memory, because a direct lock has no upload step that could repeat the edge.
    EXPECT_EQ(device.pixel(holder(s)->resource, 100, 0), 0xCDCDCDCDu);  // nothing padded
    // The count is back at zero, so the device lock taken by wqLockSurface was ended by
    // wqUnlockSurface.
    EXPECT_EQ(t->locks, 0);
}

TEST_F(Surfaces, MipLevelsLockInsideTheSystemCopy) {
    device.formats = {d3dfmt::A4R4G4B4};
    start();
    // A mip count of 2 means two levels below the top one, so levels 0 to 2 exist and level 3 is
    // the first to be refused.
    WqSurface* s = create(2, 100, 60, 10, 0, 2);
    ASSERT_NE(s, nullptr);
    WqSurfaceLock lock{};
    EXPECT_EQ(wqLockMipmapSurface(s, 3, &lock, 0), -1005);
    ASSERT_EQ(wqLockMipmapSurface(s, 2, &lock, 0), 0);
    // The levels lie one after another in the system copy. Level 0 takes 400 x 60 = 24000 bytes
    // and level 1, at 50 x 30, a quarter of that, 6000, so level 2 starts at byte 30000.
    EXPECT_EQ(static_cast<u8*>(lock.address), asSurface(s)->system + 400 * 60 + 400 * 60 / 4);
    EXPECT_EQ(lock.width, 25u);
    EXPECT_EQ(lock.height, 15u);
    EXPECT_EQ(lock.pitch, 100);
    // Counts the levels below the locked one: none under level 2, and two when level 0 is locked
    // further down.
    EXPECT_EQ(lock.mip_levels, 0u);
    EXPECT_EQ(wqLockMipmapSurface(s, 1, &lock, 0), -1005);  // one lock at a time
    fill32(lock, [](u32, u32) { return 0xFFFF0000u; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    // Level 2 of the 128 x 64 texture is 32 x 16: the 25 x 15 image, padded.
    EXPECT_EQ(device.pixel(holder(s)->resource, 0, 0, 2), 0xFF00u);
    // Column 31 is right of the 25-pixel image, and row 15 in the next check is below its 15 rows,
    // so the padding is tested in both directions.
    EXPECT_EQ(device.pixel(holder(s)->resource, 31, 14, 2), 0xFF00u);
    EXPECT_EQ(device.pixel(holder(s)->resource, 25, 15, 2), 0xFF00u);
    // Unlocking converts and uploads just the level that was locked.
    EXPECT_EQ(device.pixel(holder(s)->resource, 0, 0, 0), 0xCDCDu);  // level 0 not uploaded
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    EXPECT_EQ(lock.mip_levels, 2u);
    EXPECT_EQ(wqUnlockSurface(s), 0);
}

TEST_F(Surfaces, LockAndUnlockCodes) {
    start();
    WqSurface* texture = create(2, 8, 8, 10);
    WqSurface* depth = create(3, 8, 8, 19);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(depth, nullptr);
    WqSurfaceLock lock{};
    // The codes are distinct: -1008 for a surface of the wrong kind, -1006 for an unlock with no
    // lock held, -1005 for a bad argument or a lock on a surface already locked.
    EXPECT_EQ(wqLockSurface(depth, &lock, 0), -1008);
    EXPECT_EQ(wqUnlockSurface(texture), -1006);
    // The refused call must not leave the surface marked as locked, or the valid lock that follows
    // would fail.
    EXPECT_EQ(wqLockSurface(texture, nullptr, 0), -1005);
    ASSERT_EQ(wqLockSurface(texture, &lock, 0), 0);
    // A refused second lock does not nest: one unlock ends the first lock, and the next unlock
    // gets -1006.
    EXPECT_EQ(wqLockSurface(texture, &lock, 0), -1005);
    EXPECT_EQ(wqUnlockSurface(texture), 0);
    EXPECT_EQ(wqUnlockSurface(texture), -1006);
    EXPECT_EQ(create(3, 8, 8, 10), nullptr);   // a depth buffer needs a depth format
    EXPECT_EQ(create(2, 8, 8, 19), nullptr);   // a texture cannot take one
    EXPECT_EQ(create(2, 0, 8, 10), nullptr);
    EXPECT_EQ(create(2, 8, 8, 5), nullptr);    // no device format
}

TEST_F(Surfaces, HandlesOutsideThePoolAreRefused) {
    start();
    WqSurface* s = create(1, 4, 4, 10);
    ASSERT_NE(s, nullptr);
    static u8 outside[256];
    // Three ways to be no surface: null, real memory that is not in the pool, and an address
    // inside the pool that is not the start of a slot. The last would pass a plain range check.
    WqSurface* const bad[] = {nullptr, reinterpret_cast<WqSurface*>(outside),
                              reinterpret_cast<WqSurface*>(reinterpret_cast<u8*>(s) + 4)};
    WqSurfaceLock lock{};
    WqSurfaceInfo info{};
    WqRect rect{};
    for (WqSurface* h : bad) {
        EXPECT_EQ(wqIsValidSurface(h), 0);
        EXPECT_EQ(wqLockSurface(h, &lock, 0), -1002);
        EXPECT_EQ(wqUnlockSurface(h), -1002);
        EXPECT_EQ(wqGetSurfaceInfo(h, &info), -1002);
        EXPECT_EQ(wqGetSurfaceType(h), -1);
        EXPECT_EQ(wqGetSurfaceRect(h, &rect), -1002);
        EXPECT_EQ(wqCopySurface(h, nullptr, s, nullptr), -1002);
        // Null is a valid argument here and clears the stage, so only the other two handles are
        // errors.
        EXPECT_EQ(wqAssignSurfaceToTextureStage(0, h), h ? -1002 : 0);
        EXPECT_EQ(wqLoadSurfaceToTexture(h, 0), -1002);
        EXPECT_EQ(wqIsSurfaceLoaded(h), 0);
        // The null outputs show that the handle is checked before anything is written through
        // them.
        EXPECT_FALSE(surfaceTextureSize(h, nullptr, nullptr));
        wqReleaseSurface(h);  // ignored
    }
    ASSERT_EQ(wqGetSurfaceInfo(s, &info), 0);
    EXPECT_EQ(info.width, 4u);
    EXPECT_EQ(info.format, 10u);
    wqReleaseSurface(s);
    EXPECT_EQ(wqIsValidSurface(s), 0);  // released: no longer a surface
    EXPECT_EQ(wqLockSurface(s, &lock, 0), -1002);
    EXPECT_EQ(wqGetSurfaceCount(), 0u);
}

TEST_F(Surfaces, ReferencesKeepASurfaceUntilTheLastRelease) {
    start();
    WqSurface* s = create(1, 4, 4, 16);
    ASSERT_NE(s, nullptr);
    WqSurfaceInfo info{};
    ASSERT_EQ(wqGetSurfaceInfo(s, &info), 0);
    EXPECT_EQ(info.format, 10u);  // 16 is stored as 10
    // Creation counts as the first reference, so after this call two releases are needed and the
    // surface must still be valid between them.
    surfaceAddReference(s);
    wqReleaseSurface(s);
    EXPECT_EQ(wqIsValidSurface(s), 1);
    wqReleaseSurface(s);
    EXPECT_EQ(wqIsValidSurface(s), 0);
}

TEST_F(Surfaces, PoolAndDeviceFailuresLeaveThePoolAsItWas) {
    start();
    std::vector<WqSurface*> made;
    for (int i = 0; i < 16; ++i) made.push_back(create(1, 2, 2, 10));
    for (WqSurface* s : made) ASSERT_NE(s, nullptr);
    EXPECT_EQ(create(1, 2, 2, 10), nullptr);
    WqSurface* out[3] = {};
    // The second argument is the room in the array. With 16 surfaces alive just two are written,
    // in the order of creation, and out[2] staying null shows that nothing went past the limit.
    EXPECT_EQ(wqGetAllSurfaces(out, 2), 2u);
    EXPECT_EQ(out[0], made[0]);
    EXPECT_EQ(out[1], made[1]);
    EXPECT_EQ(out[2], nullptr);
    EXPECT_EQ(wqGetAllSurfaces(nullptr, 2), 0u);
    EXPECT_EQ(wqGetAllSurfaces(out, 0), 0u);
    for (WqSurface* s : made) wqReleaseSurface(s);
    // From here creations fail part way, after work has begun. The counts at the end expect each
    // failure to give back its surface, its texture record and its share of the memory total.
    device.refuse_creations = 1;
    EXPECT_EQ(create(2, 8, 8, 10), nullptr);
    device.refuse_staging = true;
    EXPECT_EQ(create(2, 8, 8, 10, 1), nullptr);  // the staging copy is refused: the texture goes too
    device.refuse_staging = false;
    EXPECT_EQ(wqGetSurfaceCount(), 0u);
    EXPECT_EQ(inUse(), 0u);
    EXPECT_TRUE(device.live.empty());
    EXPECT_EQ(surfaceArea().textures.count, 0u);
}

TEST_F(Surfaces, ReadOnlyLockDoesNotUpload) {
    device.formats = {d3dfmt::A4R4G4B4};
    start();
    WqSurface* s = create(2, 4, 4, 10);
    ASSERT_NE(s, nullptr);
    // Taking the counters also resets them, so this call drops whatever creating the texture added
    // and the later reads measure the locks alone.
    textureMemoryTake();
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 1), 0);
    // The system copy is writable even under a read-only lock. The white pixels stay there without
    // reaching the device, and the next ordinary lock and unlock uploads them although it writes
    // nothing itself.
    fill32(lock, [](u32, u32) { return 0xFFFFFFFFu; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    EXPECT_EQ(device.pixel(holder(s)->resource, 0, 0), 0xCDCDu);
    EXPECT_EQ(textureMemoryTake().uploaded, 0u);
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    ASSERT_EQ(wqUnlockSurface(s), 0);
    EXPECT_EQ(device.pixel(holder(s)->resource, 0, 0), 0xFFFFu);
    // A row of four 16-bit pixels is 8 bytes, times 4 rows: 32 bytes, counted in the device's
    // format and not in the surface's.
    EXPECT_EQ(textureMemoryTake().uploaded, 4u * 2 * 4);  // pitch x rows of the level
    // Loading with flag bit 0 lets the system copy go.
    ASSERT_EQ(wqLoadSurfaceToTexture(s, 1), 0);
    EXPECT_EQ(asSurface(s)->system, nullptr);
    // The address is used only as a key into the fake's table of allocations; the memory behind it
    // has been freed and must not be read.
    EXPECT_EQ(device.memory.count(lock.address), 0u);
    EXPECT_EQ(wqLoadSurfaceToTexture(create(1, 4, 4, 10), 0), -1008);  // a system image has no texture
}

// Once a texture in a format the device does not sample has lost its system copy, only the
// device's pixels are left: a lock would hand them out in the device's layout under the
// surface's format, so it is refused. A texture the device samples as it is still locks.
TEST_F(Surfaces, FreedCopyOfAConvertedTextureCannotBeLocked) {
    device.formats = {d3dfmt::A4R4G4B4, d3dfmt::R5G6B5};  // format 10 is converted, format 1 is not
    start();
    std::vector<u32> ramp(256, 0xFFFFFFFF);
    WqPalette* palette = wqCreatePalette(0, 1, 10, ramp.data());
    ASSERT_NE(palette, nullptr);
    WqSurface* converted = create(2, 8, 8, 10);
    WqSurface* expanded = create(2, 8, 8, 8);  // indices, expanded through the palette
    WqSurface* direct = create(2, 8, 8, 1);
    ASSERT_TRUE(converted && expanded && direct);
    // An indexed surface has no colours of its own, so the palette is attached before the loop
    // loads the texture and expands the indices.
    ASSERT_EQ(wqSetPaletteToSurface(expanded, palette), 0);
    struct Case { WqSurface* surface; u32 format; s32 after_free; };
    const Case cases[] = {{converted, 10, -1008}, {expanded, 8, -1008}, {direct, 1, 0}};
    for (const auto& c : cases) {
        WqSurfaceLock lock{};
        ASSERT_EQ(wqLoadSurfaceToTexture(c.surface, 0), 0);  // the copy stays
        ASSERT_EQ(wqLockSurface(c.surface, &lock, 0), 0) << c.format;
        EXPECT_EQ(lock.format, c.format);
        ASSERT_EQ(wqUnlockSurface(c.surface), 0);
        ASSERT_EQ(wqLoadSurfaceToTexture(c.surface, 1), 0);  // the copy goes
        EXPECT_EQ(asSurface(c.surface)->system, nullptr);
        // Cleared so that the null address expected after a refused lock cannot be confused with
        // the one left over from the lock above.
        lock = WqSurfaceLock{};
        EXPECT_EQ(wqLockSurface(c.surface, &lock, 0), c.after_free) << c.format;
        // For the direct texture the lock just taken is still held, so this one fails as a second
        // lock with -1005. The other two hold no lock and are refused for the missing copy again.
        EXPECT_EQ(wqLockMipmapSurface(c.surface, 0, &lock, 0), c.after_free == 0 ? -1005 : c.after_free) << c.format;
        if (c.after_free == 0) {
            EXPECT_EQ(lock.format, c.format);
            // Eight pixels of 16 bits.
            EXPECT_EQ(lock.pitch, 16);  // the device texture's own rows
            EXPECT_EQ(wqUnlockSurface(c.surface), 0);
        } else {
            EXPECT_EQ(lock.address, nullptr);
            EXPECT_EQ(wqUnlockSurface(c.surface), -1006);
        }
        EXPECT_EQ(wqIsSurfaceLoaded(c.surface), 1);  // still drawn from the device
    }
    wqReleaseSurface(converted);
    wqReleaseSurface(expanded);
    wqReleaseSurface(direct);
    wqReleasePalette(palette);
}

TEST_F(Surfaces, DeferredTextureAppearsAtItsFirstLoad) {
    start();
    WqSurface* s = create(2, 8, 8, 10, 2);
    ASSERT_NE(s, nullptr);
    // Flag 2 puts off the device texture: the surface and its holder exist, but there is no
    // resource and nothing is counted in in_use until the load.
    EXPECT_EQ(holder(s)->resource, nullptr);
    EXPECT_EQ(wqIsSurfaceLoaded(s), 0);
    EXPECT_EQ(inUse(), 0u);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);  // the pixels wait in a staging copy
    EXPECT_EQ(device.texturesInPool(TexturePool::system_memory), 1u);
    EXPECT_EQ(device.texturesInPool(TexturePool::managed), 0u);
    // The column goes into bits 8 to 15 and the row into the low byte, so pixel (3, 5) must read
    // 0xFF000305 after the load. Swapped axes would show at once.
    fill32(lock, [](u32 x, u32 y) { return 0xFF000000u | (x << 8) | y; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    ASSERT_EQ(wqLoadSurfaceToTexture(s, 0), 0);
    EXPECT_EQ(wqIsSurfaceLoaded(s), 1);
    EXPECT_EQ(device.pixel(holder(s)->resource, 3, 5), 0xFF000305u);
    EXPECT_EQ(inUse(), 8u * 8 * 4);  // the device texture only: staging copies are not counted
}

TEST_F(Surfaces, StagedTextureIsEvictedAndReloadedWithItsPixels) {
    start();
    // Flag 1 keeps a staging copy beside the device texture. That copy is what lets the device
    // texture be dropped and rebuilt with the same pixels.
    WqSurface* s = create(2, 8, 8, 10, 1);
    ASSERT_NE(s, nullptr);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    fill32(lock, [](u32 x, u32 y) { return x * 16 + y; });
    ASSERT_EQ(wqUnlockSurface(s), 0);
    // 2 x 16 + 3 = 35. The same value is expected after the eviction and reload.
    EXPECT_EQ(device.pixel(holder(s)->resource, 2, 3), 35u);
    EXPECT_EQ(wqUnloadSurfaceFromTexture(s), 0);
    EXPECT_EQ(wqIsSurfaceLoaded(s), 0);
    EXPECT_EQ(inUse(), 0u);
    ASSERT_EQ(wqSetSurfaceAsTexture(s), 0);  // binding loads it again
    EXPECT_EQ(wqIsSurfaceLoaded(s), 1);
    EXPECT_EQ(device.pixel(holder(s)->resource, 2, 3), 35u);
    EXPECT_EQ(device.stage[0], FakeTextureDevice::of(holder(s)->resource));
    // A texture without a staging copy is not evicted.
    WqSurface* plain = create(2, 8, 8, 10);
    // The call returns 0 although nothing was unloaded, so the result does not tell whether the
    // texture was evicted; wqIsSurfaceLoaded does.
    EXPECT_EQ(wqUnloadSurfaceFromTexture(plain), 0);
    EXPECT_EQ(wqIsSurfaceLoaded(plain), 1);
}

TEST_F(Surfaces, BindingChecksStageAndType) {
    start();
    WqSurface* image = create(1, 8, 8, 10);
    WqSurface* texture = create(2, 8, 8, 10);
    // Stages are checked against an upper limit, and 8 is already past it. The type is checked
    // too: a system image has no texture to bind.
    EXPECT_EQ(wqAssignSurfaceToTextureStage(8, texture), -1005);
    EXPECT_EQ(wqAssignSurfaceToTextureStage(1, image), -1008);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(1, texture), 0);
    EXPECT_NE(device.stage[1], nullptr);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(1, nullptr), 0);
    EXPECT_EQ(device.stage[1], nullptr);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(2, texture), 0);
    wqReleaseSurface(texture);  // a released texture leaves no stage bound to it
    EXPECT_EQ(device.stage[2], nullptr);
}

// Copies ---------------------------------------------------------------------------------
u32 at32(WqSurface* s, u32 x, u32 y) {
    // Reads the system copy directly, without a lock or a bounds check. It suits only surfaces of
    // 32-bit pixels that have such a copy; for a texture held on the device alone, system is null.
    const Surface* r = asSurface(s);
    u32 v;
    std::memcpy(&v, r->system + u64(y) * r->pitch + x * 4u, 4);
    return v;
}

TEST_F(Surfaces, CopyClipsToBothSurfacesAndRefusesPointsOutside) {
    start();
    WqSurface* src = create(1, 8, 8, 10);
    WqSurface* dst = create(1, 4, 4, 10);
    WqSurface* other = create(1, 4, 4, 1);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(src, &lock, 0), 0);
    fill32(lock, [](u32 x, u32 y) { return 100 * y + x; });
    ASSERT_EQ(wqUnlockSurface(src), 0);

    // Rectangles are left, top, right, bottom, with right and bottom excluded, so {3, 3, 3, 5} has
    // no width. The two ends are treated differently: a left or top edge outside the source is
    // refused, never moved inside, while a right or bottom edge past the end is cut, as the copy
    // further down shows.
    struct Case { WqPoint point; WqRect rect; bool has_rect; s32 result; };
    const Case cases[] = {
        {{4, 0}, {}, false, -1005},              // at the destination's width
        {{0, 4}, {}, false, -1005},
        {{-1, 0}, {}, false, -1005},             // negative points are refused
        {{0, -2}, {}, false, -1005},
        {{0, 0}, {8, 0, 9, 1}, true, -1005},     // left at the source width
        {{0, 0}, {0, 8, 1, 9}, true, -1005},
        {{0, 0}, {-1, 0, 2, 2}, true, -1005},
        {{0, 0}, {3, 3, 3, 5}, true, -1005},     // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(wqCopySurface(src, &c.point, dst, c.has_rect ? &c.rect : nullptr), c.result) << c.point.x << "," << c.point.y;
    EXPECT_EQ(at32(dst, 0, 0), 0u);  // nothing written by the refusals
    // The two formats differ, and a copy does not convert between them.
    EXPECT_EQ(wqCopySurface(src, nullptr, other, nullptr), -1008);

    // A rectangle running past both surfaces is cut: 3 x 3 pixels from (2, 2) land at (1, 1).
    const WqPoint at{1, 1};
    // The source leaves 6 x 6 pixels from (2, 2) and the destination 3 x 3 from (1, 1), so the
    // smaller wins. Pixels hold 100 * y + x: (1, 1) receives 202 from (2, 2), and (3, 3) receives
    // 404 from (4, 4). Row 0 of the destination stays zero.
    const WqRect rect{2, 2, 100, 100};
    ASSERT_EQ(wqCopySurface(src, &at, dst, &rect), 0);
    EXPECT_EQ(at32(dst, 1, 1), 202u);
    EXPECT_EQ(at32(dst, 3, 3), 404u);
    EXPECT_EQ(at32(dst, 0, 0), 0u);
    EXPECT_EQ(at32(dst, 3, 0), 0u);
    // Whole source into a smaller destination.
    ASSERT_EQ(wqCopySurface(src, nullptr, dst, nullptr), 0);
    EXPECT_EQ(at32(dst, 3, 3), 303u);
}

TEST_F(Surfaces, CopyOfFourBitPixelsKeepsTheirPlaces) {
    start();
    WqSurface* src = create(1, 5, 1, 7);
    WqSurface* dst = create(1, 5, 1, 7);
    ASSERT_NE(src, nullptr);
    // Two pixels share a byte, so five need (5 + 1) / 2 = 3 bytes; rounding down would lose the
    // last one.
    EXPECT_EQ(asSurface(src)->pitch, 3u);  // an odd width still holds its last pixel
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(src, &lock, 0), 0);
    const u8 row[3] = {0x21, 0x43, 0x05};  // pixels 1, 2, 3, 4, 5: the leftmost in the low nibble
    std::memcpy(lock.address, row, 3);
    ASSERT_EQ(wqUnlockSurface(src), 0);
    const WqPoint at{2, 0};
    // The copy moves pixels from column 1 to column 2, that is from a high nibble to a low one, so
    // whole bytes cannot be moved. Values 2, 3, 4 land in columns 2, 3, 4, giving 0x32 and 0x04,
    // and the unused high nibble of the last byte stays zero.
    const WqRect rect{1, 0, 4, 1};  // pixels 2, 3, 4
    ASSERT_EQ(wqCopySurface(src, &at, dst, &rect), 0);
    const u8* out = asSurface(dst)->system;
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0x32);  // pixel 2 = 2, pixel 3 = 3
    EXPECT_EQ(out[2], 0x04);  // pixel 4 = 4
}

TEST_F(Surfaces, CopyBetweenWhereThePixelsLive) {
    device.formats = {d3dfmt::A8R8G8B8, d3dfmt::A4R4G4B4};
    start();
    WqSurface* a = create(2, 8, 8, 10);     // device only
    WqSurface* b = create(2, 8, 8, 10);     // device only
    WqSurface* image = create(1, 8, 8, 10); // system only
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(a, &lock, 0), 0);
    fill32(lock, [](u32 x, u32 y) { return 0xFF000000u | (y << 8) | x; });
    ASSERT_EQ(wqUnlockSurface(a), 0);
    const WqPoint at{4, 4};
    ASSERT_EQ(wqCopySurface(a, &at, b, nullptr), 0);  // device to device
    // Source pixel (1, 2), holding 0xFF000201, lands at (1 + 4, 2 + 4). The same pixel is then
    // followed through the next two copies.
    EXPECT_EQ(device.pixel(holder(b)->resource, 5, 6), 0xFF000201u);
    ASSERT_EQ(wqCopySurface(b, nullptr, image, nullptr), 0);  // device to system
    EXPECT_EQ(at32(image, 5, 6), 0xFF000201u);
    // One pixel only, so its neighbour at (1, 0) must keep the value written at the start.
    const WqRect rect{5, 6, 6, 7};
    ASSERT_EQ(wqCopySurface(image, nullptr, a, &rect), 0);  // system into the device
    EXPECT_EQ(device.pixel(holder(a)->resource, 0, 0), 0xFF000201u);
    EXPECT_EQ(device.pixel(holder(a)->resource, 1, 0), 0xFF000001u);
    // Within one device texture: the rows go through a copy of their own.
    const WqPoint right{6, 0};
    const WqRect row{0, 1, 8, 2};
    // Eight pixels are asked for, but column 6 leaves room for two, so (0, 1) and (1, 1) go to (6,
    // 0) and (7, 0).
    ASSERT_EQ(wqCopySurface(a, &right, a, &row), 0);
    EXPECT_EQ(device.pixel(holder(a)->resource, 6, 0), 0xFF000100u);
    EXPECT_EQ(device.pixel(holder(a)->resource, 7, 0), 0xFF000101u);
    EXPECT_EQ(FakeTextureDevice::of(holder(a)->resource)->locks, 0);
}

// Depth buffers and render targets -------------------------------------------------------
TEST_F(Surfaces, DepthBufferAttachesToARenderTarget) {
    start();
    WqSurface* target = create(4, 60, 30, 10, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(wqCreateDepthBufferForSurface(12, target), nullptr);
    WqSurface* depth = wqCreateDepthBufferForSurface(16, target);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(wqGetSurfaceType(depth), 3);
    // The link runs between the texture holders, not the surfaces. It does not keep the depth
    // buffer alive: releasing the depth surface has to clear it, as checked below, or the target
    // would point at a holder that is gone.
    EXPECT_EQ(holder(target)->depth, holder(depth));
    WqSurface* image = create(1, 4, 4, 10);
    // The depth buffer is the first argument and the render target the second; a surface of the
    // wrong kind on either side is refused.
    EXPECT_EQ(surfaceAttachDepthBuffer(image, target), -1008);
    EXPECT_EQ(surfaceAttachDepthBuffer(depth, image), -1008);
    ASSERT_EQ(surfaceSetAsRenderTarget(target), 0);
    EXPECT_EQ(device.colour_target, FakeTextureDevice::of(holder(target)->resource));
    // Setting the target also sets the depth buffer attached to it, with no separate call.
    EXPECT_EQ(device.depth_target, FakeTextureDevice::of(holder(depth)->resource));
    EXPECT_EQ(surfaceSetAsRenderTarget(image), -1002);
    wqReleaseSurface(depth);  // the target forgets it
    EXPECT_EQ(holder(target)->depth, nullptr);
    wqReleaseSurface(target);  // the current target goes: the back buffer comes back
    EXPECT_EQ(device.colour_target, nullptr);
}

TEST_F(Surfaces, RenderTargetLocksThroughAStagingCopy) {
    start();
    WqSurface* target = create(4, 8, 8, 10);
    ASSERT_NE(target, nullptr);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(target, &lock, 0), 0);
    EXPECT_EQ(device.texturesInPool(TexturePool::system_memory), 1u);
    fill32(lock, [](u32, u32) { return 0x11223344u; });
    ASSERT_EQ(wqUnlockSurface(target), 0);
    // The staging texture lasts only as long as the lock: unlocking sends its pixels to the target
    // and then releases it.
    EXPECT_EQ(device.texturesInPool(TexturePool::system_memory), 0u);
    EXPECT_EQ(device.pixel(holder(target)->resource, 7, 7), 0x11223344u);
}

TEST_F(Surfaces, ResetReleasesAndRestoresRenderTargetsAndDepthSurfaces) {
    start();
    WqSurface* target = create(4, 16, 16, 10, 4);
    WqSurface* depth = wqCreateDepthBufferForSurface(24, target);
    WqSurface* texture = create(2, 16, 16, 10);
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(0, target), 0);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(1, texture), 0);
    const u64 before = inUse();
    // Must come before the device reset, with surfaceAreaRestoreAfterReset after it. The surface
    // handles stay valid in between, but the holders of targets and depth buffers have no
    // resource.
    surfaceAreaReleaseBeforeReset();
    EXPECT_EQ(holder(target)->resource, nullptr);
    EXPECT_EQ(holder(depth)->resource, nullptr);
    EXPECT_NE(holder(texture)->resource, nullptr);  // managed textures stay
    // Only the managed 16 x 16 texture of 4-byte pixels is still counted.
    EXPECT_EQ(inUse(), 16u * 16 * 4);
    EXPECT_EQ(device.stage[0], nullptr);
    // Both stages are cleared on the device, even the one whose texture survives. The area
    // remembers what was bound, and the restore binds both again.
    EXPECT_EQ(device.stage[1], nullptr);
    EXPECT_EQ(device.live.size(), 1u);
    ASSERT_EQ(surfaceAreaRestoreAfterReset(), 0);
    EXPECT_NE(holder(target)->resource, nullptr);
    EXPECT_NE(holder(depth)->resource, nullptr);
    EXPECT_EQ(holder(target)->depth, holder(depth));
    // An equal total shows that the rebuilt textures are counted once, neither left out nor added
    // on top of their old share.
    EXPECT_EQ(inUse(), before);
    EXPECT_EQ(device.stage[0], FakeTextureDevice::of(holder(target)->resource));
    EXPECT_EQ(device.stage[1], FakeTextureDevice::of(holder(texture)->resource));
}

}  // namespace
