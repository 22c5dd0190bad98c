// HAB archives: opening streamed, whole or as children, finding items by name or index,
// loading and streaming them. Archive and item-stream records come from fixed pools taken
// under the kernel's global lock; every handle is checked against its pool before use.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "file_readers.h"
#include "hab_archive.h"
#include "hab_format.h"
#include "kernel_internal.h"
#include "lzss.h"

// One open archive. A streamed one keeps only its header and directory and reads items from the
// holder's file; one in memory points into the holder's block and keeps a prepared directory of
// its own. The two owns flags tell releaseArchive which blocks to free.
struct HabArchive {
    u32 owner = 0;                    // nonzero while in use
    u32 serial = 0;                   // raised at every open and close
    u32 flags = 0;                    // open flags
    KernelFile* file = nullptr;       // the archive's own file, when it opened one
    u8* header_block = nullptr;       // header and directory (streamed) or the whole archive
    u8* directory_block = nullptr;    // the directory of an archive held in memory
    bool owns_header_block = false;
    bool owns_directory_block = false;
    HabLayout layout;
    HabDirectory directory;
    bool in_memory = false;
    const u8* memory = nullptr;       // the archive's first byte, when in memory
    u64 data_start = 0;               // from `memory`, or an absolute offset in the holder's file
    // The archive whose file or memory block holds our bytes (ourselves, or an ancestor).
    // Reads check it by serial, so a closed holder fails them instead of reaching freed memory.
    HabArchive* holder = nullptr;
    // The holder's serial when this archive was opened. If it was 5, closing the holder makes it 6
    // and reopening the record makes it 7, so the old link matches neither.
    u32 holder_serial = 0;
};

// A read position within one item. The archive is remembered with its serial, so a stream stops
// working once its archive closes, even if the same record is opened again. The size is copied
// when the stream opens.
struct HabItem {
    u32 owner = 0;
    HabArchive* archive = nullptr;
    u32 archive_serial = 0;
    u32 index = 0;
    u32 size = 0;
    u32 position = 0;
};

namespace {

constexpr u32 kArchiveCount = 32;
constexpr u32 kItemCount = 32;
constexpr u32 kReaderBuffer = 2048;

// The records never move or get freed, so an old handle still points at a record whose owner and
// serial can be read.
HabArchive g_archives[kArchiveCount];
HabItem g_items[kItemCount];
// Swapped in one step. Each user loads it once and keeps that pointer for the rest of its call, so
// it cannot turn null between the check and the use.
std::atomic<const HabFileAccess*> g_access{nullptr};

alignas(16) u8 g_empty_directory[16];  // stands in for a directory of no bytes

// Accepts a handle only when its address lies in the pool and exactly at the start of a record,
// then only when that record is taken. The handle is not read through before those tests pass;
// null fails the first one.
template <class Record, u32 N>
Record* poolRecord(Record (&pool)[N], const void* handle) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&pool[0]);
    if (at < first || at >= first + sizeof pool || (at - first) % sizeof(Record)) return nullptr;
    Record* record = &pool[(at - first) / sizeof(Record)];
    return record->owner ? record : nullptr;
}

HabArchive* liveArchive(HabArchive* handle) { return poolRecord(g_archives, handle); }

HabArchive* takeArchive() {
    std::lock_guard guard(kernelGlobalLock());
    for (HabArchive& a : g_archives)
        if (!a.owner) {
            // The serial must outlive the reset below: starting again from 0 would let old
            // children and streams match a new archive.
            const u32 serial = a.serial + 1;
            a = HabArchive{};
            a.owner = 1;
            a.serial = serial;
            // An archive is its own holder until openChild points it at the parent's.
            a.holder = &a;
            a.holder_serial = serial;
            return &a;
        }
    return nullptr;
}

// Also cleans up after a failed open, since it frees just what the record holds so far. The record
// keeps its owner until the final reset, so nobody can take it while its file is closing outside
// the lock.
void releaseArchive(HabArchive& a) {
    const HabFileAccess* access = g_access.load();
    if (a.file && access) access->close(a.file);
    if (a.owns_header_block) kernelRelease(a.header_block);
    if (a.owns_directory_block) kernelRelease(a.directory_block);
    std::lock_guard guard(kernelGlobalLock());
    const u32 serial = a.serial + 1;
    a = HabArchive{};
    a.serial = serial;
}

// The owner test catches a holder that is closed, the serial test one whose record has since been
// taken by another archive.
bool holderLive(const HabArchive& a) {
    const HabArchive* h = a.holder;
    return h && h->owner && h->serial == a.holder_serial;
}

// The directory's bytes, unpacked into `destination` (directory_size bytes): 0, -13 when the
// packed data would run past it, -11 when they end before filling it.
s32 unpackDirectory(const HabLayout& layout, const u8* stored, u8* destination) {
    if (!(layout.flags & kHabPackedDirectory)) {
        std::memcpy(destination, stored, layout.directory_size);
        return WQ_OK;
    }
    u32 written = 0;
    if (lzssExpand(destination, layout.directory_size, stored, layout.stored_directory_size, &written) !=
        LzssStatus::ok)
        return WQ_ERR_NOT_ARCHIVE;
    // Packed data can expand without an error and still be too short: 4000 bytes for a directory
    // of 4096 end here.
    if (written != layout.directory_size) return WQ_ERR_SHORT_ARCHIVE;
    return WQ_OK;
}

// An archive whose bytes lie in memory: `base` holds `available` bytes. The memory is never
// written: the directory is prepared in a block of the archive's own, so the same child
// opened twice is prepared once per record and never changes under another reader.
s32 openInMemory(HabArchive& a, const u8* base, u64 available, u32 flags) {
    if (available < kHabShortHeader) return WQ_ERR_NOT_ARCHIVE;
    // Passes on no more than a long header's length, or less when the container ends earlier, so
    // the header is not read past the available bytes.
    const s32 read = habReadLayout(base, u32(std::min<u64>(available, kHabLongHeader)), &a.layout);
    if (read < 0) return WQ_ERR_NOT_ARCHIVE;  // a header cut short by its container is damage here
    // A child claiming more bytes than its entry holds is refused, which keeps it from reaching
    // into its neighbour's data.
    if (a.layout.total_size > available) return WQ_ERR_NOT_ARCHIVE;
    u8* raw = g_empty_directory;
    if (a.layout.directory_size > 0) {
        raw = static_cast<u8*>(kernelAllocate(a.layout.directory_size));
        if (!raw) return WQ_ERR_NO_MEMORY;
        // Stored in the record before the next step that can fail. The error returns below free
        // nothing themselves; the caller's releaseArchive does.
        a.directory_block = raw;
        a.owns_directory_block = true;
    }
    s32 result = unpackDirectory(a.layout, base + a.layout.header_length, raw);
    if (result < 0) return result;
    result = habPrepareDirectory(raw, a.layout, flags & WQ_HAB_BY_INDEX, &a.directory);
    if (result < 0) return result;
    a.in_memory = true;
    a.memory = base;
    a.data_start = a.layout.data_start;
    return WQ_OK;
}

// An archive at [start, start + length) of `file` (the holder's file). Streamed archives read
// the header and the directory only; flag 2 reads the whole archive into a block of its own.
s32 openFromFile(HabArchive& a, KernelFile* file, u32 start, u32 length, u32 flags) {
    const HabFileAccess* access = g_access.load();
    if (!access) return WQ_ERR_NO_DEVICE;
    // Bounds all reads to the archive's own bytes, so a child cannot read on into what follows its
    // entry in the file.
    FileRangeReader range(access->read_at, file, start, length);
    // Aligning to 64 bytes skips at most 63 of the 2112, so at least 2049 remain and the window is
    // never smaller than kReaderBuffer.
    u8 window[kReaderBuffer + 64];
    BufferedReader reader(range, window, sizeof window);

    u8 header[kHabLongHeader];
    u32 got = 0;
    // The short header comes first because it tells, through habHeaderLength, whether more header
    // follows. The reader goes forward only, so the remainder is then read in behind it.
    s32 result = reader.read(header, kHabShortHeader, &got);
    if (result < 0) return result;
    if (got < kHabShortHeader) return WQ_ERR_SHORT_ARCHIVE;
    u32 header_length = 0;
    result = habHeaderLength(header, got, &header_length);
    if (result < 0) return result;
    if (header_length > kHabShortHeader) {
        result = reader.read(header + kHabShortHeader, header_length - kHabShortHeader, &got);
        if (result < 0) return result;
        if (got < header_length - kHabShortHeader) return WQ_ERR_SHORT_ARCHIVE;
    }
    HabLayout layout;
    if (flags & WQ_HAB_IN_MEMORY) {
        result = habReadLayout(header, header_length, &layout);
        if (result < 0) return result;
        if (layout.total_size > length) return WQ_ERR_SHORT_ARCHIVE;  // its data are not all there

        u8* block = static_cast<u8*>(kernelAllocate(layout.total_size));
        if (!block) return WQ_ERR_NO_MEMORY;
        a.header_block = block;
        a.owns_header_block = true;
        // The reader has already passed the header and cannot go back, so its bytes are copied and
        // only the rest is read.
        std::memcpy(block, header, header_length);
        const u32 rest = layout.total_size - header_length;
        result = reader.read(block + header_length, rest, &got);
        if (result < 0) return result;
        if (got < rest) return WQ_ERR_SHORT_ARCHIVE;
        // From here the archive is treated like any other in memory, with this block as its bytes
        // and a second block for the prepared directory.
        return openInMemory(a, block, layout.total_size, flags);
    }

    // Read in place: the file's own length bounds it, and the total-size field is not used.
    result = habReadStreamedLayout(header, header_length, length, &layout);
    if (result < 0) return result;

    // Header and directory share one block, with the directory right behind the header, so a
    // single release frees both.
    u8* block = static_cast<u8*>(kernelAllocate(header_length + layout.directory_size));
    if (!block) return WQ_ERR_NO_MEMORY;
    a.header_block = block;
    a.owns_header_block = true;
    a.layout = layout;
    std::memcpy(block, header, header_length);
    u8* raw = block + header_length;
    if (layout.flags & kHabPackedDirectory) {
        u8* packed = layout.stored_directory_size ? static_cast<u8*>(kernelAllocate(layout.stored_directory_size))
                                                  : nullptr;
        if (layout.stored_directory_size && !packed) return WQ_ERR_NO_MEMORY;
        result = reader.read(packed, layout.stored_directory_size, &got);
        if (result >= 0 && got < layout.stored_directory_size) result = WQ_ERR_SHORT_ARCHIVE;
        if (result >= 0) result = unpackDirectory(layout, packed, raw);
        // Freed before the result is looked at, so neither a short read nor a failed unpack leaks
        // the packed copy.
        kernelRelease(packed);
    } else {
        result = reader.read(raw, layout.directory_size, &got);
        if (result >= 0 && got < layout.directory_size) result = WQ_ERR_SHORT_ARCHIVE;
    }
    if (result < 0) return result;
    result = habPrepareDirectory(raw, layout, flags & WQ_HAB_BY_INDEX, &a.directory);
    if (result < 0) return result;
    a.in_memory = false;
    // Counted from the start of the file, not of the archive. A child starting at 1000 whose data
    // begin at 64 gets 1064, and its item at data offset 10 is read from 1074. A child of that
    // child starts from such a sum, so deeper levels need no extra steps.
    a.data_start = u64(start) + layout.data_start;
    return WQ_OK;
}

// A child from entry `index` of a live parent; null on any failure.
HabArchive* openChild(HabArchive& parent, u32 index, u32 flags) {
    if (!holderLive(parent) || index >= parent.directory.count) return nullptr;
    // A copy, so the open below does not depend on the parent's directory staying in place.
    const HabEntryRecord e = parent.directory.entries[index];
    HabArchive* child = takeArchive();
    if (!child) return nullptr;
    child->flags = flags;
    s32 result;
    if (parent.in_memory) {
        // The link goes to the parent's holder, not to the parent. The child keeps its own
        // directory, so closing an archive in the middle does no harm; closing the holder ends
        // them all.
        child->holder = parent.holder;
        child->holder_serial = parent.holder_serial;
        result = openInMemory(*child, parent.memory + parent.data_start + e.data_offset, e.size, flags);
    } else {
        // A child read whole into memory remains its own holder and outlives its parent. One that
        // is streamed needs the holder's file for every read and is tied to it.
        if (!(flags & WQ_HAB_IN_MEMORY)) {
            child->holder = parent.holder;
            child->holder_serial = parent.holder_serial;
        }
        result = openFromFile(*child, parent.holder->file, u32(parent.data_start + e.data_offset), e.size, flags);
    }
    if (result < 0) {
        // The child has no file of its own, so this frees its blocks and returns the record.
        releaseArchive(*child);
        return nullptr;
    }
    return child;
}

// The one place item bytes are read, whether copied from memory or fetched from the holder's file.
// Reading at or past the item's end succeeds with a count of 0.
s32 readItem(HabArchive& a, const HabEntryRecord& e, u32 offset, void* buffer, u32 size, u32* out_count,
             u32 priority) {
    *out_count = 0;
    if (!holderLive(a)) return WQ_ERR_BAD_HANDLE;
    if (offset >= e.size || size == 0) return WQ_OK;
    // Clips to the item: 20 bytes asked at offset 90 of a 100-byte item become 10.
    const u32 n = std::min(size, e.size - offset);
    if (a.in_memory) {
        std::memcpy(buffer, a.memory + a.data_start + e.data_offset + offset, n);
        *out_count = n;
        return WQ_OK;
    }
    const HabFileAccess* access = g_access.load();
    if (!access) return WQ_ERR_NO_DEVICE;
    const u64 at = a.data_start + e.data_offset + offset;  // inside the holder's file, checked at open
    u32 count = 0;
    // The choice follows this archive's own open flags, not its holder's. The direct way takes no
    // priority.
    const s32 result = (a.flags & kHabOpenDirect)
                           ? access->read_direct(a.holder->file, u32(at), buffer, n, &count)
                           : access->read_at(a.holder->file, u32(at), buffer, n, &count, priority);
    *out_count = std::min(count, n);
    return result;
}

// Copies a whole item into new memory: 0, -5, -11 when its data end early, or the read error.
s32 loadEntry(HabArchive& a, u32 index, void** out_data, u32* out_size) {
    const HabEntryRecord& e = a.directory.entries[index];
    if (!holderLive(a)) return WQ_ERR_BAD_HANDLE;
    // Leaves the outputs alone; loadBy has cleared them, so an empty item loads as null and 0 with
    // WQ_OK.
    if (e.size == 0) return WQ_OK;
    void* data = kernelAllocate(e.size);
    if (!data) return WQ_ERR_NO_MEMORY;
    u32 got = 0;
    s32 result = readItem(a, e, 0, data, e.size, &got, 0);
    // A read can succeed with fewer bytes than asked. Half an item is an error here, and its
    // memory is freed.
    if (result >= 0 && got < e.size) result = WQ_ERR_SHORT_ARCHIVE;
    if (result < 0) {
        kernelRelease(data);
        return result;
    }
    *out_data = data;
    *out_size = e.size;
    return WQ_OK;
}

void clearOutputs(void** out_data, u32* out_size) {
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
}

// The item calls need both outputs: without them the given one is cleared and the call is
// refused (-3, or -4 when the handle is bad too). 0 when both are there.
s32 checkItemOutputs(HabArchive* archive, void** out_data, u32* out_size) {
    if (out_data && out_size) return WQ_OK;
    clearOutputs(out_data, out_size);
    return liveArchive(archive) ? WQ_ERR_NULL_ARGUMENT : WQ_ERR_BAD_HANDLE;
}

// The entry a by-name call means: -4, -3, -6 (index access), -14, else the index.
s32 entryByName(HabArchive* handle, const char* name, HabArchive** out) {
    HabArchive* a = liveArchive(handle);
    if (!a) return WQ_ERR_BAD_HANDLE;
    if (!name) return WQ_ERR_NULL_ARGUMENT;
    // Names work only in archives opened without WQ_HAB_BY_INDEX, and entryByIndex demands the
    // opposite, so one open archive answers to one kind of lookup.
    if (a->flags & WQ_HAB_BY_INDEX) return WQ_ERR_NOT_SUPPORTED;
    const s32 index = habFindName(a->directory, name);
    if (index < 0) return WQ_ERR_NO_ITEM;
    *out = a;
    return index;
}

s32 entryByIndex(HabArchive* handle, u32 index, HabArchive** out) {
    HabArchive* a = liveArchive(handle);
    if (!a) return WQ_ERR_BAD_HANDLE;
    // The result shares its type with the error codes, so callers only have to test for a negative
    // value.
    if (!(a->flags & WQ_HAB_BY_INDEX)) return WQ_ERR_NOT_SUPPORTED;
    if (index >= a->directory.count) return WQ_ERR_NO_ITEM;
    *out = a;
    return s32(index);
}

// `a` is set only when `index` is not negative.
s32 loadBy(s32 index, HabArchive* a, void** out_data, u32* out_size) {
    clearOutputs(out_data, out_size);
    if (index < 0) return index;
    if (!out_data || !out_size) return WQ_ERR_NULL_ARGUMENT;
    return loadEntry(*a, u32(index), out_data, out_size);
}

// Hands out a pointer straight into the holder's memory, without a copy. It lasts until the holder
// closes and must not be passed to wqReleaseHabItem. A streamed archive has no such memory and
// answers WQ_ERR_NO_ITEM.
s32 getBy(s32 index, HabArchive* a, void** out_data, u32* out_size) {
    clearOutputs(out_data, out_size);
    // Must come before any use of the archive pointer, which is null when the lookup failed.
    if (index < 0) return index;
    if (!out_data || !out_size) return WQ_ERR_NULL_ARGUMENT;
    if (!a->in_memory || !holderLive(*a)) return WQ_ERR_NO_ITEM;
    const HabEntryRecord& e = a->directory.entries[index];
    *out_data = const_cast<u8*>(a->memory + a->data_start + e.data_offset);
    *out_size = e.size;
    return WQ_OK;
}

HabItem* openStream(HabArchive* a, u32 index) {
    std::lock_guard guard(kernelGlobalLock());
    for (HabItem& item : g_items)
        if (!item.owner) {
            // The archive's serial is stored with the pointer for liveItem to compare later. The
            // stream starts at position 0.
            item = HabItem{1, a, a->serial, index, a->directory.entries[index].size, 0};
            return &item;
        }
    return nullptr;
}

// A stream is live only while its slot is taken and its archive is still in the same opening.
// Closing and reopening the archive raises the serial by 2, so the stream is refused rather than
// reading from the new archive.
HabItem* liveItem(HabItem* handle) {
    HabItem* item = poolRecord(g_items, handle);
    if (!item) return nullptr;
    HabArchive* a = liveArchive(item->archive);
    return a && a->serial == item->archive_serial ? item : nullptr;
}

}  // namespace

// Returns the table that was set before, so a caller can put it back.
const HabFileAccess* habSetFileAccess(const HabFileAccess* access) { return g_access.exchange(access); }

bool habArchiveLive(HabArchive* archive) { return liveArchive(archive) != nullptr; }

s32 habArchiveFind(HabArchive* archive, const char* name) {
    HabArchive* a = liveArchive(archive);
    // A bad handle and an archive opened by index give the same -1 as a name that is not there.
    return a && !(a->flags & WQ_HAB_BY_INDEX) ? habFindName(a->directory, name) : -1;
}

u32 habArchiveItemSize(HabArchive* archive, u32 index) {
    HabArchive* a = liveArchive(archive);
    // A size of 0 can mean an empty item as well as a bad handle or index.
    return a && index < a->directory.count ? a->directory.entries[index].size : 0;
}

const char* habArchiveEntryName(HabArchive* archive, u32 index) {
    HabArchive* a = liveArchive(archive);
    return a && !(a->flags & WQ_HAB_BY_INDEX) ? habEntryName(a->directory, index) : nullptr;
}

u32 habArchiveSerial(HabArchive* archive) {
    HabArchive* a = liveArchive(archive);
    // 0 can stand for no archive because live serials are odd: the first open makes 1, its close
    // 2, the next open 3.
    return a ? a->serial : 0;
}

s32 habArchiveRead(HabArchive* archive, u32 index, u32 offset, void* buffer, u32 size, u32* out_count,
                   u32 priority) {
    *out_count = 0;
    HabArchive* a = liveArchive(archive);
    // Takes an index whichever way the archive was opened. An index past the directory is reported
    // as a bad handle.
    if (!a || index >= a->directory.count) return WQ_ERR_BAD_HANDLE;
    return readItem(*a, a->directory.entries[index], offset, buffer, size, out_count, priority);
}

u32 habArchiveTryCount(HabArchive* archive) {
    HabArchive* a = liveArchive(archive);
    const HabFileAccess* access = g_access.load();
    // An archive held in memory has had its file closed, so there is nothing to try again and the
    // count is 1.
    if (!a || !access || !holderLive(*a) || !a->holder->file) return 1;
    return access->try_count(a->holder->file);
}

// Files are closed outside the global lock: closing one waits for the request worker.
void habResetForTest() {
    habDeviceResetForTest();
    for (HabArchive& a : g_archives)
        if (a.owner) releaseArchive(a);
    // Guards only the item pool; releaseArchive above takes this lock itself for each archive.
    std::lock_guard guard(kernelGlobalLock());
    for (HabItem& item : g_items) item = HabItem{};
}

// ---------------------------------------------------------------------------------------
// Archives

WQ_API HabArchive* wqOpenHab(const char* path, u32 flags) {
    const HabFileAccess* access = g_access.load();
    if (!path || !access) return nullptr;
    HabArchive* a = takeArchive();
    if (!a) return nullptr;
    a->flags = flags;
    // Stored in the record at once, so that any failure further down has the file closed by
    // releaseArchive.
    a->file = access->open(path);
    u32 size = 0;
    s32 result = a->file ? access->size(a->file, &size) : WQ_ERR_CANNOT_OPEN;
    if (result >= 0) result = openFromFile(*a, a->file, 0, size, flags);
    if (result >= 0 && (flags & WQ_HAB_IN_MEMORY)) {
        access->close(a->file);  // everything is in memory now
        a->file = nullptr;
    }
    if (result < 0) {
        releaseArchive(*a);
        return nullptr;
    }
    return a;
}

// Streams and children that depend on this archive are not closed with it. Their records stay
// taken and their reads fail with WQ_ERR_BAD_HANDLE until each is closed by its own call.
WQ_API s32 wqCloseHab(HabArchive* archive) {
    HabArchive* a = liveArchive(archive);
    if (!a) return WQ_ERR_BAD_HANDLE;
    releaseArchive(*a);
    return WQ_OK;
}

WQ_API HabArchive* wqOpenChildHab(HabArchive* parent, const char* name, u32 flags) {
    // Without a parent the name is taken as the path of an archive file.
    if (!parent) return wqOpenHab(name, flags);
    HabArchive* a = nullptr;
    const s32 index = entryByName(parent, name, &a);
    return index < 0 ? nullptr : openChild(*a, u32(index), flags);
}

// Has no such fallback for a null parent: the handle check fails and the result is null.
WQ_API HabArchive* wqOpenChildHabByIndex(HabArchive* parent, u32 index, u32 flags) {
    HabArchive* a = nullptr;
    const s32 found = entryByIndex(parent, index, &a);
    return found < 0 ? nullptr : openChild(*a, u32(found), flags);
}

WQ_API s32 wqLoadHabItem(HabArchive* archive, const char* name, void** out_data, u32* out_size) {
    HabArchive* a = nullptr;
    // The outputs are settled before the lookup, so a missing output is reported even when the
    // name does not exist.
    if (const s32 refused = checkItemOutputs(archive, out_data, out_size)) return refused;
    const s32 index = entryByName(archive, name, &a);
    return loadBy(index, a, out_data, out_size);
}

WQ_API s32 wqLoadHabItemByIndex(HabArchive* archive, u32 index, void** out_data, u32* out_size) {
    HabArchive* a = nullptr;
    if (const s32 refused = checkItemOutputs(archive, out_data, out_size)) return refused;
    const s32 found = entryByIndex(archive, index, &a);
    return loadBy(found, a, out_data, out_size);
}

// For data from the load calls, which allocate a copy for the caller that stays valid after the
// archive closes.
WQ_API void wqReleaseHabItem(void* data) { kernelRelease(data); }

WQ_API s32 wqGetHabItem(HabArchive* archive, const char* name, void** out_data, u32* out_size) {
    HabArchive* a = nullptr;
    if (const s32 refused = checkItemOutputs(archive, out_data, out_size)) return refused;
    const s32 index = entryByName(archive, name, &a);
    return getBy(index, a, out_data, out_size);
}

WQ_API s32 wqGetHabItemByIndex(HabArchive* archive, u32 index, void** out_data, u32* out_size) {
    HabArchive* a = nullptr;
    if (const s32 refused = checkItemOutputs(archive, out_data, out_size)) return refused;
    const s32 found = entryByIndex(archive, index, &a);
    return getBy(found, a, out_data, out_size);
}

WQ_API int wqFindHabItem(HabArchive* archive, const char* name) {
    HabArchive* a = nullptr;
    // A bad handle, a null name and an archive opened by index all count as not found.
    return entryByName(archive, name, &a) >= 0 ? 1 : 0;
}

WQ_API s32 wqLoadHabFileItem(const char* path, const char* name, void** out_data, u32* out_size) {
    clearOutputs(out_data, out_size);
    // Opened streamed, so only the header, the directory and this one item are read. The item is a
    // copy of its own, which is why the archive can be closed before returning.
    HabArchive* a = wqOpenHab(path, 0);
    if (!a) return WQ_ERR_CANNOT_OPEN;
    const s32 result = wqLoadHabItem(a, name, out_data, out_size);
    wqCloseHab(a);
    return result;
}

WQ_API u32 wqGetHabItemCount(HabArchive* archive) {
    HabArchive* a = liveArchive(archive);
    return a ? a->directory.count : 0;
}

WQ_API u32 wqGetOpenHabCount() {
    std::lock_guard guard(kernelGlobalLock());
    // Counted under the lock so that a record being taken or reset is not seen half done. Children
    // count as well.
    return u32(std::count_if(std::begin(g_archives), std::end(g_archives),
                             [](const HabArchive& a) { return a.owner != 0; }));
}

WQ_API u32 wqGetOpenHabItemCount() {
    std::lock_guard guard(kernelGlobalLock());
    // A stream whose archive has closed still counts until wqCloseHabItem frees its slot.
    return u32(std::count_if(std::begin(g_items), std::end(g_items), [](const HabItem& i) { return i.owner != 0; }));
}

// ---------------------------------------------------------------------------------------
// Item streams

WQ_API HabItem* wqOpenHabItem(HabArchive* archive, const char* name) {
    HabArchive* a = nullptr;
    const s32 index = entryByName(archive, name, &a);
    // Null stands for a failed lookup and also for a pool with all 32 streams in use.
    return index < 0 ? nullptr : openStream(a, u32(index));
}

WQ_API HabItem* wqOpenHabItemByIndex(HabArchive* archive, u32 index) {
    HabArchive* a = nullptr;
    const s32 found = entryByIndex(archive, index, &a);
    return found < 0 ? nullptr : openStream(a, u32(found));
}

WQ_API void wqCloseHabItem(HabItem* item) {
    std::lock_guard guard(kernelGlobalLock());
    // Checks the pool only, not the archive as liveItem does, so a stream can still be given back
    // after its archive has closed.
    if (HabItem* record = poolRecord(g_items, item)) *record = HabItem{};
}

WQ_API s32 wqReadHabItem(HabItem* item, void* buffer, u32 size, u32* out_count) {
    if (out_count) *out_count = 0;
    HabItem* record = liveItem(item);
    if (!record) return WQ_ERR_BAD_HANDLE;
    if (!buffer) return WQ_ERR_NULL_ARGUMENT;
    HabArchive& a = *record->archive;
    u32 count = 0;
    // readItem clips at the item's end, so a successful read leaves the position at the size at
    // most. Reading again from there succeeds with 0 bytes.
    const s32 result = readItem(a, a.directory.entries[record->index], record->position, buffer, size, &count, 0);
    record->position += count;
    if (out_count) *out_count = result < 0 ? 0 : count;
    return result;
}

WQ_API s32 wqSeekHabItem(HabItem* item, s32 offset, u32 origin, u32* out_position) {
    HabItem* record = liveItem(item);
    if (!record) {
        if (out_position) *out_position = 0;
        return WQ_ERR_BAD_HANDLE;
    }
    // A wider type lets one value carry any 32-bit position or a negative error code. On an error
    // the position stays where it was and out_position is not written.
    const s64 position = habSeekPosition(record->size, record->position, offset, origin);
    if (position < 0) return s32(position);
    record->position = u32(position);
    if (out_position) *out_position = record->position;
    return WQ_OK;
}

WQ_API s32 wqGetHabItemSize(HabItem* item, u32* out_size) {
    HabItem* record = liveItem(item);
    if (!record) return WQ_ERR_BAD_HANDLE;
    if (!out_size) return WQ_ERR_NULL_ARGUMENT;
    *out_size = record->size;
    return WQ_OK;
}
