// Full screen on the test rig's X server: the mode chooser takes the smallest adapter mode
// that holds the request, the device presents into it, resets move between full screen and
// a window, and terminate gives the window its own style back.
#include <windows.h>

#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

LONG mainWindowStyle() {
    KernelWindow* window = wqGetMainWindow();
    WqNativeWindow hwnd = nullptr;
    if (window) wqGetWindowNativeHandle(window, &hwnd);
    return hwnd ? GetWindowLongA(reinterpret_cast<HWND>(hwnd), GWL_STYLE) : 0;
}

void expectClearedTo(u32 width, u32 height) {
    wqSetClearColor(0, 0, 1, 1);
    wqClearScreen();
    expectColour(width / 2, height / 2, {0, 0, 255});
    expectColour(width - 1, height - 1, {0, 0, 255});
    wqFlip();
}

TEST(FullScreen, TakesAModeThatHoldsTheRequestAndGoesBackToAWindow) {
    KernelWindow* held = wqCreateMainWindow();  // the window outlives the library's reference
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 8, 24, 2), 0);  // full screen, copy swap
    u32 w = 0, h = 0;
    wqGetScreenSize(&w, &h);
    EXPECT_GE(w, kWidth);  // the rig's only mode is larger than the request
    EXPECT_GE(h, kHeight);
    EXPECT_TRUE(mainWindowStyle() & WS_POPUP);
    expectClearedTo(w, h);

    ASSERT_EQ(wqDrawResetEx(kWidth, kHeight, 32, 1 | 8, 24, 2), 0);  // to a window
    wqGetScreenSize(&w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_FALSE(mainWindowStyle() & WS_POPUP);
    expectClearedTo(w, h);

    ASSERT_EQ(wqDrawResetEx(kWidth, kHeight, 32, 8, 24, 2), 0);  // and back
    EXPECT_TRUE(mainWindowStyle() & WS_POPUP);
    EXPECT_GE(wqDrawTerminate(), 0);
    const LONG after = mainWindowStyle();
    EXPECT_NE(after, 0);
    EXPECT_FALSE(after & WS_POPUP);  // terminate leaves the window in its own style
    wqReleaseWindow(held);
}

}  // namespace
