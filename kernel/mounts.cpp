// The device registry, the mount table and the resolution of paths into device paths, with
// the exports that hand a resolved path to its device.
#include <cstring>
#include <mutex>

#include "kernel_device.h"
#include "kernel_internal.h"

namespace {

// Callers name a file either by a mount path beginning with "/" or by a device name. The exports
// that take a path turn both into device text plus a KernelDevice through resolveInto, then call
// that device; the control and partition exports look the device up by name alone. Devices must be
// registered before anything can be mounted or resolved on them, and they are started by the first
// lookup that matches them. Mounts, devices and try counts share one table object, and open
// directories have a table of their own, under the kernel's global lock. Device calls for mounting
// and file work run after the lock is released.
constexpr u32 kMaxDevices = 16;
constexpr u32 kMaxMounts = 16;
constexpr u32 kPathLimit = 260;
constexpr u32 kFlagUpperCase = 32;

struct DeviceSlot {
    // Borrowed: the table never deletes a device, so it must outlive its registration.
    KernelDevice* device = nullptr;
    bool initialised = false;
};

enum class MountState : u32 { free, reserved, mounted };  // reserved: the device is being asked

// Both texts are stored without a trailing separator as the caller gave them, and the lengths must
// match the texts, because resolution copies by length and not up to the terminator.
struct MountEntry {
    MountState state = MountState::free;
    char mount_point[kPathLimit + 1] = {};
    u32 mount_length = 0;
    char device_path[kPathLimit + 1] = {};
    u32 device_length = 0;
    KernelDevice* device = nullptr;
    u32 flags = 0;
};

struct MountTables {
    DeviceSlot devices[kMaxDevices];
    u32 device_count = 0;
    MountEntry mounts[kMaxMounts];
    // Indexed by the kind passed to wqSetFileTryCount. The values must agree with the defaults in
    // fileTryCountsReset.
    u32 try_counts[6] = {1, 1, 0xFFFFFFFFu, 1, 1, 1};
};

// Built on the first call, so the tables exist however early in start-up a device is registered.
MountTables& tables() {
    static MountTables instance;
    return instance;
}

// The same mutex guards the folders in kernel/paths.cpp. It has to be recursive:
// mountsResetForTest holds it while workDirReset takes it again.
std::recursive_mutex& lock() { return kernelGlobalLock(); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Length after dropping one trailing separator from a string longer than one character.
u32 trimmedLength(const char* text) {
    u32 length = u32(std::strlen(text));
    if (length > 1 && isSeparator(text[length - 1])) --length;
    return length;
}

// The mounted entry whose mount point is the longest prefix of `path` that ends at the end
// of the path or at a separator; on equal lengths the later entry wins.
const MountEntry* findMount(const char* path) {
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : tables().mounts) {
        if (entry.state != MountState::mounted) continue;
        if (std::strncmp(path, entry.mount_point, entry.mount_length) != 0) continue;
        // The prefix matched, so the path has at least mount_length characters and this reads its
        // terminator at worst.
        const char next = path[entry.mount_length];
        const bool root = entry.mount_length == 1 && entry.mount_point[0] == '/';
        // With "/data" mounted, "/data/x" passes, but "/database" has 'b' here and is refused. The
        // root is exempt because its own separator is already part of the prefix: for "/data" the
        // next character is 'd'.
        if (!root && next != '\0' && !isSeparator(next)) continue;
        if (!best || entry.mount_length >= best->mount_length) best = &entry;
    }
    return best;
}

// The device whose resolution of `path` succeeded, or the failure.
s32 resolveInto(const char* path, char* buffer, u32 size, KernelDevice** out_device) {
    *out_device = nullptr;
    const u64 path_length = std::strlen(path);
    KernelDevice* device = nullptr;
    if (path[0] == '/') {
        std::lock_guard guard(lock());
        const MountEntry* entry = findMount(path);
        if (!entry) return WQ_ERR_NOT_MOUNTED;
        const bool root = entry->mount_length == 1;
        // The rest keeps its leading separator, since stored device paths have lost theirs. For
        // the root, that separator is the mount point itself, so the whole path is kept.
        const char* rest = root ? path : path + entry->mount_length;
        const u64 rest_length = root ? path_length : path_length - entry->mount_length;
        // Equality is refused too, to leave room for the terminator. With "/data" mounted on
        // "cdrom0:", "/data/a.txt" becomes 7 + 6 = 13 characters, so the buffer must hold at least
        // 14.
        if (u64(entry->device_length) + rest_length >= size) return WQ_ERR_BUFFER_TOO_SMALL;
        // The path may lie inside the buffer: move the rest first, then put the device path before it.
        std::memmove(buffer + entry->device_length, rest, rest_length);
        std::memcpy(buffer, entry->device_path, entry->device_length);
        buffer[entry->device_length + rest_length] = '\0';
        // Only the part below the mount point changes, and only the letters a to z; the device
        // path keeps its case.
        if (entry->flags & kFlagUpperCase)
            for (char* c = buffer + entry->device_length; *c; ++c)
                if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
        device = entry->device;
    } else {
        if (path_length >= size) return WQ_ERR_BUFFER_TOO_SMALL;
        std::memmove(buffer, path, path_length + 1);
        // The copy is searched rather than `path`, which may lie inside the buffer and have been
        // overwritten by the move.
        device = deviceForName(buffer);
    }
    if (!device) return WQ_ERR_NO_DEVICE;
    // The device rewrites the text in place, so callers get its own form of the path and not the
    // joined text built above.
    device->convertPath(buffer, size);
    *out_device = device;
    return WQ_OK;
}

// Resolves into a buffer of the kernel's path length, for the exports below.
struct Resolved {
    char path[kPathLimit + 1];
    KernelDevice* device = nullptr;
    s32 result = WQ_OK;
    // A null input becomes an error result. When the result is not negative, device is set, so the
    // exports test only the result before using it.
    explicit Resolved(const char* input) {
        path[0] = '\0';
        result = input ? resolveInto(input, path, sizeof path, &device) : WQ_ERR_NULL_ARGUMENT;
    }
};

// The parent is the device path cut at its last separator: host paths have backslashes by now.
// A device reports a missing parent as -51, except the host device, whose one failure code
// (-38) covers it too; for that one a parent that exists already fails again harmlessly, and
// the folder's own second try then gives the true answer.
s32 makeDirOnDevice(KernelDevice* device, char* path, u32 flags, u32 attribute, u32 depth) {
    s32 result = device->makeDir(path, flags, attribute);
    const bool parent_may_be_missing = result == WQ_ERR_CANNOT_OPEN || result == WQ_ERR_HOST_MAKE_DIR;
    if (!parent_may_be_missing || !(flags & 2) || depth > kPathLimit) return result;
    char* cut = nullptr;
    for (char* c = path; *c; ++c)
        if (isSeparator(*c)) cut = c;
    // Nothing is left to climb to when there is no separator or when the only one is the first
    // character.
    if (!cut || cut == path) return result;
    const char separator = *cut;
    *cut = '\0';
    // The result is dropped on purpose: the second try below reports whether the folder could be
    // made.
    makeDirOnDevice(device, path, flags, attribute, depth + 1);
    *cut = separator;
    return device->makeDir(path, flags, attribute);
}

// Directory handles.
struct KernelDirectorySlot {
    u32 use_count = 0;
    DirectoryObject* object = nullptr;
};
constexpr u32 kMaxDirectories = 64;
KernelDirectorySlot g_directories[kMaxDirectories];

// A handle is the address of a slot. The range and the alignment are checked on plain integers
// before anything is read through it, so a stray pointer gives null instead of a bad read. A slot
// with no uses counts as closed.
KernelDirectorySlot* directorySlot(KernelDirectory* handle) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&g_directories[0]);
    if (at < first || at >= first + sizeof g_directories || (at - first) % sizeof(KernelDirectorySlot)) return nullptr;
    KernelDirectorySlot* slot = &g_directories[(at - first) / sizeof(KernelDirectorySlot)];
    return slot->use_count ? slot : nullptr;
}

}  // namespace

// Asks the devices in the order of registration and returns the first that accepts the name and
// can start. The whole search, including initialize, runs under the lock, so two threads cannot
// start the same device twice.
KernelDevice* deviceForName(const char* path) {
    if (!path) return nullptr;
    std::lock_guard guard(lock());
    MountTables& t = tables();
    for (u32 i = 0; i < t.device_count; ++i) {
        DeviceSlot& slot = t.devices[i];
        if (slot.device->matchName(path) < 0) continue;
        if (!slot.initialised) {
            // The slot stays uninitialised, so the next lookup that matches it tries to start the
            // device again. Meanwhile a later device that accepts the name may serve it.
            if (slot.device->initialize() < 0) continue;  // a device that cannot start serves nothing
            slot.initialised = true;
        }
        return slot.device;
    }
    return nullptr;
}

s32 resolvePath(const char* path, char* buffer, u32 size, KernelDevice** out_device) {
    KernelDevice* device = nullptr;
    // Cleared before the argument checks, so the caller's pointer is null after every failure.
    if (out_device) *out_device = nullptr;
    if (!path || !buffer) return WQ_ERR_NULL_ARGUMENT;
    const s32 result = resolveInto(path, buffer, size, &device);
    if (out_device) *out_device = device;
    return result;
}

// Compares trimmed device paths, so a trailing separator does not cause a second root mount. Root
// mounts on other device paths do not count as a match.
s32 mountRootOnce(const char* device_path) {
    if (!device_path || !device_path[0]) return WQ_ERR_BAD_MOUNT_POINT;
    const u32 length = trimmedLength(device_path);
    {
        std::lock_guard guard(lock());
        for (const MountEntry& entry : tables().mounts)
            if (entry.state == MountState::mounted && entry.mount_length == 1 && entry.mount_point[0] == '/' &&
                entry.device_length == length && std::strncmp(entry.device_path, device_path, length) == 0)
                return WQ_OK;
    }
    return wqMount("/", device_path, 0);
}

void fileTryCountsReset() {
    static const u32 defaults[6] = {1, 1, 0xFFFFFFFFu, 1, 1, 1};
    std::lock_guard guard(lock());
    std::memcpy(tables().try_counts, defaults, sizeof defaults);
}

// Forgets devices, mounts and open directories without calling unmount or close on them, so a test
// must finish with those objects itself.
void mountsResetForTest() {
    std::lock_guard guard(lock());
    tables() = MountTables{};
    for (auto& slot : g_directories) slot = KernelDirectorySlot{};
    workDirReset();
    wqSetModuleDir("/");
}

// ---------------------------------------------------------------------------------------
// Devices and mounts

WQ_API s32 wqRegisterDevice(KernelDevice* device) {
    if (!device) return WQ_ERR_NULL_ARGUMENT;
    std::lock_guard guard(lock());
    MountTables& t = tables();
    if (t.device_count >= kMaxDevices) return WQ_ERR_NO_FREE_RECORD;
    t.devices[t.device_count++] = DeviceSlot{device, false};
    return WQ_OK;
}

// Works in two steps: a record is reserved under the lock, then the device is asked without it,
// and the record becomes visible to resolution only if the device agrees. A mount point already in
// use is not refused; it takes another record.
WQ_API s32 wqMount(const char* mount_point, const char* device_path, u32 flags) {
    if (!mount_point || !device_path) return WQ_ERR_NULL_ARGUMENT;
    if (mount_point[0] != '/' || !device_path[0]) return WQ_ERR_BAD_MOUNT_POINT;
    MountEntry* entry = nullptr;
    {
        std::lock_guard guard(lock());
        for (MountEntry& candidate : tables().mounts)
            if (candidate.state == MountState::free) {
                entry = &candidate;
                break;
            }
        if (!entry) return WQ_ERR_TABLE_FULL;
        const u32 mount_length = trimmedLength(mount_point);
        const u32 device_length = trimmedLength(device_path);
        // Checked after trimming, so 261 characters ending in a separator still fit as 260. The
        // record is still free at this point and needs no undoing.
        if (mount_length > kPathLimit || device_length > kPathLimit) return WQ_ERR_NAME_TOO_LONG;
        // Keeps other mounts off this record while the lock is released, and findMount passes over
        // it until it is mounted.
        entry->state = MountState::reserved;
        std::memcpy(entry->mount_point, mount_point, mount_length);
        entry->mount_point[mount_length] = '\0';
        entry->mount_length = mount_length;
        std::memcpy(entry->device_path, device_path, device_length);
        entry->device_path[device_length] = '\0';
        entry->device_length = device_length;
    }
    KernelDevice* device = deviceForName(entry->device_path);
    // Zero flags are stored as 15, which does not contain the upper-case bit 32, so a default
    // mount leaves the case of names alone.
    const u32 stored_flags = flags ? flags : 15;
    s32 result = device ? device->mount(entry->device_path, kPathLimit, stored_flags) : WQ_ERR_NO_DEVICE;
    // A device without mount support can still serve paths, so its answer counts as success.
    if (result == WQ_ERR_NOT_SUPPORTED) result = WQ_OK;
    std::lock_guard guard(lock());
    if (result < 0) {
        *entry = MountEntry{};
        return result;
    }
    entry->device_path[kPathLimit] = '\0';  // whatever the device wrote, the text stays terminated
    // The device may have rewritten its path, and resolution copies exactly this many characters,
    // so the length is measured again.
    entry->device_length = u32(std::strlen(entry->device_path));
    entry->device = device;
    entry->flags = stored_flags;
    // Set last, after the device, flags and length that resolution reads from a mounted entry.
    entry->state = MountState::mounted;
    return WQ_OK;
}

WQ_API s32 wqUnmount(const char* mount_point) {
    if (!mount_point) return WQ_ERR_NULL_ARGUMENT;
    if (mount_point[0] != '/') return WQ_ERR_BAD_MOUNT_POINT;
    const u32 length = trimmedLength(mount_point);
    MountEntry* found = nullptr;
    {
        std::lock_guard guard(lock());
        for (MountEntry& entry : tables().mounts)
            if (entry.state == MountState::mounted && entry.mount_length == length &&
                std::strncmp(entry.mount_point, mount_point, length) == 0)
                found = &entry;  // the later of equal entries, as resolution prefers it
        if (!found) return WQ_ERR_NOT_MOUNTED;
    }
    // The record stays mounted until the device agrees, so after a real failure the mount still
    // resolves and the call can be repeated.
    const s32 result = found->device->unmount(found->device_path);
    if (result < 0 && result != WQ_ERR_NOT_SUPPORTED) return result;
    std::lock_guard guard(lock());
    *found = MountEntry{};
    return WQ_OK;
}

// A device that does not take part in mounting (-6) counts as done, as it does for wqMount.
WQ_API s32 wqUnmountAll() {
    // Stops at the first real failure: the entries before it are already gone, while that one and
    // those after it stay mounted.
    s32 last = WQ_OK;
    for (MountEntry& entry : tables().mounts) {
        if (entry.state != MountState::mounted) continue;
        last = entry.device->unmount(entry.device_path);
        if (last == WQ_ERR_NOT_SUPPORTED) last = WQ_OK;
        if (last < 0) return last;
        std::lock_guard guard(lock());
        entry = MountEntry{};
    }
    return last;
}

WQ_API s32 wqGetPhysicalPath(const char* path, char* buffer, u32 size) {
    return resolvePath(path, buffer, size, nullptr);
}

WQ_API s32 wqFormat(const char* path) {
    Resolved r(path);
    return r.result < 0 ? r.result : r.device->format(r.path);
}

WQ_API s32 wqQueryDeviceInfo(const char* path, u32 kind, uintptr_t a, uintptr_t b) {
    Resolved r(path);
    return r.result < 0 ? r.result : r.device->queryInfo(r.path, kind, a, b);
}

WQ_API s32 wqGetDeviceStatus(const char* path) { return wqQueryDeviceInfo(path, 1, 0, 0); }

WQ_API s32 wqRemoveDir(const char* path, void* argument) {
    Resolved r(path);
    return r.result < 0 ? r.result : r.device->removeDir(r.path, argument);
}

WQ_API s32 wqDumpDir(const char* path, void* argument) {
    // Unlike the other path exports, a missing path counts as success here.
    if (!path) return WQ_OK;
    Resolved r(path);
    return r.result < 0 ? r.result : r.device->dumpDir(r.path, argument);
}

// The name goes to the device as given. The mount table is not consulted, so a mount path is not
// translated; the partition calls work the same way.
WQ_API s32 wqControlDevice(const char* device_name, u32 code, uintptr_t a, uintptr_t b) {
    if (!device_name) return WQ_ERR_NULL_ARGUMENT;
    KernelDevice* device = deviceForName(device_name);
    return device ? device->control(device_name, code, a, b) : WQ_ERR_NO_DEVICE;
}

WQ_API s32 wqGetPartitionStatus(const char* device_name) {
    if (!device_name) return WQ_ERR_NULL_ARGUMENT;
    KernelDevice* device = deviceForName(device_name);
    return device ? device->getPartitionStatus(device_name) : WQ_ERR_NO_DEVICE;
}

WQ_API s32 wqCreatePartition(const char* device_name, uintptr_t a, uintptr_t b) {
    if (!device_name) return WQ_ERR_NULL_ARGUMENT;
    KernelDevice* device = deviceForName(device_name);
    return device ? device->createPartition(device_name, a, b) : WQ_ERR_NO_DEVICE;
}

WQ_API s32 wqDeletePartition(const char* device_name) {
    if (!device_name) return WQ_ERR_NULL_ARGUMENT;
    KernelDevice* device = deviceForName(device_name);
    return device ? device->deletePartition(device_name) : WQ_ERR_NO_DEVICE;
}

// Zero is also the answer when no device accepts the name, a null name included.
WQ_API u32 wqSetDeviceTryCount(const char* device_name, u32 count) {
    KernelDevice* device = deviceForName(device_name);
    return device ? device->setTryCount(device->unitFromName(device_name), count) : 0;
}

WQ_API u32 wqGetDeviceTryCount(const char* device_name) {
    KernelDevice* device = deviceForName(device_name);
    return device ? device->getTryCount(device->unitFromName(device_name)) : 0;
}

// Stores the count for all six kinds, but kinds 1 to 3 also pass it to a device and return that
// device's answer, or 0 if there is none. Kinds 0, 4 and 5 return the count stored before.
WQ_API u32 wqSetFileTryCount(u32 kind, u32 count) {
    if (kind >= 6) return 0;
    u32 previous = 0;
    {
        std::lock_guard guard(lock());
        previous = tables().try_counts[kind];
        tables().try_counts[kind] = count;
    }
    switch (kind) {
    case 1: return wqSetDeviceTryCount("hdd0:", count);
    case 2: return wqSetDeviceTryCount("cdrom0:", count);
    case 3: return wqSetDeviceTryCount("host0:", count);
    default: return previous;
    }
}

WQ_API u32 wqGetFileTryCount(u32 kind) {
    if (kind >= 6) return 0;
    std::lock_guard guard(lock());
    // This is the stored count; the device is not asked, even for kinds 1 to 3.
    return tables().try_counts[kind];
}

// ---------------------------------------------------------------------------------------
// Directories

WQ_API s32 wqMakeDir(const char* path, u32 flags, u32 attribute) {
    Resolved r(path);
    if (r.result < 0) return r.result;
    return makeDirOnDevice(r.device, r.path, flags, attribute ? attribute : 511, 0);
}

// Completes a relative name with the work folder, adds a separator and opens the result on its
// device. An object that is created but not handed out is closed here, both when open fails and
// when all 64 slots are taken.
WQ_API KernelDirectory* wqOpenDir(const char* path) {
    if (!path) return nullptr;
    char full[kPathLimit + 2];
    const u32 needed = wqGetFullPath(path, full, kPathLimit + 1);
    if (needed == 0 || needed > kPathLimit) return nullptr;  // no room for the separator
    // The needed size includes the terminator, so this overwrites it: "/save" needs 6, the
    // separator goes to index 5 and the new terminator to index 6.
    full[needed - 1] = '/';
    full[needed] = '\0';
    Resolved r(full);
    if (r.result < 0) return nullptr;
    DirectoryObject* object = r.device->createDirectoryObject();
    if (!object) return nullptr;
    if (object->open(r.path) < 0) {
        object->close();
        return nullptr;
    }
    std::lock_guard guard(lock());
    for (KernelDirectorySlot& slot : g_directories)
        if (slot.use_count == 0) {
            slot.use_count = 1;
            slot.object = object;
            return reinterpret_cast<KernelDirectory*>(&slot);
        }
    object->close();
    return nullptr;
}

WQ_API s32 wqReadDir(KernelDirectory* directory, void* record) {
    KernelDirectorySlot* slot = directorySlot(directory);
    if (!slot) return WQ_ERR_BAD_HANDLE;
    if (!record) return WQ_ERR_NULL_ARGUMENT;
    return slot->object->readEntry(record);
}

// The slot is looked up and released under the lock, so a second close of the same handle finds no
// use and returns. The object is detached first and closed after the lock is released.
WQ_API void wqCloseDir(KernelDirectory* directory) {
    DirectoryObject* object = nullptr;
    {
        std::lock_guard guard(lock());
        KernelDirectorySlot* slot = directorySlot(directory);
        if (!slot || --slot->use_count > 0) return;
        object = slot->object;
        slot->object = nullptr;
    }
    object->close();
}

// A relative name is completed with the work folder first, whereas wqMakeDir and wqRemoveDir
// resolve the path just as it is given.
WQ_API s32 wqDeleteFile(const char* path, void* argument) {
    if (!path) return WQ_ERR_NULL_ARGUMENT;
    char full[kPathLimit + 1];
    const u32 needed = wqGetFullPath(path, full, sizeof full);
    if (needed == 0 || needed > sizeof full) return WQ_ERR_NAME_TOO_LONG;
    Resolved r(full);
    return r.result < 0 ? r.result : r.device->deleteFile(r.path, argument);
}
