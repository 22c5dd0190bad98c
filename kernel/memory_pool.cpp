// The pool algorithm: placement, gap lists, free with merging, find by address, and the
// debugging walks. Allocation, free, find and the information call take the pool's lock;
// the walks, checkpoints and queries do not, so callers run them while no other thread
// allocates.
#include "memory_pool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#include "kernel_internal.h"

namespace {

u64 alignUp(u64 value, u64 alignment) { return (value + alignment - 1) / alignment * alignment; }
u64 alignDown(u64 value, u64 alignment) { return value / alignment * alignment; }

// Lock counts change under the kernel's global lock while find reads them under the
// pool's lock, so both sides go through an atomic view.
u16 lockCount(const MemoryBlock& block) {
    return std::atomic_ref<u16>(const_cast<u16&>(block.lock_count)).load(std::memory_order_relaxed);
}
void setLockCount(MemoryBlock& block, u16 count) {
    std::atomic_ref<u16>(block.lock_count).store(count, std::memory_order_relaxed);
}

// A gap is listed exactly while it is not empty; callers unlist before changing it.
void listGap(MemoryPool& pool, MemoryBlock* block) {
    if (block->gap == 0) return;
    MemoryBlock** head = &pool.gap_lists[gapClass(block->gap)];
    MemoryBlock* before = nullptr;
    MemoryBlock* after = *head;
    while (after && after->gap < block->gap) {
        before = after;
        after = after->gap_next;
    }
    block->gap_prev = before;
    block->gap_next = after;
    if (before) before->gap_next = block;
    else *head = block;
    if (after) after->gap_prev = block;
    ++pool.listed_gaps;
}

void unlistGap(MemoryPool& pool, MemoryBlock* block) {
    if (block->gap == 0) return;
    if (block->gap_prev) block->gap_prev->gap_next = block->gap_next;
    else pool.gap_lists[gapClass(block->gap)] = block->gap_next;
    if (block->gap_next) block->gap_next->gap_prev = block->gap_prev;
    block->gap_prev = block->gap_next = nullptr;
    --pool.listed_gaps;
}

struct Place {
    MemoryBlock* owner;   // the block whose gap takes the new block
    u64 address;
};

Place findLowestFirst(const MemoryPool& pool, u64 size, u64 alignment) {
    for (MemoryBlock* b = pool.first; b; b = b->next) {
        if (b->gap == 0) continue;
        const u64 start = alignUp(b->gapStart(), alignment);
        if (start + size <= b->gapEnd()) return {b, start};
    }
    return {};
}

Place findHighestFirst(const MemoryPool& pool, u64 size, u64 alignment) {
    for (MemoryBlock* b = pool.last; b; b = b->prev) {
        if (b->gap < size) continue;
        const u64 start = alignDown(b->gapEnd() - size, alignment);
        if (start >= b->gapStart()) return {b, start};
    }
    return {};
}

// Lists hold their gaps smallest first, so the first gap that fits in the lowest class
// that can hold the request is the tightest of that class.
Place findBestFit(const MemoryPool& pool, u64 size, u64 alignment) {
    for (u32 c = gapClass(u32(size)); c < kGapClassCount; ++c) {
        for (MemoryBlock* b = pool.gap_lists[c]; b; b = b->gap_next) {
            if (b->gap < size) continue;
            const u64 start = alignUp(b->gapStart(), alignment);
            if (start + size <= b->gapEnd()) return {b, start};
        }
    }
    return {};
}

Place findPlace(const MemoryPool& pool, u64 size, u64 alignment, u32 flags) {
    if (flags & WQ_MEM_BOTTOM_UP) return findLowestFirst(pool, size, alignment);
    if (flags & WQ_MEM_TOP_DOWN) return findHighestFirst(pool, size, alignment);
    return findBestFit(pool, size, alignment);
}

void* asPointer(uintptr_t address) { return reinterpret_cast<void*>(address); }

}  // namespace

u32 gapClass(u32 bytes) { return bytes < 2 ? 0 : u32(std::bit_width(bytes)) - 1; }

s32 poolSetUp(MemoryPool& pool, uintptr_t base, u32 size, u32 header_count, KernelAllocator& allocator) {
    const u64 bytes = u64(header_count) * sizeof(MemoryBlock);
    if (header_count == 0 || bytes > 0xFFFFFFFFu) return WQ_ERR_NO_MEMORY;
    void* area = allocator.allocate(u32(bytes));
    if (!area) return WQ_ERR_NO_MEMORY;

    pool.headers = static_cast<MemoryBlock*>(area);
    for (u32 i = 0; i < header_count; ++i) new (&pool.headers[i]) MemoryBlock{};
    for (u32 i = 1; i + 1 < header_count; ++i) pool.headers[i].next = &pool.headers[i + 1];
    pool.free_headers = header_count > 1 ? &pool.headers[1] : nullptr;

    pool.base = base;
    pool.size = size;
    pool.used = 0;
    pool.header_count = header_count;
    std::fill(std::begin(pool.gap_lists), std::end(pool.gap_lists), nullptr);
    pool.listed_gaps = 0;
    pool.default_flags = 0;
    pool.break_serial = 0;
    pool.alloc_hook = nullptr;
    pool.free_hook = nullptr;
    pool.allocator = &allocator;

    MemoryBlock* sentinel = &pool.headers[0];
    sentinel->flags = kBlockInUse;
    sentinel->address = base;
    sentinel->gap = size;
    sentinel->serial = 0;
    pool.first = pool.last = sentinel;
    listGap(pool, sentinel);
    pool.blocks_in_use = 1;
    pool.serial_counter = 1;
    return WQ_OK;
}

void poolTearDown(MemoryPool& pool) {
    if (pool.allocator && pool.headers) pool.allocator->free(pool.headers);
    pool.headers = nullptr;
    pool.header_count = 0;
    pool.first = pool.last = pool.free_headers = nullptr;
    std::fill(std::begin(pool.gap_lists), std::end(pool.gap_lists), nullptr);
    pool.listed_gaps = 0;
    pool.blocks_in_use = 0;
    pool.base = 0;
    pool.size = pool.used = 0;
    pool.alloc_hook = nullptr;
    pool.free_hook = nullptr;
    pool.allocator = nullptr;
}

MemoryBlock* poolAllocate(MemoryPool& pool, u32 size, u32 alignment, u32 flags, u32 category) {
    MemoryAllocHook hook;
    u32 next_serial;
    {
        std::lock_guard guard(pool.lock);
        hook = pool.alloc_hook;
        next_serial = pool.serial_counter;
    }
    if (hook && !hook(size, next_serial)) return nullptr;

    const u64 a = alignment ? alignment : 1;
    // An empty request still takes a byte, and a whole alignment unit when rounded, so
    // that wqMalloc(0) gets a block of its own like any other.
    const u64 wanted = size ? size : 1;
    const u64 allocated = (flags & WQ_MEM_ROUND_SIZE) ? alignUp(wanted, a) : wanted;
    // Also refuses a size that rounding carried past 32 bits instead of letting it wrap small.
    if (allocated > pool.size) return nullptr;
    flags &= ~kBlockInUse;

    MemoryBlock* block;
    {
        std::lock_guard guard(pool.lock);
        const Place place = findPlace(pool, allocated, a, flags);
        if (!place.owner || !pool.free_headers) return nullptr;
        block = pool.free_headers;
        pool.free_headers = block->next;

        MemoryBlock* owner = place.owner;
        const u64 gap_end = owner->gapEnd();
        unlistGap(pool, owner);
        owner->gap = u32(place.address - owner->gapStart());

        *block = MemoryBlock{};
        block->flags = flags | kBlockInUse;
        block->category = u16(category);
        block->address = uintptr_t(place.address);
        block->requested_size = size;
        block->allocated_size = u32(allocated);
        block->gap = u32(gap_end - (place.address + allocated));
        block->serial = pool.serial_counter;

        block->prev = owner;
        block->next = owner->next;
        if (owner->next) owner->next->prev = block;
        else pool.last = block;
        owner->next = block;

        listGap(pool, owner);
        listGap(pool, block);
        ++pool.blocks_in_use;
        pool.used += u32(allocated);
        if (++pool.serial_counter == 0) pool.serial_counter = 1;   // 0 belongs to the sentinel
    }
    if (flags & WQ_MEM_ZERO) std::memset(asPointer(block->address), 0, size);
    return block;
}

void poolFree(MemoryPool& pool, MemoryBlock* block) {
    MemoryFreeHook hook;
    {
        std::lock_guard guard(pool.lock);
        hook = pool.free_hook;
    }
    if (hook && !hook(asPointer(block->address), block->requested_size, block->serial)) return;

    std::lock_guard guard(pool.lock);
    // Another thread may have freed it while the hook ran; the sentinel is never freed.
    if (!(block->flags & kBlockInUse) || block == pool.headers) return;
    MemoryBlock* prev = block->prev;
    unlistGap(pool, block);
    unlistGap(pool, prev);
    prev->gap += block->allocated_size + block->gap;
    listGap(pool, prev);

    prev->next = block->next;
    if (block->next) block->next->prev = prev;
    else pool.last = prev;
    --pool.blocks_in_use;
    pool.used -= block->allocated_size;

    *block = MemoryBlock{};
    block->next = pool.free_headers;
    pool.free_headers = block;
}

bool blockIsFixedOrLocked(const MemoryBlock& block) {
    return (block.flags & WQ_MEM_FIXED) || lockCount(block) > 0;
}

MemoryBlock* poolFind(MemoryPool& pool, uintptr_t address) {
    std::lock_guard guard(pool.lock);
    if (!pool.first) return nullptr;
    MemoryBlock* head = pool.first->next;
    while (head && !blockIsFixedOrLocked(*head)) head = head->next;
    if (!head || address < head->address) return nullptr;
    MemoryBlock* tail = pool.last;
    while (tail != head && !blockIsFixedOrLocked(*tail)) tail = tail->prev;
    if (address > tail->address) return nullptr;

    // Walk from whichever end's candidate lies nearer to the address.
    if (address - head->address < tail->address - address) {
        for (MemoryBlock* b = head; b && b->address <= address; b = b->next)
            if (b->address == address && blockIsFixedOrLocked(*b)) return b;
    } else {
        for (MemoryBlock* b = tail; b != pool.first && b->address >= address; b = b->prev)
            if (b->address == address && blockIsFixedOrLocked(*b)) return b;
    }
    return nullptr;
}

bool poolOwnsBlock(const MemoryPool& pool, const MemoryBlock* block) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    const uintptr_t headers = reinterpret_cast<uintptr_t>(pool.headers);
    if (!pool.headers || at <= headers) return false;   // below the array, or the sentinel
    const uintptr_t offset = at - headers;
    if (offset % sizeof(MemoryBlock) != 0 || offset / sizeof(MemoryBlock) >= pool.header_count) return false;
    return (block->flags & kBlockInUse) != 0;
}

void* blockLock(MemoryBlock& block) {
    if (!(block.flags & WQ_MEM_FIXED)) {
        std::lock_guard guard(kernelGlobalLock());
        const u16 count = lockCount(block);
        if (count < kMaxLockCount) setLockCount(block, u16(count + 1));
    }
    return asPointer(block.address);
}

void blockUnlock(MemoryBlock& block) {
    if (block.flags & WQ_MEM_FIXED) return;
    std::lock_guard guard(kernelGlobalLock());
    const u16 count = lockCount(block);
    if (count > 0) setLockCount(block, u16(count - 1));
}

void poolGetInfo(MemoryPool& pool, MemoryPoolInfo& info) {
    std::lock_guard guard(pool.lock);
    info.size = pool.size;
    info.used = pool.used;
    info.free = pool.size - pool.used;
    info.blocks_in_use = pool.blocks_in_use;
    info.block_headers = pool.header_count;
}

uintptr_t poolQuery(const MemoryPool& pool, u32 kind) {
    switch (kind) {
    case 2:
        // The largest gap is the tail of the highest class that holds any.
        for (u32 c = kGapClassCount; c-- > 0;) {
            const MemoryBlock* b = pool.gap_lists[c];
            if (!b) continue;
            while (b->gap_next) b = b->gap_next;
            return b->gap;
        }
        return 0;
    case 3: return pool.listed_gaps;
    case 4: return pool.base;
    case 5: return pool.base + pool.size;
    case 6: return pool.size;
    case 7: return pool.blocks_in_use;
    case 8: return pool.header_count;
    case 9: return pool.used;
    case 10: return pool.size - pool.used;
    default: return 0;
    }
}

void poolSetCheckpoint(MemoryPool& pool, u32 n) {
    if (n >= 32) return;
    for (MemoryBlock* b = pool.first; b; b = b->next) b->checkpoint_bits |= 1u << n;
}

u32 poolDumpBlocks(const MemoryPool& pool, u32 n) {
    const u32 bit = 1u << (n % 32);
    u32 count = 0;
    u32 total = 0;
    for (const MemoryBlock* b = pool.first ? pool.first->next : nullptr; b; b = b->next) {
        if (b->checkpoint_bits & bit) continue;   // made before checkpoint n
        wqTrace("  {%u} block at 0x%08llx, %u bytes long.\n", b->serial, (unsigned long long)b->address,
                b->requested_size);
        ++count;
        total += b->requested_size;
    }
    wqTrace("Block Dump Complete. Count = %u Total = %u bytes.\n", count, total);
    return count;
}

u32 poolDumpGaps(const MemoryPool& pool, u32 minimum_size) {
    u32 count = 0;
    u32 largest = 0;
    u32 total = 0;
    for (const MemoryBlock* b = pool.first; b; b = b->next) {
        if (b->gap == 0) continue;
        if (b->gap >= minimum_size)
            wqTrace("  gap[%u] 0x%08llx-0x%08llx %u bytes\n", count, (unsigned long long)b->gapStart(),
                    (unsigned long long)b->gapEnd(), b->gap);
        ++count;   // small gaps count too: the summary describes the whole pool
        largest = std::max(largest, b->gap);
        total += b->gap;
    }
    wqTrace("Gap Dump Complete. Count = %u MaxSize = %u Total = %u bytes.\n", count, largest, total);
    return count;
}

u32 poolEnumerateBlocks(const MemoryPool& pool, MemoryBlockEnumProc callback, void* argument) {
    if (!callback) return 0;
    u32 calls = 0;
    for (const MemoryBlock* b = pool.first ? pool.first->next : nullptr; b; b = b->next) {
        ++calls;
        if (!callback(asPointer(b->address), b->requested_size, b->serial, argument)) break;
    }
    return calls;
}

u32 poolEnumerateGaps(const MemoryPool& pool, MemoryGapEnumProc callback, void* argument) {
    if (!callback) return 0;
    u32 calls = 0;
    for (const MemoryBlock* b = pool.first; b; b = b->next) {
        if (b->gap == 0) continue;
        ++calls;
        if (!callback(asPointer(b->gapStart()), b->gap, argument)) break;
    }
    return calls;
}

// The rest up to the pool's end is reported after the walk in every case, also when the
// callback asked to stop: that last call is part of the interface.
u32 poolEnumerateUsed(const MemoryPool& pool, MemoryGapEnumProc callback, void* argument) {
    if (!callback) return 0;
    u32 calls = 0;
    uintptr_t cursor = pool.base;
    for (const MemoryBlock* b = pool.first; b; b = b->next) {
        if (b->gap == 0) continue;
        if (b->gapStart() != cursor) {
            ++calls;
            if (!callback(asPointer(cursor), u32(b->gapStart() - cursor), argument)) break;
        }
        cursor = b->gapEnd();
    }
    const uintptr_t end = pool.base + pool.size;
    if (cursor != end) {
        ++calls;
        callback(asPointer(cursor), u32(end - cursor), argument);
    }
    return calls;
}

u32 poolEnumerateCategories(const MemoryPool& pool, MemoryCategoryEnumProc callback, void* argument) {
    if (!callback) return 0;
    u32 calls = 0;
    uintptr_t cursor = pool.base;
    u32 category = 0;
    for (const MemoryBlock* b = pool.first; b; b = b->next) {
        if (b->category != category) {
            if (b->address != cursor) {
                ++calls;
                if (!callback(asPointer(cursor), u32(b->address - cursor), category, argument)) break;
            }
            category = b->category;
            cursor = b->address;
        }
        if (b->gap != 0) {
            if (b->gapStart() != cursor) {
                ++calls;
                if (!callback(asPointer(cursor), u32(b->gapStart() - cursor), category, argument)) break;
            }
            cursor = b->gapEnd();
        }
    }
    const uintptr_t end = pool.base + pool.size;
    if (cursor != end) {
        ++calls;
        callback(asPointer(cursor), u32(end - cursor), category, argument);
    }
    return calls;
}
