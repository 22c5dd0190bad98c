// The setup program of the installer's run tests. Usage:
//   probe.exe MARKER [CHECKED_FILE [GATE_EVENT]]
// Becomes ready for input at once, then waits (at most 20 s) for GATE_EVENT when given,
// pauses briefly so that the installer sees it running, and writes MARKER in its working
// folder: "args=N" and whether CHECKED_FILE was there while it ran.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Waiting on its message queue once makes the process idle, which ends the installer's
    // WaitForInputIdle.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    if (__argc < 2) return 2;
    if (__argc > 3) {
        const HANDLE gate = OpenEventA(SYNCHRONIZE, FALSE, __argv[3]);
        if (gate) {
            WaitForSingleObject(gate, 20000);
            CloseHandle(gate);
        }
    }
    Sleep(300);
    const bool present = __argc > 2 && GetFileAttributesA(__argv[2]) != INVALID_FILE_ATTRIBUTES;
    FILE* marker = std::fopen(__argv[1], "wb");
    if (!marker) return 3;
    std::fprintf(marker, "args=%d;%s", __argc - 1, present ? "present" : "missing");
    std::fclose(marker);
    return 0;
}
