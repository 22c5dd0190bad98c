// The HAB device: ten archive slots served as "hab0:" to "hab9:", so that the items of a
// mounted archive open, read, seek and close as ordinary kernel files.
#include <cstring>
#include <mutex>

#include "hab_archive.h"
#include "hab_format.h"
#include "kernel_internal.h"

namespace {

constexpr u32 kSlotCount = 10;
constexpr u32 kHabFileCount = 32;

HabArchive* g_slots[kSlotCount];
bool g_slot_reserved[kSlotCount];
// Mount-table entries that name each slot's device: the archive is closed and the slot
// freed when the last of them is unmounted, by whichever unmount call it is.
u32 g_slot_mounts[kSlotCount];

u32 unitOf(const char* name) {
    return name && std::strncmp(name, "hab", 3) == 0 && name[3] >= '0' && name[3] <= '9' ? u32(name[3] - '0') : 0;
}

HabArchive* slotArchive(u32 unit) {
    std::lock_guard guard(kernelGlobalLock());
    return unit < kSlotCount ? g_slots[unit] : nullptr;
}

class HabFile final : public DeviceFile {
public:
    bool in_use = false;

    // Open, close, size and seek touch only the record, so they run on the calling thread.
    int isImmediateOperation(u32 operation) override {
        return operation == kFileOpOpen || operation == kFileOpClose || operation == kFileOpSize ||
               operation == kFileOpSeek;
    }

    // Path: habN:/name (the separator after the colon is optional).
    s32 open(const char* path, u32, u32) override {
        HabArchive* archive = slotArchive(unitOf(path));
        const char* colon = path ? std::strchr(path, ':') : nullptr;
        if (!archive || !colon) return kDeviceNameNotFound;
        const char* name = colon + 1;
        if (*name == '/') ++name;
        const s32 index = habArchiveFind(archive, name);
        if (index < 0) return kDeviceNameNotFound;
        archive_ = archive;
        serial_ = habArchiveSerial(archive);
        index_ = u32(index);
        size_ = habArchiveItemSize(archive, index_);
        position_ = 0;
        return WQ_OK;
    }

    s32 close() override {
        std::lock_guard guard(kernelGlobalLock());
        archive_ = nullptr;
        in_use = false;
        return WQ_OK;
    }

    s32 getSize(u32* out_size) override {
        if (!out_size) return WQ_ERR_NULL_ARGUMENT;
        *out_size = size_;
        return WQ_OK;
    }

    s32 read(void* buffer, u32 size, u32* out_count, u32 priority) override {
        return readAt(position_, buffer, size, out_count, priority);
    }

    s32 readAt(u32 offset, void* buffer, u32 size, u32* out_count, u32 priority) override {
        u32 count = 0;
        s32 result = WQ_ERR_BAD_HANDLE;
        if (!buffer) result = WQ_ERR_NULL_ARGUMENT;
        else if (archive_ && habArchiveSerial(archive_) == serial_)
            result = habArchiveRead(archive_, index_, offset, buffer, size, &count, priority);
        if (out_count) *out_count = count;
        if (result >= 0) position_ = offset < size_ ? offset + count : offset;
        return result;
    }

    s32 write(const void* buffer, u32, u32* out_count) override {
        if (out_count) *out_count = 0;
        return buffer ? WQ_ERR_NOT_SUPPORTED : WQ_ERR_NULL_ARGUMENT;
    }

    s32 seek(s32 offset, u32 origin, u32* out_position) override {
        const s64 position = habSeekPosition(size_, position_, offset, origin);
        if (position < 0) return s32(position);
        position_ = u32(position);
        if (out_position) *out_position = position_;
        return WQ_OK;
    }

private:
    HabArchive* archive_ = nullptr;
    u32 serial_ = 0;
    u32 index_ = 0;
    u32 size_ = 0;
    u32 position_ = 0;
};

HabFile g_files[kHabFileCount];

class HabDevice final : public KernelDevice {
public:
    s32 matchName(const char* path) override {
        if (!path || std::strncmp(path, "hab", 3) != 0) return WQ_ERR_NOT_SUPPORTED;
        if (path[3] == ':') return WQ_OK;
        return path[3] >= '0' && path[3] <= '9' && path[4] == ':' ? WQ_OK : WQ_ERR_NOT_SUPPORTED;
    }

    s32 convertPath(char* buffer, u32) override {
        for (char* c = buffer; *c; ++c)
            if (*c == '\\') *c = '/';
        return WQ_OK;
    }

    // The device that holds the archive's file decides; 1 for a slot without a file.
    u32 getTryCount(u32 unit) override { return habArchiveTryCount(slotArchive(unit)); }

    u32 setTryCount(u32 unit, u32) override { return getTryCount(unit); }

    DeviceFile* allocateFile() override {
        std::lock_guard guard(kernelGlobalLock());
        for (HabFile& file : g_files)
            if (!file.in_use) {
                file.in_use = true;
                return &file;
            }
        return nullptr;
    }

    u32 unitFromName(const char* name) override { return unitOf(name); }

    // Mounting is not the device's business (-6, which the mount layer takes as done), but
    // it counts the mounts so that the last unmount releases the slot.
    s32 mount(char* device_path, u32, u32) override {
        std::lock_guard guard(kernelGlobalLock());
        ++g_slot_mounts[unitOf(device_path)];
        return WQ_ERR_NOT_SUPPORTED;
    }

    s32 unmount(const char* device_path) override {
        HabArchive* archive = nullptr;
        {
            std::lock_guard guard(kernelGlobalLock());
            const u32 unit = unitOf(device_path);
            if (g_slot_mounts[unit] > 0) --g_slot_mounts[unit];
            if (g_slot_mounts[unit] == 0 && !g_slot_reserved[unit]) {
                archive = g_slots[unit];
                g_slots[unit] = nullptr;
            }
        }
        if (archive) wqCloseHab(archive);  // outside the lock: closing waits for the worker
        return WQ_ERR_NOT_SUPPORTED;
    }
};

HabDevice g_device;

}  // namespace

KernelDevice* habDeviceInstance() { return &g_device; }

void habDeviceResetForTest() {
    std::lock_guard guard(kernelGlobalLock());
    for (u32 i = 0; i < kSlotCount; ++i) {
        g_slots[i] = nullptr;
        g_slot_reserved[i] = false;
        g_slot_mounts[i] = 0;
    }
    for (HabFile& file : g_files) file.close();
}

WQ_API s32 wqMountHab(const char* mount_point, const char* archive_path, u32 flags) {
    if (!mount_point || !archive_path || (flags & WQ_HAB_BY_INDEX)) return WQ_ERR_NULL_ARGUMENT;
    u32 slot = kSlotCount;
    {
        std::lock_guard guard(kernelGlobalLock());
        for (u32 i = 0; i < kSlotCount && slot == kSlotCount; ++i)
            if (!g_slots[i] && !g_slot_reserved[i] && g_slot_mounts[i] == 0) slot = i;
        if (slot == kSlotCount) return WQ_ERR_TABLE_FULL;
        g_slot_reserved[slot] = true;
    }
    HabArchive* archive = wqOpenHab(archive_path, flags | kHabOpenDirect);
    s32 result = WQ_ERR_CANNOT_OPEN;
    if (archive) {
        {
            std::lock_guard guard(kernelGlobalLock());
            g_slots[slot] = archive;
        }
        const char device_name[] = {'h', 'a', 'b', char('0' + slot), ':', '\0'};
        result = wqMount(mount_point, device_name, 0);
    }
    {
        std::lock_guard guard(kernelGlobalLock());
        g_slot_reserved[slot] = false;
        if (result < 0) g_slots[slot] = nullptr;
    }
    if (result < 0 && archive) wqCloseHab(archive);  // outside the lock: closing waits for the worker
    return result;
}

// The device's unmount closes the archive and frees its slot, as it does for wqUnmount
// and wqUnmountAll.
WQ_API s32 wqUnmountHab(const char* mount_point) {
    if (!mount_point) return WQ_ERR_NULL_ARGUMENT;
    return wqUnmount(mount_point);
}
