// The profilers' clock in the native build: the steady clock, in nanoseconds.
#include <chrono>

#include "kernel_internal.h"
#include "profiler.h"

namespace {

u64 steadyNow() {
    return u64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count());
}

u64 nanosecondsPerSecond() { return 1000000000u; }

const ProfilerClock kClock{steadyNow, nanosecondsPerSecond};

}  // namespace

void profilersStart() {
    profilerSetPlatformClock(&kClock);
    profilersClear();
}
