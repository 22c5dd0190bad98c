// libFuzzer target: any bytes as a HAB archive file, opened streamed, whole and for index
// access; every item is loaded, streamed with seeks, and opened as a child archive two
// levels down. The kernel's buffers are exact heap blocks, so any read or write outside
// them stops the run.
#include <cstdlib>
#include <cstring>

#include "../../tools/fixtures/memory_files.h"

namespace {

// Large totals are refused like a failed allocation, so the fuzzer runs in bounded memory.
void* boundedAllocate(u32 bytes) { return bytes <= (64u << 20) ? std::malloc(bytes) : nullptr; }
void release(void* block) { std::free(block); }
const KernelMemoryHooks kHooks{boundedAllocate, release};

void check(bool condition) {
    if (!condition) std::abort();
}

void exercise(HabArchive* archive, bool by_index, int depth) {
    const u32 count = wqGetHabItemCount(archive);
    for (u32 i = 0; i < count && i < 64; ++i) {
        const char* name = habArchiveEntryName(archive, i);
        if (by_index) check(name == nullptr);
        if (!name && !by_index) {  // a name outside the table: nothing reaches the item by name
            check(habArchiveFind(archive, name) < 0);
            continue;
        }
        const u32 size = habArchiveItemSize(archive, i);
        // A name may repeat, and a data-order directory is not searchable: the item a name
        // finds, if any, is the one a load by name must give.
        const s32 found = by_index ? s32(i) : habArchiveFind(archive, name);
        void* data = nullptr;
        u32 loaded = 0;
        const s32 result = by_index ? wqLoadHabItemByIndex(archive, i, &data, &loaded)
                                    : wqLoadHabItem(archive, name, &data, &loaded);
        if (result == WQ_OK) {
            check(found >= 0 && loaded == habArchiveItemSize(archive, u32(found)));
            if (loaded) {
                volatile u8 last = static_cast<u8*>(data)[loaded - 1];  // the whole block is there
                (void)last;
            }
            wqReleaseHabItem(data);
        } else {
            check(data == nullptr && loaded == 0);
            check(found < 0 || result != WQ_ERR_NO_ITEM);
        }

        HabItem* item = by_index ? wqOpenHabItemByIndex(archive, i) : wqOpenHabItem(archive, name);
        if (item) {
            u8 buffer[64];
            u32 got = 0, position = 0;
            const u32 item_size = by_index ? size : habArchiveItemSize(archive, u32(found < 0 ? 0 : found));
            wqSeekHabItem(item, s32(item_size / 2), 0, &position);
            check(position == item_size / 2);
            while (wqReadHabItem(item, buffer, sizeof buffer, &got) == WQ_OK && got > 0) check(got <= sizeof buffer);
            wqSeekHabItem(item, -3, 2, &position);
            check(position <= item_size);
            wqCloseHabItem(item);
        }
        if (depth < 2) {
            for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY), u32(WQ_HAB_BY_INDEX)}) {
                HabArchive* child =
                    by_index ? wqOpenChildHabByIndex(archive, i, flags) : wqOpenChildHab(archive, name, flags);
                if (!child) continue;
                exercise(child, flags & WQ_HAB_BY_INDEX, depth + 1);
                wqCloseHab(child);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        kernelSetMemoryHooks(&kHooks);
        habSetFileAccess(&wqfix::MemoryFiles::access());
        return true;
    }();
    (void)ready;
    if (size > (8u << 20)) return 0;
    wqfix::MemoryFiles::instance().add("fuzz.hab", std::vector<u8>(data, data + size));
    for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY), u32(WQ_HAB_BY_INDEX), u32(WQ_HAB_BY_INDEX | WQ_HAB_IN_MEMORY)}) {
        HabArchive* archive = wqOpenHab("fuzz.hab", flags);
        if (!archive) continue;
        exercise(archive, flags & WQ_HAB_BY_INDEX, 0);
        check(wqCloseHab(archive) == WQ_OK);
    }
    check(wqGetOpenHabCount() == 0 && wqGetOpenHabItemCount() == 0);
    check(wqfix::MemoryFiles::instance().open_count == 0);
    return 0;
}
