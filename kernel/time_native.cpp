// The calendar clock in the native build, as the Windows build reads it: whole seconds since
// 1970 (the game seeds its random generator with it), or a test's own clock.
#include <ctime>

#include "kernel_internal.h"

namespace {
KernelClockSec g_clock = nullptr;
} // namespace

KernelClockSec kernelSetClockForTest(KernelClockSec clock) {
    const KernelClockSec previous = g_clock;
    g_clock = clock;
    return previous;
}

WQ_API u32 wqGetTimeSec() { return g_clock ? g_clock() : u32(std::time(nullptr)); }
