// The memory exports through the kernel DLL, with the system pool that wqInitializeEx
// reserves from Windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "memory_pool.h"
#include "wq_kernel.h"

namespace {

class KernelMemory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(wqInitializeEx(0x2000000, 6000), 0); }
    void TearDown() override { wqTerminate(); }
};

TEST_F(KernelMemory, SystemPoolServesFlatCalls) {
    MemoryPoolInfo before{};
    wqGetMemoryInfo(&before);
    EXPECT_EQ(before.block_headers, 6000u);
    // What the headers leave, from the next 64-byte line on (the reservation is page-aligned).
    const u64 headers = (6000u * sizeof(MemoryBlock) + 63) / 64 * 64;
    EXPECT_EQ(before.size, (0x2000000u - headers) / 64 * 64);
    EXPECT_EQ(before.size % 64, 0u);
    EXPECT_EQ(before.free, before.size - before.used);

    void* one = wqMalloc(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 64, 0u);
    MemoryPoolInfo after{};
    wqGetMemoryInfo(&after);
    EXPECT_EQ(after.used, before.used + 64);
    EXPECT_EQ(after.blocks_in_use, before.blocks_in_use + 1);
    static_cast<char*>(one)[0] = 'x';   // committed and writable

    wqFree(one);
    wqGetMemoryInfo(&after);
    EXPECT_EQ(after.used, before.used);
    EXPECT_GT(wqQueryMemoryInfo(1), 0u);   // half the free physical memory
}

TEST_F(KernelMemory, FurtherPoolOverOwnMemory) {
    std::vector<unsigned char> area(64 * 1024);
    MemoryPool* pool = wqCreateMemoryPool(area.data(), u32(area.size()), 32);
    ASSERT_NE(pool, nullptr);
    MemoryBlock* block = wqAllocMemoryPoolBlockEx(pool, 1000, 256, WQ_MEM_TOP_DOWN);
    ASSERT_NE(block, nullptr);
    auto* address = static_cast<unsigned char*>(wqLockMemoryPoolBlock(block));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(address) % 256, 0u);
    EXPECT_GE(address, area.data());
    EXPECT_LE(address + 1000, area.data() + area.size());
    EXPECT_EQ(wqFindMemoryPoolBlock(pool, address), block);
    EXPECT_EQ(wqGetMemoryPoolBlockSize(block), 1000u);
    wqUnlockMemoryPoolBlock(block);
    wqFreeMemoryPoolBlock(pool, block);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 9), 0u);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 2), area.size());
    wqReleaseMemoryPool(pool);
    EXPECT_EQ(wqQueryMemoryPoolInfo(pool, 6), 0u);
}

// wqInitialize asks for half the free physical memory; the pool still fits its 32-bit size.
TEST(KernelMemoryAll, HalfThePhysicalMemoryFitsThePool) {
    ASSERT_EQ(wqInitialize(), 0);
    const uintptr_t size = wqQueryMemoryInfo(6);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(size % 64, 0u);
    EXPECT_EQ(wqQueryMemoryInfo(5) - wqQueryMemoryInfo(4), size);
    EXPECT_EQ(wqQueryMemoryInfo(8), 1024u);
    void* top = wqMallocEx(64, WQ_MEM_TOP_DOWN);
    ASSERT_NE(top, nullptr);
    static_cast<char*>(top)[63] = 1;   // the last line of the reservation is committed
    wqFree(top);
    wqTerminate();
}

}  // namespace
