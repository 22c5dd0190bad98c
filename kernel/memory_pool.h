// A memory pool: an address range cut into blocks that never move, with a fixed supply
// of block headers. A header is also the block's handle. Free space lives in the gaps
// after blocks. Beside the address-ordered chain of blocks, two trees whose links live in
// the headers (nothing is allocated for them) index it: the gaps by size, for best fit,
// and the blocks by address with each subtree's largest gap, for lowest and highest first.
// Blocks are found by address through hash chains, also in the headers. So no placement,
// free or find walks the blocks one by one (the address tree is built in one walk, the
// first time a pool needs it).
#pragma once

#include <cstdint>
#include <mutex>

#include "wq_kernel.h"

// Gives a pool its header array. Two virtual operations in this order; the draw and
// sound libraries implement the same interface over the system pool.
class KernelAllocator {
public:
    virtual void* allocate(u32 bytes) = 0;   // null when there is no room
    virtual void free(void* address) = 0;

protected:
    ~KernelAllocator() = default;            // never deleted through the interface
};

// Hands out one fixed area once and frees nothing: the system pool's headers, which sit
// at the start of the memory the pool itself manages.
class FixedAreaAllocator final : public KernelAllocator {
public:
    FixedAreaAllocator(void* area, u64 bytes) : area_(area), bytes_(bytes) {}
    void* allocate(u32 bytes) override { return bytes <= bytes_ ? area_ : nullptr; }
    void free(void*) override {}

private:
    void* area_;
    u64 bytes_;
};

// Header arrays of further pools: locked blocks of the system pool, aligned to 64.
class PoolHeaderAllocator final : public KernelAllocator {
public:
    void* allocate(u32 bytes) override;
    void free(void* address) override;
};

enum : u32 {
    kBlockInUse = 0x80000000,
    kPlacementFlags = WQ_MEM_TOP_DOWN | WQ_MEM_BOTTOM_UP,
    kMaxLockCount = 65535,
};

struct MemoryBlock {
    u32 flags;                  // kBlockInUse and the allocation flags
    u16 lock_count;             // changed only under kernelGlobalLock()
    u16 category;
    uintptr_t address;          // the block's first byte
    u32 requested_size;         // as the caller asked
    u32 allocated_size;         // at least 1; rounded to the alignment with WQ_MEM_ROUND_SIZE
    u32 gap;                    // free bytes up to the next block (or the pool's end)
    MemoryBlock* prev;          // address order; free headers chain through next
    MemoryBlock* next;
    u32 checkpoint_bits;
    u32 serial;
    // The size tree, while the gap is not empty. Gaps of equal size are taken newest
    // listed first, so `gap_order` (from the pool's count of listings) breaks ties.
    MemoryBlock* size_left;
    MemoryBlock* size_right;
    u64 gap_order;
    // The address tree, while the block is in use and the pool keeps the tree.
    MemoryBlock* address_left;
    MemoryBlock* address_right;
    MemoryBlock* address_parent;
    u32 largest_gap;            // in this block's subtree of the address tree
    u32 priority;               // the header's fixed heap rank in both trees
    // Blocks in use (not the sentinel) by address: the chain of this block's bucket, and
    // the head of the bucket whose number is this header's index.
    MemoryBlock* hash_next;
    MemoryBlock* bucket;

    uintptr_t gapStart() const { return address + allocated_size; }
    uintptr_t gapEnd() const { return gapStart() + gap; }
};

struct MemoryPool {
    uintptr_t base;
    u32 size;
    u32 used;                               // sum of allocated sizes of blocks in use
    MemoryBlock* headers;                   // headers[0] is the sentinel at the base
    u32 header_count;
    MemoryBlock* first;
    MemoryBlock* last;
    MemoryBlock* free_headers;
    MemoryBlock* size_root;                 // gaps by size, then newest listed first
    MemoryBlock* address_root;              // blocks by address, with subtree maxima
    bool address_indexed;                   // the address tree is kept (from the first use)
    u64 gap_listings;                       // listings so far: the next gap's order
    u32 listed_gaps;
    u32 blocks_in_use;                      // counts the sentinel
    u32 default_flags;                      // 0 or WQ_MEM_TOP_DOWN
    bool poison_free_space;                 // free space marked unreadable (memory_poison.h)
    u32 serial_counter;                     // next serial; never 0 after wrapping
    u32 break_serial;                       // kept for debuggers, not acted on
    MemoryAllocHook alloc_hook;
    MemoryFreeHook free_hook;
    KernelAllocator* allocator;
    std::mutex lock;
};

// 0, or -5 when the allocator gives no header array (at least one header, the sentinel,
// is needed). The pool's hooks, break serial and default placement are reset.
s32 poolSetUp(MemoryPool& pool, uintptr_t base, u32 size, u32 header_count, KernelAllocator& allocator);
void poolTearDown(MemoryPool& pool);   // gives the header array back; the blocks are not looked at
// From now on the pool's free space, freed blocks included, is unreadable to the address
// sanitizer until a block is placed there; tear-down makes the whole range readable again.
// Only for a pool over memory of its own (the system pool): a further pool's range is its
// caller's and may be read by it. Does nothing where the sanitizer is absent.
void poolPoisonFreeSpace(MemoryPool& pool);

// The hooks are asked first, outside the pool's lock. Null when the hook refuses, when no
// gap fits or when no header is free.
MemoryBlock* poolAllocate(MemoryPool& pool, u32 size, u32 alignment, u32 flags, u32 category);
void poolFree(MemoryPool& pool, MemoryBlock* block);   // block must satisfy poolOwnsBlock
// The fixed or locked block that starts at the address, or null.
MemoryBlock* poolFind(MemoryPool& pool, uintptr_t address);

// True when the pointer is one of the pool's headers (not the sentinel) and in use. Only
// the pointer's value is examined before it is known to be a header.
bool poolOwnsBlock(const MemoryPool& pool, const MemoryBlock* block);

void* blockLock(MemoryBlock& block);     // the address; counts unless fixed, up to 65535
void blockUnlock(MemoryBlock& block);    // down to 0, not for fixed blocks
bool blockIsFixedOrLocked(const MemoryBlock& block);

void poolGetInfo(MemoryPool& pool, MemoryPoolInfo& info);
uintptr_t poolQuery(const MemoryPool& pool, u32 kind);
void poolSetCheckpoint(MemoryPool& pool, u32 n);
u32 poolDumpBlocks(const MemoryPool& pool, u32 n);
u32 poolDumpGaps(const MemoryPool& pool, u32 minimum_size);
u32 poolEnumerateBlocks(const MemoryPool& pool, MemoryBlockEnumProc callback, void* argument);
u32 poolEnumerateGaps(const MemoryPool& pool, MemoryGapEnumProc callback, void* argument);
u32 poolEnumerateUsed(const MemoryPool& pool, MemoryGapEnumProc callback, void* argument);
u32 poolEnumerateCategories(const MemoryPool& pool, MemoryCategoryEnumProc callback, void* argument);
