// The user and system profilers: numbered entries timed by begin and end calls, averaged per
// frame and traced once per report interval. Main thread only, as their callers are.
#include <atomic>
#include <cstring>

#include "kernel_internal.h"
#include "profiler.h"

namespace {

// Measures how long numbered stretches of code take and prints their average per frame. Begin and
// end add ticks to an entry, while wqUpdateAllProfilers, meant to run once per frame, counts
// frames and elapsed ticks and reports when the interval is full. Start values are relative to the
// last update, so a begin and its end must fall between the same two updates. The user and system
// profilers share this code and the clock but no entries. Until a profiler is initialised its
// count is zero, and timing calls on it do nothing.
struct ProfileEntry {
    u32 calls;
    u64 start;   // counter at the last begin, less the counter at the last update
    u64 total;   // ticks since the last report
    char name[16];
};
// 4 bytes of calls, 4 of padding, two 8-byte counters and 16 of name.
static_assert(sizeof(ProfileEntry) == 40);

struct Profiler {
    bool set_up = false;
    u32 count = 0;
    ProfileEntry* entries = nullptr;
    u32 frames = 0;
    u64 last_update = 0;
    u64 elapsed = 0;
    // Worked out once at initialisation, so the clock should be chosen before that.
    f32 ms_per_tick = 0;
    f32 interval_ms = 5000;
    u32 on = 1;
};

Profiler g_user;
Profiler g_system;
std::atomic<const ProfilerClock*> g_clock{nullptr};
std::atomic<const ProfilerClock*> g_platform_clock{nullptr};

u64 standingStill() { return 0; }
u64 oneTickPerMillisecond() { return 1000; }
const ProfilerClock kStill{standingStill, oneTickPerMillisecond};

// A clock that was set wins over the platform's. With neither, time stands still, so totals stay
// zero and no entry is printed.
const ProfilerClock& clock() {
    if (const ProfilerClock* set = g_clock.load()) return *set;
    if (const ProfilerClock* platform = g_platform_clock.load()) return *platform;
    return kStill;
}

u64 now() { return clock().now(); }

// Refuses a second call until the profiler is cleared. The entries are allocated before the
// profiler is touched, so a failure leaves it as it was.
s32 initialize(Profiler& p, u32 count) {
    if (p.set_up) return WQ_ERR_NOT_SUPPORTED;
    const u64 bytes = u64(count) * sizeof(ProfileEntry);
    ProfileEntry* entries = nullptr;
    if (count > 0) {
        // The allocator takes a 32-bit size, which at 40 bytes each allows at most 107374182
        // entries.
        if (bytes > 0xFFFFFFFFu) return WQ_ERR_NO_MEMORY;
        entries = static_cast<ProfileEntry*>(kernelAllocate(u32(bytes)));
        if (!entries) return WQ_ERR_NO_MEMORY;
        std::memset(entries, 0, bytes);
    }
    const u64 frequency = clock().frequency();
    // This also restores the interval and the switch, so both must be set after initialisation to
    // have an effect.
    p = Profiler{};
    p.set_up = true;
    p.count = count;
    p.entries = entries;
    p.ms_per_tick = frequency ? 1000.0f / f32(frequency) : 0.0f;
    p.last_update = now();
    return WQ_OK;
}

// Setting the same value again keeps the figures; a change in either direction clears them but
// keeps names and interval. Values are compared exactly, so going from 1 to 2 also clears.
void setSwitch(Profiler& p, u32 on) {
    if (p.on == on) return;
    p.on = on;
    p.frames = 0;
    p.elapsed = 0;
    for (u32 i = 0; i < p.count; ++i) {
        p.entries[i].calls = 0;
        p.entries[i].start = 0;
        p.entries[i].total = 0;
    }
    p.last_update = now();
}

void begin(Profiler& p, u32 index) {
    if (index >= p.count) return;
    ++p.entries[index].calls;
    p.entries[index].start = now() - p.last_update;
}

void end(Profiler& p, u32 index) {
    if (index >= p.count) return;
    ProfileEntry& e = p.entries[index];
    // With the last update at 1000, a begin at 1200 stores 200, and an end at 1500 adds 1500 - 200
    // - 1000 = 300.
    e.total += now() - e.start - p.last_update;
}

void setName(Profiler& p, u32 index, const char* name) {
    if (index >= p.count || !name) return;
    std::strncpy(p.entries[index].name, name, 15);
    p.entries[index].name[15] = '\0';
}

void report(Profiler& p) {
    for (u32 i = 0; i < p.count; ++i) {
        ProfileEntry& e = p.entries[i];
        if (e.total == 0) continue;  // nothing measured: keeps its call count
        // The frame count is at least 1, since update raises it before reporting. At 0.0001 ms per
        // tick, 600000 ticks over 300 frames give 0.2 ms.
        const f64 ms = f64(e.total) * p.ms_per_tick / p.frames;
        const f64 percent = p.elapsed ? 100.0 * f64(e.total) / f64(p.elapsed) : 0.0;
        wqTrace("WqlKrnl : [%03u] %-15s: %6.2f (msec) %2.2f (percent) %u (calls)\n", i, e.name, ms, percent,
                e.calls / p.frames);
        e.calls = 0;
        e.total = 0;
    }
    p.frames = 0;
    p.elapsed = 0;
}

void update(Profiler& p) {
    if (p.count == 0 || !p.on) return;
    const u64 t = now();
    ++p.frames;
    p.elapsed += t - p.last_update;
    if (f32(p.elapsed) * p.ms_per_tick >= p.interval_ms) report(p);
    // Uses the time read before the report, so the time spent tracing falls into the next frame.
    p.last_update = t;
}

}  // namespace

// Returns the clock set before, so a caller can put it back; null falls back to the platform
// clock. The pointer is kept, so the clock must outlive its use.
const ProfilerClock* profilerSetClock(const ProfilerClock* clock) { return g_clock.exchange(clock); }

void profilerSetPlatformClock(const ProfilerClock* clock) { g_platform_clock = clock; }

// At start-up and at tear-down: the entries live in the system pool, which the tear-down
// releases whole, so they are forgotten rather than freed, and no later call reaches them.
void profilersClear() {
    g_user = Profiler{};
    g_system = Profiler{};
}

WQ_API s32 wqInitializeProfiler(u32 count, u32) { return initialize(g_user, count); }
WQ_API void wqSetProfileSwitch(u32 on) { setSwitch(g_user, on); }
// Takes effect at the next update; with 0, each update of a running profiler reports.
WQ_API void wqSetProfileInterval(u32 milliseconds) { g_user.interval_ms = f32(milliseconds); }
WQ_API void wqBeginProfile(u32 index) { begin(g_user, index); }
WQ_API void wqEndProfile(u32 index) { end(g_user, index); }
WQ_API void wqSetProfileName(u32 index, const char* name) { setName(g_user, index, name); }

WQ_API s32 wqInitializeSystemProfiler(u32 count, u32) { return initialize(g_system, count); }
WQ_API void wqSetSystemProfileSwitch(u32 on) { setSwitch(g_system, on); }
WQ_API void wqSetSystemProfileInterval(u32 milliseconds) { g_system.interval_ms = f32(milliseconds); }
WQ_API void wqBeginSystemProfile(u32 index) { begin(g_system, index); }
WQ_API void wqEndSystemProfile(u32 index) { end(g_system, index); }
WQ_API void wqSetSystemProfileName(u32 index, const char* name) { setName(g_system, index, name); }

WQ_API void wqUpdateAllProfilers() {
    update(g_user);
    update(g_system);
}

void profilersReleaseForTest() {
    // Released before the clearing, which drops the only pointers to the entries.
    kernelRelease(g_user.entries);
    kernelRelease(g_system.entries);
    profilersClear();
}
