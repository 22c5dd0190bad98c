// The kernel's process object, shared by the loop, the window system and start-up.
#pragma once

#include <windows.h>

#include <atomic>

#include "command_line.h"
#include "kernel_internal.h"

// The 16 ms multimedia timer that stands in for a display's vertical blank.
struct VblankTimer {
    UINT timer_id = 0;                // 0 while stopped
    HANDLE event = nullptr;           // auto-reset, set on every tick
    std::atomic<u32> count{0};        // raised by the timer thread, read by anyone
    UINT resolution = 0;
    u32 tick_ms = 16;
};

struct FramePeriod {
    u32 requested_interval = 1;
    u32 loop_count = 0;
    u32 period_start = 0;
    u32 wait_length = 1;              // 1 when the interval is exactly 1, else 0
};

struct Application {
    bool prepared = false;
    char class_name[256] = "WQL Application";
    char title[256] = "WQL Application";
    HINSTANCE instance = nullptr;
    u32 show_mode = 0;
    HANDLE instance_mutex = nullptr;
    char module_path[MAX_PATH] = {};
    char executable_folder[MAX_PATH] = {};
    char command_line[4096] = {};
    u32 arg_count = 0;
    char* args[kMaxAppArgs] = {};
    KernelWindow* main_window = nullptr;
    FramePeriod period;
    VblankTimer timer;
};

Application& application();
HINSTANCE kernelModule();

// Vblank timer and loop (application_win32.cpp).
void vblankTimerStart();
void vblankTimerStop();
void prepareApplication();

// Window system (window_win32.cpp).
void windowSystemCreate();
void windowSystemDestroy();
s32 windowClassRegister();
void windowClassUnregister();
bool windowIsClosed(KernelWindow* window);

// Library registry (library_registry_win32.cpp).
void libraryRegistryCreate();
void traceKernelBanner();
