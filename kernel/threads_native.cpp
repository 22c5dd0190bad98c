// Native stand-in for the kernel's threads, the tick count and sleep, on the C++ library's
// threads, so that code running on kernel threads (the game's archive loader) is tested
// under the sanitizers. Same contract as the Windows records: a pool of 32, starting waits
// for a function that still runs, and a thread never waits for itself.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kernel_internal.h"

struct KernelThread {
    std::mutex lock;                  // guards every field below except free_link
    std::condition_variable ended;    // signalled when `running` drops
    bool in_use = false;
    bool running = false;             // the function has not returned yet
    std::thread thread;               // joinable until joined by a wait, a poll or a restart
    std::thread::id thread_id;        // of `thread`; lets a thread see that it would wait for itself
    u32 generation = 0;               // raised at every start: a joiner joins only the thread it waited for
    u32 stack_size = 0;               // kept for the record; the C++ library chooses the stack
    ThreadProc function = nullptr;
    void* argument = nullptr;
    KernelThread* free_link = nullptr;  // changed only under the global lock
};

namespace {

constexpr u32 kThreadCount = 32;

struct ThreadPool {
    KernelThread records[kThreadCount];
    KernelThread* free_head = nullptr;
    bool chained = false;

    KernelThread* take() {
        std::lock_guard<std::recursive_mutex> guard(kernelGlobalLock());
        if (!chained) {
            for (u32 i = 0; i < kThreadCount; ++i) records[i].free_link = i + 1 < kThreadCount ? &records[i + 1] : nullptr;
            free_head = &records[0];
            chained = true;
        }
        KernelThread* record = free_head;
        if (!record) return nullptr;
        free_head = record->free_link;
        record->free_link = nullptr;
        return record;
    }

    void giveBack(KernelThread* record) {
        std::lock_guard<std::recursive_mutex> guard(kernelGlobalLock());
        record->free_link = free_head;
        free_head = record;
    }
};

ThreadPool g_threads;

// A handle is live only when it is the address of one of the pool's records.
KernelThread* threadRecord(KernelThread* handle) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&g_threads.records[0]);
    if (address < first || address >= first + sizeof g_threads.records || (address - first) % sizeof(KernelThread))
        return nullptr;
    return &g_threads.records[(address - first) / sizeof(KernelThread)];
}

void threadEntry(KernelThread* record, ThreadProc function, void* argument) {
    function(argument);
    std::lock_guard<std::mutex> guard(record->lock);
    record->running = false;
    record->ended.notify_all();
}

enum class Join { ended, self };

// Waits until the thread the record holds now has ended and joins it. The wait releases the
// record's lock, so the running function may still call into its record without a deadlock;
// the join itself only waits for the thread's last instructions after `running` dropped.
Join joinThread(KernelThread& record) {
    std::unique_lock<std::mutex> guard(record.lock);
    if (!record.thread.joinable()) return Join::ended;
    if (record.thread_id == std::this_thread::get_id()) return Join::self;  // would wait forever
    const u32 generation = record.generation;
    record.ended.wait(guard, [&] { return !record.running || record.generation != generation; });
    if (record.generation == generation && record.thread.joinable()) record.thread.join();
    return Join::ended;
}

bool threadInUse(KernelThread& record) {
    std::lock_guard<std::mutex> guard(record.lock);
    return record.in_use;
}

}  // namespace

WQ_API KernelThread* wqCreateThread(u32 stack_size) {
    KernelThread* record = g_threads.take();
    if (!record) return nullptr;
    std::lock_guard<std::mutex> guard(record->lock);
    record->in_use = true;
    record->stack_size = stack_size;
    record->function = nullptr;
    record->argument = nullptr;
    return record;
}

WQ_API s32 wqStartThread(KernelThread* thread, ThreadProc function, void* argument) {
    KernelThread* record = threadRecord(thread);
    if (!record || !threadInUse(*record)) return WQ_ERR_BAD_HANDLE;
    if (!function) return WQ_ERR_NULL_ARGUMENT;
    for (;;) {
        if (joinThread(*record) == Join::self) return WQ_ERR_NO_FREE_RECORD;
        std::lock_guard<std::mutex> guard(record->lock);
        if (!record->in_use) return WQ_ERR_BAD_HANDLE;  // released while we waited
        if (record->thread.joinable()) continue;        // another caller started it meanwhile
        record->function = function;
        record->argument = argument;
        record->running = true;
        try {
            record->thread = std::thread(threadEntry, record, function, argument);
        } catch (...) {
            record->running = false;
            return WQ_ERR_NO_FREE_RECORD;  // the record stays created
        }
        record->thread_id = record->thread.get_id();
        ++record->generation;
        return WQ_OK;
    }
}

WQ_API void wqWaitForThread(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (record && threadInUse(*record)) joinThread(*record);
}

WQ_API int wqIsThreadRunning(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (!record) return 0;
    std::lock_guard<std::mutex> guard(record->lock);
    if (!record->in_use || !record->thread.joinable()) return 0;
    if (record->running) return 1;
    // Ended: joined here, as the Windows records close the ended thread's handle. A thread
    // polling its own record is still running and never gets here.
    record->thread.join();
    return 0;
}

WQ_API s32 wqReleaseThread(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (!record) return WQ_ERR_BAD_HANDLE;
    for (;;) {
        if (!threadInUse(*record)) return WQ_ERR_BAD_HANDLE;
        if (joinThread(*record) == Join::self) return WQ_ERR_BAD_HANDLE;
        {
            std::lock_guard<std::mutex> guard(record->lock);
            if (!record->in_use) return WQ_ERR_BAD_HANDLE;
            if (record->thread.joinable()) continue;  // restarted while we waited
            record->in_use = false;
            record->function = nullptr;
            record->argument = nullptr;
        }
        g_threads.giveBack(record);
        return WQ_OK;
    }
}

WQ_API u32 wqGetTickCount() {
    return u32(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count());
}

WQ_API void wqSleep(u32 milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
