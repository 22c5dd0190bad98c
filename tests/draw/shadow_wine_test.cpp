// Shadow volumes on a Direct3D 8 device: with a stencil buffer, a volume that reaches through a
// receiving quad marks exactly the pixels where the quad lies inside it, and the shadow draw
// darkens exactly those by the shadow colour; a volume wholly behind the quad marks nothing.
// Without a stencil buffer (a 32-bit depth buffer) every shadow call gives its error.
#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// A kind-3 quad facing the viewer (clockwise on the screen), or facing away.
void face(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, bool towards) {
    const u32 c = 0xFF0000FF;  // blue: any colour drawn by mistake would show
    const ScreenVertex front[4] = {{x0, y0, z, 1, c, 0, 0, 0}, {x1, y0, z, 1, c, 0, 0, 0},
                                   {x0, y1, z, 1, c, 0, 0, 0}, {x1, y1, z, 1, c, 0, 0, 0}};
    const ScreenVertex back[4] = {front[0], front[2], front[1], front[3]};
    ASSERT_EQ(wqDrawPrimitive(5, 3, towards ? front : back, 4, 0), 0);
}

// A closed box seen from the front: its front face at z0, its back face at z1.
void volume(f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1) {
    face(x0, y0, x1, y1, z0, true);
    face(x0, y0, x1, y1, z1, false);
}

class ShadowsOnDevice : public ::testing::Test {
protected:
    void TearDown() override {
        wqFlip();
        wqDrawTerminate();
    }
    // White background, a grey receiver over (100, 100) - (300, 300) at depth 0.5.
    static void receiver() {
        beginFrame(1, 1, 1);
        wqSetTextureFunction(0, 0);  // vertex colours
        wqDisable(19);
        screenQuad(100, 100, 300, 300, 0.5f, 0xFF808080);
    }
};

TEST_F(ShadowsOnDevice, AVolumeThroughTheReceiverDarkensExactlyTheCoveredPixels) {
    ASSERT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 1 | 8, 24, 2), 0);  // 24 bits: with a stencil
    wqEnable(12);
    wqEnable(19);
    ASSERT_EQ(wqSetShadowColor(0, 0, 0, 0.5f), 0);
    for (int mode : {2, 3}) {
        receiver();
        wqEnable(19);
        ASSERT_EQ(wqResetShadowRegion(), 0);
        ASSERT_EQ(wqBeginShadowVolume(mode), 0);
        EXPECT_EQ(wqBeginShadowVolume(mode), -1031);
        EXPECT_EQ(wqDrawShadow(0), -1031);  // not inside a pass
        volume(200, 150, 400, 250, 0.3f, 0.7f);  // reaches through the receiver
        volume(120, 120, 180, 180, 0.6f, 0.8f);  // wholly behind it
        volume(120, 260, 180, 290, 0.1f, 0.2f);  // wholly in front of it
        ASSERT_EQ(wqEndShadowVolume(), 0);
        EXPECT_EQ(wqEndShadowVolume(), -1031);
        // The pass drew no colour.
        ASSERT_EQ(wqEndScene(), 0);
        const Frame before = capture();
        expectColour(before, 250, 200, {128, 128, 128}, 2);
        expectColour(before, 350, 200, {255, 255, 255}, 2);
        ASSERT_EQ(wqBeginScene(), 0);
        ASSERT_EQ(wqDrawShadow(0), 0);
        ASSERT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        const Rgb dark{64, 64, 64}, grey{128, 128, 128}, white{255, 255, 255};
        expectColour(f, 250, 200, dark, 3);   // receiver inside the volume
        expectColour(f, 201, 151, dark, 3);   // its corners
        expectColour(f, 299, 249, dark, 3);
        expectColour(f, 198, 200, grey, 3);   // just outside it
        expectColour(f, 250, 148, grey, 3);
        expectColour(f, 302, 200, white, 3);  // the volume beyond the receiver: nothing to shade
        expectColour(f, 350, 200, white, 3);
        expectColour(f, 150, 150, grey, 3);   // behind the receiver
        expectColour(f, 150, 275, grey, 3);   // in front of it
        wqFlip();
    }
}

TEST_F(ShadowsOnDevice, AShadowDrawWithFlagOneClearsWhatItShades) {
    ASSERT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 1 | 8, 24, 2), 0);
    wqEnable(12);
    ASSERT_EQ(wqSetShadowColor(0, 0, 0, 0.5f), 0);
    receiver();
    wqEnable(19);
    ASSERT_EQ(wqResetShadowRegion(), 0);
    ASSERT_EQ(wqBeginShadowVolume(2), 0);
    volume(200, 150, 400, 250, 0.3f, 0.7f);
    ASSERT_EQ(wqEndShadowVolume(), 0);
    ASSERT_EQ(wqDrawShadow(1), 0);
    ASSERT_EQ(wqDrawShadow(0), 0);  // nothing left marked: no second darkening
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(250, 200, {64, 64, 64}, 3);
}

TEST_F(ShadowsOnDevice, WithoutAStencilBufferOrCapabilityTwelveEveryCallRefuses) {
    ASSERT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 1 | 8, 32, 2), 0);  // as the game asks: no stencil
    wqEnable(12);
    EXPECT_EQ(wqBeginShadowVolume(2), -1031);
    EXPECT_EQ(wqDrawShadow(0), -1031);
    EXPECT_EQ(wqResetShadowRegion(), -1031);
    EXPECT_EQ(wqEndShadowVolume(), -1031);
    EXPECT_EQ(wqSetShadowColor(0, 0, 0, 1), 0);
    wqDrawTerminate();
    ASSERT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 1 | 8, 24, 2), 0);
    EXPECT_EQ(wqBeginShadowVolume(2), -1031);  // capability 12 off
    EXPECT_EQ(wqDrawShadow(0), -1031);
    EXPECT_EQ(wqResetShadowRegion(), -1031);
    wqEnable(12);
    EXPECT_EQ(wqBeginShadowVolume(2), 0);
    EXPECT_EQ(wqEndShadowVolume(), 0);
}

}  // namespace
