// WQL-Kernel-2.2: process, main loop, windows, memory, threads and files.
//
// Every function returns 0 or a positive value on success and a negative code on failure
// unless its line says otherwise. Handles are records of fixed kernel pools; every call
// checks that a handle is live and gives its code (-4 for a bad handle) instead of crashing.
#pragma once

#include "wq_types.h"

// Result codes shared by the kernel's families.
enum : s32 {
    WQ_OK = 0,
    WQ_ERR_NULL_ARGUMENT = -3,
    WQ_ERR_BAD_HANDLE = -4,
    WQ_ERR_NO_MEMORY = -5,
    WQ_ERR_NOT_SUPPORTED = -6,
    WQ_ERR_NO_FREE_RECORD = -19,
    WQ_ERR_NO_WINDOW_CLASS = -29,
    WQ_ERR_CALLBACK_TABLE_FULL = -31,
};

// ---------------------------------------------------------------------------------------
// Process and main loop

using AppInitProc = int (*)();   // 0 means failure: wqMain returns -1 and term is not called
using AppFrameProc = int (*)();  // exactly -1 ends the main loop
using AppTermProc = void (*)();

WQ_API int wqMain(AppInitProc init, AppFrameProc frame, AppTermProc term, u32 reserved);  // -1 when init failed, else 0
WQ_API s32 wqBeginProcess(u32 reserved);                 // 0; prepares the application (first half of wqMain)
WQ_API s32 wqEndProcess();                               // 0; tears the kernel down (last step of wqMain)
WQ_API u32 wqGetAppArgCount();                           // at most 32; argument 0 is the program name
WQ_API char* wqGetAppArg(u32 index);                     // null when index is not below the count
WQ_API WqNativeModule wqGetApplicationInstance();        // the executable's instance handle

// Frame period: the loop waits one vblank per frame only when the interval is exactly 1.
WQ_API void wqSetPeriodInterval(u32 interval);
WQ_API int wqWaitForPeriodStart();                       // 1 the period started, 0 a message arrived first
WQ_API u32 wqGetLoopCount();
WQ_API void wqResetLoopCount();

// Vblank: a 16 ms multimedia timer raises the count and signals the vblank event.
WQ_API u32 wqGetVblankCount();
WQ_API f32 wqGetDisplayFrequency();                      // always 59.94
WQ_API s32 wqWaitVblankEx(int mode);                     // 1; mode 2 returns on an even count
WQ_API s32 wqWaitVblank();                               // 1; the next tick
WQ_API void wqSetDisplayFrequency(f32 frequency);        // does nothing

// Registration tables: the kernel keeps these registrations for callers but calls none of them.
struct IdleHandlerSlot { void* function; void* argument; };
struct VblankHandlerSlot { void* function; void* argument; };
WQ_API IdleHandlerSlot* wqAddIdleHandler(void* function, void* argument);      // null: null function or 32 in use
WQ_API IdleHandlerSlot* wqRemoveIdleHandler(IdleHandlerSlot* slot);           // the slot, cleared; null in, null out
WQ_API VblankHandlerSlot* wqAddVblankHandler(void* function, void* argument);  // null: null function or 8 in use
WQ_API VblankHandlerSlot* wqRemoveVblankHandler(VblankHandlerSlot* slot);
WQ_API s32 wqAddEventCallback(void* function);                                 // 0, or -31 when 32 are registered

// ---------------------------------------------------------------------------------------
// Windows: one shared main window, counted by reference, and up to 16 message hooks.

struct KernelWindow;

// What a hook sees of a message. A hook that handles it returns nonzero and may store the
// window procedure's result in `result`, which starts out holding the window handle.
struct WindowMessage {
    intptr_t result;
    u32 message;
    uintptr_t wparam;
    intptr_t lparam;
};
using WindowHookProc = int (*)(WqNativeWindow window, u32 message, uintptr_t wparam, intptr_t lparam,
                               WindowMessage* record, void* argument);

WQ_API KernelWindow* wqCreateMainWindow();               // adds a reference; null when it cannot be made
WQ_API KernelWindow* wqGetMainWindow();                  // no reference added; null before wqInitializeEx
WQ_API s32 wqReleaseWindow(KernelWindow* window);        // 0; destroys the window at the last reference
WQ_API void wqGetWindowNativeHandle(KernelWindow* window, WqNativeWindow* out);  // stores null for a bad window
WQ_API void wqSetWindowVisibility(KernelWindow* window, int show);
WQ_API s32 wqAddWindowHook(WindowHookProc hook, void* argument);   // 0, or -19 when 16 hooks are present
WQ_API s32 wqSetTitle(const char* class_name, const char* title);  // 0; null leaves that name; call before wqInitializeEx
WQ_API int wqCheckMultipleInstances(u32 flags);          // nonzero when another instance runs; 1 global name, 2 raise it

// ---------------------------------------------------------------------------------------
// Start-up, trace, library banners and strings

using TraceProc = void (*)(const char* text);
struct LibraryRecord;

WQ_API s32 wqInitializeEx(u32 system_memory_size, u32 block_count);  // 0, or -5 when the system pool cannot be made
WQ_API s32 wqInitialize();                               // wqInitializeEx(0xFFFFFFFF, 1024)
WQ_API s32 wqTerminate();                                // 0
WQ_API void wqTrace(const char* format, ...);            // printf-style, cut at 1023 characters
WQ_API void wqTrace2(const char* format, ...);           // does nothing
WQ_API TraceProc wqSetTraceProc(TraceProc proc);         // returns proc; null restores OutputDebugStringA
WQ_API void wqAssertFailed(const char* file, int line);
WQ_API void wqDumpMemory(const void* address, u32 size);
WQ_API LibraryRecord* wqRegisterLibrary(WqNativeModule module, const char* name);  // null when 16 are registered
WQ_API void wqOutputLibraryVersion(const char* name, u32 build, u32 revision, u32 major, u32 minor);

WQ_API u32 wqGetStringLength(const char* text);
WQ_API int wqCompareString(const char* a, const char* b);           // signed difference of the first differing bytes
// Copies source into buffer from index `start` and terminates it; never writes at or past
// buffer[size], so a full buffer keeps its last byte for the terminator. Returns the index
// of the terminator written.
WQ_API u32 wqCopyString(char* buffer, u32 size, u32 start, const char* source);

// Entry points kept for programs written against richer platforms.
WQ_API void wqReleaseOverlay();
WQ_API void wqSkipLoadModule();
WQ_API void wqTerminateDevice();
WQ_API s32 wqExecute();
WQ_API s32 wqDisableInterrupt();
WQ_API s32 wqEnableInterrupt(u32 level);
WQ_API s32 wqInitializeDevice();
WQ_API s32 wqLoadModule(const char* name);               // -6
WQ_API s32 wqLoadDefaultModule();                        // -6
WQ_API s32 wqUnloadModule(const char* name);             // -6
WQ_API s32 wqLoadModuleEx(const char* name);             // 0
WQ_API s32 wqLoadOverlayForDebug(const char* name);      // 0
WQ_API s32 wqLoadOverlayForRelease(const char* name);    // 0
WQ_API s32 wqLoadOverlayFromMemoryForDebug(const void* data);    // 0
WQ_API s32 wqLoadOverlayFromMemoryForRelease(const void* data);  // 0

// ---------------------------------------------------------------------------------------
// Memory. The system pool is made by wqInitializeEx; flat calls hand out 64-byte aligned,
// fixed blocks found again by address. Handles (MemoryBlock*) are block headers.

struct MemoryPool;
struct MemoryBlock;

enum : u32 {
    WQ_MEM_TOP_DOWN = 0x1,       // highest address first
    WQ_MEM_BOTTOM_UP = 0x2,      // lowest address first (wins over top-down)
    WQ_MEM_ZERO = 0x100,         // fill the requested size with zeros
    WQ_MEM_SYSTEM_MODE = 0x200,  // add the system placement mode (flat calls only)
    WQ_MEM_ROUND_SIZE = 0x400,   // round the size up to the alignment
    WQ_MEM_FIXED = 0x800,        // never counted by locks, always found by address
};

// Memory categories of system-pool allocations.
enum : u32 {
    WQ_MEMCAT_GAME = 0,
    WQ_MEMCAT_KERNEL = 8,
    WQ_MEMCAT_DRAW = 9,
    WQ_MEMCAT_SOUND = 10,
    WQ_MEMCAT_DRAW_PIXELS = 12,
};

struct MemoryPoolInfo {
    u32 size;
    u32 used;
    u32 free;
    u32 blocks_in_use;
    u32 block_headers;
};

using MemoryBlockEnumProc = int (*)(void* address, u32 size, u32 serial, void* argument);    // 0 stops
using MemoryGapEnumProc = int (*)(void* address, u32 size, void* argument);                   // 0 stops
using MemoryCategoryEnumProc = int (*)(void* address, u32 size, u32 category, void* argument);
using MemoryAllocHook = int (*)(u32 size, u32 next_serial);                  // 0 refuses the allocation
using MemoryFreeHook = int (*)(void* address, u32 requested_size, u32 serial);  // 0 refuses the free

// System pool, flat calls (null when there is no room or no system pool).
WQ_API void* wqAllocateSystemMemory(u32 size, u32 flags, u32 category);
WQ_API void* wqMalloc(u32 size);
WQ_API void* wqMallocEx(u32 size, u32 flags);
WQ_API void wqFree(void* address);                        // null or a non-block address does nothing
WQ_API void wqFreeSystemMemory(void* address);
// System pool, handle calls.
WQ_API MemoryBlock* wqAllocMemoryBlock(u32 size, u32 flags);
WQ_API void wqFreeMemoryBlock(MemoryBlock* block);
WQ_API void* wqLockMemory(MemoryBlock* block);            // null for a block not in use
WQ_API void wqUnlockMemory(MemoryBlock* block);
WQ_API u32 wqGetMemoryBlockSize(MemoryBlock* block);      // requested size; 0 for null
// System pool, information and debugging (nothing, or 0, without a system pool).
WQ_API MemoryPool* wqGetSystemMemoryPool();
WQ_API void wqGetMemoryInfo(MemoryPoolInfo* info);
WQ_API uintptr_t wqQueryMemoryInfo(u32 kind);             // 1 half the available physical memory; 2-10 as below
WQ_API u32 wqSetAllocMode(u32 mode);                      // previous; 0 best fit, 1 lowest first, 2 highest first
WQ_API void wqSetMemoryCheckpoint(u32 n);
WQ_API u32 wqDumpAllMemoryBlocks(u32 n);
WQ_API u32 wqDumpAllMemoryGaps(u32 minimum_size);
WQ_API u32 wqEnumerateMemoryBlocks(MemoryBlockEnumProc callback, void* argument);
WQ_API u32 wqEnumerateMemoryGaps(MemoryGapEnumProc callback, void* argument);
WQ_API u32 wqEnumerateMemoryUsed(MemoryGapEnumProc callback, void* argument);
WQ_API void wqSetBreakAlloc(u32 serial);
WQ_API MemoryAllocHook wqSetAllocHook(MemoryAllocHook hook);   // previous hook
WQ_API MemoryFreeHook wqSetFreeHook(MemoryFreeHook hook);      // previous hook
WQ_API u32 wqShowMemoryStatus(u32 on);
// Pools over memory of the caller's own (headers come from the system pool).
WQ_API MemoryPool* wqCreateMemoryPool(void* base, u32 size, u32 header_count);  // null: table full or no headers
WQ_API void wqReleaseMemoryPool(MemoryPool* pool);
WQ_API MemoryBlock* wqAllocMemoryPoolBlock(MemoryPool* pool, u32 size, u32 alignment);
WQ_API MemoryBlock* wqAllocMemoryPoolBlockEx(MemoryPool* pool, u32 size, u32 alignment, u32 flags);
WQ_API void wqFreeMemoryPoolBlock(MemoryPool* pool, MemoryBlock* block);
WQ_API MemoryBlock* wqFindMemoryPoolBlock(MemoryPool* pool, const void* address);  // fixed or locked blocks only
WQ_API void* wqLockMemoryPoolBlock(MemoryBlock* block);
WQ_API void wqUnlockMemoryPoolBlock(MemoryBlock* block);
WQ_API u32 wqGetMemoryPoolBlockSize(MemoryBlock* block);
WQ_API void wqGetMemoryPoolInfo(MemoryPool* pool, MemoryPoolInfo* info);
// kind: 2 largest gap, 3 listed gaps, 4 base, 5 end, 6 size, 7 blocks in use, 8 headers,
// 9 used bytes, 10 free bytes; 0 for other kinds. Addresses are pointer-wide.
WQ_API uintptr_t wqQueryMemoryPoolInfo(MemoryPool* pool, u32 kind);
WQ_API void wqSetMemoryPoolAllocMode(MemoryPool* pool, u32 mode);  // 1 best fit, 2 highest first
WQ_API void wqSetMemoryPoolCheckpoint(MemoryPool* pool, u32 n);
WQ_API void wqSetBreakPoolAlloc(MemoryPool* pool, u32 serial);
WQ_API u32 wqEnumerateMemoryPoolBlocks(MemoryPool* pool, MemoryBlockEnumProc callback, void* argument);
WQ_API u32 wqEnumerateMemoryPoolGaps(MemoryPool* pool, MemoryGapEnumProc callback, void* argument);
WQ_API u32 wqEnumerateMemoryPoolUsed(MemoryPool* pool, MemoryGapEnumProc callback, void* argument);
WQ_API u32 wqEnumerateMemoryPoolCategory(MemoryPool* pool, MemoryCategoryEnumProc callback, void* argument);
WQ_API u32 wqDumpAllMemoryPoolBlocks(MemoryPool* pool, u32 n);
WQ_API u32 wqDumpAllMemoryPoolGaps(MemoryPool* pool, u32 minimum_size);
// Fill and copy.
WQ_API void wqFillMemory(void* destination, u32 count, u8 value);
WQ_API u32 wqCopyMemory(void* destination, const void* source, u32 count);  // forward copy; returns count
WQ_API void wqZeroMemory(void* destination, u32 count);

// ---------------------------------------------------------------------------------------
// Threads and synchronisation

struct KernelThread;
struct KernelSemaphore;
struct RingBuffer;
using ThreadProc = void (*)(void* argument);

WQ_API KernelThread* wqCreateThread(u32 stack_size);     // null when all 32 are in use; nothing runs yet
// Starting waits for a function that still runs. From a thread's own function, start (-19),
// wait (returns at once) and release (-4) never wait for the calling thread itself.
WQ_API s32 wqStartThread(KernelThread* thread, ThreadProc function, void* argument);  // 0, -4, -3 or -19
WQ_API void wqWaitForThread(KernelThread* thread);       // until the function returned
WQ_API int wqIsThreadRunning(KernelThread* thread);      // 1 while the function runs
WQ_API s32 wqReleaseThread(KernelThread* thread);        // 0 or -4; waits for a running thread first

WQ_API KernelSemaphore* wqCreateSemaphore(u32 initial_count, u32 maximum_count);  // null: none free, or bad counts
WQ_API void wqReleaseSemaphore(KernelSemaphore* semaphore);
WQ_API void wqWaitSemaphore(KernelSemaphore* semaphore);
WQ_API int wqPollSemaphore(KernelSemaphore* semaphore);  // 1 when taken at once
WQ_API void wqSignalSemaphore(KernelSemaphore* semaphore);

// One ring buffer for one writer thread and one reader thread. The lock calls return the held
// (free) bytes and split them into a region from the position and one from the base when they
// wrap; an unused second region is null and 0. With any output missing, the given ones are 0.
WQ_API RingBuffer* wqCreateRingBuffer(void* base, u32 size);  // null when it is in use, or base null or size 0
WQ_API void wqReleaseRingBuffer(RingBuffer* ring);
WQ_API u32 wqGetRingBufferDataSize(RingBuffer* ring);
WQ_API void* wqGetRingBufferAddress(RingBuffer* ring);
WQ_API u32 wqLockRingBufferForRead(RingBuffer* ring, void** first, u32* first_size, void** second, u32* second_size);
WQ_API void wqUnlockRingBufferForRead(RingBuffer* ring, u32 count);   // count is clamped to the held bytes
WQ_API u32 wqLockRingBufferForWrite(RingBuffer* ring, void** first, u32* first_size, void** second, u32* second_size);
WQ_API void wqUnlockRingBufferForWrite(RingBuffer* ring, u32 count);  // count is clamped to the free bytes

// Time.
WQ_API u32 wqGetTickCount();
WQ_API void wqSleep(u32 milliseconds);
WQ_API void wqGetTime(u16* six_words);                   // year, month, day, hour, minute, second (local)
WQ_API u32 wqGetTimeSec();                               // seconds since 1970
WQ_API u32 wqGetPerformanceCounter();                    // low 32 bits since the last reset
WQ_API f64 wqGetPerformanceFrequency();
WQ_API void wqResetPerformanceCounter();
