// What the Wine tests that drive the rig's X server share: running a Linux program through
// Wine's start /unix (a Unix program started directly gives no handle to wait on), typing with
// xdotool (XTest) and focusing a window for it (the rig's Xvfb runs no window manager: keys go
// where the X focus is).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace wine_unix {

inline void pump_messages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

// Runs a program of the rig's Linux side, bounded in time; true when it ended in time. On a
// loaded rig Wine now and then fails to start start.exe at all: a start that failed ran nothing,
// so it is tried again (a program that started and outlasted the bound is not).
inline bool run_unix(const std::string& program_and_arguments, DWORD timeout_ms = 15000) {
    std::string command = "start.exe /wait /unix " + program_and_arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    bool started = false;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt > 0) Sleep(500);
        started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process) != 0;
        if (!started)
            fprintf(stderr, "run_unix: start.exe did not start (error %lu): %s\n", GetLastError(), command.c_str());
    }
    if (!started) return false;
    const DWORD waited = WaitForSingleObject(process.hProcess, timeout_ms);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waited == WAIT_OBJECT_0;
}

// xdotool with the given arguments, then the messages pumped so that Wine delivers the events
// (to DirectInput as well).
inline bool xdotool(const std::string& arguments) {
    const bool ended = run_unix("/usr/bin/xdotool " + arguments, 10000);
    pump_messages(200);
    return ended;
}

// Shows and focuses a window for typing, in Windows and in X.
inline void focus_for_typing(HWND window) {
    SetForegroundWindow(window);
    SetFocus(window);
    pump_messages(300);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    xdotool(std::string("search --name \"") + title + "\" windowfocus --sync");
}

}  // namespace wine_unix
