// BMR images, chips and texture lists through their exports, over the memory-backed texture
// device: what a file builds (and what a damaged one does not), the chip pool, bindings and
// the current texture list. Every record and device resource must come back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "../../tools/fixtures/bmr_writer.h"
#include "bmr_chips.h"
#include "bmr_image.h"
#include "fake_texture_device.h"
#include "surface_area.h"
#include "surfaces.h"
#include "wq_draw.h"

namespace {

using wqfix::BmrBytes;

std::map<void*, u32> g_blocks;  // the BMR area's records, exact-size heap blocks
const BmrMemory kCounted{[](u32 size) {
                             void* p = std::malloc(size ? size : 1);
                             g_blocks[p] = size;
                             return p;
                         },
                         [](void* p) {
                             g_blocks.erase(p);
                             std::free(p);
                         }};

u32 argb(u32 level, u32 x, u32 y) { return 0xFF000000u | level << 16 | x << 8 | y; }

struct ChipUV { f32 v0, v1, u0, u1; };

class Bmr : public ::testing::Test {
protected:
    FakeTextureDevice device;
    void SetUp() override {
        bmrSetMemory(&kCounted);
        ASSERT_EQ(surfaceAreaCreate(&device, 64, true), 0);
        ASSERT_EQ(wqInitializeBmr(4, 4), 0);
    }
    void TearDown() override {
        EXPECT_EQ(wqTerminateBmr(), 0);
        EXPECT_EQ(wqGetSurfaceCount(), 0u) << "surfaces left behind";
        EXPECT_TRUE(g_blocks.empty()) << "records left behind";
        surfaceAreaDestroy();
        bmrSetMemory(nullptr);
    }
    static WqBmrImage* load(const BmrBytes& file, u32 residency = 0) {
        return wqLoadBmrFromMemory(file.data(), u32(file.size()), 2, residency);
    }
    static ChipUV uv(WqBmrChip* chip) {
        ChipUV c{};
        EXPECT_EQ(wqGetBmrChipUV(chip, &c.v0), 0);
        return c;
    }
    static u32 pixelAt(WqSurface* s, u32 level, u32 x, u32 y) {
        WqSurfaceLock lock{};
        EXPECT_EQ(wqLockMipmapSurface(s, level, &lock, 1), 0);
        u32 v = 0;
        std::memcpy(&v, static_cast<u8*>(lock.address) + u64(y) * lock.pitch + x * 4u, 4);
        wqUnlockSurface(s);
        return v;
    }
    FakeTexture* textureOf(WqSurface* s) { return FakeTextureDevice::of(asSurface(s)->texture->resource); }
};

// Palettes: 5 entries, 300 entries. Surfaces: stored 8x4 with two extra levels, LZSS 16x16,
// indexed ones naming each palette, and one whose data end a byte early. Chips over them.
BmrBytes sampleFile() {
    std::vector<wqfix::BmrSurfaceInput> s(5);
    s[0] = {8, 4, 10, 2, 0xFFFFFFFFu, wqfix::bmrLevels32(8, 4, 2, argb)};
    s[1] = {16, 16, 10, 0, 0xFFFFFFFFu, wqfix::bmrLevels32(16, 16, 0, argb), true};
    s[2] = {4, 4, 7, 0, 0, BmrBytes(8, 0x21)};
    s[3] = {4, 4, 7, 0, 1, BmrBytes(8, 0x21)};
    s[4] = {8, 4, 10, 1, 0xFFFFFFFFu, BmrBytes(4 * (32 + 8) - 1, 0x55)};
    return wqfix::writeBmr({{{0xFF0000FFu, 2, 3, 4, 5}}, {std::vector<u32>(300, 7)}}, s,
                           {{0, 1, 2, 0, 0, 8, 4}, {1, 0, 0, 2, 2, 10, 12}, {7, 0, 0, 0, 0, 4, 4}});
}

TEST_F(Bmr, AFileBuildsItsPalettesSurfacesAndChips) {
    device.palettes = true;
    WqBmrImage* image = load(sampleFile());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(wqGetBmrCount(), 1u);
    const BmrImage* record = bmrImageFromHandle(image);
    ASSERT_EQ(wqGetBmrSurfaceCount(image), 5u);

    // A 5-entry palette is a 16-entry one with the rest zero; 300 entries make none.
    WqPalette* small = record->palettes[0];
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(wqGetPaletteIndexFormat(small), 0u);
    u32 entries[16];
    ASSERT_EQ(wqGetPaletteEntries(small, 0, 16, entries), 0);
    EXPECT_EQ(entries[0], 0xFF0000FFu);
    EXPECT_EQ(entries[4], 5u);
    for (u32 i = 5; i < 16; ++i) EXPECT_EQ(entries[i], 0u) << i;
    EXPECT_EQ(record->palettes[1], nullptr);

    // Every level of the stored surface and the packed one hold the file's pixels.
    WqSurface* stored = record->surfaces[0];
    ASSERT_NE(stored, nullptr);
    for (u32 level = 0; level <= 2; ++level)
        EXPECT_EQ(pixelAt(stored, level, (8 >> level) - 1, (4 >> level) - 1), argb(level, (8 >> level) - 1, (4 >> level) - 1));
    ASSERT_NE(record->surfaces[1], nullptr);
    EXPECT_EQ(pixelAt(record->surfaces[1], 0, 13, 9), argb(0, 13, 9));
    // Indexed surfaces: the one naming the made palette has it, the one naming the missing
    // palette and the one with short data are released.
    ASSERT_NE(record->surfaces[2], nullptr);
    EXPECT_EQ(wqGetPalette(record->surfaces[2]), small);
    EXPECT_EQ(record->surfaces[3], nullptr);
    EXPECT_EQ(record->surfaces[4], nullptr);
    EXPECT_EQ(wqGetSurfaceCount(), 3u);

    WqBmrChip* whole = wqGetBmrChip(image, 0);
    EXPECT_EQ(wqGetBmrChipSurface(whole), stored);
    WqPoint centre{};
    ASSERT_EQ(wqGetBmrChipCenter(whole, &centre), 0);
    EXPECT_EQ(centre.x, 1);
    EXPECT_EQ(centre.y, 2);
    const ChipUV part = uv(wqGetBmrChip(image, 1));
    EXPECT_FLOAT_EQ(part.v0, 2.0f / 16);
    EXPECT_FLOAT_EQ(part.u1, 10.0f / 16);
    WqBmrChip* orphan = wqGetBmrChip(image, 2);  // surface index past the table
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(wqGetBmrChipSurface(orphan), nullptr);
    EXPECT_EQ(uv(orphan).u1, 0.0f);
    EXPECT_EQ(wqGetBmrChip(image, 3), nullptr);
    EXPECT_EQ(wqGetBmrChipCount(), 0u);  // image chips are not pool chips
    wqReleaseBmrChip(whole);             // and cannot be released as such
    EXPECT_EQ(wqGetBmrChipSurface(whole), stored);

    WqBmrImage* all[4] = {};
    EXPECT_EQ(wqGetAllBmr(all, 4), 1u);
    EXPECT_EQ(all[0], image);
    EXPECT_EQ(wqReleaseBmr(image), 0);
    EXPECT_EQ(wqGetSurfaceCount(), 0u);
    EXPECT_EQ(wqReleaseBmr(image), -1005);
    EXPECT_EQ(wqGetBmrChip(image, 0), nullptr);
    EXPECT_EQ(wqGetBmrChipSurface(whole), nullptr);  // its chips went with it
}

TEST_F(Bmr, RefusedFilesGiveTheirSlotBackAndLeaveNothing) {
    ASSERT_EQ(wqInitializeBmr(1, 4), 0);
    BmrBytes lbmr = sampleFile();
    std::memcpy(lbmr.data(), "LBMR", 4);
    const BmrBytes whole = sampleFile();
    const BmrBytes truncated(whole.begin(), whole.begin() + 100);
    // Packed pixels that expand past their declared size stop the load.
    wqfix::BmrSurfaceInput overrun{8, 4, 10, 0, 0xFFFFFFFFu, wqfix::bmrLevels32(8, 5, 0, argb), true, -1, 128};
    const BmrBytes overrunning = wqfix::writeBmr({{{1, 2}}}, {overrun}, {});
    const BmrBytes* const refused[] = {&lbmr, &truncated, &overrunning};
    for (const BmrBytes* bad : refused) {
        EXPECT_EQ(load(*bad), nullptr);
        EXPECT_EQ(wqGetBmrCount(), 0u);
        EXPECT_EQ(wqGetSurfaceCount(), 0u);
    }
    EXPECT_EQ(wqLoadBmrFromMemory(nullptr, 10, 2, 0), nullptr);
    WqBmrImage* one = load(sampleFile());
    ASSERT_NE(one, nullptr);  // the single slot is still there
    EXPECT_EQ(load(sampleFile()), nullptr);
    EXPECT_EQ(wqReleaseBmr(one), 0);
}

TEST_F(Bmr, PoolChipsOwnASurfaceReference) {
    const WqSurfaceDesc desc{3, 2, 100, 60, 10, 0};
    WqBmrChip* chip = wqCreateBmrChip(&desc, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(wqGetBmrChipCount(), 1u);
    const ChipUV c = uv(chip);  // a 128 x 64 texture
    EXPECT_FLOAT_EQ(c.v1, 60.0f / 64);
    EXPECT_FLOAT_EQ(c.u1, 100.0f / 128);
    const WqRect region{10, 20, 50, 40};
    wqSetBmrChipRegion(chip, &region);
    WqPoint centre{};
    wqGetBmrChipCenter(chip, &centre);
    EXPECT_EQ(centre.x, 50);  // the centre stays
    EXPECT_FLOAT_EQ(uv(chip).u0, 10.0f / 128);
    wqSetBmrChipUserData(chip, 0xFFFFFFFFu);
    EXPECT_EQ(wqGetBmrChipUserData(chip), 0xFFFFFFFFu);

    WqSurface* surface = wqGetBmrChipSurface(chip);
    WqBmrChip* over = wqCreateBmrChipFromSurface(surface, nullptr, &region);
    ASSERT_NE(over, nullptr);
    WqPoint mid{};
    wqGetBmrChipCenter(over, &mid);
    EXPECT_EQ(mid.x, 20);
    EXPECT_EQ(mid.y, 10);
    wqReleaseBmrChip(chip);
    EXPECT_EQ(wqIsValidSurface(surface), 1);  // the second chip's reference keeps it
    wqReleaseBmrChip(over);
    EXPECT_EQ(wqIsValidSurface(surface), 0);
    EXPECT_EQ(wqGetBmrChipCount(), 0u);

    // A full pool gives the new surface back.
    std::vector<WqBmrChip*> chips;
    for (int i = 0; i < 4; ++i) chips.push_back(wqCreateBmrChip(&desc, nullptr));
    EXPECT_EQ(wqCreateBmrChip(&desc, nullptr), nullptr);
    EXPECT_EQ(wqGetSurfaceCount(), 4u);
    wqReleaseBmrChip(reinterpret_cast<WqBmrChip*>(reinterpret_cast<u8*>(chips[1]) + 4));  // not a record
    wqReleaseBmrChip(nullptr);
    EXPECT_EQ(wqGetBmrChipCount(), 4u);
    EXPECT_EQ(wqGetBmrChipCenter(nullptr, &centre), -1005);
    EXPECT_EQ(wqGetBmrChipRegion(chips[0], nullptr), -1005);
    EXPECT_EQ(wqUnloadBmrChip(nullptr), -1005);
    // Replacing the pools releases the chips in use.
    ASSERT_EQ(wqInitializeBmr(2, 2), 0);
    EXPECT_EQ(wqGetSurfaceCount(), 0u);
    EXPECT_EQ(wqGetBmrChipCenter(chips[0], &centre), -1005);
}

TEST_F(Bmr, BindingChipsAndTextureLists) {
    const WqSurfaceDesc desc{0, 2, 16, 16, 10, 0};
    WqBmrChip* a = wqCreateBmrChip(&desc, nullptr);
    WqBmrChip* b = wqCreateBmrChip(&desc, nullptr);
    ASSERT_TRUE(a && b);
    FakeTexture* ta = textureOf(wqGetBmrChipSurface(a));
    FakeTexture* tb = textureOf(wqGetBmrChipSurface(b));
    ASSERT_EQ(wqAssignBmrChipToTextureStage(1, a), 0);
    EXPECT_EQ(device.stage[1], ta);
    EXPECT_EQ(wqAssignBmrChipToTextureStage(1, nullptr), 0);
    EXPECT_EQ(device.stage[1], nullptr);
    EXPECT_EQ(wqIsBmrChipLoaded(a), 1);

    WqBmrChip* array[2] = {a, b};
    WqTextureList* list = wqCreateTextureList(2, array, 1);
    ASSERT_NE(list, nullptr);
    array[0] = nullptr;  // a copied list does not see the caller's array change
    ASSERT_EQ(wqSetTextureList(list), 0);
    ASSERT_EQ(wqSetTextureFromList(1), 0);
    EXPECT_EQ(device.stage[0], tb);
    wqSetTextureFromList(2);  // past the list: unbinds
    EXPECT_EQ(device.stage[0], nullptr);
    wqSetTextureFromList(0);
    EXPECT_EQ(device.stage[0], ta);
    EXPECT_EQ(wqSetBmrChipToTextureList(list, 2, a), -1005);
    EXPECT_EQ(wqSetBmrChipToTextureList(nullptr, 0, a), -1005);
    ASSERT_EQ(wqSetBmrChipToTextureList(list, 0, nullptr), 0);
    wqSetTextureFromList(0);  // a null entry unbinds
    EXPECT_EQ(device.stage[0], nullptr);
    EXPECT_EQ(wqUnloadTextureList(list), 0);
    EXPECT_EQ(wqUnloadTextureList(nullptr), -1005);
    wqReleaseTextureList(list);  // the current list: no longer bound from
    wqSetTextureFromList(1);
    EXPECT_EQ(device.stage[0], nullptr);

    WqTextureList* zeroed = wqCreateTextureList(3, nullptr, 1);
    wqSetTextureList(zeroed);
    wqSetTextureFromList(2);
    EXPECT_EQ(device.stage[0], nullptr);
    wqReleaseTextureList(zeroed);

    // An image's chips as the current list, forgotten when the image goes.
    WqBmrImage* image = load(sampleFile());
    ASSERT_NE(image, nullptr);
    wqSetBmr(image);
    ASSERT_EQ(wqSetTextureFromList(0), 0);
    EXPECT_EQ(device.stage[0], textureOf(wqGetBmrChipSurface(wqGetBmrChip(image, 0))));
    EXPECT_EQ(wqSetBmrChipTextureByIndex(image, 3), -1005);
    EXPECT_EQ(wqReleaseBmr(image), 0);
    wqSetTextureFromList(0);
    EXPECT_EQ(device.stage[0], nullptr);

    WqBmrChip* frame = wqGetFrameBufferBmrChip(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wqGetFrameBufferBmrChip(1), nullptr);
    EXPECT_EQ(wqUnloadBmrChip(frame), -1005);
    EXPECT_EQ(wqAttachDepthBufferToBmrChip(nullptr, frame), -1005);
    ASSERT_EQ(wqAssignBmrChipToTextureStage(3, frame), 0);  // always stage 0
    EXPECT_NE(device.stage[0], nullptr);
    EXPECT_EQ(device.stage[3], nullptr);
    wqReleaseBmrChip(a);
    wqReleaseBmrChip(b);
}

}  // namespace
