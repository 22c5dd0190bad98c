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
WQ_API s32 wqTerminate();                                // 0; the profilers are empty again afterwards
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
WQ_API u32 wqCopyMemory(void* destination, const void* source, u32 count);  // count; overlapping ranges either way round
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

// ---------------------------------------------------------------------------------------
// Result codes of the file families below.
enum : s32 {
    WQ_ERR_HOST_COPY = -8,                 // host copy or folder removal failed
    WQ_ERR_SHORT_ARCHIVE = -11,            // an archive's data end early
    WQ_ERR_NOT_ARCHIVE = -13,              // not a HAB0 archive, or its header or directory is damaged
    WQ_ERR_NO_ITEM = -14,                  // item not found, or index out of range
    WQ_ERR_NO_DEVICE = -23,
    WQ_ERR_NAME_TOO_LONG = -26,
    WQ_ERR_BUFFER_TOO_SMALL = -33,
    WQ_ERR_HOST_READ = -35,
    WQ_ERR_HOST_WRITE = -36,
    WQ_ERR_HOST_POSITION = -37,
    WQ_ERR_HOST_MAKE_DIR = -38,
    WQ_ERR_TABLE_FULL = -39,               // mount table or HAB slot table full
    WQ_ERR_NOT_MOUNTED = -42,              // no mount serves the path, or a data path would leave its folder
    WQ_ERR_BAD_MOUNT_POINT = -43,
    WQ_ERR_HOST_SEEK = -49,
    WQ_ERR_CANNOT_OPEN = -51,
    WQ_ERR_NO_REQUEST_SYSTEM = -54,
    WQ_ERR_NULL_REQUEST = -55,
    WQ_ERR_REQUEST_ORDER = -56,
};

// ---------------------------------------------------------------------------------------
// Devices, mounts and paths. Virtual paths begin with "/" and resolve through the mount
// table, the longest mount point winning; other paths go to the first device whose name
// test accepts them ("hab0:" to "hab9:" the mounted archives, drive letters, UNC names and
// plain relative names the host). Paths hold at most 260 characters.

struct KernelDevice;      // kernel_device.h: the interface a device implements
struct KernelDirectory;
struct FileTimeRecord { u32 words[3]; };

WQ_API s32 wqRegisterDevice(KernelDevice* device);       // 0, -3 null, -19 when 16 are registered
// 0, or -3 null, -43 empty or mount point not beginning with "/", -39 table full, -26 a part
// over 260 characters, -23 no device takes the device path, or the device's own refusal.
// Flags 0 mean 15; flag 32 upper-cases the rest of a path when it is resolved.
WQ_API s32 wqMount(const char* mount_point, const char* device_path, u32 flags);
// Unmounting the last mount of a "habN:" slot also closes its archive and frees the slot.
WQ_API s32 wqUnmount(const char* mount_point);           // 0, -3, -43, -42 not mounted, or the device's refusal
WQ_API s32 wqUnmountAll();                               // 0 or the first refusal (-6 counts as 0), which stops the walk
// The device path of `path` (which may lie inside buffer): 0, -3, -42 no mount, -33 too small, -23 no device.
WQ_API s32 wqGetPhysicalPath(const char* path, char* buffer, u32 size);
WQ_API s32 wqFormat(const char* path);                   // the device's answer (-6 from both devices)
WQ_API s32 wqQueryDeviceInfo(const char* path, u32 kind, uintptr_t a, uintptr_t b);  // likewise
WQ_API s32 wqGetDeviceStatus(const char* path);          // wqQueryDeviceInfo(path, 1, 0, 0)
WQ_API s32 wqRemoveDir(const char* path, void* argument);  // 0, or -8 when the host cannot remove it
WQ_API s32 wqDumpDir(const char* path, void* argument);  // 0 for null; else the device's answer (-6)
WQ_API s32 wqControlDevice(const char* device_name, u32 code, uintptr_t a, uintptr_t b);  // -3, -23, or the device's answer
WQ_API s32 wqGetPartitionStatus(const char* device_name);
WQ_API s32 wqCreatePartition(const char* device_name, uintptr_t a, uintptr_t b);
WQ_API s32 wqDeletePartition(const char* device_name);
WQ_API u32 wqSetDeviceTryCount(const char* device_name, u32 count);  // the device's answer; 0 null or no device
WQ_API u32 wqGetDeviceTryCount(const char* device_name);             // 0 null or no device
WQ_API u32 wqSetFileTryCount(u32 kind, u32 count);       // kinds 0-5: 1-3 the device's answer, else the previous count
WQ_API u32 wqGetFileTryCount(u32 kind);                  // 0 for a kind above 5
// 0, -3, a resolution error, or the device's (-38 host folder not made). Attribute 0 means
// 511; flag 2 makes every missing folder above it first, on the host device too.
WQ_API s32 wqMakeDir(const char* path, u32 flags, u32 attribute);
WQ_API KernelDirectory* wqOpenDir(const char* path);     // null: neither device lists folders
WQ_API s32 wqReadDir(KernelDirectory* directory, void* record);  // -4 bad handle, -3 null record
WQ_API void wqCloseDir(KernelDirectory* directory);
WQ_API void wqSetModuleDir(const char* path);            // ignored unless under 260 characters
WQ_API const char* wqGetModuleDir();                     // "/" by default
WQ_API u32 wqGetModulePath(const char* name, char* buffer, u32 size);  // length needed with terminator; written when it fits
WQ_API void wqSetWorkDir(const char* path);              // ignored unless under 260 characters
WQ_API u32 wqGetFullPath(const char* path, char* buffer, u32 size);    // length + 1; written when it fits
// Directory (with its separator), base name and extension (with its dot); 0, -3 null path,
// -33 a part does not fit (earlier parts stay written). A null buffer or size 0 skips a part.
WQ_API s32 wqSplitPath(const char* path, char* directory, u32 directory_size, char* base, u32 base_size,
                       char* extension, u32 extension_size);
WQ_API s32 wqDeleteFile(const char* path, void* argument);  // -3, -23, or the device's answer (-6)
WQ_API s32 wqCopyFile(const char* source, const char* destination);  // 0, -3, -8; host names, overwriting
// A name read from a data file joined to the folder it was found in (folder may be null or
// empty). 0, -3 null name or buffer, -42 when the name could leave that folder (empty, "..",
// a drive or device name, a UNC name or a leading separator), -33 when it does not fit.
WQ_API s32 wqJoinDataPath(const char* folder, const char* name, char* buffer, u32 size);

// ---------------------------------------------------------------------------------------
// Files. 32 records; every operation is a command carried out at once or by the kernel's
// request worker. Codes: -4 file not open, -23 no device file, -3 null argument; host
// errors -51 open, -35 read or size, -36 write, -37 positioning, -49 seek.

struct KernelFile;

enum : u32 {
    WQ_FILE_READ = 0x1,
    WQ_FILE_WRITE = 0x2,
    WQ_FILE_CREATE = 0x4,            // create when missing; also makes a missing folder above
    WQ_FILE_MAKE_FOLDER = 0x8,       // make a missing folder above and open again
    WQ_FILE_TRUNCATE = 0x10,
    WQ_FILE_APPEND = 0x20,
};

WQ_API KernelFile* wqOpenFile(const char* path, u32 mode, u32 attribute);  // null: null path, no record, or no open
WQ_API void wqCloseFile(KernelFile* file);               // also ends a background load; null does nothing
WQ_API s32 wqReadFile(KernelFile* file, void* buffer, u32 size, u32* out_count);  // count stored also on failure
// Priority 1 (odd) overtakes ordinary commands at the worker's next step; 0 (even) queues behind them.
WQ_API s32 wqReadFileOffset(KernelFile* file, u32 offset, void* buffer, u32 size, u32* out_count, u32 priority);
WQ_API s32 wqWriteFile(KernelFile* file, const void* buffer, u32 size, u32* out_count);
WQ_API s32 wqSeekFile(KernelFile* file, s32 offset, u32 origin, u32* out_position);  // origins 0 start, 1 current, 2 end
WQ_API s32 wqGetFileSize(KernelFile* file, u32* out_size);
WQ_API s32 wqGetFilePath(KernelFile* file, char* buffer, u32 size);  // the completed path; -33 when it does not fit
WQ_API s32 wqGetFileTime(KernelFile* file, FileTimeRecord* a, FileTimeRecord* b, FileTimeRecord* c);  // -6 from both devices
WQ_API s32 wqSetFileTime(KernelFile* file, const FileTimeRecord* a, const FileTimeRecord* b, const FileTimeRecord* c);
// The whole file in new kernel memory (free with wqFreeData): 0, -3, -19, -5, or the open and
// read errors (-35 when the file ends before its size). An empty file gives null and 0.
WQ_API s32 wqLoadDataFromFile(const char* path, void** out_data, u32* out_size);
WQ_API void wqFreeData(void* data);
WQ_API KernelFile* wqStartLoadingDataFromFile(const char* path);  // null: no record, memory or thread
WQ_API int wqIsFileProcessing(KernelFile* file);         // 1 while the background load runs
// The load's result and data, handed over once (a second call gives null and 0); waits for a load
// still running. -4 no load, -3 null out.
WQ_API s32 wqGetLoadedData(KernelFile* file, void** out_data, u32* out_size);
WQ_API u32 wqGetOpenFileCount();
WQ_API u32 wqGetTotalBytesRead();                        // low 32 bits of the bytes read since the reset
WQ_API s32 wqResetTotalBytesRead();                      // 0

// ---------------------------------------------------------------------------------------
// HAB archives: 32 archive and 32 item-stream records. Archives open streamed (only the
// directory is read) or whole (flag 2); index-access archives (flag 4) serve items by index
// only. Items loaded are new kernel memory, released with wqReleaseHabItem.

struct HabArchive;
struct HabItem;

enum : u32 {
    WQ_HAB_IN_MEMORY = 0x2,
    WQ_HAB_BY_INDEX = 0x4,
};

// A streamed archive is bounded by its file's length; the header's total size counts only
// for flag 2. An item whose name lies outside the name table is unnamed (never found by
// name); index access reads no names at all.
WQ_API HabArchive* wqOpenHab(const char* path, u32 flags);  // null: missing file, not an archive, damaged, no memory
WQ_API s32 wqCloseHab(HabArchive* archive);              // 0, or -4 bad archive; close children first
WQ_API HabArchive* wqOpenChildHab(HabArchive* parent, const char* name, u32 flags);  // null parent: wqOpenHab
WQ_API HabArchive* wqOpenChildHabByIndex(HabArchive* parent, u32 index, u32 flags);  // parent needs flag 4
// 0, or -4 bad archive, -3 null argument, -6 wrong access kind, -14 no such item, -5 no memory,
// -11 the item's data end early, or the read error; outputs are null and 0 on failure.
WQ_API s32 wqLoadHabItem(HabArchive* archive, const char* name, void** out_data, u32* out_size);
WQ_API s32 wqLoadHabItemByIndex(HabArchive* archive, u32 index, void** out_data, u32* out_size);
WQ_API void wqReleaseHabItem(void* data);
// The item inside an archive held in memory, without a copy: 0, -4, -3, -6, -14 (also when not in memory).
WQ_API s32 wqGetHabItem(HabArchive* archive, const char* name, void** out_data, u32* out_size);
WQ_API s32 wqGetHabItemByIndex(HabArchive* archive, u32 index, void** out_data, u32* out_size);
WQ_API int wqFindHabItem(HabArchive* archive, const char* name);  // 1 when present
WQ_API s32 wqLoadHabFileItem(const char* path, const char* name, void** out_data, u32* out_size);  // -51 archive not opened
WQ_API u32 wqGetHabItemCount(HabArchive* archive);       // 0 for a bad archive
WQ_API u32 wqGetOpenHabCount();
WQ_API u32 wqGetOpenHabItemCount();
WQ_API HabItem* wqOpenHabItem(HabArchive* archive, const char* name);  // null: bad archive, index access, no item, no record
WQ_API HabItem* wqOpenHabItemByIndex(HabArchive* archive, u32 index);
WQ_API void wqCloseHabItem(HabItem* item);
WQ_API s32 wqReadHabItem(HabItem* item, void* buffer, u32 size, u32* out_count);  // 0, -4, -3; stops at the item's end
// Origin 0 from the start, 1 from here, 2 from the end; the position stays within 0..size.
WQ_API s32 wqSeekHabItem(HabItem* item, s32 offset, u32 origin, u32* out_position);  // -3 other origin, -4
WQ_API s32 wqGetHabItemSize(HabItem* item, u32* out_size);
// Opens the archive into the first free slot N of ten and mounts "habN:" at the mount point:
// 0, -3 null or flag 4, -51 archive not opened, -39 all slots used, or the wqMount error.
WQ_API s32 wqMountHab(const char* mount_point, const char* archive_path, u32 flags);
WQ_API s32 wqUnmountHab(const char* mount_point);        // the wqUnmount result (which closes the archive)
// LZSS expansion without a destination limit (the caller guarantees the room); returns the
// bytes written. Data read from files go through wqSlideExpandBounded.
WQ_API u32 _wqSlideExpand(void* destination, const void* source, u32 source_size);
// Expands at most destination_size bytes: 0, -3 null, -33 when the data would run past the end.
WQ_API s32 wqSlideExpandBounded(void* destination, u32 destination_size, const void* source, u32 source_size,
                                u32* out_size);

// ---------------------------------------------------------------------------------------
// Asynchronous file requests: a begin call hands a command to the request worker and
// returns; the end call waits for it and gives its result. -55 null request, -56 call out
// of order (a second begin before the end, or an end without a begin).

struct AsyncRequest;

WQ_API s32 wqInitializeRequest(u32 count);               // 0, -54 kernel not started, -5 no memory, -56 requests in use
WQ_API AsyncRequest* wqCreateRequest();                  // null: none free or no memory
WQ_API s32 wqReleaseRequest(AsyncRequest* request);      // 0, -55; waits for a pending command first
WQ_API int wqIsRequestCompleted(AsyncRequest* request);  // 1 nothing pending or done; 0 for null
WQ_API s32 wqWaitForRequestCompletion(AsyncRequest* request);  // 0, -55, -56 nothing pending
WQ_API void wqUpdateAllRequests();
WQ_API s32 wqBeginOpenFile(const char* path, u32 mode, u32 attribute, AsyncRequest* request);
WQ_API s32 wqEndOpenFile(KernelFile** out_file, AsyncRequest* request);  // the open's result; -3 null out (file closed)
WQ_API s32 wqBeginCloseFile(KernelFile* file, AsyncRequest* request);
WQ_API s32 wqEndCloseFile(AsyncRequest* request);        // the close's result; -4 for a null file
WQ_API s32 wqBeginReadFile(KernelFile* file, void* buffer, u32 size, AsyncRequest* request);
WQ_API s32 wqEndReadFile(u32* out_count, AsyncRequest* request);  // the read's result; -4 for a null file
WQ_API s32 wqBeginLoadOverlay(const void* a, const void* b, AsyncRequest* request);
WQ_API s32 wqEndLoadOverlayForDebug(const void* a, AsyncRequest* request);    // -6 (no overlays), or -55, -56
WQ_API s32 wqEndLoadOverlayForRelease(const void* a, AsyncRequest* request);

// ---------------------------------------------------------------------------------------
// INI profiles: 32 profiles, read whole and parsed once; names compare without regard to
// ASCII case; Shift-JIS double-byte characters are never split. Lines end with CR or CR LF.

struct IniProfile;
struct IniKey { char* name; char* value; };
struct IniSection { char* name; u32 key_count; IniKey* keys; };

WQ_API IniProfile* wqOpenProfile(const char* path);      // null: no slot, file not opened, no memory
WQ_API void wqCloseProfile(IniProfile* profile);
WQ_API IniSection* wqGetProfileSection(IniProfile* profile, const char* name);  // null when absent
// The key's value, valid until the profile closes; "" when anything is missing or the
// section is not one of this open profile's own.
WQ_API const char* wqGetProfileString(IniProfile* profile, IniSection* section, const char* key);

// ---------------------------------------------------------------------------------------
// Profilers: the user profiler and the system profiler, each with numbered entries timed by
// begin and end calls; wqUpdateAllProfilers, once a frame, traces averages per report
// interval (5000 ms by default).

WQ_API s32 wqInitializeProfiler(u32 count, u32 reserved);  // 0, -6 already set up, -5 no memory
WQ_API void wqSetProfileSwitch(u32 on);
WQ_API void wqSetProfileInterval(u32 milliseconds);
WQ_API void wqBeginProfile(u32 index);                   // an index at or above the count does nothing
WQ_API void wqEndProfile(u32 index);
WQ_API void wqSetProfileName(u32 index, const char* name);  // at most 15 characters kept
WQ_API s32 wqInitializeSystemProfiler(u32 count, u32 reserved);
WQ_API void wqSetSystemProfileSwitch(u32 on);
WQ_API void wqSetSystemProfileInterval(u32 milliseconds);
WQ_API void wqBeginSystemProfile(u32 index);
WQ_API void wqEndSystemProfile(u32 index);
WQ_API void wqSetSystemProfileName(u32 index, const char* name);
WQ_API void wqUpdateAllProfilers();
