// The two interfaces every kernel device implements: the device itself (a singleton that
// serves a family of device paths) and the file objects it hands out. The default bodies
// give the answers of a device that does not offer an operation (-6), so a device only
// writes what it serves. The order of the virtual functions is the devices' slot order.
#pragma once

#include "wq_kernel.h"

// Operation numbers asked of DeviceFile::isImmediateOperation.
enum : u32 { kFileOpOpen = 1, kFileOpClose = 2, kFileOpSize = 3, kFileOpSeek = 6 };

// Result a device file's open gives for "no such name here": it ends an open without
// further tries and reaches the caller as -51.
constexpr s32 kDeviceNameNotFound = -57;

struct DeviceFile {
    virtual int isImmediateOperation(u32 operation) = 0;  // nonzero: may run on the calling thread
    virtual s32 open(const char* path, u32 mode, u32 attribute) = 0;
    virtual s32 close() = 0;                               // also gives the object back to its device
    virtual s32 getSize(u32* out_size) = 0;
    virtual s32 read(void* buffer, u32 size, u32* out_count, u32 priority) = 0;
    virtual s32 readAt(u32 offset, void* buffer, u32 size, u32* out_count, u32 priority) = 0;
    virtual s32 write(const void* buffer, u32 size, u32* out_count) = 0;
    virtual s32 seek(s32 offset, u32 origin, u32* out_position) = 0;

protected:
    ~DeviceFile() = default;  // device files live in their device's pool
};

struct DirectoryObject {
    virtual s32 open(const char* path) = 0;
    virtual void close() = 0;                              // also gives the object back
    virtual s32 readEntry(void* record) = 0;

protected:
    ~DirectoryObject() = default;
};

struct KernelDevice {
    virtual s32 matchName(const char* path) = 0;           // >= 0 accepted
    virtual s32 initialize() { return WQ_OK; }            // once, when first matched
    virtual void terminate() {}
    virtual s32 reserved3() { return WQ_OK; }
    virtual s32 convertPath(char* buffer, u32 size) = 0;
    virtual u32 getTryCount(u32 /*unit*/) { return 0; }
    virtual u32 setTryCount(u32 /*unit*/, u32 /*count*/) { return 0; }
    virtual DeviceFile* allocateFile() { return nullptr; }
    virtual s32 reserved8(u32* out) {
        if (out) *out = 0;
        return WQ_OK;
    }
    virtual s32 mount(char* /*device_path*/, u32 /*size*/, u32 /*flags*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 unmount(const char* /*device_path*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 format(const char* /*path*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 dumpDir(const char* /*path*/, void* /*argument*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 makeDir(const char* /*path*/, u32 /*flags*/, u32 /*attribute*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 removeDir(const char* /*path*/, void* /*argument*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 getFileTime(const char* /*path*/, FileTimeRecord*, FileTimeRecord*, FileTimeRecord*) {
        return WQ_ERR_NOT_SUPPORTED;
    }
    virtual s32 setFileTime(const char* /*path*/, const FileTimeRecord*, const FileTimeRecord*,
                            const FileTimeRecord*) {
        return WQ_ERR_NOT_SUPPORTED;
    }
    virtual s32 deleteFile(const char* /*path*/, void* /*argument*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual DirectoryObject* createDirectoryObject() { return nullptr; }
    virtual s32 queryInfo(const char* /*path*/, u32 /*kind*/, uintptr_t, uintptr_t) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 control(const char* /*name*/, u32 /*code*/, uintptr_t, uintptr_t) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 getPartitionStatus(const char* /*name*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 createPartition(const char* /*name*/, uintptr_t, uintptr_t) { return WQ_ERR_NOT_SUPPORTED; }
    virtual s32 deletePartition(const char* /*name*/) { return WQ_ERR_NOT_SUPPORTED; }
    virtual u32 unitFromName(const char* /*name*/) { return 0; }

protected:
    ~KernelDevice() = default;  // devices are singletons that live as long as the process
};

// The registry's device for a path that does not begin with "/": the first registered
// device whose name test accepts it, initialised the first time it is found (mounts.cpp).
KernelDevice* deviceForName(const char* path);

// A path resolved through the mounts (mounts.cpp): `buffer` holds the device path after
// the device's conversion. 0, or -3, -42, -33, -23.
s32 resolvePath(const char* path, char* buffer, u32 size, KernelDevice** out_device);

