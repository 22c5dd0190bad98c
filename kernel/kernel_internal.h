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
