// Surfaces, textures and palettes on a real Direct3D 8 device in a 640 x 480 window: pixels
// written through locks come back from the back buffer at chosen points, the texture memory
// figure moves by each texture's size, and textures still draw after a device reset.
#include <windows.h>
#include <d3d8.h>

#include <cstring>
#include <vector>

#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// The texture drawn 1:1 scaled by 4 at (100, 100) - (356, 356) on black, texels as they are.
void drawTextured(WqSurface* s) {
    beginTexturedFrame();
    ASSERT_EQ(wqSetSurfaceAsTexture(s), 0);
    texturedQuad(100, 100, 356, 356);
    ASSERT_EQ(wqEndScene(), 0);
}

void expectQuadrants() {
    expectColour(164, 164, kQuadrants[0]);
    expectColour(292, 164, kQuadrants[1]);
    expectColour(164, 292, kQuadrants[2]);
    expectColour(292, 292, kQuadrants[3]);
    expectColour(50, 50, {0, 0, 0});
}

WqSurface* create(u32 type, u32 side, u32 format, u32 flags = 0) {
    const WqSurfaceDesc desc{flags, type, side, side, format, 0};
    return wqCreateSurface(&desc);
}

// Indices 1..4 name the quadrants; the palette maps them (entries in format 10).
WqPalette* quadrantPalette(u32 size) {
    std::vector<u32> entries(size ? 256 : 16, 0xFF808080u);
    for (u32 i = 0; i < 4; ++i) entries[i + 1] = argb(kQuadrants[i]);
    return wqCreatePalette(0, size, 10, entries.data());
}

void writeQuadrantIndices(WqSurface* s, u32 side, u32 bits) {
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    for (u32 y = 0; y < side; ++y) {
        u8* row = static_cast<u8*>(lock.address) + u64(y) * u32(lock.pitch);
        std::memset(row, 0, side * bits / 8);
        for (u32 x = 0; x < side; ++x) {
            const u8 index = u8(quadrant(x, y, side) + 1);
            if (bits == 8) row[x] = index;
            else row[x / 2] |= u8(index << (x % 2 * 4));  // the leftmost pixel in the low nibble
        }
    }
    ASSERT_EQ(wqUnlockSurface(s), 0);
}

bool devicePaletteTextures() {
    HMODULE module = LoadLibraryA("d3d8.dll");
    using Create = IDirect3D8*(WINAPI*)(UINT);
    auto create = module ? reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(module, "Direct3DCreate8"))) : nullptr;
    IDirect3D8* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    bool supported = false;
    D3DDISPLAYMODE mode;
    if (d3d && SUCCEEDED(d3d->GetAdapterDisplayMode(0, &mode)))
        supported = SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE, D3DFMT_P8));
    if (d3d) d3d->Release();
    if (module) FreeLibrary(module);
    return supported;
}

TEST(SurfacesLife, PoolsThatCannotBeMadeFailInitialise) {
    u32 config[8];
    ASSERT_EQ(wqGetDrawConfiguration(config, 32), 0);
    config[3] = 0x7FFFFFFF;  // records beyond any allocation
    ASSERT_EQ(wqSetDrawConfiguration(config, 32), 0);
    EXPECT_EQ(initialiseWindow(), -1007);
    EXPECT_EQ(wqBeginScene(), -1014);  // nothing was left behind
    const WqSurfaceDesc desc{0, 2, 8, 8, 10, 0};
    EXPECT_EQ(wqCreateSurface(&desc), nullptr);
    wqDrawTerminate();  // the defaults come back
    ASSERT_EQ(initialiseWindow(), 0);
    WqSurface* s = wqCreateSurface(&desc);
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(wqDrawTerminate() >= 0, true);
    EXPECT_EQ(wqIsValidSurface(s), 0);  // terminate took the surfaces with it
}

class SurfacesOnDevice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initialiseWindow(), 0); }
    void TearDown() override {
        wqFlip();
        wqDrawTerminate();
    }
};

TEST_F(SurfacesOnDevice, CreatedLockedCopiedAndReleased) {
    WqSurface* image = create(1, 64, 10);
    WqSurface* texture = create(2, 64, 10);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(wqGetSurfaceCount(), 2u);
    EXPECT_EQ(wqGetSurfaceType(image), 1);
    EXPECT_EQ(wqIsSurfaceLoaded(texture), 1);
    writeQuadrants32(image, 64);
    ASSERT_EQ(wqCopySurface(image, nullptr, texture, nullptr), 0);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(texture, &lock, 1), 0);
    u32 v;
    std::memcpy(&v, static_cast<u8*>(lock.address) + 40 * u32(lock.pitch) + 10 * 4, 4);
    EXPECT_EQ(v & 0xFFFFFF, argb(kQuadrants[2]) & 0xFFFFFF);
    ASSERT_EQ(wqUnlockSurface(texture), 0);
    drawTextured(texture);
    expectQuadrants();
    wqReleaseSurface(image);
    wqReleaseSurface(texture);
    EXPECT_EQ(wqGetSurfaceCount(), 0u);
    EXPECT_EQ(wqIsValidSurface(texture), 0);
}

TEST_F(SurfacesOnDevice, TextureMemoryMovesByEachTexturesSize) {
    const u32 before = wqGetAvailableTextureMemorySize();
    ASSERT_GT(before, 0u);
    WqSurface* texture = create(2, 64, 10);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(before - wqGetAvailableTextureMemorySize(), 64u * 64 * 4);
    WqSurface* deferred = create(2, 128, 10, 2);
    EXPECT_EQ(before - wqGetAvailableTextureMemorySize(), 64u * 64 * 4);  // nothing until loaded
    ASSERT_EQ(wqLoadSurfaceToTexture(deferred, 0), 0);
    EXPECT_EQ(before - wqGetAvailableTextureMemorySize(), 64u * 64 * 4 + 128u * 128 * 4);
    wqReleaseSurface(deferred);
    wqReleaseSurface(texture);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), before);
}

TEST_F(SurfacesOnDevice, TexturedQuadShowsTheLockedPixels) {
    for (u32 flags : {0u, 1u, 2u}) {  // plain, with a staging copy, deferred
        WqSurface* texture = create(2, 64, 10, flags);
        ASSERT_NE(texture, nullptr);
        writeQuadrants32(texture, 64);
        drawTextured(texture);
        expectQuadrants();
        wqFlip();
        wqReleaseSurface(texture);
    }
}

TEST_F(SurfacesOnDevice, ConvertedFormatDrawsItsColours) {
    // Format 14 has no device format: it is converted at every upload.
    WqSurface* texture = create(2, 32, 14);
    ASSERT_NE(texture, nullptr);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(texture, &lock, 0), 0);
    EXPECT_EQ(lock.pitch, 32 * 4);
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 32; ++x) {
            const Rgb c = kQuadrants[quadrant(x, y, 32)];
            const u8 rgba[4] = {u8(c.r), u8(c.g), u8(c.b), 255};
            std::memcpy(static_cast<u8*>(lock.address) + y * 128 + x * 4, rgba, 4);
        }
    ASSERT_EQ(wqUnlockSurface(texture), 0);
    drawTextured(texture);
    expectQuadrants();
    wqFlip();
    // Without its system copy only the device's converted pixels are left: no lock hands them
    // out as format 14, and the texture still draws.
    ASSERT_EQ(wqLoadSurfaceToTexture(texture, 1), 0);
    EXPECT_EQ(wqLockSurface(texture, &lock, 0), -1008);
    EXPECT_EQ(wqUnlockSurface(texture), -1006);
    drawTextured(texture);
    expectQuadrants();
    EXPECT_EQ(wqDrawSymmetricSurface(texture), -1032);  // exported, not supported
    wqReleaseSurface(texture);
}

TEST_F(SurfacesOnDevice, TexturesStillDrawAfterADeviceReset) {
    WqSurface* texture = create(2, 64, 10);
    WqSurface* target = create(4, 64, 10);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(target, nullptr);
    writeQuadrants32(texture, 64);
    const u32 before = wqGetAvailableTextureMemorySize();
    ASSERT_EQ(resetWindow(), 0);
    EXPECT_EQ(wqGetAvailableTextureMemorySize(), before);  // the render target came back
    EXPECT_EQ(wqIsValidSurface(target), 1);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(1, target), 0);
    ASSERT_EQ(wqAssignSurfaceToTextureStage(1, nullptr), 0);
    drawTextured(texture);
    expectQuadrants();
    // The render target's pixels can be written again after the reset and drawn.
    writeQuadrants32(target, 64);
    wqFlip();
    drawTextured(target);
    expectQuadrants();
    wqReleaseSurface(texture);
    wqReleaseSurface(target);
}

TEST_F(SurfacesOnDevice, FrameBufferTextureHoldsTheLastFrame) {
    wqSetClearColor(0, 1, 0, 1);
    wqClearScreen();
    ASSERT_EQ(wqSetDrawBufferAsTexture(), 0);
    beginTexturedFrame();
    texturedQuad(0, 0, 64, 64, {0, 0, 0.05f, 0.05f});
    EXPECT_EQ(wqPutAllTextures(1000, 0), 0u);  // nothing that far
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(32, 32, {0, 255, 0});
    expectColour(100, 100, {0, 0, 0});
}

TEST_F(SurfacesOnDevice, AllTexturesShowAsTiles) {
    WqSurface* texture = create(2, 64, 10);
    ASSERT_NE(texture, nullptr);
    writeQuadrants32(texture, 64);
    const bool alone = wqGetSurfaceCount() == 1;  // then the first tile is this texture
    beginFrame(0, 0, 0);
    ASSERT_EQ(wqSetTextureFunction(0, 2), 0);
    EXPECT_EQ(wqPutAllTextures(0, 0), 0u);  // everything fitted
    ASSERT_EQ(wqEndScene(), 0);
    if (alone) {
        expectColour(35, 35, kQuadrants[0]);
        expectColour(85, 35, kQuadrants[1]);
        expectColour(35, 85, kQuadrants[2]);
        expectColour(85, 85, kQuadrants[3]);
    }
    expectColour(5, 5, {0, 0, 0});
    wqReleaseSurface(texture);
}

void drawIndexedQuadrants() {
    for (u32 format : {8u, 7u}) {
        WqSurface* s = create(2, 64, format);
        ASSERT_NE(s, nullptr) << format;
        WqPalette* palette = quadrantPalette(format == 8 ? 1 : 0);
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(wqSetPaletteToSurface(s, palette), 0);
        wqReleasePalette(palette);  // the surface keeps it
        writeQuadrantIndices(s, 64, format == 8 ? 8 : 4);
        drawTextured(s);
        SCOPED_TRACE(format);
        expectQuadrants();
        // New entries reach the drawing: quadrant 1 turns white.
        const u32 white = 0xFFFFFFFF;
        ASSERT_EQ(wqSetPaletteEntries(wqGetPalette(s), 1, 1, 10, &white), 0);
        drawTextured(s);
        expectColour(164, 164, {255, 255, 255});
        wqFlip();
        wqReleaseSurface(s);
    }
}

TEST_F(SurfacesOnDevice, IndexedSurfacesDrawThroughTheirPalette) {
    drawIndexedQuadrants();
}

TEST_F(SurfacesOnDevice, IndexedSurfacesDrawThroughDevicePalettes) {
    if (!devicePaletteTextures()) GTEST_SKIP() << "the device offers no palette (P8) textures";
    WqSurface* s = create(2, 64, 8);
    ASSERT_NE(s, nullptr);
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);  // straight into the P8 texture
    ASSERT_EQ(wqUnlockSurface(s), 0);
    wqReleaseSurface(s);
    drawIndexedQuadrants();
}

}  // namespace
