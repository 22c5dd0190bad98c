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

// Runs a program of the rig's Linux side, bounded in time; true when start.exe ended in time. That
// is not the program's end: start /wait comes back once the Unix program has been started (Wine
// has no handle to wait on for it), so what it does may still be under way; run_xdotool waits for
// xdotool's work. On a loaded rig Wine now and then fails to start start.exe at all: a start that
// failed ran nothing, so it is tried again (a program that started and outlasted the bound is not).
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

// xdotool's commands (chained: "keydown a sleep 0.25 keyup a"), returning once every one of them
// has been carried out: a last `exec` makes a file that is waited for. False when xdotool did not
// start or did not finish within the time. Without the wait, two calls ran side by side: a key's
// release still waiting in the first came after the second's press of the same key, which the
// program then saw as held on, not pressed again (TOUFU lost its second U).
inline bool run_xdotool(const std::string& commands, DWORD timeout_ms = 15000) {
    static LONG runs = 0;
    const std::string done = "/tmp/xdotool-done-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(InterlockedIncrement(&runs));
    std::string dos = "Z:" + done;
    for (char& c : dos)
        if (c == '/') c = '\\';
    DeleteFileA(dos.c_str());
    const DWORD start = GetTickCount();
    if (!run_unix("/usr/bin/xdotool " + commands + " exec /usr/bin/touch " + done, timeout_ms)) return false;
    while (GetFileAttributesA(dos.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > timeout_ms) return false;
        Sleep(10);
    }
    DeleteFileA(dos.c_str());
    return true;
}

// xdotool with the given arguments, then the messages pumped so that Wine delivers the events
// (to DirectInput as well).
inline bool xdotool(const std::string& arguments) {
    const bool ended = run_xdotool(arguments, 10000);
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
