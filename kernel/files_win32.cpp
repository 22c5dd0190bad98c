// The kernel's file system: 32 file records, the file exports carried out as commands,
// whole-file loading (also on a thread of its own) and the binding of the HAB archives.
#include "files_win32.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "hab_archive.h"
#include "kernel_internal.h"
#include "request_worker_win32.h"

// Shared between the loading thread, which fills in result, data and size as it ends, and the
// exports, which wait for that thread before they read them. The block stays allocated until
// fileEndBackgroundLoad.
struct BackgroundLoad {
    s32 result = WQ_OK;
    KernelFile* file = nullptr;
    KernelThread* thread = nullptr;
    void* data = nullptr;
    u32 size = 0;
};

namespace {

constexpr u32 kFileCount = 32;

// The semaphore guards the taking and freeing of records and both counters. fileTake hands out
// nothing until started is set.
struct FileSystem {
    KernelFile files[kFileCount];
    u32 open_count = 0;
    u64 total_read = 0;
    bool started = false;
};

FileSystem g_files;

// Short critical regions under the kernel's global semaphore, as the file system's records
// and counters are kept.
struct SemaphoreGuard {
    SemaphoreGuard() { globalSemaphoreWait(); }
    ~SemaphoreGuard() { globalSemaphoreSignal(); }
    SemaphoreGuard(const SemaphoreGuard&) = delete;
    SemaphoreGuard& operator=(const SemaphoreGuard&) = delete;
};

// Runs a command on the record's device file and waits for it.
s32 runAndWait(FileCommand& command, u32 queue = 1) { return runFileCommand(command, queue, nullptr); }

// Resolves the path, takes a device file and opens it. On each failure the record is left without
// a device file, so the caller only has to free the record.
s32 openRecord(KernelFile* file, u32 mode, u32 attribute) {
    char device_path[kDevicePathSize];
    u32 tries = 0;
    const s32 prepared = filePrepareOpen(file, device_path, &tries);
    if (prepared < 0) return prepared;
    OpenCommand open(file->device, file->device_file, device_path, mode, attribute, tries);
    const s32 result = runAndWait(open);
    if (result < 0) file->device_file = nullptr;  // the command gave it back
    return result;
}

// A record without a device file has nothing to close, so this may follow a failed open or an
// earlier close. Clearing the pointer keeps a second call from giving the same device file back
// twice.
void closeDeviceFile(KernelFile* file) {
    if (!file->device_file) return;
    CloseCommand close(file->device_file);
    runAndWait(close);
    file->device_file = nullptr;
}

// Open, size, read to the end, close. A file that ends before its reported size fails
// (-35) instead of being read for ever; the memory is then freed.
s32 loadWhole(KernelFile* file, void** out_data, u32* out_size) {
    *out_data = nullptr;
    *out_size = 0;
    s32 result = openRecord(file, WQ_FILE_READ, 0);
    if (result < 0) return result;
    u32 size = 0;
    result = wqGetFileSize(file, &size);
    u8* data = nullptr;
    // An empty file allocates nothing and succeeds with a null pointer and size 0.
    if (result >= 0 && size > 0) {
        data = static_cast<u8*>(kernelAllocate(size));
        if (!data) result = WQ_ERR_NO_MEMORY;
        // The test of data skips the loop after a failed allocation, so WQ_ERR_NO_MEMORY is still
        // the result below.
        for (u32 done = 0; data && done < size;) {
            u32 got = 0;
            result = wqReadFile(file, data + done, size - done, &got);
            if (result < 0) break;
            if (got == 0) {
                result = WQ_ERR_HOST_READ;
                break;
            }
            done += got;
        }
        if (result < 0) {
            kernelRelease(data);
            data = nullptr;
        }
    }
    // Reached on every path after a successful open, so neither a size error nor a read error
    // leaves the device file open.
    closeDeviceFile(file);
    if (result >= 0 && data) {
        *out_data = data;
        *out_size = size;
    }
    return result < 0 ? result : WQ_OK;
}

// Runs on the load's own thread. loadWhole goes through wqGetFileSize and wqReadFile, which check
// the record again, so the record must stay taken until this thread ends.
void backgroundLoadMain(void* argument) {
    auto* load = static_cast<BackgroundLoad*>(argument);
    void* data = nullptr;
    u32 size = 0;
    load->result = loadWhole(load->file, &data, &size);
    load->data = data;
    load->size = size;
}

// The HAB archives reach files through these.
KernelFile* habOpen(const char* path) { return wqOpenFile(path, WQ_FILE_READ, 0); }
void habClose(KernelFile* file) { wqCloseFile(file); }

// Calls the device file on the calling thread, with no command, queue or further tries, and adds
// nothing to the total of bytes read. The count is stored only at a good end: after an error it is
// 0 even when earlier turns got bytes, while an early end of the file is a success with a short
// count.
s32 habReadDirect(KernelFile* handle, u32 offset, void* buffer, u32 size, u32* out_count) {
    *out_count = 0;
    KernelFile* file = fileRecord(handle);
    if (!file || !file->device_file) return WQ_ERR_NO_DEVICE;
    u32 done = 0;
    while (done < size) {
        u32 got = 0;
        const s32 result = file->device_file->readAt(offset + done, static_cast<u8*>(buffer) + done, size - done,
                                                     &got, 0);
        if (result < 0) return result;
        if (got == 0) break;
        // Holds done at size or below even if the device reports more than was asked, so size -
        // done cannot wrap.
        done += got < size - done ? got : size - done;
    }
    *out_count = done;
    return WQ_OK;
}

u32 habTryCount(KernelFile* handle) {
    KernelFile* file = fileRecord(handle);
    return file ? fileTries(file) : 1;
}

const HabFileAccess kHabAccess{habOpen, habClose, wqGetFileSize, wqReadFileOffset, habReadDirect, habTryCount};

// Tells a bad handle from a record with no device file, and writes the error only when it returns
// null. A record whose background load has finished is of the second kind, because loadWhole
// closes its device file.
KernelFile* fileWithDevice(KernelFile* handle, s32* error) {
    KernelFile* file = fileRecord(handle);
    if (!file) *error = WQ_ERR_BAD_HANDLE;
    else if (!file->device_file) *error = WQ_ERR_NO_DEVICE;
    return file && file->device_file ? file : nullptr;
}

}  // namespace

// Tests the handle as a plain number before touching it: it must lie inside the table and exactly
// at the start of a record. A pointer one byte into a record leaves a remainder of 1 and is
// refused. Only then is the owner read.
KernelFile* fileRecord(KernelFile* handle) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&g_files.files[0]);
    if (at < first || at >= first + sizeof g_files.files || (at - first) % sizeof(KernelFile)) return nullptr;
    KernelFile* file = &g_files.files[(at - first) / sizeof(KernelFile)];
    return file->owner ? file : nullptr;
}

KernelFile* fileTake(const char* path) {
    if (!g_files.started || !path) return nullptr;
    KernelFile* file = nullptr;
    {
        SemaphoreGuard guard;
        for (KernelFile& candidate : g_files.files)
            if (!candidate.owner) {
                // Clears whatever the record's last user left, since fileFree leaves the path and
                // unit in place.
                candidate = KernelFile{};
                candidate.owner = 1;
                ++g_files.open_count;
                file = &candidate;
                break;
            }
    }
    if (file) {
        // Runs after the semaphore is released, as the owner mark already keeps others off the
        // record. A result of 261 still fits the path, 262 does not. A path that cannot be
        // completed is left empty, and filePrepareOpen turns that into WQ_ERR_NAME_TOO_LONG.
        const u32 needed = wqGetFullPath(path, file->path, sizeof file->path);
        if (needed == 0 || needed > sizeof file->path) file->path[0] = '\0';
    }
    return file;
}

// Only drops the pointers: the device file must be closed and any background load ended
// beforehand, or nothing would refer to them any more.
void fileFree(KernelFile* file) {
    SemaphoreGuard guard;
    file->device = nullptr;
    file->device_file = nullptr;
    file->load = nullptr;
    file->owner = 0;
    if (g_files.open_count > 0) --g_files.open_count;
}

s32 filePrepareOpen(KernelFile* file, char* device_path, u32* out_tries) {
    *out_tries = 0;
    if (!file->path[0]) return WQ_ERR_NAME_TOO_LONG;
    KernelDevice* device = nullptr;
    const s32 resolved = resolvePath(file->path, device_path, kDevicePathSize, &device);
    if (resolved < 0) return resolved;
    file->device = device;
    // The unit is found from the device path, and the try count depends on it, so both are settled
    // before a device file is taken. They stay in the record for fileTries to use later.
    file->unit = device->unitFromName(device_path);
    *out_tries = device->getTryCount(file->unit);
    file->device_file = device->allocateFile();
    return file->device_file ? WQ_OK : WQ_ERR_NO_FREE_RECORD;
}

u32 fileTries(const KernelFile* file) { return file->device ? file->device->getTryCount(file->unit) : 0; }

void fileAddBytesRead(u32 count) {
    SemaphoreGuard guard;
    g_files.total_read += count;
}

void fileEndBackgroundLoad(KernelFile* file) {
    BackgroundLoad* load = file->load;
    if (!load) return;
    // The thread writes into the block as its last act, so it must have ended before anything is
    // freed. Data already handed to a caller were set to null in the block and are not freed here.
    wqWaitForThread(load->thread);
    wqReleaseThread(load->thread);
    kernelRelease(load->data);
    kernelRelease(load);
    file->load = nullptr;
}

// The HAB archives get their file access before the worker starts. The result is that of starting
// the worker.
s32 fileSystemStart() {
    fileTryCountsReset();
    workDirReset();
    g_files.started = true;
    habSetFileAccess(&kHabAccess);
    return requestWorkerStart();
}

// From here on wqOpenHab returns null and streamed items fail with WQ_ERR_NO_DEVICE; items in
// memory need no file access and can still be read.
void fileSystemDetachHab() { habSetFileAccess(nullptr); }

// ---------------------------------------------------------------------------------------
// Files

WQ_API KernelFile* wqOpenFile(const char* path, u32 mode, u32 attribute) {
    KernelFile* file = fileTake(path);
    if (!file) return nullptr;
    // openRecord leaves no device file behind on failure, so freeing the record is enough. The
    // error code is dropped and the caller sees only null.
    if (openRecord(file, mode, attribute) < 0) {
        fileFree(file);
        return nullptr;
    }
    return file;
}

WQ_API void wqCloseFile(KernelFile* handle) {
    KernelFile* file = fileRecord(handle);
    if (!file) return;
    fileEndBackgroundLoad(file);  // its thread may still use the device file
    closeDeviceFile(file);
    fileFree(file);
}

// The handle is checked first, then the buffer, then the size, so a null buffer is refused even
// for 0 bytes. A failed read still reports the bytes it got, but only a successful one adds to the
// total.
WQ_API s32 wqReadFile(KernelFile* handle, void* buffer, u32 size, u32* out_count) {
    if (out_count) *out_count = 0;
    s32 error = WQ_OK;
    KernelFile* file = fileWithDevice(handle, &error);
    if (!file) return error;
    if (!buffer) return WQ_ERR_NULL_ARGUMENT;
    if (size == 0) return WQ_OK;
    ReadCommand read(file->device_file, buffer, size, fileTries(file));
    const s32 result = runAndWait(read);
    if (out_count) *out_count = read.count();
    if (result >= 0) fileAddBytesRead(read.count());
    return result;
}

WQ_API s32 wqReadFileOffset(KernelFile* handle, u32 offset, void* buffer, u32 size, u32* out_count, u32 priority) {
    if (out_count) *out_count = 0;
    s32 error = WQ_OK;
    KernelFile* file = fileWithDevice(handle, &error);
    if (!file) return error;
    if (!buffer) return WQ_ERR_NULL_ARGUMENT;
    if (size == 0) return WQ_OK;
    ReadAtCommand read(file->device_file, offset, buffer, size, priority, fileTries(file));
    // The lowest bit of the priority picks the queue: 1 or 3 goes to queue 0, which is served
    // first, while 0 or 2 goes to queue 1. The command itself gets the whole value.
    const s32 result = runAndWait(read, (priority & 1) ? 0 : 1);
    if (out_count) *out_count = read.count();
    if (result >= 0) fileAddBytesRead(read.count());
    return result;
}

WQ_API s32 wqWriteFile(KernelFile* handle, const void* buffer, u32 size, u32* out_count) {
    if (out_count) *out_count = 0;
    s32 error = WQ_OK;
    KernelFile* file = fileWithDevice(handle, &error);
    if (!file) return error;
    if (!buffer) return WQ_ERR_NULL_ARGUMENT;
    if (size == 0) return WQ_OK;
    WriteCommand write(file->device_file, buffer, size, fileTries(file));
    const s32 result = runAndWait(write);
    if (out_count) *out_count = write.count();
    return result;
}

// Unlike the reads, this leaves out_position untouched on failure, so the caller must look at the
// result before using it.
WQ_API s32 wqSeekFile(KernelFile* handle, s32 offset, u32 origin, u32* out_position) {
    s32 error = WQ_OK;
    KernelFile* file = fileWithDevice(handle, &error);
    if (!file) return error;
    SeekCommand seek(file->device_file, offset, origin, fileTries(file));
    const s32 result = runAndWait(seek);
    if (out_position && result >= 0) *out_position = seek.position();
    return result;
}

WQ_API s32 wqGetFileSize(KernelFile* handle, u32* out_size) {
    // The handle is tested before the output pointer, so a bad handle is reported even when both
    // are wrong.
    if (!fileRecord(handle)) return WQ_ERR_BAD_HANDLE;
    if (!out_size) return WQ_ERR_NULL_ARGUMENT;
    *out_size = 0;
    s32 error = WQ_OK;
    KernelFile* file = fileWithDevice(handle, &error);
    if (!file) return error;
    SizeCommand size(file->device_file, fileTries(file));
    const s32 result = runAndWait(size);
    if (result >= 0) *out_size = size.size();
    return result;
}

WQ_API s32 wqGetFilePath(KernelFile* handle, char* buffer, u32 size) {
    KernelFile* file = fileRecord(handle);
    if (!file) return WQ_ERR_BAD_HANDLE;
    if (!buffer) return WQ_ERR_NULL_ARGUMENT;
    const size_t length = std::strlen(file->path);
    // The terminating zero needs room too: a path of 10 characters fits a buffer of 11 and is
    // refused for one of 10, with nothing written.
    if (length >= size) return WQ_ERR_BUFFER_TOO_SMALL;
    std::memcpy(buffer, file->path, length + 1);
    return WQ_OK;
}

// Works on the path through the device, not through the open device file, so it also serves a
// record whose background load has already closed it. The device path is not kept in the record
// and is resolved anew. Each output may be null.
WQ_API s32 wqGetFileTime(KernelFile* handle, FileTimeRecord* a, FileTimeRecord* b, FileTimeRecord* c) {
    KernelFile* file = fileRecord(handle);
    if (!file) return WQ_ERR_BAD_HANDLE;
    if (!file->device) return WQ_ERR_NO_DEVICE;
    char device_path[kDevicePathSize];
    const s32 resolved = resolvePath(file->path, device_path, sizeof device_path, nullptr);
    if (resolved < 0) return resolved;
    GetTimeCommand get(file->device, device_path, fileTries(file));
    const s32 result = runAndWait(get);
    if (result >= 0) {
        FileTimeRecord* out[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            if (out[i]) *out[i] = get.times[i];
    }
    return result;
}

// Needs only the record's device and path, as wqGetFileTime does, so the device file may already
// be closed.
WQ_API s32 wqSetFileTime(KernelFile* handle, const FileTimeRecord* a, const FileTimeRecord* b,
                         const FileTimeRecord* c) {
    KernelFile* file = fileRecord(handle);
    if (!file) return WQ_ERR_BAD_HANDLE;
    if (!file->device) return WQ_ERR_NO_DEVICE;
    char device_path[kDevicePathSize];
    const s32 resolved = resolvePath(file->path, device_path, sizeof device_path, nullptr);
    if (resolved < 0) return resolved;
    SetTimeCommand set(file->device, device_path, a, b, c, fileTries(file));
    return runAndWait(set);
}

// ---------------------------------------------------------------------------------------
// Whole-file loading

WQ_API s32 wqLoadDataFromFile(const char* path, void** out_data, u32* out_size) {
    // Outputs that were given are cleared before any check, so a refused call leaves null and 0 in
    // them.
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
    if (!path || !out_data || !out_size) return WQ_ERR_NULL_ARGUMENT;
    // The record is borrowed for the length of this call. loadWhole has closed the device file by
    // the time it returns, so fileFree is all that remains.
    KernelFile* file = fileTake(path);
    if (!file) return WQ_ERR_NO_FREE_RECORD;
    const s32 result = loadWhole(file, out_data, out_size);
    fileFree(file);
    return result;
}

// Takes data from wqLoadDataFromFile and wqGetLoadedData, which both come from kernelAllocate.
WQ_API void wqFreeData(void* data) { kernelRelease(data); }

WQ_API KernelFile* wqStartLoadingDataFromFile(const char* path) {
    KernelFile* file = fileTake(path);
    if (!file) return nullptr;
    auto* load = static_cast<BackgroundLoad*>(kernelAllocate(sizeof(BackgroundLoad)));
    KernelThread* thread = load ? wqCreateThread(4096) : nullptr;
    // A null thread covers both failures, since no thread is created when the block could not be
    // allocated.
    if (!thread) {
        kernelRelease(load);
        fileFree(file);
        return nullptr;
    }
    // kernelAllocate gives raw memory, so the block is built in place. It must be complete, and
    // linked to the record, before the thread starts, because the thread reads the file from it at
    // once.
    new (load) BackgroundLoad{WQ_OK, file, thread, nullptr, 0};
    file->load = load;
    if (wqStartThread(thread, backgroundLoadMain, load) < 0) {
        file->load = nullptr;
        wqReleaseThread(thread);
        kernelRelease(load);
        fileFree(file);
        return nullptr;
    }
    return file;
}

WQ_API int wqIsFileProcessing(KernelFile* handle) {
    KernelFile* file = fileRecord(handle);
    // Gives 0 for a bad handle, for a record without a load and for a finished load alike. Whether
    // the load succeeded is known only from wqGetLoadedData.
    return file && file->load ? wqIsThreadRunning(file->load->thread) : 0;
}

// Waits for a load still running, so the data are never handed over half made.
WQ_API s32 wqGetLoadedData(KernelFile* handle, void** out_data, u32* out_size) {
    KernelFile* file = fileRecord(handle);
    if (!file || !file->load) return WQ_ERR_BAD_HANDLE;
    if (!out_data || !out_size) return WQ_ERR_NULL_ARGUMENT;
    BackgroundLoad* load = file->load;
    wqWaitForThread(load->thread);
    *out_data = load->data;
    *out_size = load->size;
    // The data now belong to the caller, who frees them with wqFreeData. Clearing them keeps
    // fileEndBackgroundLoad from freeing them as well; a second call gets null and 0 with the same
    // result. The record itself stays taken until wqCloseFile.
    load->data = nullptr;
    load->size = 0;
    return load->result;
}

WQ_API u32 wqGetOpenFileCount() {
    SemaphoreGuard guard;
    return g_files.open_count;
}

WQ_API u32 wqGetTotalBytesRead() {
    SemaphoreGuard guard;
    // Only the low 32 bits are returned: a total of 4294967301 bytes is reported as 5.
    return u32(g_files.total_read);
}

WQ_API s32 wqResetTotalBytesRead() {
    SemaphoreGuard guard;
    g_files.total_read = 0;
    return WQ_OK;
}
