// A small program on the kernel alone: the main window, shown, with frames at the vblank
// pace until the window is closed. A window hook paints the frame and vblank counts.
#include <windows.h>

#include <cstdio>

#include "wq_kernel.h"

namespace {

KernelWindow* g_window;
HWND g_hwnd;
u32 g_start_tick;

// Returns 0 for messages it leaves alone; after painting it stores a result in the record and
// returns 1.
int paintHook(HWND hwnd, u32 message, uintptr_t, intptr_t, WindowMessage* record, void*) {
    if (message != WM_PAINT) return 0;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Ticks are divided by 1000, so 120 frames over 2000 ticks show as 60.0 frames/s; zero elapsed
    // time shows 0.0 instead of dividing by zero.
    const double seconds = (wqGetTickCount() - g_start_tick) / 1000.0;
    char text[160];
    std::snprintf(text, sizeof text, "frame %u    vblank %u    %.1f frames/s\n\nClose the window to end.",
                  wqGetLoopCount(), wqGetVblankCount(), seconds > 0 ? wqGetLoopCount() / seconds : 0.0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(90, 220, 110));
    DrawTextA(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    EndPaint(hwnd, &paint);
    record->result = 0;
    return 1;
}

int demoInit() {
    wqSetTitle("WQL Kernel Demo", "WQL kernel demo");
    wqAddWindowHook(paintHook, nullptr);
    if (wqInitializeEx(0x2000000, 6000) < 0) return 0;
    g_window = wqGetMainWindow();
    if (!g_window) return 0;
    wqGetWindowNativeHandle(g_window, &g_hwnd);
    // 640 x 480 is the outer size, borders and caption included, so the client area is smaller.
    SetWindowPos(g_hwnd, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    wqSetWindowVisibility(g_window, 1);
    g_start_tick = wqGetTickCount();
    return 1;
}

int demoFrame() {
    // Repaints on every 15th loop count; FALSE skips the background erase because paintHook fills
    // the whole client area itself.
    if (wqGetLoopCount() % 15 == 0) InvalidateRect(g_hwnd, nullptr, FALSE);
    return 0;
}

void demoTerm() { wqTerminate(); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return wqMain(demoInit, demoFrame, demoTerm, 0) == 0 ? 0 : 1; }
