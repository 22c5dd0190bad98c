// The display's own operations on a real Direct3D 8 device: what initialise builds, what
// getCaps answers for it, present, and a failed initialise that leaves nothing behind.
#include <cstring>

#include "draw_codes.h"
#include "draw_d3d8.h"
#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

TEST(Display, GetCapsAnswersForTheDeviceInitialiseMade) {
    ASSERT_EQ(initialiseWindow(), 0);
    Display& d = display();
    ASSERT_NE(d.device, nullptr);
    DWORD behaviour = 0xFFFFFFFFu;
    D3DPRESENT_PARAMETERS presentation;
    std::memset(&presentation, 0xCD, sizeof presentation);
    const D3DCAPS8& caps = d.getCaps(&behaviour, &presentation);

    D3DCAPS8 live{};
    ASSERT_TRUE(SUCCEEDED(d.device->GetDeviceCaps(&live)));
    EXPECT_EQ(std::memcmp(&caps, &live, sizeof live), 0) << "the caps read from the device";
    EXPECT_TRUE(behaviour == D3DCREATE_HARDWARE_VERTEXPROCESSING || behaviour == D3DCREATE_SOFTWARE_VERTEXPROCESSING)
        << std::hex << behaviour;
    // The presentation the library asked for: a 640 x 480 window with copy swap.
    EXPECT_EQ(presentation.BackBufferWidth, kWidth);
    EXPECT_EQ(presentation.BackBufferHeight, kHeight);
    EXPECT_TRUE(presentation.Windowed);
    EXPECT_EQ(presentation.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(presentation.hDeviceWindow, d.hwnd);
    EXPECT_TRUE(presentation.EnableAutoDepthStencil);
    EXPECT_EQ(&d.getCaps(), &caps) << "the same stored caps without the outputs";

    EXPECT_TRUE(d.present());
    wqDrawTerminate();
    EXPECT_EQ(d.device, nullptr);
    EXPECT_FALSE(d.present()) << "no device, nothing presented";
}

// Initialise on a display of its own, next to the library's (not running here). It lives as
// long as the program: the window hook that a successful initialise installs keeps its address.
TEST(Display, AFailedInitialiseLeavesNothingMadeAndASuccessfulOneTerminatesClean) {
    static Display d;
    struct Case { u32 depth_bits; s32 result; };
    // No depth format answers to 12 bits: no presentation.
    for (const Case c : {Case{12, DRAW_ERR_NO_PRESENTATION}, Case{24, 0}}) {
        SCOPED_TRACE(c.depth_bits);
        const ScreenMode mode = screenModeExplicit(kWidth, kHeight, 32, SCREEN_WINDOWED | SCREEN_HIDDEN, c.depth_bits, 2);
        ASSERT_EQ(d.initialise(mode), c.result);
        if (c.result == 0) {
            ASSERT_NE(d.device, nullptr);
            D3DCAPS8 live{};
            d.device->GetDeviceCaps(&live);
            EXPECT_EQ(std::memcmp(&d.getCaps(), &live, sizeof live), 0);
            d.terminate();
        }
        EXPECT_EQ(d.device, nullptr);
        EXPECT_EQ(d.d3d, nullptr);
        EXPECT_EQ(d.window, nullptr);
        EXPECT_EQ(d.hwnd, nullptr);
        EXPECT_EQ(d.d3d8_module, nullptr);
        EXPECT_EQ(d.back_colour, nullptr);
    }
}

}  // namespace
