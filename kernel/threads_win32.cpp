// Kernel threads and semaphores from fixed pools, the main thread's context record, the
// global semaphore, and the thread-local slot through which a thread finds its record.
#include <windows.h>

#include <atomic>
#include <climits>
#include <mutex>

#include "kernel_internal.h"

struct KernelThread {
    virtual void run() {
        if (function) function(argument);
    }

    std::mutex lock;            // guards every field below except free_link
    bool in_use = false;
    HANDLE thread = nullptr;    // null while no thread exists or after it was joined
    DWORD thread_id = 0;        // of `thread`; lets a thread see that it would wait for itself
    u32 generation = 0;         // raised at every start: a joiner closes only the handle it waited on
    KernelThread* owner = this; // the thread procedure runs the owner
    u32 stack_size = 0;
    int priority = THREAD_PRIORITY_BELOW_NORMAL;  // the main thread's loop keeps precedence
    HANDLE event = nullptr;     // auto-reset, lives as long as the record is taken
    ThreadProc function = nullptr;
    void* argument = nullptr;
    KernelThread* free_link = nullptr;  // changed only under the global lock
};

struct KernelSemaphore {
    HANDLE handle = nullptr;
    std::atomic<bool> in_use{false};
    KernelSemaphore* free_link = nullptr;  // changed only under the global lock
};

namespace {

constexpr u32 kThreadCount = 32;
constexpr u32 kSemaphoreCount = 128;

// A handle is live only when it is the address of one of the pool's records; anything
// else (null, a foreign address, an address inside a record) gives null.
template <class Record, u32 N>
Record* poolRecord(Record (&pool)[N], const void* handle) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&pool[0]);
    if (address < first || address >= first + sizeof pool || (address - first) % sizeof(Record)) return nullptr;
    return &pool[(address - first) / sizeof(Record)];
}

// A free list over a static array, built on first use; taken and given back under the
// kernel's global lock.
template <class Record, u32 N>
struct Pool {
    Record records[N];
    Record* free_head = nullptr;
    u32 used = 0;
    bool chained = false;

    Record* take() {
        std::lock_guard<std::recursive_mutex> guard(kernelGlobalLock());
        if (!chained) {
            for (u32 i = 0; i < N; ++i) records[i].free_link = i + 1 < N ? &records[i + 1] : nullptr;
            free_head = &records[0];
            chained = true;
        }
        Record* record = free_head;
        if (!record) return nullptr;
        free_head = record->free_link;
        record->free_link = nullptr;
        ++used;
        return record;
    }

    // Callers give back only a record they took and have marked free, so none goes in twice.
    void giveBack(Record* record) {
        std::lock_guard<std::recursive_mutex> guard(kernelGlobalLock());
        record->free_link = free_head;
        free_head = record;
        --used;
    }
};

Pool<KernelThread, kThreadCount> g_threads;
Pool<KernelSemaphore, kSemaphoreCount> g_semaphores;
KernelThread g_main_context;  // the thread that called wqInitializeEx; never started
std::atomic<HANDLE> g_global_semaphore{nullptr};
std::atomic<DWORD> g_tls_slot{TLS_OUT_OF_INDEXES};

// The slot is made at library load; taken here too when that has not happened, so the
// threads work in any program that links the kernel.
DWORD tlsSlot() {
    DWORD slot = g_tls_slot.load();
    if (slot != TLS_OUT_OF_INDEXES) return slot;
    const DWORD fresh = TlsAlloc();
    if (fresh == TLS_OUT_OF_INDEXES) return fresh;
    if (g_tls_slot.compare_exchange_strong(slot, fresh)) return fresh;
    TlsFree(fresh);  // another thread was first
    return slot;
}

DWORD WINAPI threadEntry(void* context) {
    auto* record = static_cast<KernelThread*>(context);
    const DWORD slot = tlsSlot();
    TlsSetValue(slot, record);
    record->owner->run();
    TlsSetValue(slot, nullptr);
    return 0;
}

KernelThread* threadRecord(KernelThread* handle) { return poolRecord(g_threads.records, handle); }

KernelSemaphore* liveSemaphore(KernelSemaphore* handle) {
    KernelSemaphore* record = poolRecord(g_semaphores.records, handle);
    return record && record->in_use.load() ? record : nullptr;
}

void closeThreadHandle(KernelThread& record) {  // record lock held
    CloseHandle(record.thread);
    record.thread = nullptr;
    record.thread_id = 0;
}

enum class Join { ended, self };

// Waits until the thread the record holds now has ended and closes its handle. The wait
// happens outside the record's lock, on a handle of its own, so the running function may
// still call into its record (wqIsThreadRunning) without a deadlock.
Join joinThread(KernelThread& record) {
    HANDLE copy = nullptr;
    u32 generation = 0;
    {
        std::lock_guard<std::mutex> guard(record.lock);
        if (!record.thread) return Join::ended;
        if (record.thread_id == GetCurrentThreadId()) return Join::self;  // would wait forever
        generation = record.generation;
        const HANDLE process = GetCurrentProcess();
        if (!DuplicateHandle(process, record.thread, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
            WaitForSingleObject(record.thread, INFINITE);  // no second handle: wait under the lock
            closeThreadHandle(record);
            return Join::ended;
        }
    }
    WaitForSingleObject(copy, INFINITE);
    CloseHandle(copy);
    std::lock_guard<std::mutex> guard(record.lock);
    if (record.thread && record.generation == generation) closeThreadHandle(record);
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
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!event) {
        g_threads.giveBack(record);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(record->lock);
    record->in_use = true;
    record->event = event;
    record->stack_size = stack_size;
    record->function = nullptr;
    record->argument = nullptr;
    return record;
}

// A thread cannot start its own record again: that would mean waiting for itself (-19).
WQ_API s32 wqStartThread(KernelThread* thread, ThreadProc function, void* argument) {
    KernelThread* record = threadRecord(thread);
    if (!record || !threadInUse(*record)) return WQ_ERR_BAD_HANDLE;
    if (!function) return WQ_ERR_NULL_ARGUMENT;
    for (;;) {
        if (joinThread(*record) == Join::self) return WQ_ERR_NO_FREE_RECORD;
        std::lock_guard<std::mutex> guard(record->lock);
        if (!record->in_use) return WQ_ERR_BAD_HANDLE;  // released while we waited
        if (record->thread) continue;                   // another caller started it meanwhile
        record->function = function;
        record->argument = argument;
        DWORD id = 0;
        const HANDLE handle = CreateThread(nullptr, record->stack_size, threadEntry, record, CREATE_SUSPENDED, &id);
        if (!handle) return WQ_ERR_NO_FREE_RECORD;  // the record stays created
        SetThreadPriority(handle, record->priority);
        record->thread = handle;
        record->thread_id = id;
        ++record->generation;
        ResumeThread(handle);
        return WQ_OK;
    }
}

// From the record's own function this returns at once instead of waiting forever.
WQ_API void wqWaitForThread(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (record && threadInUse(*record)) joinThread(*record);
}

WQ_API int wqIsThreadRunning(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (!record) return 0;
    std::lock_guard<std::mutex> guard(record->lock);
    if (!record->in_use || !record->thread) return 0;
    if (WaitForSingleObject(record->thread, 0) == WAIT_TIMEOUT) return 1;
    closeThreadHandle(*record);
    return 0;
}

// A second release of the same record, or a release from the record's own function, is -4
// and changes nothing.
WQ_API s32 wqReleaseThread(KernelThread* thread) {
    KernelThread* record = threadRecord(thread);
    if (!record) return WQ_ERR_BAD_HANDLE;
    for (;;) {
        if (!threadInUse(*record)) return WQ_ERR_BAD_HANDLE;
        if (joinThread(*record) == Join::self) return WQ_ERR_BAD_HANDLE;
        {
            std::lock_guard<std::mutex> guard(record->lock);
            if (!record->in_use) return WQ_ERR_BAD_HANDLE;
            if (record->thread) continue;  // restarted while we waited
            record->in_use = false;
            CloseHandle(record->event);
            record->event = nullptr;
            record->function = nullptr;
            record->argument = nullptr;
        }
        g_threads.giveBack(record);
        return WQ_OK;
    }
}

WQ_API KernelSemaphore* wqCreateSemaphore(u32 initial_count, u32 maximum_count) {
    if (initial_count > LONG_MAX || maximum_count > LONG_MAX) return nullptr;  // would read as negative
    KernelSemaphore* record = g_semaphores.take();
    if (!record) return nullptr;
    record->handle = CreateSemaphoreA(nullptr, LONG(initial_count), LONG(maximum_count), nullptr);
    if (!record->handle) {
        g_semaphores.giveBack(record);
        return nullptr;
    }
    record->in_use.store(true);
    return record;
}

WQ_API void wqReleaseSemaphore(KernelSemaphore* semaphore) {
    KernelSemaphore* record = poolRecord(g_semaphores.records, semaphore);
    if (!record || !record->in_use.exchange(false)) return;  // only one release gives it back
    CloseHandle(record->handle);
    record->handle = nullptr;
    g_semaphores.giveBack(record);
}

WQ_API void wqWaitSemaphore(KernelSemaphore* semaphore) {
    if (KernelSemaphore* record = liveSemaphore(semaphore)) WaitForSingleObject(record->handle, INFINITE);
}

WQ_API int wqPollSemaphore(KernelSemaphore* semaphore) {
    KernelSemaphore* record = liveSemaphore(semaphore);
    return record && WaitForSingleObject(record->handle, 0) == WAIT_OBJECT_0 ? 1 : 0;
}

WQ_API void wqSignalSemaphore(KernelSemaphore* semaphore) {
    if (KernelSemaphore* record = liveSemaphore(semaphore)) ReleaseSemaphore(record->handle, 1, nullptr);
}

void threadsProcessAttach() { tlsSlot(); }

void threadsProcessDetach() {
    const DWORD slot = g_tls_slot.exchange(TLS_OUT_OF_INDEXES);
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
}

s32 threadsStartMainContext() {
    {
        std::lock_guard<std::mutex> guard(g_main_context.lock);
        if (!g_main_context.in_use) {
            g_main_context.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
            g_main_context.in_use = true;
        }
    }
    return TlsSetValue(tlsSlot(), &g_main_context) ? WQ_OK : WQ_ERR_NO_FREE_RECORD;
}

void threadsStopMainContext() {
    const DWORD slot = g_tls_slot.load();
    if (slot != TLS_OUT_OF_INDEXES && TlsGetValue(slot) == &g_main_context) TlsSetValue(slot, nullptr);
    std::lock_guard<std::mutex> guard(g_main_context.lock);
    if (g_main_context.event) CloseHandle(g_main_context.event);
    g_main_context.event = nullptr;
    g_main_context.in_use = false;
}

s32 globalSemaphoreCreate() {
    if (g_global_semaphore.load()) return WQ_OK;
    const HANDLE handle = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    if (!handle) return WQ_ERR_NO_MEMORY;
    HANDLE expected = nullptr;
    if (!g_global_semaphore.compare_exchange_strong(expected, handle)) CloseHandle(handle);
    return WQ_OK;
}

void globalSemaphoreClose() {
    if (const HANDLE handle = g_global_semaphore.exchange(nullptr)) CloseHandle(handle);
}

void globalSemaphoreWait() {
    if (const HANDLE handle = g_global_semaphore.load()) WaitForSingleObject(handle, INFINITE);
}

void globalSemaphoreSignal() {
    if (const HANDLE handle = g_global_semaphore.load()) ReleaseSemaphore(handle, 1, nullptr);
}
