// Render targets on a real Direct3D 8 device: drawing into a surface and then with it, a
// chip's region as the viewport, the back buffer cleared while a surface is the target, and
// the flip going back to the back buffer.
#include "wine_frame.h"

namespace {

using namespace wine_frame;

// Checks render targets through the public calls and reads the outcome in two ways: as pixels on
// the back buffer, and as the point where a projected position lands, which reveals the current
// viewport. Each fixture test opens the window first and then the chip system, and closes them in
// the opposite order. Targets set by a test stay in force until a null target or a flip brings
// back the back buffer.
const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class RenderTarget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(4, 8), 0);
    }
    void TearDown() override {
        wqTerminateBmr();
        wqDrawTerminate();
    }
};

// The 4 makes a surface that can be a target; with 1 in its place, as in the refusal test, it
// cannot.
WqSurface* renderTexture(u32 width, u32 height) {
    const WqSurfaceDesc desc{0, 4, width, height, 10, 0};
    return wqCreateSurface(&desc);
}

// Projects a point on the view axis: it lands on the viewport's centre.
void viewportCentre(f32& x, f32& y) {
    // With identity view and world matrices the point (0, 0, 10) stays on the axis, so only the
    // viewport decides where it lands.
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    wqSetViewMatrix(identity);
    wqLoadIdentity();
    const f32 point[3] = {0, 0, 10};
    f32 out[3];
    wqProject(point, out);
    x = out[0];
    y = out[1];
}

// In a perspective matrix these two scales differ by the viewport's width over its height, so the
// quotient is that ratio.
f32 projectionRatio() {
    f32 m[16];
    wqGetProjectionMatrix(m);
    return m[5] / m[0];
}

TEST_F(RenderTarget, ASurfaceTakesTheDrawingAndThenDrawsAsATexture) {
    WqSurface* target = renderTexture(128, 128);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(wqSetSurfaceAsRenderTarget(target), 0);
    f32 x = 0, y = 0;
    viewportCentre(x, y);
    EXPECT_FLOAT_EQ(x, 64.0f);
    EXPECT_FLOAT_EQ(y, 64.0f);
    ASSERT_EQ(wqBeginScene(), 0);
    wqSetClearColor(0, 0, 1, 1);
    wqClear(1);                                      // the surface only
    wqDisable(20);
    ASSERT_EQ(wqSetTextureFunction(0, 1), 0);       // vertex colour alone
    screenQuad(0, 0, 64, 128, 0.5f, 0xFFFF0000);     // left half red
    ASSERT_EQ(wqEndScene(), 0);

    ASSERT_EQ(wqSetSurfaceAsRenderTarget(nullptr), 0);
    wqSetClearColor(0, 0, 0, 1);
    wqClearScreen();
    ASSERT_EQ(wqBeginScene(), 0);
    ASSERT_EQ(wqSetTextureFunction(0, 2), 0);       // the texture's colour alone
    ASSERT_EQ(wqSetSurfaceAsTexture(target), 0);
    // The 128-wide surface is stretched over x from 100 to 356, so its red and blue halves meet at
    // 228. The samples at 150 and 300 fall on either side, and 50 lies outside the quad.
    screenQuad(100, 100, 356, 356, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(150, 228, {255, 0, 0});
    expectColour(300, 228, {0, 0, 255});
    expectColour(50, 50, {0, 0, 0});
    wqReleaseSurface(target);
}

TEST_F(RenderTarget, AChipsRegionBecomesTheViewportAndSetsTheRatio) {
    WqSurface* target = renderTexture(128, 64);
    ASSERT_NE(target, nullptr);
    // Given as corners, so the region is 64 x 32 and its centre is (16 + 32, 16 + 16).
    const WqRect region{16, 16, 80, 48};
    WqBmrChip* chip = wqCreateBmrChipFromSurface(target, nullptr, &region);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(wqSetRenderTarget(chip), 0);
    f32 x = 0, y = 0;
    viewportCentre(x, y);
    EXPECT_FLOAT_EQ(x, 48.0f);  // (16, 16, 64, 32)
    EXPECT_FLOAT_EQ(y, 32.0f);
    EXPECT_NEAR(projectionRatio(), 2.0f, 1e-4f);
    ASSERT_EQ(wqSetRenderTarget(nullptr), 0);
    viewportCentre(x, y);
    EXPECT_FLOAT_EQ(x, kWidth / 2.0f);
    EXPECT_NEAR(projectionRatio(), f32(kWidth) / kHeight, 1e-4f);
    // The chip goes before the surface it was made from.
    wqReleaseBmrChip(chip);
    wqReleaseSurface(target);
}

TEST_F(RenderTarget, ClearScreenReachesTheBackBufferAndTheFlipReturnsToIt) {
    WqSurface* target = renderTexture(64, 64);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(wqSetSurfaceAsRenderTarget(target), 0);
    // Unlike the chip's region this is position and size: the centre is 8 + 16 / 2 = 16.
    const WqViewportRect small{8, 8, 16, 16};
    ASSERT_EQ(wqSetViewport(&small), 0);
    wqSetClearColor(0, 1, 0, 1);
    wqClearScreen();                                 // the back buffer, whole
    expectColour(5, 5, {0, 255, 0});
    // Far outside both the 64 x 64 surface and its small viewport, so neither may limit the clear.
    expectColour(600, 400, {0, 255, 0});
    f32 x = 0, y = 0;
    viewportCentre(x, y);                            // the surface and its viewport are back
    EXPECT_FLOAT_EQ(x, 16.0f);
    EXPECT_FLOAT_EQ(y, 16.0f);
    // No call resets the target here; the flip alone must do it.
    wqFlip();
    viewportCentre(x, y);
    EXPECT_FLOAT_EQ(x, kWidth / 2.0f);
    EXPECT_FLOAT_EQ(y, kHeight / 2.0f);
    wqReleaseSurface(target);
}

TEST_F(RenderTarget, SurfacesWithoutATextureAreRefused) {
    const WqSurfaceDesc image{0, 1, 32, 32, 10, 0};
    WqSurface* system = wqCreateSurface(&image);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(wqSetSurfaceAsRenderTarget(system), -1002);
    // A zeroed block stands for a pointer that is not a surface; it must be refused with the same
    // code.
    u32 not_a_surface[32] = {};
    EXPECT_EQ(wqSetSurfaceAsRenderTarget(reinterpret_cast<WqSurface*>(not_a_surface)), -1002);
    WqBmrChip* chip = wqCreateBmrChipFromSurface(system, nullptr, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(wqSetRenderTarget(chip), -1002);
    f32 x = 0, y = 0;
    viewportCentre(x, y);                            // still the back buffer
    EXPECT_FLOAT_EQ(x, kWidth / 2.0f);
    wqReleaseBmrChip(chip);
    wqReleaseSurface(system);
}

}  // namespace

// A plain test without the fixture, so no window is open. Null, which succeeds once initialised,
// gives -1001 here, so that check comes first.
TEST(RenderTargetBeforeInitialise, CannotRun) {
    EXPECT_EQ(wqSetSurfaceAsRenderTarget(nullptr), -1001);
    EXPECT_EQ(wqSetRenderTarget(nullptr), -1001);
}
