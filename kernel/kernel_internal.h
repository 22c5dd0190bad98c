// What the kernel's modules offer each other: start-up and tear-down steps called by
// wqInitializeEx, wqTerminate and wqEndProcess, and the shared locks.
#pragma once

#include <mutex>

#include "wq_kernel.h"

// The kernel's one global lock over every object pool's free list and the memory blocks'
// lock counts. Recursive, as a critical section is.
std::recursive_mutex& kernelGlobalLock();

// Memory manager (memory_*.cpp).
s32 memorySystemStart(u32 size, u32 block_count);   // 0 or -5; makes the system pool
void memorySystemStop();                            // releases the system pool and its memory

// Threads and synchronisation (threads_win32.cpp; the counter in time_win32.cpp). Conditions
// and completions for kernel threads: sync_win32.h.
void threadsProcessAttach();                        // library load: the thread-local slot
void threadsProcessDetach();                        // library unload
s32 threadsStartMainContext();                      // the calling thread's context: 0, or -19 (no TLS slot)
void threadsStopMainContext();
s32 globalSemaphoreCreate();                        // 0, or -5; binary, initially free
void globalSemaphoreClose();
void globalSemaphoreWait();
void globalSemaphoreSignal();
void performanceCounterStart();                     // the performance counter's zero point

// Trace (trace.cpp): where wqTrace sends text when no trace procedure is set.
void traceSetDefaultSink(TraceProc sink);

// The kernel's own allocations (file loads, archives, profiles, profilers, requests): the
// system pool, kernel category (kernel_memory.cpp). Tests and fuzz targets may route them
// to exact-size heap blocks, so the sanitizers see every buffer's true end.
struct KernelMemoryHooks {
    void* (*allocate)(u32 bytes);   // null when there is no room
    void (*release)(void* address);
};
void* kernelAllocate(u32 bytes);                    // null for 0 bytes, no room or no system pool
void kernelRelease(void* address);                  // null does nothing
const KernelMemoryHooks* kernelSetMemoryHooks(const KernelMemoryHooks* hooks);  // previous; null: system pool

// The native build's calendar clock (time_native.cpp): a test that runs the game headless
// sets its own, since the game seeds its random generator with it. Null: the system clock.
using KernelClockSec = u32 (*)();
KernelClockSec kernelSetClockForTest(KernelClockSec clock);   // previous

// Devices, mounts and paths (mounts.cpp, paths.cpp).
void deviceRegistryStart();                         // the HAB device, then the host device, once (host_device_win32.cpp)
void fileTryCountsReset();                          // 1, 1, -1, 1, 1, 1
void workDirReset();                                // "/"
// Mounts `device_path` at "/" unless that very mount is present already, so that starting
// the kernel again does not fill the table with copies.
s32 mountRootOnce(const char* device_path);
void mountsResetForTest();                          // tests: no mounts, no devices, default folders
bool pathStaysInside(const char* name);             // false for "..", colons, UNC and leading separators (paths.cpp)

// Files, the request worker and requests (files_win32.cpp, requests_win32.cpp).
s32 fileSystemStart();                              // records, try counts, work folder, worker, HAB binding
void fileSystemDetachHab();
s32 requestSystemStart();
void requestSystemStop();                           // frees the request array

// Profilers (profiler.cpp; the clock in profiler_clock_*.cpp).
void profilersStart();                              // both profilers empty, timed by the platform clock
void profilersClear();                              // both profilers empty; entries forgotten, not freed
