// The host device: the Windows file system under drive letters, UNC names and plain
// relative names, with a pool of 32 host files.
#include <windows.h>

#include <cctype>
#include <cstring>
#include <mutex>

#include "hab_archive.h"
#include "kernel_internal.h"

namespace {

// Turns the kernel's device and file calls into Win32 calls. The registry picks the device by
// path, the device claims a pooled file object under the kernel's global lock, and that object
// then carries one Windows handle from open to close. Closing is what returns the object to the
// pool, so it must end each use. Windows failures come back as kernel error codes, and the file
// copy entry goes straight to Windows without the registry.
constexpr u32 kHostFileCount = 32;

class HostFile final : public DeviceFile {
public:
    bool in_use = false;

    // Every host operation may block, so every one runs on the request worker.
    int isImmediateOperation(u32) override { return 0; }

    s32 open(const char* path, u32 mode, u32) override {
        const DWORD access = ((mode & WQ_FILE_READ) ? GENERIC_READ : 0) | ((mode & WQ_FILE_WRITE) ? GENERIC_WRITE : 0);
        // OPEN_ALWAYS creates a missing file but keeps the contents of one that exists; emptying
        // it is the truncate flag's job.
        const DWORD disposition = (mode & WQ_FILE_CREATE) ? OPEN_ALWAYS : OPEN_EXISTING;
        // Sharing is for reading only, so while a file is open for writing here a second open of
        // it fails.
        handle_ = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) return WQ_ERR_CANNOT_OPEN;
        // A fresh handle stands at position 0, so setting the end there cuts the file to nothing.
        // Truncate wins when append is set too.
        if (mode & WQ_FILE_TRUNCATE) SetEndOfFile(handle_);
        else if (mode & WQ_FILE_APPEND) SetFilePointer(handle_, 0, nullptr, FILE_END);
        return WQ_OK;
    }

    s32 close() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        // The slot is freed only after its handle is closed and reset; otherwise another thread
        // could claim the object and have its new handle closed here.
        std::lock_guard guard(kernelGlobalLock());
        in_use = false;
        return WQ_OK;
    }

    s32 getSize(u32* out_size) override {
        const DWORD size = GetFileSize(handle_, nullptr);
        // 0xFFFFFFFF can also be a real size, so only the last error tells it from a failure.
        if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return WQ_ERR_HOST_READ;
        *out_size = size;
        return WQ_OK;
    }

    s32 read(void* buffer, u32 size, u32* out_count, u32) override {
        DWORD got = 0;
        const BOOL ok = ReadFile(handle_, buffer, size, &got, nullptr);
        if (out_count) *out_count = got;
        if (!ok) return WQ_ERR_HOST_READ;
        // Reading at the end of the file succeeds with a count of 0, so callers detect the end by
        // the count, not the result.
        return WQ_OK;
    }

    s32 readAt(u32 offset, void* buffer, u32 size, u32* out_count, u32 priority) override {
        LARGE_INTEGER to;
        to.QuadPart = offset;  // offsets above 2 GiB need the high half
        if (!SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) {
            if (out_count) *out_count = 0;
            return WQ_ERR_HOST_POSITION;
        }
        // This moves the handle's one file pointer, so a following plain read continues behind
        // these bytes.
        return read(buffer, size, out_count, priority);
    }

    s32 write(const void* buffer, u32 size, u32* out_count) override {
        DWORD put = 0;
        const BOOL ok = WriteFile(handle_, buffer, size, &put, nullptr);
        if (out_count) *out_count = put;
        if (!ok) return WQ_ERR_HOST_WRITE;
        return WQ_OK;
    }

    s32 seek(s32 offset, u32 origin, u32* out_position) override {
        DWORD method = FILE_BEGIN;
        switch (origin) {
        case 0:
            // From the start, -5 becomes 0. From the current position or the end a negative offset
            // is kept, and a target before the file's start fails in Windows.
            if (offset < 0) offset = 0;
            break;
        case 1: method = FILE_CURRENT; break;
        case 2: method = FILE_END; break;
        default: return WQ_ERR_NULL_ARGUMENT;
        }
        LARGE_INTEGER distance, position;
        distance.QuadPart = offset;
        if (!SetFilePointerEx(handle_, distance, &position, method)) return WQ_ERR_HOST_SEEK;
        if (out_position) *out_position = u32(position.QuadPart);
        return WQ_OK;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

HostFile g_host_files[kHostFileCount];

class HostDevice final : public KernelDevice {
public:
    // Drive letters, UNC names and names without a colon; "hab0:" and the like are not ours.
    s32 matchName(const char* path) override {
        if (!path) return WQ_ERR_NOT_SUPPORTED;
        const bool drive = std::isalpha(u8(path[0])) && path[1] == ':';
        const bool unc = path[0] == '\\' && path[1] == '\\';
        // "C:\x" passes as a drive and "data/x" for having no colon, while "hab0:x" fails because
        // its second character is not the colon.
        return drive || unc || !std::strchr(path, ':') ? WQ_OK : WQ_ERR_NOT_SUPPORTED;
    }

    s32 convertPath(char* buffer, u32) override {
        // One byte replaces another, so the length never changes and the buffer size is not
        // needed.
        for (char* c = buffer; *c; ++c)
            if (*c == '/') *c = '\\';
        return WQ_OK;
    }

    DeviceFile* allocateFile() override {
        std::lock_guard guard(kernelGlobalLock());
        for (HostFile& file : g_host_files)
            if (!file.in_use) {
                file.in_use = true;
                return &file;
            }
        // With all 32 objects claimed the caller gets null; nothing waits for a free one.
        return nullptr;
    }

    s32 mount(char*, u32, u32) override { return WQ_OK; }
    s32 unmount(const char*) override { return WQ_OK; }
    s32 format(const char*) override { return WQ_OK; }

    s32 makeDir(const char* path, u32, u32) override {
        // Creates one level only: an existing directory or a missing parent is an error.
        if (!CreateDirectoryA(path, nullptr)) return WQ_ERR_HOST_MAKE_DIR;
        return WQ_OK;
    }

    s32 removeDir(const char* path, void*) override {
        // Windows removes only an empty directory.
        if (!RemoveDirectoryA(path)) return WQ_ERR_HOST_COPY;
        return WQ_OK;
    }

    // The host device's own mode word; nothing reads it further.
    virtual u32 getMode() { return mode_; }
    virtual u32 setMode(u32 mode) {
        const u32 previous = mode_;
        mode_ = mode;
        return previous;
    }

private:
    u32 mode_ = 1;
};

HostDevice g_host_device;

}  // namespace

void deviceRegistryStart() {
    static bool registered = false;  // the registry keeps its devices for the process's life
    // The lock covers both the test and the registration, so two threads starting together cannot
    // register the devices twice.
    std::lock_guard guard(kernelGlobalLock());
    if (registered) return;
    // Lookup takes the first device that accepts a name, so the HAB device is asked before the
    // host device.
    wqRegisterDevice(habDeviceInstance());
    wqRegisterDevice(&g_host_device);
    registered = true;
}

WQ_API s32 wqCopyFile(const char* source, const char* destination) {
    if (!source || !destination) return WQ_ERR_NULL_ARGUMENT;
    // FALSE lets the copy overwrite an existing destination.
    if (!CopyFileA(source, destination, FALSE)) return WQ_ERR_HOST_COPY;
    return WQ_OK;
}
