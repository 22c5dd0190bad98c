// wqMain, the main loop, the frame period and the vblank timer.
#include "application_win32.h"

#include <mmsystem.h>

#include <cstring>

#include "frame_period.h"

namespace {

Application g_application;

// The longest single wait for a vblank. A timer that stops ticking (or never started)
// must not hold the loop for ever, so every wait is re-checked at this pace.
constexpr DWORD kVblankWaitSliceMs = 50;

void CALLBACK vblankTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* timer = reinterpret_cast<VblankTimer*>(user);
    timer->count.fetch_add(1, std::memory_order_release);
    SetEvent(timer->event);
}

bool timerRunning() { return g_application.timer.timer_id != 0 && g_application.timer.event; }

void splitModulePath(Application& app) {
    GetModuleFileNameA(nullptr, app.module_path, sizeof app.module_path);
    app.module_path[sizeof app.module_path - 1] = '\0';
    std::strcpy(app.executable_folder, app.module_path);
    char* cut = std::strrchr(app.executable_folder, '\\');
    if (!cut) cut = std::strrchr(app.executable_folder, '/');
    if (cut) *cut = '\0';
}

// Waits for the period's target count. Returns false when a window message arrived first.
bool waitForPeriodStart() {
    FramePeriod& period = g_application.period;
    VblankTimer& timer = g_application.timer;
    u32 count = timer.count.load(std::memory_order_acquire);
    while (!framePeriodStarted(count, period.period_start, period.wait_length)) {
        if (!timerRunning()) break;  // no vblank source: never wait for one
        const DWORD woke = MsgWaitForMultipleObjects(1, &timer.event, FALSE, kVblankWaitSliceMs, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + 1) return false;
        if (woke == WAIT_FAILED) break;
        count = timer.count.load(std::memory_order_acquire);
    }
    // Vblanks missed while a frame ran are not made up: the next period starts now.
    period.period_start = count;
    return true;
}

void runMainLoop(AppFrameProc frame) {
    for (;;) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            if (message.message == WM_QUIT) return;
            continue;
        }
        if (windowIsClosed(g_application.main_window)) return;
        if (!waitForPeriodStart()) continue;
        ++g_application.period.loop_count;
        if (frame && frame() == -1) return;
    }
}

}  // namespace

Application& application() { return g_application; }

void prepareApplication() {
    Application& app = g_application;
    std::strcpy(app.class_name, "WQL Application");
    std::strcpy(app.title, app.class_name);
    app.instance = GetModuleHandleA(nullptr);
    app.instance_mutex = nullptr;
    app.main_window = nullptr;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    app.show_mode = startup.wShowWindow;
    splitModulePath(app);
    const char* line = GetCommandLineA();
    std::strncpy(app.command_line, line ? line : "", sizeof app.command_line - 1);
    app.command_line[sizeof app.command_line - 1] = '\0';
    app.arg_count = splitCommandLine(app.command_line, app.args);
}

void vblankTimerStart() {
    VblankTimer& timer = g_application.timer;
    if (timer.timer_id) return;
    timer.count = 0;
    if (!timer.event) timer.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    TIMECAPS caps{};
    UINT resolution = 1;
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR)
        resolution = caps.wPeriodMin < 1 ? 1 : (caps.wPeriodMin > caps.wPeriodMax ? caps.wPeriodMax : caps.wPeriodMin);
    timer.resolution = resolution;
    timeBeginPeriod(resolution);
    timer.tick_ms = 16;
    timer.timer_id = timer.event ? timeSetEvent(timer.tick_ms, resolution, vblankTick,
                                                reinterpret_cast<DWORD_PTR>(&timer), TIME_PERIODIC)
                                 : 0;
    if (!timer.timer_id) {
        // Without a timer nothing would ever wake a vblank wait; waits then return at once.
        timeEndPeriod(resolution);
        timer.resolution = 0;
        wqTrace("WqlKrnl : vblank timer could not be started.\n");
    }
}

void vblankTimerStop() {
    VblankTimer& timer = g_application.timer;
    if (timer.timer_id) {
        timeKillEvent(timer.timer_id);
        timeEndPeriod(timer.resolution);
        timer.timer_id = 0;
    }
    if (timer.event) {
        CloseHandle(timer.event);
        timer.event = nullptr;
    }
    timer.count = 0;
}

WQ_API int wqMain(AppInitProc init, AppFrameProc frame, AppTermProc term, u32) {
    wqBeginProcess(0);
    int result = -1;
    if (init && init() != 0) {
        runMainLoop(frame);
        if (term) term();
        result = 0;
    }
    wqEndProcess();
    return result;
}

WQ_API u32 wqGetAppArgCount() { return g_application.arg_count; }

WQ_API char* wqGetAppArg(u32 index) {
    return index < g_application.arg_count ? g_application.args[index] : nullptr;
}

WQ_API WqNativeModule wqGetApplicationInstance() { return g_application.instance; }

WQ_API void wqSetPeriodInterval(u32 interval) {
    g_application.period.requested_interval = interval;
    g_application.period.wait_length = interval == 1 ? 1 : 0;
}

WQ_API int wqWaitForPeriodStart() { return waitForPeriodStart() ? 1 : 0; }
WQ_API u32 wqGetLoopCount() { return g_application.period.loop_count; }
WQ_API void wqResetLoopCount() { g_application.period.loop_count = 0; }

WQ_API u32 wqGetVblankCount() { return g_application.timer.count.load(std::memory_order_acquire); }
WQ_API f32 wqGetDisplayFrequency() { return 59.94f; }
WQ_API void wqSetDisplayFrequency(f32) {}

WQ_API s32 wqWaitVblankEx(int mode) {
    VblankTimer& timer = g_application.timer;
    if (!timerRunning()) return 1;
    // Waits for the next tick seen through the count, so a tick that another waiter took
    // from the shared auto-reset event still ends this wait.
    auto waitNextTick = [&timer] {
        const u32 seen = timer.count.load(std::memory_order_acquire);
        ResetEvent(timer.event);
        while (timer.count.load(std::memory_order_acquire) == seen && timerRunning())
            WaitForSingleObject(timer.event, kVblankWaitSliceMs);
    };
    waitNextTick();
    if (mode == 2 && (timer.count.load(std::memory_order_acquire) & 1)) waitNextTick();
    return 1;
}

WQ_API s32 wqWaitVblank() { return wqWaitVblankEx(1); }
