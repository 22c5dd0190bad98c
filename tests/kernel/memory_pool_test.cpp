// The memory manager through its exports: placement, alignment, merging, categories,
// locks, dumps, find by address, hooks, hostile handles, start-up limits and a random soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernel_internal.h"
#include "memory_host.h"
#include "memory_pool.h"
#include "memory_poison.h"

namespace {

uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Division rather than bit masking makes this right for alignments that are not powers of two:
// roundUp(101, 100) is 200 / 100 * 100 = 200. The alignment must not be 0, so callers turn 0 into
// 1 first.
u64 roundUp(u64 value, u64 alignment) { return (value + alignment - 1) / alignment * alignment; }

// A host over the C++ allocator that records what it was asked and can refuse.
struct TestHost {
    // The host is a table of plain function pointers with no context argument, so its state is
    // static and outlives a single test. SetUp resets the two settings, refuse_above and
    // half_physical, but not the recorded values.
    static inline u64 last_request = 0;
    static inline void* last_memory = nullptr;
    static inline u64 refuse_above = ~0ull;
    static inline u64 half_physical = 64ull << 20;

    static void* reserve(u64 bytes) {
        last_request = bytes;
        // The nothrow form turns a failed allocation into null, the same answer as a deliberate
        // refusal. The 64-byte alignment must match the one passed to operator delete in release.
        last_memory = bytes > refuse_above ? nullptr : ::operator new(bytes, std::align_val_t{64}, std::nothrow);
        return last_memory;
    }
    static inline bool released_poisoned = false;   // part of the memory given back was unreadable

    static void release(void* memory) {
#ifdef WQ_POOL_POISONING
        // last_request describes only the latest reservation, so the range is checked only when
        // the memory given back is that one. The sanitizer call returns the first poisoned address
        // in the range, or null when all of it is readable.
        released_poisoned = memory == last_memory && __asan_region_is_poisoned(memory, last_request) != nullptr;
#endif
        ::operator delete(memory, std::align_val_t{64});
    }
    static u64 halfPhysical() { return half_physical; }
};
const MemoryHost kTestHost{TestHost::reserve, TestHost::release, TestHost::halfPhysical};

std::string g_trace;
void captureTrace(const char* text) { g_trace += text; }

// Text past 255 characters is cut off by snprintf. Nothing checks the values against the pattern,
// so callers cast each one to the exact type its conversion expects, such as unsigned long long
// for %llx.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// One record serves all three walks, so that whole vectors can be compared at once. The third
// field is 0 for gaps, the serial for blocks and the category number for category spans.
struct Span {
    uintptr_t address;
    u32 size;
    u32 category;
    bool operator==(const Span&) const = default;
};

// The test framework uses this to print spans when a comparison fails. The stream goes back to
// decimal after the address, otherwise the sizes would print in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Span& s) {
    return out << "{0x" << std::hex << s.address << std::dec << ", " << s.size << ", " << s.category << "}";
}

std::vector<Span> gapsOf(MemoryPool* pool) {
    std::vector<Span> out;
    // The lambda captures nothing, so it converts to the plain callback pointer, and the vector
    // travels through the user argument. After push_back the comma expression yields 1, which
    // keeps the walk going; returning 0 would stop it.
    wqEnumerateMemoryPoolGaps(
        pool, [](void* a, u32 s, void* v) { return static_cast<std::vector<Span>*>(v)->push_back({addr(a), s, 0}), 1; },
        &out);
    return out;
}

std::vector<Span> blocksOf(MemoryPool* pool) {   // category holds the serial here
    std::vector<Span> out;
    wqEnumerateMemoryPoolBlocks(
        pool,
        [](void* a, u32 s, u32 serial, void* v) {
            return static_cast<std::vector<Span>*>(v)->push_back({addr(a), s, serial}), 1;
        },
        &out);
    return out;
}

std::vector<Span> categoriesOf(MemoryPool* pool) {
    std::vector<Span> out;
    wqEnumerateMemoryPoolCategory(
        pool,
        [](void* a, u32 s, u32 c, void* v) {
            return static_cast<std::vector<Span>*>(v)->push_back({addr(a), s, c}), 1;
        },
        &out);
    return out;
}

// Kind 9 is the sum of the allocated sizes, after any rounding, not of the sizes asked for: one
// wqMalloc(1) raises it by 64.
u32 usedOf(MemoryPool* pool) { return u32(wqQueryMemoryPoolInfo(pool, 9)); }

// The headers are taken out of these 4 MiB as well, so the usable range is smaller. Tests that
// need its limits use base_ and end_ instead of this size.
constexpr u32 kSystemSize = 4u << 20;
constexpr u32 kSystemBlocks = 512;

// Each test gets a freshly started system pool on the recording host, so serials, gaps and the
// allocation mode begin from a known state. Hooks are not reset here; a test that sets them has to
// remove them itself.
class Memory : public ::testing::Test {
protected:
    void SetUp() override {
        TestHost::refuse_above = ~0ull;
        TestHost::half_physical = 64ull << 20;
        // The host must be in place before the start, because the start is what asks it for
        // memory. The previous host is kept so that TearDown can put it back.
        previous_host_ = memorySetHost(&kTestHost);
        ASSERT_EQ(memorySystemStart(kSystemSize, kSystemBlocks), 0);
        system_ = wqGetSystemMemoryPool();
        ASSERT_NE(system_, nullptr);
        base_ = wqQueryMemoryPoolInfo(system_, 4);
        end_ = wqQueryMemoryPoolInfo(system_, 5);
        g_trace.clear();
    }
    // The pool stops while the host it was started with is still set, and only then is the earlier
    // host restored. The trace callback goes first, so nothing traced later reaches this test's
    // capture.
    void TearDown() override {
        wqSetTraceProc(nullptr);
        memorySystemStop();
        memorySetHost(previous_host_);
    }

    // A further pool over a buffer of this test, its base `offset` bytes past a 64 boundary.
    MemoryPool* makePool(u32 size, u32 headers, u32 offset = 0) {
        // The 128 spare bytes cover up to 63 bytes of alignment plus the offset, so offset must
        // stay at or below 65. Every call refills the same buffer, so a test must be finished with
        // its earlier pool before it makes another.
        buffer_.assign(size + 128, 0);
        // The outer modulo matters when the buffer is already aligned: 64 - 0 would skip 64 bytes,
        // while 64 % 64 skips none. A buffer 16 bytes past a boundary moves on by 48.
        void* base = buffer_.data() + (64 - addr(buffer_.data()) % 64) % 64 + offset;
        return wqCreateMemoryPool(base, size, headers);
    }

    const MemoryHost* previous_host_ = nullptr;
    MemoryPool* system_ = nullptr;
    uintptr_t base_ = 0;
    uintptr_t end_ = 0;
    std::vector<unsigned char> buffer_;
};

// ---------------------------------------------------------------------------------------
// Flat calls

TEST_F(Memory, MallocHandsOutAlignedFixedBlocksOfWholeLines) {
    const u32 used = usedOf(system_);
    void* one = wqMalloc(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(addr(one) % 64, 0u);
    EXPECT_EQ(usedOf(system_), used + 64);
    // A request for 0 bytes still yields a block of its own, and it takes a whole 64-byte line
    // like the 1-byte request before it.
    void* none = wqMalloc(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(usedOf(system_), used + 128);

    MemoryBlock* block = wqFindMemoryPoolBlock(system_, one);   // fixed: found without a lock
    ASSERT_NE(block, nullptr);
    // The block remembers the size asked for, 1, although it occupies 64 bytes.
    EXPECT_EQ(wqGetMemoryBlockSize(block), 1u);
    EXPECT_EQ(wqLockMemory(block), one);

    wqFree(static_cast<char*>(one) + 1);   // not a block's start
    wqFree(nullptr);
    EXPECT_EQ(usedOf(system_), used + 128);
    wqFree(one);
    wqFreeSystemMemory(none);
    EXPECT_EQ(usedOf(system_), used);
    wqFree(one);   // already free
    EXPECT_EQ(usedOf(system_), used);
}

TEST_F(Memory, AllocModeChoosesLowestOrHighestFirst) {
    EXPECT_EQ(wqSetAllocMode(1), 0u);
    void* a = wqMalloc(100);
    void* b = wqMalloc(100);
    // Mode 1 fills from the bottom, so the first block of a fresh pool sits exactly at its base.
    // The setter returns the mode that was in force before the call, which the surrounding checks
    // use to read it back.
    EXPECT_EQ(addr(a), base_);
    EXPECT_GT(addr(b), addr(a));
    EXPECT_EQ(wqSetAllocMode(2), 1u);
    void* top = wqMalloc(100);
    // 100 bytes round up to two 64-byte lines, so the highest placement begins 128 bytes before
    // the end.
    EXPECT_EQ(addr(top) + 128, end_);
    EXPECT_EQ(wqSetAllocMode(7), 2u);   // out of range: unchanged
    EXPECT_EQ(wqSetAllocMode(0), 2u);
    // Without 0x200 the caller's own placement counts, not the system mode.
    wqSetAllocMode(2);
    // The system mode is highest first at this point, yet the flag puts the block directly after
    // b, whose 100 bytes occupy 128.
    EXPECT_EQ(addr(wqMallocEx(64, WQ_MEM_BOTTOM_UP)), addr(b) + 128);
}

TEST_F(Memory, ZeroFlagClearsTheRequestedBytes) {
    void* dirty = wqMallocEx(100, WQ_MEM_BOTTOM_UP);
    ASSERT_NE(dirty, nullptr);
    // The whole rounded block is dirtied, not just the 100 bytes requested, so that the last check
    // can tell which bytes the zero flag left alone.
    std::memset(dirty, 0xAB, 128);
    wqFree(dirty);
    auto* clean = static_cast<unsigned char*>(wqMallocEx(100, WQ_MEM_BOTTOM_UP | WQ_MEM_ZERO));
    // Both requests go lowest first, so the second must land in the space just freed. Without this
    // check the zeros could come from memory that was never dirtied.
    ASSERT_EQ(static_cast<void*>(clean), dirty);
    EXPECT_TRUE(std::all_of(clean, clean + 100, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(clean[100], 0xAB);   // only the requested size
}

#ifdef WQ_POOL_POISONING
bool poisoned(const void* p) { return __asan_address_is_poisoned(p) != 0; }

// Under the address sanitizer the system pool's free space is unreadable, so a freed block
// read again is reported; the pool's own walks and a further pool's range are not touched.
TEST_F(Memory, FreeSpaceOfTheSystemPoolIsPoisonedUntilPlaced) {
    auto* first = static_cast<unsigned char*>(wqMallocEx(100, WQ_MEM_BOTTOM_UP));
    auto* second = static_cast<unsigned char*>(wqMallocEx(64, WQ_MEM_BOTTOM_UP));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(poisoned(first));
    EXPECT_FALSE(poisoned(first + 127));   // the whole rounded block
    EXPECT_TRUE(poisoned(second + 64));    // the gap after the last block
    wqFree(first);
    EXPECT_TRUE(poisoned(first));
    EXPECT_TRUE(poisoned(first + 127));
    EXPECT_FALSE(poisoned(second));
    EXPECT_EQ(gapsOf(system_).front().address, addr(first));   // the walks read headers only
    // The freed block left a 128-byte gap. Placing 64 bytes there makes only the first half
    // readable and leaves the second half as a gap, which the next two checks confirm on either
    // side of the split.
    void* again = wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(poisoned(first + 63));
    EXPECT_TRUE(poisoned(first + 64));

    // A further pool's blocks are its caller's memory, readable whatever the pool holds.
    MemoryPool* pool = makePool(256, 8);
    ASSERT_NE(pool, nullptr);
    MemoryBlock* block = wqAllocMemoryPoolBlock(pool, 64, 16);
    // Locking is how a handle gives up its address. The address is kept past the free on purpose,
    // because the check below looks at memory that no longer belongs to a block.
    auto* inside = static_cast<unsigned char*>(wqLockMemoryPoolBlock(block));
    wqUnlockMemoryPoolBlock(block);
    wqFreeMemoryPoolBlock(pool, block);
    EXPECT_FALSE(poisoned(inside));
    wqReleaseMemoryPool(pool);

    // Stopping gives the host its memory back readable.
    memorySystemStop();
    // The host's release function notes the state at the moment the memory comes back, since the
    // memory cannot be examined after it has been freed.
    EXPECT_FALSE(TestHost::released_poisoned);
    // This start may place the pool elsewhere, so system_, base_ and end_ describe the earlier one
    // and must not be used after this line.
    ASSERT_EQ(memorySystemStart(kSystemSize, kSystemBlocks), 0);
}
#endif

// ---------------------------------------------------------------------------------------
// Placement in a further pool (alignment 1, so only the rules decide)

struct PlacementCase {
    u32 size;
    u32 flags;
    // Measured from the pool's base, since the base itself differs with the buffer. It is signed
    // so that -1 can stand for a refusal.
    s64 offset;   // -1: nothing fits
};
// Layout of a 1024-byte pool: gaps of 200 at 0, 50 at 300, 60 at 450 and 414 at 610.
const PlacementCase kPlacementCases[] = {
    {40, 0, 300},                  // best fit: class 5 holds 50 and 60, smallest first
    {55, 0, 450},                  // 50 is too small, 60 of the same class fits
    {100, 0, 0},                   // class 6 is empty; class 7 holds the 200
    {300, 0, 610},
    {420, 0, -1},
    {40, WQ_MEM_BOTTOM_UP, 0},
    {40, WQ_MEM_TOP_DOWN, 1024 - 40},
    {40, WQ_MEM_TOP_DOWN | WQ_MEM_BOTTOM_UP, 0},   // lowest first wins
    {100, WQ_MEM_TOP_DOWN, 1024 - 100},
};

// Each case rebuilds the same layout in a new pool, because a placement changes the gaps. The six
// blocks fill 610 bytes; freeing numbers 0, 2 and 4 opens the gaps, while 1, 3 and 5 stay to keep
// them from joining. The 420-byte case fails although 724 bytes are free in total, because the
// largest single gap is 414.
TEST_F(Memory, PlacementRulesPickTheirGap) {
    for (const auto& c : kPlacementCases) {
        MemoryPool* pool = makePool(1024, 16);
        ASSERT_NE(pool, nullptr);
        const u32 sizes[] = {200, 100, 50, 100, 60, 100};
        MemoryBlock* blocks[6];
        for (int i = 0; i < 6; ++i) blocks[i] = wqAllocMemoryPoolBlockEx(pool, sizes[i], 1, WQ_MEM_BOTTOM_UP);
        // Freed out of address order so that the lists must sort.
        for (int i : {4, 2, 0}) wqFreeMemoryPoolBlock(pool, blocks[i]);
        const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
        ASSERT_EQ(gapsOf(pool), (std::vector<Span>{{base, 200, 0}, {base + 300, 50, 0}, {base + 450, 60, 0},
                                                   {base + 610, 414, 0}}));

        MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, c.size, 1, c.flags);
        if (c.offset < 0) {
            EXPECT_EQ(block, nullptr) << c.size << " flags " << c.flags;
        } else {
            ASSERT_NE(block, nullptr) << c.size << " flags " << c.flags;
            EXPECT_EQ(addr(wqLockMemoryPoolBlock(block)), base + c.offset) << c.size << " flags " << c.flags;
        }
        wqReleaseMemoryPool(pool);
    }
}

TEST_F(Memory, PoolDefaultPlacementFollowsItsMode) {
    MemoryPool* pool = makePool(4096, 8);
    const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
    wqSetMemoryPoolAllocMode(pool, 2);
    // The highest fit begins at 4096 - 96 = 4000. The base is on a 64-byte boundary and 4000 is a
    // multiple of 32, so alignment costs nothing here and the expected address is exact.
    EXPECT_EQ(addr(wqLockMemoryPoolBlock(wqAllocMemoryPoolBlock(pool, 96, 32))), base + 4096 - 96);
    wqSetMemoryPoolAllocMode(pool, 9);   // unchanged: still highest first
    EXPECT_EQ(addr(wqLockMemoryPoolBlock(wqAllocMemoryPoolBlock(pool, 96, 32))), base + 4096 - 192);
    wqSetMemoryPoolAllocMode(pool, 1);
    EXPECT_EQ(addr(wqLockMemoryPoolBlock(wqAllocMemoryPoolBlock(pool, 96, 32))), base);
}

TEST_F(Memory, BlocksKeepAnyAlignmentInEveryMode) {
    // Alignment 0 means the same as 1, and 3 and 100 are not powers of two, so a pool that aligned
    // by masking bits would fail here.
    const u32 alignments[] = {0, 1, 3, 16, 64, 100, 4096};
    const u32 modes[] = {0, WQ_MEM_BOTTOM_UP, WQ_MEM_TOP_DOWN};
    for (u32 a : alignments) {
        for (u32 mode : modes) {
            MemoryPool* pool = makePool(16384, 8, 5);   // base off every boundary
            const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
            wqAllocMemoryPoolBlockEx(pool, 1, 1, mode);   // a spacer, so no gap starts aligned by chance
            MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, 10, a, mode);
            ASSERT_NE(block, nullptr) << a << " mode " << mode;
            const uintptr_t at = addr(wqLockMemoryPoolBlock(block));
            EXPECT_EQ(at % (a ? a : 1), 0u) << a << " mode " << mode;
            EXPECT_GE(at, base);
            // Whatever the base, 16384 consecutive bytes hold four addresses divisible by 4096, so
            // even the strictest alignment has room and a refusal would be an error.
            EXPECT_LE(at + 10, base + 16384);
            wqReleaseMemoryPool(pool);
        }
    }
}

TEST_F(Memory, RoundFlagSizesToTheAlignment) {
    // A size of 0 counts as 1 before rounding, so it takes 16 bytes at alignment 16 with the flag
    // and 1 byte without it. At alignment 0 the flag changes nothing: 7 stays 7.
    struct Case { u32 size, alignment, flags, allocated; };
    const Case cases[] = {
        {10, 16, WQ_MEM_ROUND_SIZE, 16}, {10, 16, 0, 10}, {32, 16, WQ_MEM_ROUND_SIZE, 32},
        {0, 16, WQ_MEM_ROUND_SIZE, 16},  {0, 0, 0, 1},     {7, 0, WQ_MEM_ROUND_SIZE, 7},
    };
    MemoryPool* pool = makePool(4096, 8);
    for (const auto& c : cases) {
        MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, c.size, c.alignment, c.flags);
        ASSERT_NE(block, nullptr);
        // The pool is empty before each case, so its used total is exactly this block's allocated
        // size. The block itself still reports the size requested.
        EXPECT_EQ(usedOf(pool), c.allocated) << c.size << "/" << c.alignment;
        EXPECT_EQ(wqGetMemoryPoolBlockSize(block), c.size);
        wqFreeMemoryPoolBlock(pool, block);
    }
    // Rounding that would carry past 32 bits fails instead of wrapping to a small block.
    EXPECT_EQ(wqAllocMemoryPoolBlockEx(pool, 0xFFFFFFF0u, 64, WQ_MEM_ROUND_SIZE), nullptr);
    // Rounding 0xFFFFFFF0 up to a multiple of 64 gives 0x100000000, which is 0 in 32 bits. A used
    // total of 0 shows that the failed call left no trace in the pool.
    EXPECT_EQ(usedOf(pool), 0u);
}

TEST_F(Memory, RunningOutOfHeadersFailsUntilOneIsFreed) {
    MemoryPool* pool = makePool(4096, 3);   // the sentinel and two blocks
    MemoryBlock* a = wqAllocMemoryPoolBlock(pool, 16, 16);
    MemoryBlock* b = wqAllocMemoryPoolBlock(pool, 16, 16);
    ASSERT_TRUE(a && b);
    // 4064 bytes are still free here; what has run out is headers. Query 7 counts the sentinel, so
    // two blocks bring it to the limit of 3.
    EXPECT_EQ(wqAllocMemoryPoolBlock(pool, 16, 16), nullptr);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 7), 3u);
    wqFreeMemoryPoolBlock(pool, a);
    EXPECT_NE(wqAllocMemoryPoolBlock(pool, 16, 16), nullptr);
}

// ---------------------------------------------------------------------------------------
// Gaps joined on free

TEST_F(Memory, FreeingNeighboursLeavesOneGap) {
    // The second free has to merge with the gap on its left in one order and on its right in the
    // other; both must end in the same picture. Block 2 stays allocated so that the tail gap of
    // 724 bytes remains separate.
    const std::vector<int> orders[] = {{0, 1}, {1, 0}};
    for (const auto& order : orders) {
        MemoryPool* pool = makePool(1024, 8);
        const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
        MemoryBlock* blocks[3];
        for (auto& b : blocks) b = wqAllocMemoryPoolBlockEx(pool, 100, 1, WQ_MEM_BOTTOM_UP);
        for (int i : order) wqFreeMemoryPoolBlock(pool, blocks[i]);
        EXPECT_EQ(gapsOf(pool), (std::vector<Span>{{base, 200, 0}, {base + 300, 724, 0}}));
        EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 3), 2u);
        // This block has a gap on both sides, so one free joins three pieces: 200 + 100 + 724 =
        // 1024.
        wqFreeMemoryPoolBlock(pool, blocks[2]);
        EXPECT_EQ(gapsOf(pool), (std::vector<Span>{{base, 1024, 0}}));
        // Kind 2 is the largest single gap and kind 3 is the number of gaps, so both have to
        // follow the merge.
        EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 2), 1024u);
        EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 3), 1u);
        wqReleaseMemoryPool(pool);
    }
}

// ---------------------------------------------------------------------------------------
// Categories and the used-span walk

TEST_F(Memory, CategoryWalkReportsEachLibrarysUsedSpans) {
    ASSERT_NE(wqAllocateSystemMemory(64, WQ_MEM_BOTTOM_UP, WQ_MEMCAT_KERNEL), nullptr);
    ASSERT_NE(wqAllocateSystemMemory(128, WQ_MEM_BOTTOM_UP, WQ_MEMCAT_DRAW), nullptr);
    ASSERT_NE(wqAllocateSystemMemory(64, WQ_MEM_BOTTOM_UP, WQ_MEMCAT_DRAW), nullptr);
    ASSERT_NE(wqAllocateSystemMemory(64, WQ_MEM_BOTTOM_UP, WQ_MEMCAT_GAME), nullptr);
    ASSERT_NE(wqAllocateSystemMemory(64, WQ_MEM_TOP_DOWN, WQ_MEMCAT_SOUND), nullptr);
    // Neighbouring blocks of one category are reported as a single span: the two draw blocks of
    // 128 and 64 bytes appear as 192. A free stretch ends a span as well, so the sound block at
    // the top stands alone.
    EXPECT_EQ(categoriesOf(system_), (std::vector<Span>{{base_, 64, 8},
                                                        {base_ + 64, 192, 9},
                                                        {base_ + 256, 64, 0},
                                                        {end_ - 64, 64, 10}}));
    // A stop ends the walk, but the rest up to the pool's end is still reported.
    EXPECT_EQ(wqEnumerateMemoryPoolCategory(system_, [](void*, u32, u32, void*) { return 0; }, nullptr), 2u);
    EXPECT_EQ(wqEnumerateMemoryPoolCategory(system_, nullptr, nullptr), 0u);
}

TEST_F(Memory, UsedWalkReportsTheSpansBetweenGaps) {
    void* a = wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    void* b = wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    wqMallocEx(64, WQ_MEM_TOP_DOWN);
    wqFree(b);
    ASSERT_EQ(addr(a), base_);
    std::vector<Span> used;
    const u32 calls = wqEnumerateMemoryUsed(
        [](void* p, u32 s, void* v) { return static_cast<std::vector<Span>*>(v)->push_back({addr(p), s, 0}), 1; },
        &used);
    // The freed block and the large middle gap split the used space into three spans, reported in
    // address order: the first block, the third block and the one at the top.
    EXPECT_EQ(calls, 3u);
    EXPECT_EQ(used, (std::vector<Span>{{base_, 64, 0}, {base_ + 128, 64, 0}, {end_ - 64, 64, 0}}));
    EXPECT_EQ(wqEnumerateMemoryUsed([](void*, u32, void*) { return 0; }, nullptr), 2u);   // the stop, then the rest
}

// ---------------------------------------------------------------------------------------
// Locks and find by address

TEST_F(Memory, HandleBlocksAreFoundOnlyWhileLocked) {
    MemoryBlock* block = wqAllocMemoryBlock(100, 0);
    ASSERT_NE(block, nullptr);
    void* address = wqLockMemory(block);
    ASSERT_NE(address, nullptr);
    wqUnlockMemory(block);
    // An address lookup ignores a handle block whose lock count is 0, even though the block is
    // still allocated and the address is correct.
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), nullptr);
    EXPECT_EQ(wqLockMemory(block), address);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), block);
    wqUnlockMemory(block);
    wqUnlockMemory(block);   // not below 0: one lock is enough to find it again
    EXPECT_EQ(wqLockMemory(block), address);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), block);
    wqUnlockMemory(block);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), nullptr);
}

TEST_F(Memory, LockCountStopsAt65535) {
    MemoryBlock* block = wqAllocMemoryBlock(16, 0);
    void* address = nullptr;
    // These 65546 locks must stop at 65535, so that 65534 unlocks leave exactly one. A 16-bit
    // count that wrapped would stand at 10 here, the unlocks would bring it to 0, and the block
    // would no longer be found.
    for (int i = 0; i < 65536 + 10; ++i) address = wqLockMemory(block);
    for (int i = 0; i < 65534; ++i) wqUnlockMemory(block);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), block);   // one count left
    wqUnlockMemory(block);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), nullptr);
}

TEST_F(Memory, FixedBlocksAreNeverCounted) {
    void* address = wqMalloc(32);
    MemoryBlock* block = wqFindMemoryPoolBlock(system_, address);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wqLockMemory(block), address);
    // More unlocks than locks make no difference to a fixed block: it has no count that could
    // fall, so it can still be found by address.
    for (int i = 0; i < 5; ++i) wqUnlockMemory(block);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, address), block);
    // Flags asking for a fixed handle block are ignored: handle blocks are never fixed.
    MemoryBlock* handle = wqAllocMemoryBlock(32, WQ_MEM_FIXED);
    void* handle_address = wqLockMemory(handle);
    wqUnlockMemory(handle);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, handle_address), nullptr);
}

TEST_F(Memory, FindSearchesFromEitherEndAndOnlyBlockStarts) {
    // Fixed blocks at both ends and in the middle, unlocked handle blocks between them.
    wqSetAllocMode(1);
    std::vector<void*> fixed;
    std::vector<uintptr_t> unlocked;
    for (int i = 0; i < 40; ++i) {
        // The remainder 1 picks 13 of the 40 blocks, from 1 to 37. Blocks 0 and 39 are therefore
        // fixed, which puts a findable block at either end of the used range.
        if (i % 3 == 1) {
            MemoryBlock* b = wqAllocMemoryBlock(64, WQ_MEM_BOTTOM_UP);
            unlocked.push_back(addr(wqLockMemory(b)));
            wqUnlockMemory(b);
        } else {
            fixed.push_back(wqMalloc(64));
        }
    }
    for (void* p : fixed) {
        MemoryBlock* b = wqFindMemoryPoolBlock(system_, p);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(wqLockMemory(b), p);
        // The address one byte in lies inside a live block but is not its start, so the lookup
        // must not settle for the block that contains it.
        EXPECT_EQ(wqFindMemoryPoolBlock(system_, static_cast<char*>(p) + 1), nullptr);
    }
    for (uintptr_t u : unlocked) EXPECT_EQ(wqFindMemoryPoolBlock(system_, reinterpret_cast<void*>(u)), nullptr);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, reinterpret_cast<void*>(base_ - 64)), nullptr);
    // This address is inside the pool but in the free tail, whereas the one before it lies below
    // the pool altogether. Both must come back as not found.
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, reinterpret_cast<void*>(end_ - 64)), nullptr);
    EXPECT_EQ(wqFindMemoryPoolBlock(system_, nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------
// Dumps and checkpoints

TEST_F(Memory, CheckpointLeavesEarlierBlocksOutOfTheDump) {
    void* before = wqMalloc(10);
    wqSetMemoryCheckpoint(3);
    void* first = wqMalloc(20);
    void* second = wqMalloc(30);
    // The dump goes in address order, so the expected text below is right only if the blocks were
    // placed upwards in the order they were made.
    ASSERT_TRUE(before && addr(before) < addr(first) && addr(first) < addr(second));
    wqSetTraceProc(captureTrace);

    EXPECT_EQ(wqDumpAllMemoryBlocks(3), 2u);
    const char* line = "  {%u} block at 0x%08llx, %u bytes long.\n";
    // Serials start at 1 and the earlier block took it, so the listed blocks carry 2 and 3. The
    // total adds the requested sizes, 20 + 30, not the 64 bytes each block occupies.
    const std::string expected = std::string("WqlKrnl : Dumping Memory Blocks.\n") +
                                 format(line, 2u, (unsigned long long)addr(first), 20u) +
                                 format(line, 3u, (unsigned long long)addr(second), 30u) +
                                 "Block Dump Complete. Count = 2 Total = 50 bytes.\n";
    EXPECT_EQ(g_trace, expected);

    g_trace.clear();
    EXPECT_EQ(wqDumpAllMemoryPoolBlocks(system_, 35), 2u);   // bit 35 mod 32
    // The call for a given pool prints the same lines without the heading that names the kernel,
    // so the expected text is compared from after its first line break.
    EXPECT_EQ(g_trace, expected.substr(expected.find('\n') + 1));
    EXPECT_EQ(wqDumpAllMemoryPoolBlocks(system_, 4), 3u);
    wqSetMemoryCheckpoint(32);   // out of range: no bit set
    // The dump reduces its bit modulo 32 but the checkpoint does not. Had 32 been taken as bit 0,
    // the three blocks would now be marked and this dump would list none of them.
    EXPECT_EQ(wqDumpAllMemoryPoolBlocks(system_, 0), 3u);
}

TEST_F(Memory, GapDumpCountsEveryGapButPrintsOnlyLargeOnes) {
    wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    void* middle = wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    wqMallocEx(64, WQ_MEM_BOTTOM_UP);
    wqFree(middle);
    const u32 tail = u32(end_ - (base_ + 192));
    wqSetTraceProc(captureTrace);

    EXPECT_EQ(wqDumpAllMemoryGaps(0), 2u);
    EXPECT_EQ(g_trace, std::string("WqlKrnl : Dumping Memory Gaps.\n") +
                           format("  gap[%u] 0x%08llx-0x%08llx %u bytes\n", 0u, (unsigned long long)(base_ + 64),
                                  (unsigned long long)(base_ + 128), 64u) +
                           format("  gap[%u] 0x%08llx-0x%08llx %u bytes\n", 1u, (unsigned long long)(base_ + 192),
                                  (unsigned long long)end_, tail) +
                           format("Gap Dump Complete. Count = 2 MaxSize = %u Total = %u bytes.\n", tail, tail + 64));
    g_trace.clear();
    // With a minimum one byte above the largest gap no gap line is printed, yet the count, the
    // maximum and the total still cover both gaps.
    EXPECT_EQ(wqDumpAllMemoryPoolGaps(system_, tail + 1), 2u);
    EXPECT_EQ(g_trace, format("Gap Dump Complete. Count = 2 MaxSize = %u Total = %u bytes.\n", tail, tail + 64));
}

// ---------------------------------------------------------------------------------------
// Hooks and serials

struct HookLog {
    static inline int allow = 1;
    // Allocation calls log two numbers and free calls three, so each entry is a vector of its own
    // and both hooks can share the log.
    static inline std::vector<std::vector<uintptr_t>> calls;
    // The comma expression records the call first and then returns the verdict, so refused calls
    // are logged too. A verdict of 0 refuses the operation.
    static int onAlloc(u32 size, u32 next_serial) { return calls.push_back({size, next_serial}), allow; }
    static int onFree(void* address, u32 size, u32 serial) {
        return calls.push_back({addr(address), size, serial}), allow;
    }
};

TEST_F(Memory, HooksSeeEachCallAndMayRefuseIt) {
    HookLog::calls.clear();
    HookLog::allow = 0;
    EXPECT_EQ(wqSetAllocHook(HookLog::onAlloc), nullptr);
    const u32 used = usedOf(system_);
    EXPECT_EQ(wqMalloc(40), nullptr);
    EXPECT_EQ(usedOf(system_), used);
    HookLog::allow = 1;
    void* p = wqMalloc(40);
    ASSERT_NE(p, nullptr);
    // The refused call used no serial: both saw serial 1.
    EXPECT_EQ(HookLog::calls, (std::vector<std::vector<uintptr_t>>{{40, 1}, {40, 1}}));
    // Setting a hook returns the one it replaces. Clearing it here also keeps the allocation hook
    // out of the free checks that follow, which reuse the same log and verdict.
    EXPECT_EQ(wqSetAllocHook(nullptr), &HookLog::onAlloc);

    HookLog::calls.clear();
    HookLog::allow = 0;
    EXPECT_EQ(wqSetFreeHook(HookLog::onFree), nullptr);
    wqFree(p);
    EXPECT_EQ(usedOf(system_), used + 64);   // the block stays
    EXPECT_NE(wqFindMemoryPoolBlock(system_, p), nullptr);
    HookLog::allow = 1;
    wqFree(p);
    EXPECT_EQ(usedOf(system_), used);
    // The free hook is given the requested size of 40, not the 64 bytes occupied, and the block's
    // own serial. The refused call and the accepted one look the same to it.
    EXPECT_EQ(HookLog::calls, (std::vector<std::vector<uintptr_t>>{{addr(p), 40, 1}, {addr(p), 40, 1}}));
    EXPECT_EQ(wqSetFreeHook(nullptr), &HookLog::onFree);
}

TEST_F(Memory, SerialsWrapToOne) {
    MemoryPool* pool = makePool(1024, 8);
    // Setting the counter directly reaches the wrap without four billion allocations. The block
    // made next takes the last value, and the one after it gets 1, so 0 is skipped.
    pool->serial_counter = 0xFFFFFFFFu;
    wqAllocMemoryPoolBlockEx(pool, 8, 1, WQ_MEM_BOTTOM_UP);
    wqAllocMemoryPoolBlockEx(pool, 8, 1, WQ_MEM_BOTTOM_UP);
    const auto blocks = blocksOf(pool);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].category, 0xFFFFFFFFu);
    EXPECT_EQ(blocks[1].category, 1u);
}

// ---------------------------------------------------------------------------------------
// Handles that are null, foreign, misplaced or freed

TEST_F(Memory, BadBlockHandlesAreRefused) {
    MemoryBlock* live = wqAllocMemoryBlock(64, 0);
    MemoryBlock* freed = wqAllocMemoryBlock(64, 0);
    wqFreeMemoryBlock(freed);
    alignas(16) unsigned char junk[sizeof(MemoryBlock)];
    std::memset(junk, 0xFF, sizeof junk);   // looks in use if it were ever read
    // The table covers the different ways a handle can be wrong: null, outside the header array,
    // inside it but off an element's start, a header no longer in use, and the sentinel. The calls
    // below must ignore each of them without changing the pool.
    MemoryBlock* const bad[] = {
        nullptr,
        reinterpret_cast<MemoryBlock*>(junk),
        reinterpret_cast<MemoryBlock*>(reinterpret_cast<char*>(live) + 8),   // inside the array, misplaced
        freed,
        system_->headers,   // the sentinel is no caller's block
    };
    const u32 used = usedOf(system_);
    for (MemoryBlock* b : bad) {
        EXPECT_EQ(wqLockMemory(b), nullptr);
        EXPECT_EQ(wqLockMemoryPoolBlock(b), nullptr);
        EXPECT_EQ(wqGetMemoryBlockSize(b), 0u);
        EXPECT_EQ(wqGetMemoryPoolBlockSize(b), 0u);
        wqUnlockMemory(b);
        wqUnlockMemoryPoolBlock(b);
        wqFreeMemoryBlock(b);
        wqFreeMemoryPoolBlock(system_, b);
    }
    EXPECT_EQ(usedOf(system_), used);
    // Two headers in use means the sentinel and the one live block. The freed header went back,
    // and none of the bad handles took or returned another.
    EXPECT_EQ(wqQueryMemoryPoolInfo(system_, 7), 2u);
    EXPECT_EQ(wqGetMemoryBlockSize(live), 64u);

    // A block of one pool means nothing to another.
    MemoryPool* pool = makePool(1024, 8);
    MemoryBlock* other = wqAllocMemoryPoolBlock(pool, 32, 1);
    // The handle is valid, but it belongs to a different pool from the one named here. Accepting
    // it would join space of one pool into the gaps of another.
    wqFreeMemoryPoolBlock(system_, other);
    wqFreeMemoryBlock(other);   // the system pool's handle call
    EXPECT_EQ(usedOf(pool), 32u);
    EXPECT_EQ(wqGetMemoryPoolBlockSize(other), 32u);   // bare-handle calls serve every pool
}

TEST_F(Memory, BadPoolHandlesAreRefused) {
    MemoryPool* released = makePool(1024, 8);
    wqReleaseMemoryPool(released);
    alignas(16) unsigned char junk[256];
    std::memset(junk, 0xFF, sizeof junk);
    MemoryPool* const bad[] = {
        nullptr,
        reinterpret_cast<MemoryPool*>(junk),
        reinterpret_cast<MemoryPool*>(reinterpret_cast<char*>(system_) + 8),
        released,
    };
    // The fields hold recognisable values, so the check on size shows that a refused query leaves
    // the caller's structure as it was instead of clearing it.
    MemoryPoolInfo info{1, 2, 3, 4, 5};
    int dummy = 0;
    for (MemoryPool* p : bad) {
        EXPECT_EQ(wqAllocMemoryPoolBlock(p, 16, 1), nullptr);
        EXPECT_EQ(wqAllocMemoryPoolBlockEx(p, 16, 1, 0), nullptr);
        EXPECT_EQ(wqFindMemoryPoolBlock(p, &dummy), nullptr);
        for (u32 kind = 0; kind <= 11; ++kind) EXPECT_EQ(wqQueryMemoryPoolInfo(p, kind), 0u);
        wqGetMemoryPoolInfo(p, &info);
        EXPECT_EQ(info.size, 1u);
        EXPECT_EQ(wqEnumerateMemoryPoolBlocks(p, [](void*, u32, u32, void*) { return 1; }, nullptr), 0u);
        EXPECT_EQ(wqEnumerateMemoryPoolGaps(p, [](void*, u32, void*) { return 1; }, nullptr), 0u);
        EXPECT_EQ(wqEnumerateMemoryPoolUsed(p, [](void*, u32, void*) { return 1; }, nullptr), 0u);
        EXPECT_EQ(wqEnumerateMemoryPoolCategory(p, [](void*, u32, u32, void*) { return 1; }, nullptr), 0u);
        EXPECT_EQ(wqDumpAllMemoryPoolBlocks(p, 0), 0u);
        EXPECT_EQ(wqDumpAllMemoryPoolGaps(p, 0), 0u);
        wqSetMemoryPoolAllocMode(p, 2);
        wqSetMemoryPoolCheckpoint(p, 1);
        wqSetBreakPoolAlloc(p, 5);
        wqFreeMemoryPoolBlock(p, nullptr);
        wqReleaseMemoryPool(p);
    }
    // The system pool goes only with the kernel.
    wqReleaseMemoryPool(system_);
    // Releasing the system pool through the ordinary call is ignored: the same handle is still
    // current and it still allocates.
    EXPECT_EQ(wqGetSystemMemoryPool(), system_);
    EXPECT_NE(wqMalloc(16), nullptr);
}

TEST_F(Memory, WithoutASystemPoolEveryCallIsInert) {
    // This pointer outlives the pool it came from. The free calls made after the stop must return
    // without touching it, since its memory has already gone back to the host.
    void* leftover = wqMalloc(16);
    memorySystemStop();
    memorySystemStop();   // twice is harmless
    wqSetTraceProc(captureTrace);
    MemoryPoolInfo info{1, 2, 3, 4, 5};
    EXPECT_EQ(wqGetSystemMemoryPool(), nullptr);
    EXPECT_EQ(wqMalloc(16), nullptr);
    EXPECT_EQ(wqMallocEx(16, 0), nullptr);
    EXPECT_EQ(wqAllocateSystemMemory(16, 0, 8), nullptr);
    EXPECT_EQ(wqAllocMemoryBlock(16, 0), nullptr);
    wqFree(leftover);
    wqFreeSystemMemory(leftover);
    wqGetMemoryInfo(&info);
    EXPECT_EQ(info.size, 1u);
    for (u32 kind = 2; kind <= 10; ++kind) EXPECT_EQ(wqQueryMemoryInfo(kind), 0u);
    EXPECT_EQ(wqQueryMemoryInfo(1), TestHost::half_physical);   // needs no pool
    EXPECT_EQ(wqSetAllocMode(1), 0u);
    wqSetMemoryCheckpoint(1);
    wqSetBreakAlloc(3);
    EXPECT_EQ(wqDumpAllMemoryBlocks(0), 0u);
    EXPECT_EQ(wqDumpAllMemoryGaps(0), 0u);
    EXPECT_EQ(wqEnumerateMemoryBlocks([](void*, u32, u32, void*) { return 1; }, nullptr), 0u);
    EXPECT_EQ(wqEnumerateMemoryGaps([](void*, u32, void*) { return 1; }, nullptr), 0u);
    EXPECT_EQ(wqEnumerateMemoryUsed([](void*, u32, void*) { return 1; }, nullptr), 0u);
    EXPECT_EQ(wqSetAllocHook(HookLog::onAlloc), nullptr);
    EXPECT_EQ(wqSetFreeHook(HookLog::onFree), nullptr);
    EXPECT_EQ(wqShowMemoryStatus(1), 0u);
    int local = 0;
    // A further pool keeps its headers in the system pool, so none can be created while that one
    // is stopped, even over memory the caller supplies.
    EXPECT_EQ(wqCreateMemoryPool(&local, sizeof local, 4), nullptr);
    // The dumps return before printing anything, so not even their headings reach the trace.
    EXPECT_EQ(g_trace, "");
}

// ---------------------------------------------------------------------------------------
// Information

TEST_F(Memory, InfoAndQueriesDescribeThePool) {
    MemoryPool* pool = makePool(4096, 10);
    const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
    MemoryBlock* a = wqAllocMemoryPoolBlockEx(pool, 100, 1, WQ_MEM_BOTTOM_UP);
    wqAllocMemoryPoolBlockEx(pool, 50, 1, WQ_MEM_BOTTOM_UP);
    wqFreeMemoryPoolBlock(pool, a);
    struct Case { u32 kind; uintptr_t value; };
    // Freeing the first block leaves 100 bytes at the base and 3946 after the 50-byte block. Hence
    // the largest gap is 3946, there are 2 gaps and 4046 bytes are free in total. Kinds 0, 1 and
    // 11 give 0 here; kind 1 has a value only through the system-wide query.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 4096 - 150}, {3, 2}, {4, base}, {5, base + 4096},
                          {6, 4096}, {7, 2}, {8, 10}, {9, 50}, {10, 4046}, {11, 0}};
    for (const auto& c : cases) EXPECT_EQ(wqQueryMemoryPoolInfo(pool, c.kind), c.value) << c.kind;
    MemoryPoolInfo info{};
    wqGetMemoryPoolInfo(pool, &info);
    EXPECT_EQ(info.size, 4096u);
    EXPECT_EQ(info.used, 50u);
    EXPECT_EQ(info.free, 4046u);
    EXPECT_EQ(info.blocks_in_use, 2u);
    EXPECT_EQ(info.block_headers, 10u);
    wqGetMemoryPoolInfo(pool, nullptr);

    wqGetMemoryInfo(&info);
    EXPECT_EQ(info.size, end_ - base_);
    EXPECT_EQ(info.block_headers, kSystemBlocks);
    EXPECT_EQ(wqQueryMemoryInfo(6), end_ - base_);
    EXPECT_EQ(wqShowMemoryStatus(1), 1u);
}

// ---------------------------------------------------------------------------------------
// Start-up of the system pool and the pool table

TEST_F(Memory, SystemPoolSitsAfterItsHeadersOnA64ByteLine) {
    memorySystemStop();
    const u64 headers = u64(7) * sizeof(MemoryBlock);
    // The pool begins on the first 64-byte boundary after the headers. The expected results are
    // built from sizeof, so they hold whatever size the header type has.
    const u64 start = roundUp(headers, 64);
    struct Case { u64 size; u32 blocks; s32 result; u32 pool_size; };
    // Only whole 64-byte lines count towards the pool: 63 spare bytes give none and fail with -5,
    // 64 give one, and 127 still give one.
    const Case cases[] = {
        {start + 63, 7, -5, 0},    // 63 bytes left
        {start + 64, 7, 0, 64},
        {start + 127, 7, 0, 64},   // rounded down
        {start + 6400, 7, 0, 6400},
        {4096, 0, -5, 0},          // no header for the sentinel
        {headers, 7, -5, 0},       // headers fill it all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memorySystemStart(u32(c.size), c.blocks), c.result) << c.size;
        if (c.result == 0) {
            EXPECT_EQ(wqQueryMemoryInfo(4), addr(TestHost::last_memory) + start) << c.size;
            EXPECT_EQ(wqQueryMemoryInfo(6), c.pool_size) << c.size;
            EXPECT_EQ(wqQueryMemoryInfo(8), c.blocks);
        }
        // Stopping is also done after a failed start, where there is nothing to stop, so that the
        // next case begins from the same state.
        memorySystemStop();
    }
    TestHost::refuse_above = 0;
    EXPECT_EQ(memorySystemStart(1 << 20, 16), -5);
}

TEST_F(Memory, AllOfMemoryMeansHalfTheFreeMemoryWithinThirtyTwoBits) {
    memorySystemStop();
    TestHost::half_physical = 64ull << 30;
    TestHost::refuse_above = 1ull << 30;   // do not really take 4 GiB
    EXPECT_EQ(memorySystemStart(0xFFFFFFFFu, 1024), -5);
    // Half the memory is 64 GiB in this setting, which does not fit the 32-bit size, so the
    // request is cut to 0xFFFFFFFF. The query on the next line still reports the full figure.
    EXPECT_EQ(TestHost::last_request, 0xFFFFFFFFu);
    EXPECT_EQ(wqQueryMemoryInfo(1), uintptr_t(64ull << 30));

    TestHost::half_physical = 3u << 20;
    EXPECT_EQ(memorySystemStart(0xFFFFFFFFu, 1024), 0);
    EXPECT_EQ(TestHost::last_request, 3u << 20);
    // The header area, rounded up to a 64-byte line, comes out of the 3 MiB, and the rest is the
    // pool. Both terms are multiples of 64, so nothing more is lost to rounding.
    EXPECT_EQ(wqQueryMemoryInfo(6), (3u << 20) - roundUp(1024 * sizeof(MemoryBlock), 64));
}

#ifdef WQ_NATIVE
TEST_F(Memory, NativeHostServesWhenNoneIsSet) {
    memorySystemStop();
    // With no host set, the start has to fall back to the built-in one. TearDown then stops that
    // pool before it restores the host that was set before the test.
    memorySetHost(nullptr);
    ASSERT_EQ(memorySystemStart(1 << 20, 64), 0);
    void* p = wqMalloc(1000);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 1000);
    EXPECT_GT(wqQueryMemoryInfo(1), 0u);
}
#endif

TEST_F(Memory, PoolTableHoldsSixteenIncludingTheSystemPool) {
    const u32 system_used = usedOf(system_);
    std::vector<unsigned char> area(64 * 15);
    std::vector<MemoryPool*> pools;
    for (int i = 0; i < 15; ++i) {
        pools.push_back(wqCreateMemoryPool(area.data() + 64 * i, 64, 4));
        ASSERT_NE(pools.back(), nullptr) << i;
    }
    // Fifteen further pools and the system pool fill all sixteen places, so this fails although
    // the buffer and the header count are acceptable.
    EXPECT_EQ(wqCreateMemoryPool(area.data(), 64, 4), nullptr);
    EXPECT_GT(usedOf(system_), system_used);   // the headers came from the system pool
    wqReleaseMemoryPool(pools[3]);
    // Offset 192 is 64 * 3, the range of the pool just released. Its table entry is the one free
    // place, so the new pool must come back under the same handle.
    MemoryPool* again = wqCreateMemoryPool(area.data() + 192, 64, 4);
    EXPECT_EQ(again, pools[3]);
    pools[3] = again;
    for (MemoryPool* p : pools) wqReleaseMemoryPool(p);
    // Releasing a pool also returns its header storage; otherwise the used total would stay above
    // where it started.
    EXPECT_EQ(usedOf(system_), system_used);

    // Failures give the record back.
    EXPECT_EQ(wqCreateMemoryPool(area.data(), 64, 1000000), nullptr);   // headers do not fit
    EXPECT_EQ(wqCreateMemoryPool(area.data(), 64, 0), nullptr);
    EXPECT_EQ(wqCreateMemoryPool(nullptr, 64, 4), nullptr);
    EXPECT_EQ(wqCreateMemoryPool(reinterpret_cast<void*>(~uintptr_t(0) - 16), 64, 4), nullptr);   // wraps
    // Filling all fifteen places again proves that none of the four failed attempts above kept
    // one.
    for (int i = 0; i < 15; ++i) pools[i] = wqCreateMemoryPool(area.data() + 64 * i, 64, 4);
    EXPECT_TRUE(std::all_of(pools.begin(), pools.end(), [](MemoryPool* p) { return p != nullptr; }));
}

TEST_F(Memory, StoppingTheSystemPoolRetiresFurtherPools) {
    MemoryPool* pool = makePool(1024, 8);
    MemoryBlock* block = wqAllocMemoryPoolBlock(pool, 16, 1);
    memorySystemStop();
    ASSERT_EQ(memorySystemStart(kSystemSize, kSystemBlocks), 0);
    // The old handle is a useful test only if the restarted system pool did not take over its
    // table entry; otherwise the next query would describe a live pool.
    ASSERT_NE(wqGetSystemMemoryPool(), pool);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 6), 0u);
    EXPECT_EQ(wqGetMemoryPoolBlockSize(block), 0u);
    EXPECT_EQ(wqLockMemory(block), nullptr);
}

// ---------------------------------------------------------------------------------------
// Fill and copy

TEST(MemoryFill, FillCopyAndZeroStopAtTheirCount) {
    // The counts lie on both sides of 4 and 8 bytes and the offsets move the start off a word
    // boundary, so code that works in words must handle odd bytes at either end.
    const u32 counts[] = {0, 1, 3, 4, 5, 8, 11};
    for (u32 offset : {0u, 1u, 3u}) {
        for (u32 count : counts) {
            unsigned char buffer[24];
            std::memset(buffer, 0x11, sizeof buffer);
            wqFillMemory(buffer + offset, count, 0xC3);
            // The whole buffer is checked, not just the range, so a write one byte too early or
            // too late shows up as a changed 0x11.
            for (u32 i = 0; i < sizeof buffer; ++i)
                EXPECT_EQ(buffer[i], i >= offset && i < offset + count ? 0xC3 : 0x11) << offset << "/" << count;
            wqZeroMemory(buffer + offset, count);
            for (u32 i = offset; i < offset + count; ++i) EXPECT_EQ(buffer[i], 0);

            unsigned char source[16];
            for (u32 i = 0; i < sizeof source; ++i) source[i] = u8(i + 1);
            std::memset(buffer, 0x11, sizeof buffer);
            // Copying from source + 1 gives the two sides different alignments. The first byte
            // copied is 2, which is why position i should hold i - offset + 2.
            EXPECT_EQ(wqCopyMemory(buffer + offset, source + 1, count), count);
            for (u32 i = 0; i < sizeof buffer; ++i)
                EXPECT_EQ(buffer[i], i >= offset && i < offset + count ? u8(i - offset + 2) : 0x11)
                    << offset << "/" << count;
        }
    }
    unsigned char overlap[12] = {};
    EXPECT_EQ(wqCopyMemory(nullptr, overlap, 4), 0u);
    EXPECT_EQ(wqCopyMemory(overlap, nullptr, 4), 0u);
    wqFillMemory(nullptr, 8, 1);
    wqZeroMemory(nullptr, 8);
}

// Overlapping ranges in both directions, at every distance up to past a word and at every
// alignment: the result is the source as it was before the copy.
TEST(MemoryFill, CopyOfOverlappingRangesKeepsTheSourceAsItWas) {
    // Distances run from 9 bytes below the source to 9 above, with 0 included. The buffer suits
    // the extremes: the lowest destination is 9 - 9 = 0 and the highest end is 12 + 9 + 33 = 54 of
    // 64 bytes.
    for (u32 count : {1u, 3u, 4u, 7u, 9u, 16u, 33u})
        for (s32 shift = -9; shift <= 9; ++shift)
            for (u32 start : {9u, 10u, 12u}) {
                unsigned char buffer[64];
                for (u32 i = 0; i < sizeof buffer; ++i) buffer[i] = u8(i + 1);
                // The source is saved first because the copy itself may overwrite part of it. The
                // expected result cannot be read from the buffer afterwards.
                const std::vector<unsigned char> before(buffer + start, buffer + start + count);
                unsigned char* to = buffer + start + shift;
                EXPECT_EQ(wqCopyMemory(to, buffer + start, count), count);
                EXPECT_EQ(std::vector<unsigned char>(to, to + count), before)
                    << "count " << count << ", destination " << shift << " from the source";
            }
}

// ---------------------------------------------------------------------------------------
// Random soak: every step must leave the pool consistent.

struct LiveBlock {
    MemoryBlock* block;
    uintptr_t address;
    // The size after rounding, which is what the pool counts as used and what the test fills with
    // its pattern.
    u32 allocated;
    u8 fill;
    bool findable;   // fixed, or left locked
};

// Compares the test's own list of blocks with what the pool reports. The ASSERT macros leave only
// this function when they fail, so the caller has to ask HasFatalFailure before it goes on.
void expectConsistent(MemoryPool* pool, const std::vector<LiveBlock>& live, int step) {
    const uintptr_t base = wqQueryMemoryPoolInfo(pool, 4);
    const uintptr_t end = wqQueryMemoryPoolInfo(pool, 5);
    std::vector<LiveBlock> sorted = live;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.address < b.address; });
    u64 used = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_GE(sorted[i].address, base) << step;
        ASSERT_LE(sorted[i].address + sorted[i].allocated, end) << step;
        if (i) {
            // After sorting by address it is enough to compare neighbours: if no block reaches
            // past the start of the next, no two overlap. Touching ends are allowed.
            ASSERT_LE(sorted[i - 1].address + sorted[i - 1].allocated, sorted[i].address) << "overlap at " << step;
        }
        used += sorted[i].allocated;
    }
    ASSERT_EQ(usedOf(pool), used) << step;
    ASSERT_EQ(wqQueryMemoryPoolInfo(pool, 7), live.size() + 1) << step;
    const auto blocks = blocksOf(pool);
    ASSERT_EQ(blocks.size(), live.size()) << step;
    for (size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(blocks[i].address, sorted[i].address) << step;
    const auto gaps = gapsOf(pool);
    u64 gap_total = 0;
    for (const auto& g : gaps) gap_total += g.size;
    // Every byte of the pool must be either used or in a reported gap, including the bytes skipped
    // to align a block. A gap lost or counted twice breaks this sum.
    ASSERT_EQ(gap_total + used, end - base) << step;
    ASSERT_EQ(wqQueryMemoryPoolInfo(pool, 3), gaps.size()) << step;
}

TEST_F(Memory, RandomSoakKeepsBlocksApartAndReturnsWhole) {
    constexpr u32 kSize = 256 * 1024;
    constexpr u32 kHeaders = 200;
    MemoryPool* pool = makePool(kSize, kHeaders, 5);
    ASSERT_NE(pool, nullptr);
    // A fixed seed repeats the same sequence on each run, so the step number in a failure message
    // is enough to reach it again.
    std::mt19937 rng(20240611);
    const u32 alignments[] = {0, 1, 2, 3, 8, 64, 100, 256, 4096};
    const u32 flag_choices[] = {0, WQ_MEM_TOP_DOWN, WQ_MEM_BOTTOM_UP, WQ_MEM_TOP_DOWN | WQ_MEM_BOTTOM_UP};
    std::vector<LiveBlock> live;
    for (int step = 0; step < 6000; ++step) {
        if (live.empty() || rng() % 100 < 55) {
            const u32 kind = rng() % 10;
            // A tenth of the requests are for 0 bytes, half are 1 to 64, three tenths stay below
            // 2048 and a tenth go up to 32767, so small blocks break up the space that the large
            // ones need.
            const u32 size = kind == 0 ? 0 : kind < 6 ? rng() % 64 + 1 : kind < 9 ? rng() % 2048 : rng() % 32768;
            const u32 alignment = alignments[rng() % std::size(alignments)];
            u32 flags = flag_choices[rng() % std::size(flag_choices)];
            if (rng() % 2) flags |= WQ_MEM_ROUND_SIZE;
            if (rng() % 4 == 0) flags |= WQ_MEM_ZERO;
            if (rng() % 4 == 0) flags |= WQ_MEM_FIXED;
            const u64 a = alignment ? alignment : 1;
            const u64 wanted = size ? size : 1;
            const u32 allocated = u32((flags & WQ_MEM_ROUND_SIZE) ? roundUp(wanted, a) : wanted);
            const bool header_free = wqQueryMemoryPoolInfo(pool, 7) < kHeaders;
            // At worst a - 1 bytes are lost before the first aligned address, so a gap this large
            // holds the block wherever it begins: 10 bytes at alignment 64 need 73. The test is
            // cautious, so a refusal in a tighter gap is accepted and only one with certain room
            // counts as an error.
            const bool surely_fits = wqQueryMemoryPoolInfo(pool, 2) >= allocated + a - 1;

            MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, size, alignment, flags);
            if (!block) {
                ASSERT_FALSE(header_free && surely_fits) << "refused with room at " << step;
            } else {
                auto* p = static_cast<unsigned char*>(wqLockMemoryPoolBlock(block));
                ASSERT_EQ(addr(p) % a, 0u) << step;
                if (flags & WQ_MEM_ZERO) {
                    ASSERT_TRUE(std::all_of(p, p + size, [](u8 c) { return c == 0; })) << step;
                }
                bool findable = true;
                // The block was locked once above to get its address. Unlocking about half of the
                // blocks that are not fixed makes them impossible to find, and findable records
                // which answer the lookup must give later.
                if (!(flags & WQ_MEM_FIXED) && rng() % 2) {   // some stay locked
                    wqUnlockMemoryPoolBlock(block);
                    findable = false;
                }
                const u8 fill = u8(step);
                // The fill covers the allocated size, not just the requested one, so a pool that
                // gave out the rounding bytes twice would spoil a neighbour's pattern.
                std::memset(p, fill, allocated);
                live.push_back({block, addr(p), allocated, fill, findable});
            }
        } else {
            const size_t i = rng() % live.size();
            const LiveBlock gone = live[i];
            const auto* p = reinterpret_cast<const unsigned char*>(gone.address);
            // The pattern is checked just before the free, so it proves that nothing wrote into
            // the block during its whole life, including zeroing done for other blocks.
            ASSERT_TRUE(std::all_of(p, p + gone.allocated, [&](u8 c) { return c == gone.fill; }))
                << "overwritten at " << step;
            ASSERT_EQ(wqFindMemoryPoolBlock(pool, p), gone.findable ? gone.block : nullptr) << step;
            wqFreeMemoryPoolBlock(pool, gone.block);
            // The last entry moves into the hole, which avoids shifting the rest. The list loses
            // its order, and that is why expectConsistent sorts a copy.
            live[i] = live.back();
            live.pop_back();
        }
        expectConsistent(pool, live, step);
        if (HasFatalFailure()) return;
    }
    for (const auto& b : live) wqFreeMemoryPoolBlock(pool, b.block);
    EXPECT_EQ(gapsOf(pool), (std::vector<Span>{{wqQueryMemoryPoolInfo(pool, 4), kSize, 0}}));
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 3), 1u);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 7), 1u);
    EXPECT_EQ(usedOf(pool), 0u);
}

// The placement search as it was when every search walked: blocks in address order, and
// 32 lists of gaps by size class (floor(log2), 0 below 2), each smallest first with a newly
// listed gap in front of its equals. The pool's indexes must choose what this chose.
class LinearPlacement {
public:
    // Every gap belongs to the block in front of it. The sentinel is an empty block at the base,
    // so the space before the first real block has an owner too, and at the start it owns the
    // whole pool.
    LinearPlacement(u64 base, u32 size, u32 headers) : size_(size), headers_(headers) {
        blocks_.push_back({base, 0, size});  // the sentinel
        order_.push_back(0);
        list(0);
    }

    // The address the walk chose, or 0 when nothing fits or no header is free.
    u64 allocate(u32 size, u32 alignment, u32 flags) {
        const u64 a = alignment ? alignment : 1;
        const u64 wanted = size ? size : 1;
        // The arithmetic is in 64 bits, so rounding a size near 4 GiB gives its true value and the
        // comparison below refuses it.
        const u64 allocated = (flags & WQ_MEM_ROUND_SIZE) ? roundUp(wanted, a) : wanted;
        if (allocated > size_) return 0;
        int owner = -1;
        u64 start = 0;
        if (flags & WQ_MEM_BOTTOM_UP) {
            for (int id : order_) {
                const Block& b = blocks_[id];
                if (b.gap == 0) continue;
                // The start is rounded up inside the gap and the end is tested afterwards, so
                // bytes lost to alignment count against the fit. A gap from 5 to 105 holds 41
                // bytes at alignment 64 but not 42.
                start = roundUp(b.gapStart(), a);
                if (start + allocated <= b.gapEnd()) { owner = id; break; }
            }
        } else if (flags & WQ_MEM_TOP_DOWN) {
            for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
                const Block& b = blocks_[*it];
                if (b.gap < allocated) continue;
                // Going highest first, the start is rounded down from the last place that fits, so
                // it can fall before the gap and must be tested. In a gap from 610 to 1024, 100
                // bytes go to 924, or to 896 at alignment 64.
                start = (b.gapEnd() - allocated) / a * a;
                if (start >= b.gapStart()) { owner = *it; break; }
            }
        } else {
            // Lower classes hold only gaps smaller than the request, so the search begins at the
            // request's own class. That class can still hold gaps that are too small, such as 50
            // for a request of 55, so each is measured. The lists are sorted, so the first fit is
            // the smallest one that works with the alignment.
            for (u32 c = sizeClass(allocated); c < 32 && owner < 0; ++c)
                for (int id : lists_[c]) {
                    const Block& b = blocks_[id];
                    if (b.gap < allocated) continue;
                    start = roundUp(b.gapStart(), a);
                    if (start + allocated <= b.gapEnd()) { owner = id; break; }
                }
        }
        // Running out of headers is reported as 0 just like a lack of room, because the pool under
        // test returns null for both.
        if (owner < 0 || live_ == headers_) return 0;
        const u64 gap_end = blocks_[owner].gapEnd();
        // The owner must leave its list before its gap changes, since unlist works out which list
        // to search from the current gap size.
        unlist(owner);
        blocks_[owner].gap = start - blocks_[owner].gapStart();
        const int id = int(blocks_.size());
        // The old gap is split in two: the owner keeps the bytes skipped for alignment and the new
        // block gets what follows it. Placing 40 bytes at the start of a 50-byte gap leaves 0 and
        // 10. Adding to the vector may move its elements, so ids are used here and not references.
        blocks_.push_back({start, allocated, gap_end - (start + allocated)});
        order_.insert(std::find(order_.begin(), order_.end(), owner) + 1, id);
        list(owner);
        // The new block is listed after the owner. If both gaps have the same size, the new one
        // therefore stands in front and is chosen first, so swapping these two lines would change
        // later placements.
        list(id);
        ++live_;
        return start;
    }

    void free(u64 address) {
        // The search skips the sentinel, which has the same address as a block placed at the very
        // base. Starting at the second entry also guarantees that there is a block in front to
        // take over the space.
        const auto at = std::find_if(order_.begin() + 1, order_.end(),
                                     [&](int id) { return blocks_[id].address == address; });
        ASSERT_NE(at, order_.end());
        const int id = *at, prev = *(at - 1);
        unlist(id);
        unlist(prev);
        // The block in front absorbs the freed bytes and the gap behind them: a gap of 50, a block
        // of 100 and a gap of 60 become one gap of 210. Both were unlisted first, while their old
        // sizes still led to the right lists.
        blocks_[prev].gap += blocks_[id].allocated + blocks_[id].gap;
        list(prev);
        order_.erase(at);
        --live_;
    }

private:
    struct Block {
        u64 address, allocated, gap;
        u64 gapStart() const { return address + allocated; }
        u64 gapEnd() const { return gapStart() + gap; }
    };
    // Counts the halvings until the value drops below 2, so 200 gives 7, 50 and 60 both give 5,
    // and 0 and 1 give 0.
    static u32 sizeClass(u64 bytes) {
        u32 c = 0;
        while (bytes >= 2) bytes >>= 1, ++c;
        return c;
    }
    void list(int id) {
        const u64 gap = blocks_[id].gap;
        if (gap == 0) return;
        auto& l = lists_[sizeClass(gap)];
        // Inserting before the first gap that is not smaller keeps the list sorted and puts the
        // new entry ahead of its equals, which settles ties between gaps of one size.
        l.insert(std::find_if(l.begin(), l.end(), [&](int other) { return blocks_[other].gap >= gap; }), id);
    }
    void unlist(int id) {
        if (blocks_[id].gap == 0) return;
        auto& l = lists_[sizeClass(blocks_[id].gap)];
        // The find must succeed, because erasing at the end of a vector is not allowed. It does as
        // long as a gap's size is not changed while it is listed.
        l.erase(std::find(l.begin(), l.end(), id));
    }

    u32 size_;
    u32 headers_;
    u32 live_ = 1;                 // the sentinel is always in use
    std::vector<Block> blocks_;    // by id; ids are never reused
    std::vector<int> order_;       // address order
    std::vector<int> lists_[32];
};

// Random churn in every placement mode, with sizes and alignments that make many gaps of
// equal size: every block lands where the walking search put it, and refusals agree. The
// first steps use best fit only, so the address order is first needed by a full pool.
TEST_F(Memory, IndexedPlacementChoosesWhatTheLinearWalkChose) {
    constexpr u32 kSize = 1u << 20;
    constexpr u32 kHeaders = 300;
    for (u32 offset : {0u, 5u}) {
        MemoryPool* pool = makePool(kSize, kHeaders, offset);
        ASSERT_NE(pool, nullptr);
        LinearPlacement model(wqQueryMemoryPoolInfo(pool, 4), kSize, kHeaders);
        std::mt19937 rng(1104 + offset);
        // A short set of sizes with repeats leaves many gaps of the same size, so the rule for
        // ties is put to the test often and not just by chance.
        const u32 sizes[] = {1, 16, 48, 64, 64, 100, 128, 128, 256, 1000, 4096, 4096, 30000};
        const u32 alignments[] = {0, 1, 2, 8, 64, 64, 100, 4096};
        const u32 modes[] = {0, 0, 0, WQ_MEM_TOP_DOWN, WQ_MEM_BOTTOM_UP, WQ_MEM_TOP_DOWN | WQ_MEM_BOTTOM_UP};
        std::vector<std::pair<MemoryBlock*, u64>> live;
        u32 placed = 0, refused = 0;
        for (int step = 0; step < 20000; ++step) {
            if (live.empty() || rng() % 100 < 52) {
                const u32 size = rng() % 4 ? sizes[rng() % std::size(sizes)] : rng() % 9000;
                const u32 alignment = alignments[rng() % std::size(alignments)];
                const u32 mode = step < 3000 ? 0 : modes[rng() % std::size(modes)];
                const u32 flags = mode | (rng() % 3 ? u32(WQ_MEM_ROUND_SIZE) : 0u);
                const u64 expected = model.allocate(size, alignment, flags);
                MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, size, alignment, flags);
                // A refusal is turned into 0, the model's own answer for no placement, so one
                // comparison covers both the address and the decision to refuse.
                const u64 got = block ? addr(wqLockMemoryPoolBlock(block)) : 0;
                ASSERT_EQ(got, expected) << "step " << step << ": size " << size << ", alignment " << alignment
                                         << ", flags " << flags;
                if (block) {
                    live.emplace_back(block, got);
                    ++placed;
                } else {
                    ++refused;
                }
            } else {
                const size_t i = rng() % live.size();
                // The model is told the address and the pool the handle. Both must free the same
                // block at the same step, or every later comparison would start from different
                // gaps.
                model.free(live[i].second);
                wqFreeMemoryPoolBlock(pool, live[i].first);
                live[i] = live.back();
                live.pop_back();
            }
        }
        // These two totals guard the test itself: a run that seldom filled the pool or seldom
        // placed a block would pass without exercising much.
        EXPECT_GT(refused, 100u) << "the churn must also run out of room or headers";
        EXPECT_GT(placed, 5000u);
        for (const auto& b : live) wqFreeMemoryPoolBlock(pool, b.first);
        EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 2), kSize);
        wqReleaseMemoryPool(pool);
    }
}

TEST_F(Memory, ThreadsShareTheSystemPool) {
    const u32 used = usedOf(system_);
    std::vector<std::thread> threads;
    // The threads only count their failures; the checks run on the main thread after the join. The
    // counter is atomic because all four threads may raise it at once.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::mt19937 rng(t);
            std::vector<void*> mine;
            for (int i = 0; i < 3000; ++i) {
                // With at most 20 blocks per thread, there are never more than 80 at a time and
                // each takes at most 512 bytes. That is far below the limits for headers and
                // space, so a null result cannot be a genuine shortage.
                if (mine.size() < 20 && rng() % 2) {
                    void* p = wqMalloc(rng() % 512);
                    if (!p) ++failures;
                    else mine.push_back(p);
                } else if (!mine.empty()) {
                    wqFree(mine.back());
                    mine.pop_back();
                }
            }
            for (void* p : mine) wqFree(p);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(usedOf(system_), used);
    // A single remaining gap shows that the blocks freed by different threads were joined
    // correctly, which the used total alone would not reveal.
    EXPECT_EQ(wqQueryMemoryPoolInfo(system_, 3), 1u);
}

}  // namespace
