// Library load, process preparation, kernel start-up and tear-down.
#include "application_win32.h"
#include "memory_host.h"

namespace {

HINSTANCE g_kernel_module = nullptr;

void traceToDebugger(const char* text) { OutputDebugStringA(text); }

}  // namespace

HINSTANCE kernelModule() { return g_kernel_module; }

// Thread notifications are switched off on attach, so just the two process reasons are handled.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_kernel_module = module;
        DisableThreadLibraryCalls(module);
        traceSetDefaultSink(traceToDebugger);
        memorySetHost(&platformMemoryHost());  // before any export can reach the system pool
        threadsProcessAttach();
    } else if (reason == DLL_PROCESS_DETACH) {
        threadsProcessDetach();
    }
    return TRUE;
}

WQ_API s32 wqBeginProcess(u32) {
    Application& app = application();
    // The one-time set-up is guarded by `prepared`, so a repeated call reaches prepareApplication
    // alone.
    if (!app.prepared) {
        libraryRegistryCreate();
        windowSystemCreate();
        vblankTimerStop();
        app.period = FramePeriod{};
        app.prepared = true;
    }
    prepareApplication();
    return 0;
}

WQ_API s32 wqInitializeEx(u32 system_memory_size, u32 block_count) {
    if (!application().prepared) wqBeginProcess(0);  // a program that skipped wqMain
    traceKernelBanner();
    const s32 memory = memorySystemStart(system_memory_size, block_count);
    // Memory comes first, and a failure returns before the systems below are started.
    if (memory < 0) return memory;
    threadsStartMainContext();
    fileSystemStart();
    requestSystemStart();
    performanceCounterStart();
    profilersStart();
    deviceRegistryStart();
    globalSemaphoreCreate();
    vblankTimerStart();
    windowClassRegister();  // a failure leaves the kernel without a main window, as documented
    Application& app = application();
    // A main window that already exists is kept.
    if (!app.main_window) wqCreateMainWindow();
    if (app.executable_folder[0]) {
        mountRootOnce(app.executable_folder);
        SetCurrentDirectoryA(app.executable_folder);
    }
    return 0;
}

WQ_API s32 wqInitialize() { return wqInitializeEx(0xFFFFFFFFu, 1024); }

WQ_API s32 wqTerminate() {
    Application& app = application();
    if (app.main_window) {
        KernelWindow* window = app.main_window;
        // The field is cleared before the release, so code running during it no longer finds the
        // dying window as the main one.
        app.main_window = nullptr;
        wqReleaseWindow(window);
    }
    windowClassUnregister();
    vblankTimerStop();
    globalSemaphoreClose();
    // Waits for pending commands, may close files nobody collected and releases the request
    // memory, so it must come before the file system is detached and the memory system stops.
    requestSystemStop();
    fileSystemDetachHab();
    threadsStopMainContext();
    profilersClear();  // their entries go with the system pool
    memorySystemStop();
    return 0;
}

// Tears the kernel down itself, so a separate wqTerminate is not needed. wqTerminate leaves
// `prepared` set; clearing it here makes the next wqBeginProcess do its full set-up again.
WQ_API s32 wqEndProcess() {
    wqTerminate();
    Application& app = application();
    if (app.instance_mutex) {
        CloseHandle(app.instance_mutex);
        app.instance_mutex = nullptr;
    }
    if (app.prepared) {
        windowSystemDestroy();
        vblankTimerStop();
        app.prepared = false;
    }
    return 0;
}
