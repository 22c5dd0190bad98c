// The profilers' clock on Windows: the performance counter.
#include <windows.h>

#include "kernel_internal.h"
#include "profiler.h"

namespace {

// The counter's signed 64-bit QuadPart is carried as u64 to fit the ProfilerClock signature.
u64 counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return u64(now.QuadPart);
}

u64 counterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return u64(frequency.QuadPart);
}

const ProfilerClock kClock{counterNow, counterFrequency};

}  // namespace

// kClock has static storage, so the pointer handed over stays valid after this call returns.
void profilersStart() {
    profilerSetPlatformClock(&kClock);
    profilersClear();
}
