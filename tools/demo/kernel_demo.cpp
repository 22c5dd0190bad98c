// A small program on the kernel alone: the main window, shown, with frames at the vblank
// pace until the window is closed. The title shows the frame and vblank counts.
#include <windows.h>

#include <cstdio>

#include "wq_kernel.h"

namespace {

KernelWindow* g_window;
u32 g_start_tick;

int demoInit() {
    wqSetTitle("WQL Kernel Demo", "WQL kernel demo");
    if (wqInitializeEx(0x2000000, 6000) < 0) return 0;
    g_window = wqGetMainWindow();
    if (!g_window) return 0;
    HWND hwnd = nullptr;
    wqGetWindowNativeHandle(g_window, &hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    wqSetWindowVisibility(g_window, 1);
    g_start_tick = wqGetTickCount();
    return 1;
}

int demoFrame() {
    const u32 frames = wqGetLoopCount();
    if (frames % 30 == 0) {
        HWND hwnd = nullptr;
        wqGetWindowNativeHandle(g_window, &hwnd);
        const double seconds = (wqGetTickCount() - g_start_tick) / 1000.0;
        char title[128];
        std::snprintf(title, sizeof title, "WQL kernel demo - frame %u, vblank %u, %.1f frames/s", frames,
                      wqGetVblankCount(), seconds > 0 ? frames / seconds : 0.0);
        SetWindowTextA(hwnd, title);
    }
    return 0;
}

void demoTerm() { wqTerminate(); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return wqMain(demoInit, demoFrame, demoTerm, 0) == 0 ? 0 : 1;
}
