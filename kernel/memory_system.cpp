// The memory manager: a table of 16 pools, the system pool made at start-up, and the
// memory exports. Every handle that comes in is checked against the table (pools) or a
// pool's header array (blocks) by its value before anything is read through it.
#include <array>
#include <atomic>
#include <cstring>

#include "kernel_internal.h"
#include "memory_host.h"
#include "memory_pool.h"

namespace {

constexpr u32 kPoolTableSize = 16;
constexpr u32 kSystemAlignment = 64;
constexpr u32 kNoRecord = ~0u;

struct MemoryManager {
    std::array<MemoryPool, kPoolTableSize> pools;
    std::array<std::atomic<bool>, kPoolTableSize> in_use{};
    std::array<u32, kPoolTableSize> next_free{};   // free list of record indices
    u32 free_head = kNoRecord;
    u32 count_in_use = 0;

    MemoryManager() {
        for (u32 i = 0; i < kPoolTableSize; ++i) next_free[i] = i + 1 < kPoolTableSize ? i + 1 : kNoRecord;
        free_head = 0;
    }
};

struct SystemMemory {
    MemoryManager manager;
    std::atomic<MemoryPool*> pool{nullptr};
    const MemoryHost* reserved_from = nullptr;     // the host that gave `reserved`
    void* reserved = nullptr;
    FixedAreaAllocator header_area{nullptr, 0};
    std::atomic<u32> show_status{0};
    std::atomic<u32> alloc_mode{0};                // 0 best fit, 1 lowest first, 2 highest first
};

SystemMemory& systemMemory() {
    static SystemMemory memory;
    return memory;
}

#ifdef WQ_NATIVE
// The native stand-in lives in the same library, so it can serve when no host was set.
const MemoryHost* defaultHost() { return &platformMemoryHost(); }
#else
const MemoryHost* defaultHost() { return nullptr; }
#endif

std::atomic<const MemoryHost*> g_host{nullptr};

const MemoryHost* currentHost() {
    const MemoryHost* host = g_host.load();
    return host ? host : defaultHost();
}

PoolHeaderAllocator g_pool_headers;

MemoryPool* systemPool() { return systemMemory().pool.load(); }

u32 recordIndex(const MemoryPool* pool) {
    const auto& pools = systemMemory().manager.pools;
    const uintptr_t at = reinterpret_cast<uintptr_t>(pool);
    const uintptr_t first = reinterpret_cast<uintptr_t>(pools.data());
    if (at < first || (at - first) % sizeof(MemoryPool) != 0) return kNoRecord;
    const uintptr_t index = (at - first) / sizeof(MemoryPool);
    return index < kPoolTableSize ? u32(index) : kNoRecord;
}

// The pool when it is a table record in use, else null.
MemoryPool* livePool(MemoryPool* pool) {
    const u32 index = recordIndex(pool);
    if (index == kNoRecord || !systemMemory().manager.in_use[index].load()) return nullptr;
    return pool;
}

// The block when it is a live block of the pool, else null.
MemoryBlock* liveBlock(MemoryPool* pool, MemoryBlock* block) {
    return pool && poolOwnsBlock(*pool, block) ? block : nullptr;
}

// Lock, unlock and size take a bare handle: find the pool whose header array holds it.
MemoryBlock* liveBlockOfAnyPool(MemoryBlock* block) {
    auto& manager = systemMemory().manager;
    for (u32 i = 0; i < kPoolTableSize; ++i)
        if (manager.in_use[i].load() && poolOwnsBlock(manager.pools[i], block)) return block;
    return nullptr;
}

u32 takeRecord() {
    auto& manager = systemMemory().manager;
    const u32 index = manager.free_head;
    if (index == kNoRecord) return kNoRecord;
    manager.free_head = manager.next_free[index];
    ++manager.count_in_use;
    return index;
}

void returnRecord(u32 index) {
    auto& manager = systemMemory().manager;
    manager.in_use[index] = false;
    manager.next_free[index] = manager.free_head;
    manager.free_head = index;
    --manager.count_in_use;
}

u32 modeFlags(u32 mode) {
    switch (mode) {
    case 1: return WQ_MEM_BOTTOM_UP;
    case 2: return WQ_MEM_TOP_DOWN;
    default: return 0;
    }
}

u64 alignUp64(u64 value) { return (value + kSystemAlignment - 1) / kSystemAlignment * kSystemAlignment; }

}  // namespace

const MemoryHost* memorySetHost(const MemoryHost* host) { return g_host.exchange(host); }

void* PoolHeaderAllocator::allocate(u32 bytes) {
    MemoryPool* pool = systemPool();
    if (!pool) return nullptr;
    MemoryBlock* block = poolAllocate(*pool, bytes, kSystemAlignment, pool->default_flags, WQ_MEMCAT_KERNEL);
    return block ? blockLock(*block) : nullptr;   // locked, so free finds it by address
}

void PoolHeaderAllocator::free(void* address) {
    MemoryPool* pool = systemPool();
    if (!pool || !address) return;
    if (MemoryBlock* block = poolFind(*pool, reinterpret_cast<uintptr_t>(address))) poolFree(*pool, block);
}

s32 memorySystemStart(u32 size, u32 block_count) {
    SystemMemory& memory = systemMemory();
    std::lock_guard guard(kernelGlobalLock());
    if (memory.pool.load()) return WQ_OK;   // already made; nothing calls this twice
    const MemoryHost* host = currentHost();
    if (!host) return WQ_ERR_NO_MEMORY;

    u64 bytes = size;
    if (size == 0xFFFFFFFFu) {
        // Half the available memory, but no more than the pool's 32-bit size fields hold.
        bytes = host->half_available_physical();
        if (bytes > 0xFFFFFFFFu) bytes = 0xFFFFFFFFu;
    }
    const u64 header_bytes = u64(block_count) * sizeof(MemoryBlock);
    if (block_count == 0 || header_bytes >= bytes) return WQ_ERR_NO_MEMORY;   // no room for the sentinel
    void* reserved = host->reserve(bytes);
    if (!reserved) return WQ_ERR_NO_MEMORY;

    // Headers first, then the pool from the next multiple of 64, its size a multiple of 64.
    const uintptr_t start = reinterpret_cast<uintptr_t>(reserved);
    const u64 pool_base = alignUp64(start + header_bytes);
    const u64 end = start + bytes;
    const u64 remaining = pool_base < end ? end - pool_base : 0;
    u32 index = kNoRecord;
    if (remaining > kSystemAlignment - 1) index = takeRecord();
    if (index == kNoRecord) {
        host->release(reserved);
        return WQ_ERR_NO_MEMORY;
    }
    MemoryPool& pool = memory.manager.pools[index];
    memory.header_area = FixedAreaAllocator(reserved, header_bytes);
    if (poolSetUp(pool, uintptr_t(pool_base), u32(remaining / kSystemAlignment * kSystemAlignment), block_count,
                  memory.header_area) < 0) {
        returnRecord(index);
        host->release(reserved);
        return WQ_ERR_NO_MEMORY;
    }
    poolPoisonFreeSpace(pool);   // a read of a freed block is then reported natively
    memory.reserved = reserved;
    memory.reserved_from = host;
    memory.alloc_mode = 0;
    memory.show_status = 0;
    memory.manager.in_use[index] = true;
    memory.pool = &pool;
    return WQ_OK;
}

void memorySystemStop() {
    SystemMemory& memory = systemMemory();
    std::lock_guard guard(kernelGlobalLock());
    MemoryPool* system = memory.pool.load();
    if (!system) return;
    // Further pools keep their headers in the system pool, so none may outlive it: their
    // handles become stale (and are refused) instead of pointing into released memory.
    for (u32 i = 0; i < kPoolTableSize; ++i) {
        MemoryPool& pool = memory.manager.pools[i];
        if (&pool == system || !memory.manager.in_use[i].load()) continue;
        memory.manager.in_use[i] = false;
        poolTearDown(pool);
        returnRecord(i);
    }
    const u32 index = recordIndex(system);
    memory.manager.in_use[index] = false;
    memory.pool = nullptr;
    poolTearDown(*system);
    returnRecord(index);
    memory.reserved_from->release(memory.reserved);
    memory.reserved = nullptr;
    memory.reserved_from = nullptr;
    memory.header_area = FixedAreaAllocator(nullptr, 0);
}

// ---------------------------------------------------------------------------------------
// System pool, flat calls

WQ_API void* wqAllocateSystemMemory(u32 size, u32 flags, u32 category) {
    MemoryPool* pool = systemPool();
    if (!pool) return nullptr;
    if (flags & WQ_MEM_SYSTEM_MODE) flags |= modeFlags(systemMemory().alloc_mode);
    MemoryBlock* block = poolAllocate(*pool, size, kSystemAlignment, flags | WQ_MEM_FIXED | WQ_MEM_ROUND_SIZE,
                                      category);
    return block ? blockLock(*block) : nullptr;   // fixed: the address, nothing counted
}

WQ_API void* wqMalloc(u32 size) { return wqAllocateSystemMemory(size, WQ_MEM_SYSTEM_MODE, WQ_MEMCAT_GAME); }

WQ_API void* wqMallocEx(u32 size, u32 flags) { return wqAllocateSystemMemory(size, flags, WQ_MEMCAT_GAME); }

WQ_API void wqFree(void* address) {
    MemoryPool* pool = systemPool();
    if (!pool || !address) return;
    if (MemoryBlock* block = poolFind(*pool, reinterpret_cast<uintptr_t>(address))) poolFree(*pool, block);
}

WQ_API void wqFreeSystemMemory(void* address) { wqFree(address); }

// ---------------------------------------------------------------------------------------
// System pool, handle calls

WQ_API MemoryBlock* wqAllocMemoryBlock(u32 size, u32 flags) {
    MemoryPool* pool = systemPool();
    if (!pool) return nullptr;
    return poolAllocate(*pool, size, kSystemAlignment, (flags | WQ_MEM_ROUND_SIZE) & ~u32(WQ_MEM_FIXED),
                        WQ_MEMCAT_GAME);
}

WQ_API void wqFreeMemoryBlock(MemoryBlock* block) {
    MemoryPool* pool = systemPool();
    if (liveBlock(pool, block)) poolFree(*pool, block);
}

WQ_API void* wqLockMemory(MemoryBlock* block) {
    std::lock_guard guard(kernelGlobalLock());
    return liveBlockOfAnyPool(block) ? blockLock(*block) : nullptr;
}

WQ_API void wqUnlockMemory(MemoryBlock* block) {
    std::lock_guard guard(kernelGlobalLock());
    if (liveBlockOfAnyPool(block)) blockUnlock(*block);
}

WQ_API u32 wqGetMemoryBlockSize(MemoryBlock* block) {
    std::lock_guard guard(kernelGlobalLock());
    return liveBlockOfAnyPool(block) ? block->requested_size : 0;
}

// ---------------------------------------------------------------------------------------
// System pool, information and debugging

WQ_API MemoryPool* wqGetSystemMemoryPool() { return systemPool(); }

WQ_API void wqGetMemoryInfo(MemoryPoolInfo* info) {
    MemoryPool* pool = systemPool();
    if (pool && info) poolGetInfo(*pool, *info);
}

WQ_API uintptr_t wqQueryMemoryInfo(u32 kind) {
    if (kind == 1) {
        const MemoryHost* host = currentHost();
        return host ? uintptr_t(host->half_available_physical()) : 0;
    }
    MemoryPool* pool = systemPool();
    return pool ? poolQuery(*pool, kind) : 0;
}

WQ_API u32 wqSetAllocMode(u32 mode) {
    if (!systemPool()) return 0;
    auto& current = systemMemory().alloc_mode;
    return mode <= 2 ? current.exchange(mode) : current.load();
}

WQ_API void wqSetMemoryCheckpoint(u32 n) {
    if (MemoryPool* pool = systemPool()) poolSetCheckpoint(*pool, n);
}

WQ_API u32 wqDumpAllMemoryBlocks(u32 n) {
    MemoryPool* pool = systemPool();
    if (!pool) return 0;
    wqTrace("WqlKrnl : Dumping Memory Blocks.\n");
    return poolDumpBlocks(*pool, n);
}

WQ_API u32 wqDumpAllMemoryGaps(u32 minimum_size) {
    MemoryPool* pool = systemPool();
    if (!pool) return 0;
    wqTrace("WqlKrnl : Dumping Memory Gaps.\n");
    return poolDumpGaps(*pool, minimum_size);
}

WQ_API u32 wqEnumerateMemoryBlocks(MemoryBlockEnumProc callback, void* argument) {
    MemoryPool* pool = systemPool();
    return pool ? poolEnumerateBlocks(*pool, callback, argument) : 0;
}

WQ_API u32 wqEnumerateMemoryGaps(MemoryGapEnumProc callback, void* argument) {
    MemoryPool* pool = systemPool();
    return pool ? poolEnumerateGaps(*pool, callback, argument) : 0;
}

WQ_API u32 wqEnumerateMemoryUsed(MemoryGapEnumProc callback, void* argument) {
    MemoryPool* pool = systemPool();
    return pool ? poolEnumerateUsed(*pool, callback, argument) : 0;
}

WQ_API void wqSetBreakAlloc(u32 serial) {
    if (MemoryPool* pool = systemPool()) pool->break_serial = serial;
}

WQ_API MemoryAllocHook wqSetAllocHook(MemoryAllocHook hook) {
    MemoryPool* pool = systemPool();
    if (!pool) return nullptr;
    std::lock_guard guard(pool->lock);
    const MemoryAllocHook previous = pool->alloc_hook;
    pool->alloc_hook = hook;
    return previous;
}

WQ_API MemoryFreeHook wqSetFreeHook(MemoryFreeHook hook) {
    MemoryPool* pool = systemPool();
    if (!pool) return nullptr;
    std::lock_guard guard(pool->lock);
    const MemoryFreeHook previous = pool->free_hook;
    pool->free_hook = hook;
    return previous;
}

WQ_API u32 wqShowMemoryStatus(u32 on) {
    if (!systemPool()) return 0;
    systemMemory().show_status = on;   // kept for the caller; nothing is shown
    return on;
}

// ---------------------------------------------------------------------------------------
// Further pools

WQ_API MemoryPool* wqCreateMemoryPool(void* base, u32 size, u32 header_count) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    // A pool at address 0 would hand out null blocks; one past the top of memory wraps.
    if (!base || start + size < start) return nullptr;
    std::lock_guard guard(kernelGlobalLock());
    if (!systemPool()) return nullptr;
    const u32 index = takeRecord();
    if (index == kNoRecord) return nullptr;
    MemoryPool& pool = systemMemory().manager.pools[index];
    if (poolSetUp(pool, start, size, header_count, g_pool_headers) < 0) {
        returnRecord(index);
        return nullptr;
    }
    systemMemory().manager.in_use[index] = true;
    return &pool;
}

WQ_API void wqReleaseMemoryPool(MemoryPool* pool) {
    std::lock_guard guard(kernelGlobalLock());
    // The system pool goes only with memorySystemStop, which also returns its memory.
    if (!livePool(pool) || pool == systemPool()) return;
    const u32 index = recordIndex(pool);
    systemMemory().manager.in_use[index] = false;
    poolTearDown(*pool);
    returnRecord(index);
}

WQ_API MemoryBlock* wqAllocMemoryPoolBlock(MemoryPool* pool, u32 size, u32 alignment) {
    if (!livePool(pool)) return nullptr;
    return poolAllocate(*pool, size, alignment, pool->default_flags, WQ_MEMCAT_GAME);
}

WQ_API MemoryBlock* wqAllocMemoryPoolBlockEx(MemoryPool* pool, u32 size, u32 alignment, u32 flags) {
    if (!livePool(pool)) return nullptr;
    return poolAllocate(*pool, size, alignment, flags, WQ_MEMCAT_GAME);
}

WQ_API void wqFreeMemoryPoolBlock(MemoryPool* pool, MemoryBlock* block) {
    if (liveBlock(livePool(pool), block)) poolFree(*pool, block);
}

WQ_API MemoryBlock* wqFindMemoryPoolBlock(MemoryPool* pool, const void* address) {
    if (!livePool(pool) || !address) return nullptr;
    return poolFind(*pool, reinterpret_cast<uintptr_t>(address));
}

WQ_API void* wqLockMemoryPoolBlock(MemoryBlock* block) { return wqLockMemory(block); }

WQ_API void wqUnlockMemoryPoolBlock(MemoryBlock* block) { wqUnlockMemory(block); }

WQ_API u32 wqGetMemoryPoolBlockSize(MemoryBlock* block) { return wqGetMemoryBlockSize(block); }

WQ_API void wqGetMemoryPoolInfo(MemoryPool* pool, MemoryPoolInfo* info) {
    if (livePool(pool) && info) poolGetInfo(*pool, *info);
}

WQ_API uintptr_t wqQueryMemoryPoolInfo(MemoryPool* pool, u32 kind) {
    return livePool(pool) ? poolQuery(*pool, kind) : 0;
}

WQ_API void wqSetMemoryPoolAllocMode(MemoryPool* pool, u32 mode) {
    if (!livePool(pool)) return;
    if (mode == 1) pool->default_flags = 0;
    else if (mode == 2) pool->default_flags = WQ_MEM_TOP_DOWN;
}

WQ_API void wqSetMemoryPoolCheckpoint(MemoryPool* pool, u32 n) {
    if (livePool(pool)) poolSetCheckpoint(*pool, n);
}

WQ_API void wqSetBreakPoolAlloc(MemoryPool* pool, u32 serial) {
    if (livePool(pool)) pool->break_serial = serial;
}

WQ_API u32 wqEnumerateMemoryPoolBlocks(MemoryPool* pool, MemoryBlockEnumProc callback, void* argument) {
    return livePool(pool) ? poolEnumerateBlocks(*pool, callback, argument) : 0;
}

WQ_API u32 wqEnumerateMemoryPoolGaps(MemoryPool* pool, MemoryGapEnumProc callback, void* argument) {
    return livePool(pool) ? poolEnumerateGaps(*pool, callback, argument) : 0;
}

WQ_API u32 wqEnumerateMemoryPoolUsed(MemoryPool* pool, MemoryGapEnumProc callback, void* argument) {
    return livePool(pool) ? poolEnumerateUsed(*pool, callback, argument) : 0;
}

WQ_API u32 wqEnumerateMemoryPoolCategory(MemoryPool* pool, MemoryCategoryEnumProc callback, void* argument) {
    return livePool(pool) ? poolEnumerateCategories(*pool, callback, argument) : 0;
}

WQ_API u32 wqDumpAllMemoryPoolBlocks(MemoryPool* pool, u32 n) {
    return livePool(pool) ? poolDumpBlocks(*pool, n) : 0;
}

WQ_API u32 wqDumpAllMemoryPoolGaps(MemoryPool* pool, u32 minimum_size) {
    return livePool(pool) ? poolDumpGaps(*pool, minimum_size) : 0;
}

// ---------------------------------------------------------------------------------------
// Fill and copy: four bytes at a time, then the rest. Null with a count does nothing.

WQ_API void wqFillMemory(void* destination, u32 count, u8 value) {
    if (!destination) return;
    auto* out = static_cast<unsigned char*>(destination);
    const u32 word = value * 0x01010101u;
    u32 done = 0;
    for (; count - done >= 4; done += 4) std::memcpy(out + done, &word, 4);
    for (; done < count; ++done) out[done] = value;
}

// Overlapping ranges are copied as if through a separate buffer, whichever of the two lies
// higher: a forward copy alone would repeat the first bytes of a source that the
// destination overlaps from above.
WQ_API u32 wqCopyMemory(void* destination, const void* source, u32 count) {
    if (!destination || !source) return 0;
    std::memmove(destination, source, count);
    return count;
}

WQ_API void wqZeroMemory(void* destination, u32 count) { wqFillMemory(destination, count, 0); }
