// The pool algorithm: placement through the gap indexes, free with merging, find by
// address, and the debugging walks. Allocation, free, find and the information call take the pool's lock;
// the walks, checkpoints and queries do not, so callers run them while no other thread
// allocates.
#include "memory_pool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "kernel_internal.h"
#include "memory_poison.h"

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

// ---------------------------------------------------------------------------------------
// Two treaps index the free space: trees ordered by their key and, as a heap, by each
// header's fixed priority, which keeps them shallow whatever order blocks come and go in.
//
// The size tree holds every listed gap (one that is not empty), smallest first; of equal
// gaps the one listed last comes first, as a list that takes each new gap in front of its
// equals hands them out. It is changed by splitting and merging.
//
// The address tree holds every block, the sentinel included, in address order, and each
// node knows the largest gap in its subtree. A new block goes in right after the block whose
// gap it takes, so it is placed by position, not searched for; parent links let it rise by
// rotations, and let a changed gap refresh the maxima above it. Keeping it costs about as
// much as the rest of an allocation, and only lowest and highest first read it, so a pool
// builds it at its first such request and keeps it from then on.

bool sizeBefore(const MemoryBlock* a, const MemoryBlock* b) {
    return a->gap != b->gap ? a->gap < b->gap : a->gap_order > b->gap_order;
}

// All of `low` orders before all of `high`.
MemoryBlock* sizeMerge(MemoryBlock* low, MemoryBlock* high) {
    if (!low) return high;
    if (!high) return low;
    if (low->priority > high->priority) {
        low->size_right = sizeMerge(low->size_right, high);
        return low;
    }
    high->size_left = sizeMerge(low, high->size_left);
    return high;
}

// Into the nodes before `key` and the rest.
void sizeSplit(MemoryBlock* tree, const MemoryBlock* key, MemoryBlock*& low, MemoryBlock*& high) {
    if (!tree) {
        low = high = nullptr;
    } else if (sizeBefore(tree, key)) {
        sizeSplit(tree->size_right, key, tree->size_right, high);
        low = tree;
    } else {
        sizeSplit(tree->size_left, key, low, tree->size_left);
        high = tree;
    }
}

void sizeInsert(MemoryPool& pool, MemoryBlock* node) {
    MemoryBlock** link = &pool.size_root;
    while (*link && (*link)->priority >= node->priority)
        link = sizeBefore(node, *link) ? &(*link)->size_left : &(*link)->size_right;
    sizeSplit(*link, node, node->size_left, node->size_right);
    *link = node;
}

void sizeRemove(MemoryPool& pool, MemoryBlock* node) {
    MemoryBlock** link = &pool.size_root;
    while (*link && *link != node) link = sizeBefore(node, *link) ? &(*link)->size_left : &(*link)->size_right;
    if (!*link) return;  // not listed
    *link = sizeMerge(node->size_left, node->size_right);
    node->size_left = node->size_right = nullptr;
}

void addressRefresh(MemoryBlock* b) {
    u32 largest = b->gap;
    if (b->address_left) largest = std::max(largest, b->address_left->largest_gap);
    if (b->address_right) largest = std::max(largest, b->address_right->largest_gap);
    b->largest_gap = largest;
}

// After a change at `b` or below it: the maxima from `b` up, as far as they change (a node
// whose maximum stays the same leaves every one above it as it was).
void addressRefreshUp(MemoryBlock* b) {
    for (; b; b = b->address_parent) {
        const u32 before = b->largest_gap;
        addressRefresh(b);
        if (b->largest_gap == before) return;
    }
}

// Puts `node` in its parent's place and the parent below it, keeping the order.
void addressRotateUp(MemoryPool& pool, MemoryBlock* node) {
    MemoryBlock* parent = node->address_parent;
    MemoryBlock* grand = parent->address_parent;
    if (parent->address_left == node) {
        parent->address_left = node->address_right;
        if (node->address_right) node->address_right->address_parent = parent;
        node->address_right = parent;
    } else {
        parent->address_right = node->address_left;
        if (node->address_left) node->address_left->address_parent = parent;
        node->address_left = parent;
    }
    parent->address_parent = node;
    node->address_parent = grand;
    if (!grand) pool.address_root = node;
    else if (grand->address_left == parent) grand->address_left = node;
    else grand->address_right = node;
    addressRefresh(parent);
    addressRefresh(node);
}

// `block` is the next block after `owner` in address order.
void addressInsertAfter(MemoryPool& pool, MemoryBlock* owner, MemoryBlock* block) {
    block->address_left = block->address_right = nullptr;
    MemoryBlock* parent = owner;
    if (owner->address_right) {
        parent = owner->address_right;
        while (parent->address_left) parent = parent->address_left;
        parent->address_left = block;
    } else {
        owner->address_right = block;
    }
    block->address_parent = parent;
    while (block->address_parent && block->address_parent->priority < block->priority) addressRotateUp(pool, block);
    addressRefresh(block);
    addressRefreshUp(block->address_parent);  // their subtrees gained the block
}

void addressRemove(MemoryPool& pool, MemoryBlock* node) {
    while (node->address_left && node->address_right)
        addressRotateUp(pool, node->address_left->priority > node->address_right->priority ? node->address_left
                                                                                             : node->address_right);
    MemoryBlock* child = node->address_left ? node->address_left : node->address_right;
    MemoryBlock* parent = node->address_parent;
    if (child) child->address_parent = parent;
    if (!parent) pool.address_root = child;
    else if (parent->address_left == node) parent->address_left = child;
    else parent->address_right = child;
    node->address_left = node->address_right = node->address_parent = nullptr;
    addressRefreshUp(parent);
}

// The heap over the address chain in one pass: each block in turn becomes the right end of
// the tree, taking over as its left subtree the part of the right spine it outranks.
MemoryBlock* addressBuildSubtreeMaxima(MemoryBlock* b) {
    if (!b) return nullptr;
    addressBuildSubtreeMaxima(b->address_left);
    addressBuildSubtreeMaxima(b->address_right);
    addressRefresh(b);
    return b;
}

void addressIndexBuild(MemoryPool& pool) {
    MemoryBlock* spine_end = nullptr;
    for (MemoryBlock* b = pool.first; b; b = b->next) {
        MemoryBlock* outranked = nullptr;
        while (spine_end && spine_end->priority < b->priority) {
            outranked = spine_end;
            spine_end = spine_end->address_parent;
        }
        b->address_left = outranked;
        b->address_right = nullptr;
        if (outranked) outranked->address_parent = b;
        b->address_parent = spine_end;
        if (spine_end) spine_end->address_right = b;
        spine_end = b;
    }
    MemoryBlock* root = spine_end;
    while (root && root->address_parent) root = root->address_parent;
    pool.address_root = addressBuildSubtreeMaxima(root);
    pool.address_indexed = true;
}

// A gap is listed exactly while it is not empty; callers unlist before changing it.
void listGap(MemoryPool& pool, MemoryBlock* block) {
    if (block->gap == 0) return;
    block->gap_order = pool.gap_listings++;
    sizeInsert(pool, block);
    ++pool.listed_gaps;
}

void unlistGap(MemoryPool& pool, MemoryBlock* block) {
    if (block->gap == 0) return;
    sizeRemove(pool, block);
    --pool.listed_gaps;
}

struct Place {
    MemoryBlock* owner;   // the block whose gap takes the new block
    u64 address;
};

struct Request {
    u64 size;
    u64 alignment;
};

// The lowest gap that holds the request at its aligned-up start; subtrees whose largest
// gap is too small are skipped whole.
Place findLowestFirst(const MemoryBlock* tree, const Request& r) {
    if (!tree || tree->largest_gap < r.size) return {};
    if (const Place below = findLowestFirst(tree->address_left, r); below.owner) return below;
    const u64 start = alignUp(tree->gapStart(), r.alignment);
    if (start + r.size <= tree->gapEnd()) return {const_cast<MemoryBlock*>(tree), start};
    return findLowestFirst(tree->address_right, r);
}

// The highest gap that holds the request at its top, aligned down.
Place findHighestFirst(const MemoryBlock* tree, const Request& r) {
    if (!tree || tree->largest_gap < r.size) return {};
    if (const Place above = findHighestFirst(tree->address_right, r); above.owner) return above;
    if (tree->gap >= r.size) {
        const u64 start = alignDown(tree->gapEnd() - r.size, r.alignment);
        if (start >= tree->gapStart()) return {const_cast<MemoryBlock*>(tree), start};
    }
    return findHighestFirst(tree->address_left, r);
}

// The first gap in size order, from the smallest that is large enough, that holds the
// request at its aligned-up start: the tightest fit, as the size classes gave it.
Place findBestFit(const MemoryBlock* tree, const Request& r) {
    while (tree && tree->gap < r.size) tree = tree->size_right;  // all of the left is smaller
    if (!tree) return {};
    if (const Place smaller = findBestFit(tree->size_left, r); smaller.owner) return smaller;
    const u64 start = alignUp(tree->gapStart(), r.alignment);
    if (start + r.size <= tree->gapEnd()) return {const_cast<MemoryBlock*>(tree), start};
    return findBestFit(tree->size_right, r);
}

Place findPlace(MemoryPool& pool, u64 size, u64 alignment, u32 flags) {
    const Request r{size, alignment};
    if ((flags & kPlacementFlags) && !pool.address_indexed) addressIndexBuild(pool);
    if (flags & WQ_MEM_BOTTOM_UP) return findLowestFirst(pool.address_root, r);
    if (flags & WQ_MEM_TOP_DOWN) return findHighestFirst(pool.address_root, r);
    return findBestFit(pool.size_root, r);
}

// ---------------------------------------------------------------------------------------
// Blocks in use by address: one bucket per header, heads kept in the headers themselves.

MemoryBlock*& bucketOf(const MemoryPool& pool, uintptr_t address) {
    const u64 mixed = (u64(address) * 0x9E3779B97F4A7C15ull) >> 32;
    return pool.headers[(mixed * pool.header_count) >> 32].bucket;
}

void hashAdd(MemoryPool& pool, MemoryBlock* block) {
    MemoryBlock*& head = bucketOf(pool, block->address);
    block->hash_next = head;
    head = block;
}

void hashRemove(MemoryPool& pool, MemoryBlock* block) {
    for (MemoryBlock** link = &bucketOf(pool, block->address); *link; link = &(*link)->hash_next)
        if (*link == block) {
            *link = block->hash_next;
            block->hash_next = nullptr;
            return;
        }
}

// A fixed heap rank per header, spread evenly whatever the headers' addresses.
u32 headerPriority(u32 index) {
    u64 x = u64(index) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return u32(x ^ (x >> 31));
}

void* asPointer(uintptr_t address) { return reinterpret_cast<void*>(address); }

}  // namespace

s32 poolSetUp(MemoryPool& pool, uintptr_t base, u32 size, u32 header_count, KernelAllocator& allocator) {
    const u64 bytes = u64(header_count) * sizeof(MemoryBlock);
    if (header_count == 0 || bytes > 0xFFFFFFFFu) return WQ_ERR_NO_MEMORY;
    void* area = allocator.allocate(u32(bytes));
    if (!area) return WQ_ERR_NO_MEMORY;

    pool.headers = static_cast<MemoryBlock*>(area);
    for (u32 i = 0; i < header_count; ++i) {
        new (&pool.headers[i]) MemoryBlock{};
        pool.headers[i].priority = headerPriority(i);
    }
    for (u32 i = 1; i + 1 < header_count; ++i) pool.headers[i].next = &pool.headers[i + 1];
    pool.free_headers = header_count > 1 ? &pool.headers[1] : nullptr;

    pool.base = base;
    pool.size = size;
    pool.used = 0;
    pool.header_count = header_count;
    pool.size_root = pool.address_root = nullptr;
    pool.address_indexed = false;
    pool.gap_listings = 0;
    pool.listed_gaps = 0;
    pool.default_flags = 0;
    pool.poison_free_space = false;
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

void poolPoisonFreeSpace(MemoryPool& pool) {
    std::lock_guard guard(pool.lock);
    pool.poison_free_space = true;
    for (const MemoryBlock* b = pool.first; b; b = b->next) memoryPoison(b->gapStart(), b->gap);
}

void poolTearDown(MemoryPool& pool) {
    if (pool.poison_free_space) memoryUnpoison(pool.base, pool.size);
    pool.poison_free_space = false;
    if (pool.allocator && pool.headers) pool.allocator->free(pool.headers);
    pool.headers = nullptr;
    pool.header_count = 0;
    pool.first = pool.last = pool.free_headers = nullptr;
    pool.size_root = pool.address_root = nullptr;
    pool.address_indexed = false;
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
        if (pool.address_indexed) addressRefreshUp(owner);

        const u32 priority = block->priority;
        MemoryBlock* bucket = block->bucket;   // another block's bucket, which lives here
        *block = MemoryBlock{};
        block->priority = priority;
        block->bucket = bucket;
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
        if (pool.address_indexed) addressInsertAfter(pool, owner, block);

        listGap(pool, owner);
        listGap(pool, block);
        hashAdd(pool, block);
        if (pool.poison_free_space) memoryUnpoison(block->address, block->allocated_size);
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
    hashRemove(pool, block);
    unlistGap(pool, block);
    unlistGap(pool, prev);
    // One change at a time, so that the maxima above each are refreshed only as far as
    // they change: the block leaves the address tree first, then its space joins the gap.
    if (pool.address_indexed) addressRemove(pool, block);
    if (pool.poison_free_space) memoryPoison(block->address, block->allocated_size);
    prev->gap += block->allocated_size + block->gap;
    if (pool.address_indexed) addressRefreshUp(prev);
    listGap(pool, prev);

    prev->next = block->next;
    if (block->next) block->next->prev = prev;
    else pool.last = prev;
    --pool.blocks_in_use;
    pool.used -= block->allocated_size;

    const u32 priority = block->priority;
    MemoryBlock* bucket = block->bucket;
    *block = MemoryBlock{};
    block->priority = priority;
    block->bucket = bucket;
    block->next = pool.free_headers;
    pool.free_headers = block;
}

bool blockIsFixedOrLocked(const MemoryBlock& block) {
    return (block.flags & WQ_MEM_FIXED) || lockCount(block) > 0;
}

// Any fixed or locked block that starts exactly at the address; the sentinel is never one.
MemoryBlock* poolFind(MemoryPool& pool, uintptr_t address) {
    std::lock_guard guard(pool.lock);
    if (!pool.headers) return nullptr;
    for (MemoryBlock* b = bucketOf(pool, address); b; b = b->hash_next)
        if (b->address == address && blockIsFixedOrLocked(*b)) return b;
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
    case 2: {  // the last gap in size order
        const MemoryBlock* b = pool.size_root;
        while (b && b->size_right) b = b->size_right;
        return b ? b->gap : 0;
    }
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
