// BMR images on a real Direct3D 8 device in a 640 x 480 window: a file written by the test
// (a palette, a stored surface with a mip level, an LZSS one, an indexed one, chips over
// them) loads from memory and from a file through the kernel's files; each chip, bound to
// stage 0 and drawn as a quad with its texture coordinates, shows the file's colours.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/fixtures/bmr_writer.h"
#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

const Rgb kYellow{255, 255, 0}, kCyan{0, 255, 255};

// Chips: 0 the whole 64 x 64 stored surface (quadrants), 1 its green quadrant, 2 the whole
// 32 x 32 packed surface (yellow left half, cyan right), 3 the 16 x 16 indexed surface
// (quadrants through the palette).
wqfix::BmrBytes sampleFile() {
    std::vector<u32> palette(16, 0xFF808080u);
    for (u32 i = 0; i < 4; ++i) palette[i + 1] = argb(kQuadrants[i]);
    std::vector<wqfix::BmrSurfaceInput> s(3);
    s[0] = {64, 64, 10, 1, 0xFFFFFFFFu, wqfix::bmrLevels32(64, 64, 1, [](u32 level, u32 x, u32 y) {
                return level ? 0xFF808080u : argb(kQuadrants[quadrant(x, y, 64)]);
            })};
    s[1] = {32, 32, 10, 0, 0xFFFFFFFFu,
            wqfix::bmrLevels32(32, 32, 0, [](u32, u32 x, u32) { return argb(x < 16 ? kYellow : kCyan); }), true};
    wqfix::BmrBytes indices(16 * 8, 0);
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x) indices[y * 8 + x / 2] |= u8((quadrant(x, y, 16) + 1) << (x % 2 * 4));
    s[2] = {16, 16, 7, 0, 0, indices};
    return wqfix::writeBmr({{palette}}, s,
                           {{0, 0, 0, 0, 0, 64, 64}, {0, 0, 0, 32, 0, 64, 32}, {1, 16, 16, 0, 0, 32, 32}, {2, 8, 8, 0, 0, 16, 16}});
}

// The chip bound to stage 0 and drawn over (x, y) - (x + 128, y + 128) with its coordinates.
void drawChip(WqBmrChip* chip, f32 x, f32 y) {
    f32 uv[4] = {};
    ASSERT_EQ(wqGetBmrChipUV(chip, uv), 0);
    ASSERT_EQ(wqSetBmrChipTexture(chip), 0);
    texturedQuad(x, y, x + 128, y + 128, {uv[2], uv[0], uv[3], uv[1]});
}

class BmrOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(8, 16), 0);
    }
    void TearDown() override {
        EXPECT_EQ(wqTerminateBmr(), 0);
        EXPECT_EQ(wqGetSurfaceCount(), 0u);
        wqFlip();
        wqDrawTerminate();
    }
};

TEST_F(BmrOnDevice, ChipsOfAnImageFromMemoryDrawTheFilesColours) {
    for (u32 residency : {0u, 1u, 2u}) {
        const wqfix::BmrBytes file = sampleFile();
        WqBmrImage* image = wqLoadBmrFromMemory(file.data(), u32(file.size()), 2, residency);
        ASSERT_NE(image, nullptr) << residency;
        ASSERT_EQ(wqGetBmrSurfaceCount(image), 3u);
        EXPECT_EQ(wqGetSurfaceCount(), 3u);  // every surface was built
        beginTexturedFrame();
        drawChip(wqGetBmrChip(image, 0), 0, 0);
        drawChip(wqGetBmrChip(image, 1), 160, 0);
        drawChip(wqGetBmrChip(image, 2), 320, 0);
        drawChip(wqGetBmrChip(image, 3), 0, 160);
        ASSERT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        expectColour(f, 32, 32, kQuadrants[0]);
        expectColour(f, 96, 32, kQuadrants[1]);
        expectColour(f, 32, 96, kQuadrants[2]);
        expectColour(f, 96, 96, kQuadrants[3]);
        expectColour(f, 170, 10, kQuadrants[1]);  // the green quadrant fills its quad
        expectColour(f, 278, 118, kQuadrants[1]);
        expectColour(f, 340, 64, kYellow);        // unpacked pixels
        expectColour(f, 430, 64, kCyan);
        expectColour(f, 32, 192, kQuadrants[0]);  // indices through the palette
        expectColour(f, 96, 256, kQuadrants[3]);
        expectColour(f, 200, 300, {0, 0, 0});
        wqFlip();
        EXPECT_EQ(wqReleaseBmr(image), 0);
        EXPECT_EQ(wqGetSurfaceCount(), 0u);
    }
}

TEST_F(BmrOnDevice, AnImageLoadsFromAFileThroughTheKernel) {
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string path = std::string(folder) + "wq_bmr_wine_test.bmr";
    {
        const wqfix::BmrBytes file = sampleFile();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    EXPECT_EQ(wqLoadBmr((path + ".missing").c_str(), 2, 0), nullptr);
    EXPECT_EQ(wqLoadBmr(nullptr, 2, 0), nullptr);
    EXPECT_EQ(wqGetBmrCount(), 0u);
    WqBmrImage* image = wqLoadBmr(path.c_str(), 2, 0);
    std::remove(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(wqGetBmrCount(), 1u);
    beginTexturedFrame();
    ASSERT_EQ(wqSetBmrChipTextureByIndex(image, 2), 0);
    texturedQuad(0, 0, 128, 128);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    expectColour(f, 20, 64, kYellow);
    expectColour(f, 100, 64, kCyan);
    EXPECT_EQ(wqReleaseBmr(image), 0);
}

TEST_F(BmrOnDevice, TerminatingTheLibraryReleasesChipsAndImages) {
    const WqSurfaceDesc desc{3, 2, 100, 60, 10, 0};
    WqBmrChip* chip = wqCreateBmrChip(&desc, nullptr);
    ASSERT_NE(chip, nullptr);
    f32 uv[4] = {};
    ASSERT_EQ(wqGetBmrChipUV(chip, uv), 0);
    EXPECT_FLOAT_EQ(uv[1], 60.0f / 64);
    EXPECT_FLOAT_EQ(uv[3], 100.0f / 128);
    const wqfix::BmrBytes file = sampleFile();
    ASSERT_NE(wqLoadBmrFromMemory(file.data(), u32(file.size()), 2, 0), nullptr);
    wqDrawTerminate();
    EXPECT_EQ(wqGetBmrChipCount(), 0u);
    EXPECT_EQ(wqGetBmrCount(), 0u);
    ASSERT_EQ(initialiseWindow(), 0);
    EXPECT_NE(wqCreateBmrChip(&desc, nullptr), nullptr);  // the pools stay for the next start
}

}  // namespace
