// Clock, tick count and the performance counter.
#include <windows.h>

#include <atomic>
#include <ctime>

#include "kernel_internal.h"

namespace {

std::atomic<s64> g_counter_frequency{0};
std::atomic<s64> g_counter_zero{0};

s64 counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The frequency never changes while the system runs, so asking before start-up is harmless
// and keeps callers that divide by it away from a zero.
s64 counterFrequency() {
    s64 frequency = g_counter_frequency.load();
    if (frequency == 0) {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        frequency = value.QuadPart;
        g_counter_frequency.store(frequency);
    }
    return frequency;
}

}  // namespace

void performanceCounterStart() {
    counterFrequency();
    g_counter_zero.store(counterNow());
}

WQ_API u32 wqGetTickCount() { return GetTickCount(); }

WQ_API void wqSleep(u32 milliseconds) { Sleep(milliseconds); }

WQ_API void wqGetTime(u16* six_words) {
    if (!six_words) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    six_words[0] = now.wYear;
    six_words[1] = now.wMonth;
    six_words[2] = now.wDay;
    six_words[3] = now.wHour;
    six_words[4] = now.wMinute;
    six_words[5] = now.wSecond;
}

WQ_API u32 wqGetTimeSec() { return u32(std::time(nullptr)); }

// Differences of the low 32 bits: callers measure short spans, and the subtraction wraps.
WQ_API u32 wqGetPerformanceCounter() { return u32(counterNow()) - u32(g_counter_zero.load()); }

WQ_API f64 wqGetPerformanceFrequency() { return f64(counterFrequency()); }

WQ_API void wqResetPerformanceCounter() { g_counter_zero.store(counterNow()); }
