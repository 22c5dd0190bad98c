// The profilers' clock: the performance counter on Windows, the steady clock natively;
// tests install a clock they move by hand.
#pragma once

#include "wq_types.h"

struct ProfilerClock {
    u64 (*now)();
    u64 (*frequency)();  // ticks per second
};

// The platform's clock is installed by profilersStart (profiler_clock_*.cpp); until then
// (and in a build without one) the profilers read a clock that stands still.
void profilerSetPlatformClock(const ProfilerClock* clock);
const ProfilerClock* profilerSetClock(const ProfilerClock* clock);  // previous; null: the platform's
void profilersReleaseForTest();  // frees both profilers' entries and makes them empty again
