/*
 * Checks the ring buffer at three levels: the arithmetic that splits a byte range at the end of
 * the buffer, the lock and unlock calls made from one thread, and a writer and a reader running at
 * the same time. A lock call gives the number of bytes available and up to two regions holding
 * them; the unlock that follows moves the position and changes the held count. Where only
 * positions matter, the tests unlock without copying or locking first. The fixture's tests share a
 * single RingBuffer instance, so each must leave it released for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "ring_buffer.h"

namespace {

// The expected values are the first offset, the first size and the second size. For size 100,
// position 99 and count 100, one byte fits before the end and the other 99 start at the base.
struct RegionCase { u32 size, position, count; RingRegions expected; };
const RegionCase kRegionCases[] = {
    {100, 90, 20, {90, 10, 10}},   // wraps: the rest starts at the base
    {100, 90, 10, {90, 10, 0}},    // ends exactly at the end of the buffer
    {100, 0, 100, {0, 100, 0}},    // the whole buffer in one piece
    {100, 99, 100, {99, 1, 99}},
    {100, 50, 0, {50, 0, 0}},
    {0, 0, 10, {0, 0, 0}},         // nothing lies in an empty buffer
};

TEST(RingRegions, SplitAtTheEndOfTheBuffer) {
    for (const auto& c : kRegionCases) {
        const RingRegions r = ringRegions(c.size, c.position, c.count);
        EXPECT_EQ(r.first_offset, c.expected.first_offset) << c.size << "," << c.position << "," << c.count;
        EXPECT_EQ(r.first_size, c.expected.first_size) << c.size << "," << c.position << "," << c.count;
        EXPECT_EQ(r.second_size, c.expected.second_size) << c.size << "," << c.position << "," << c.count;
    }
}

struct Regions {
    u32 result;
    void* first = reinterpret_cast<void*>(1);   // poisoned: every call must store
    u32 first_size = 77;
    void* second = reinterpret_cast<void*>(1);
    u32 second_size = 77;
};

Regions lockRead(RingBuffer* ring) {
    // The empty braces zero result, which has no initializer; the other members keep their poison
    // values.
    Regions r{};
    r.result = wqLockRingBufferForRead(ring, &r.first, &r.first_size, &r.second, &r.second_size);
    return r;
}

Regions lockWrite(RingBuffer* ring) {
    Regions r{};
    r.result = wqLockRingBufferForWrite(ring, &r.first, &r.first_size, &r.second, &r.second_size);
    return r;
}

class RingBufferTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A release drops one user, and a test may leave two, so one call would not be enough. If
        // the buffer stayed in use, the next test's create would return null.
        RingBuffer& ring = ringBufferInstance();
        while (ring.in_use) wqReleaseRingBuffer(&ring);   // the one buffer is shared by every test
    }
    std::array<u8, 100> memory{};
};

TEST_F(RingBufferTest, ReadRegionsWrapAfterTheEnd) {
    RingBuffer* ring = wqCreateRingBuffer(memory.data(), 100);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(wqGetRingBufferAddress(ring), memory.data());

    Regions empty = lockRead(ring);
    EXPECT_EQ(empty.result, 0u);
    EXPECT_EQ(empty.first, nullptr);
    EXPECT_EQ(empty.first_size, 0u);
    EXPECT_EQ(empty.second, nullptr);
    EXPECT_EQ(empty.second_size, 0u);

    // Bring both positions to 90, then write 20 bytes across the end.
    wqUnlockRingBufferForWrite(ring, 90);
    // Both positions are now 90 and nothing is held, so all 100 bytes are free: 10 up to the end
    // and 90 from the base.
    wqUnlockRingBufferForRead(ring, 90);
    Regions w = lockWrite(ring);
    EXPECT_EQ(w.result, 100u);
    EXPECT_EQ(w.first, memory.data() + 90);
    EXPECT_EQ(w.first_size, 10u);
    EXPECT_EQ(w.second, memory.data());
    EXPECT_EQ(w.second_size, 90u);
    wqUnlockRingBufferForWrite(ring, 20);

    Regions r = lockRead(ring);
    EXPECT_EQ(r.result, 20u);
    EXPECT_EQ(r.first, memory.data() + 90);
    EXPECT_EQ(r.first_size, 10u);
    EXPECT_EQ(r.second, memory.data());
    EXPECT_EQ(r.second_size, 10u);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 20u);

    // Reading exactly to the end wraps the position to the base.
    wqUnlockRingBufferForRead(ring, 10);
    // Position 90 plus 10 is 100, which becomes 0. The 10 bytes left lie in one piece, and the
    // unused second pointer is null, not the base.
    Regions rest = lockRead(ring);
    EXPECT_EQ(rest.first, memory.data());
    EXPECT_EQ(rest.first_size, 10u);
    EXPECT_EQ(rest.second, nullptr);
    EXPECT_EQ(rest.second_size, 0u);
}

TEST_F(RingBufferTest, MissingOutputZeroesTheOthersButStillCounts) {
    RingBuffer* ring = wqCreateRingBuffer(memory.data(), 100);
    ASSERT_NE(ring, nullptr);
    wqUnlockRingBufferForWrite(ring, 30);

    // These start out non-null and nonzero, so the checks pass only if the call stores into them.
    void* first = memory.data();
    u32 first_size = 5;
    void* second = memory.data();
    EXPECT_EQ(wqLockRingBufferForRead(ring, &first, &first_size, &second, nullptr), 30u);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(first_size, 0u);
    EXPECT_EQ(second, nullptr);

    first = memory.data();
    // 100 bytes less the 30 held leaves 70 free, reported even though no regions can be given.
    EXPECT_EQ(wqLockRingBufferForWrite(ring, &first, nullptr, nullptr, nullptr), 70u);
    EXPECT_EQ(first, nullptr);
}

TEST_F(RingBufferTest, OneBufferOnly) {
    RingBuffer* ring = wqCreateRingBuffer(memory.data(), 100);
    ASSERT_NE(ring, nullptr);
    wqUnlockRingBufferForWrite(ring, 12);
    std::array<u8, 10> other{};
    EXPECT_EQ(wqCreateRingBuffer(other.data(), 10), nullptr);
    EXPECT_EQ(wqGetRingBufferAddress(ring), memory.data());   // the buffer in use is untouched
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 12u);

    EXPECT_EQ(wqCreateRingBuffer(nullptr, 10), nullptr);
    wqReleaseRingBuffer(ring);
    // The buffer is free now, so being in use can no longer explain a null result: size 0 and null
    // memory are each refused on their own.
    EXPECT_EQ(wqCreateRingBuffer(memory.data(), 0), nullptr);
    EXPECT_EQ(wqCreateRingBuffer(nullptr, 10), nullptr);
}

TEST_F(RingBufferTest, ReleaseDropsOneUserAtATime) {
    RingBuffer* ring = wqCreateRingBuffer(memory.data(), 100);
    ASSERT_NE(ring, nullptr);
    wqUnlockRingBufferForWrite(ring, 40);
    // A second create is refused while the buffer is in use, so the second user is added by hand.
    ring->in_use = 2;

    wqReleaseRingBuffer(ring);
    EXPECT_EQ(ring->in_use, 1u);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 40u);
    EXPECT_EQ(wqGetRingBufferAddress(ring), memory.data());

    wqReleaseRingBuffer(ring);
    EXPECT_EQ(ring->in_use, 0u);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 0u);
    EXPECT_EQ(wqGetRingBufferAddress(ring), nullptr);
    wqReleaseRingBuffer(ring);   // a second release does nothing

    RingBuffer* again = wqCreateRingBuffer(memory.data(), 50);
    ASSERT_EQ(again, ring);
    EXPECT_EQ(wqGetRingBufferDataSize(again), 0u);
    // The write position was 40 before the release; the base address here shows that it was reset.
    EXPECT_EQ(lockWrite(again).first, memory.data());   // positions start at 0 again
}

TEST_F(RingBufferTest, StaleAndForeignHandlesChangeNothing) {
    // Its fields look like a buffer in use, so only its address tells it apart from the real
    // instance.
    RingBuffer foreign;
    foreign.in_use = 1;
    foreign.base = memory.data();
    foreign.size = 100;
    foreign.held = 10;
    for (RingBuffer* bad : {static_cast<RingBuffer*>(nullptr), &ringBufferInstance(), &foreign}) {
        Regions r = lockRead(bad);
        EXPECT_EQ(r.result, 0u);
        EXPECT_EQ(r.first, nullptr);
        EXPECT_EQ(r.first_size, 0u);
        EXPECT_EQ(r.second, nullptr);
        EXPECT_EQ(r.second_size, 0u);
        EXPECT_EQ(lockWrite(bad).result, 0u);
        EXPECT_EQ(wqGetRingBufferDataSize(bad), 0u);
        EXPECT_EQ(wqGetRingBufferAddress(bad), nullptr);
        wqUnlockRingBufferForWrite(bad, 5);
        wqUnlockRingBufferForRead(bad, 5);
        wqReleaseRingBuffer(bad);
    }
    EXPECT_EQ(foreign.held, 10u);
    EXPECT_EQ(foreign.in_use, 1u);
    EXPECT_EQ(ringBufferInstance().held, 0u);
}

// Unlocking more than is held or free is clamped, so the two positions stay in step.
TEST_F(RingBufferTest, OversizedUnlocksAreClamped) {
    RingBuffer* ring = wqCreateRingBuffer(memory.data(), 100);
    ASSERT_NE(ring, nullptr);
    wqUnlockRingBufferForWrite(ring, 30);
    // Only 30 bytes are held, so the read position moves by 30, not 500, and meets the write
    // position at 30.
    wqUnlockRingBufferForRead(ring, 500);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 0u);
    EXPECT_EQ(lockRead(ring).first, nullptr);
    EXPECT_EQ(ring->read_position, ring->write_position);

    // All 100 bytes are free, so the unlock counts as 100: the write position goes from 30 to 130
    // and wraps to 30.
    wqUnlockRingBufferForWrite(ring, 0xFFFFFFFFu);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 100u);
    EXPECT_EQ(lockWrite(ring).result, 0u);
    Regions full = lockRead(ring);
    EXPECT_EQ(full.result, 100u);
    EXPECT_EQ(full.first, memory.data() + 30);
    EXPECT_EQ(full.first_size + full.second_size, 100u);
    // Equal positions occur both when the buffer is empty and when it is full; the held count, 0
    // before and 100 here, tells the two apart.
    EXPECT_EQ(ring->read_position, ring->write_position);
}

// One writer and one reader on their own threads: every byte arrives once, in order.
TEST_F(RingBufferTest, WriterAndReaderThreadsLoseNothing) {
    constexpr u32 kTotal = 300000;
    std::array<u8, 61> small{};   // an odd size, so the regions wrap at changing offsets
    RingBuffer* ring = wqCreateRingBuffer(small.data(), u32(small.size()));
    ASSERT_NE(ring, nullptr);
    // Both loops stop at this time, so lost bytes fail the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto timedOut = [&] { return std::chrono::steady_clock::now() > deadline; };

    u32 written = 0;
    std::thread writer([&] {
        // The reader seeds its byte generator with the same 12345 and so can recompute each byte;
        // the chunk seeds differ, so the two sides move in unequal steps.
        std::minstd_rand bytes(12345), chunks(1);
        while (written < kTotal && !timedOut()) {
            void* first;
            void* second;
            u32 first_size, second_size;
            const u32 free = wqLockRingBufferForWrite(ring, &first, &first_size, &second, &second_size);
            u32 n = std::min({free, kTotal - written, u32(chunks() % 37 + 1)});
            // The chunk is at least 1 and bytes are still owed, so 0 means a full buffer. No value
            // has been drawn from bytes yet, which keeps it in step with the reader.
            if (n == 0) { std::this_thread::yield(); continue; }
            for (u32 i = 0; i < n; ++i) {
                // With first_size 5, index 4 is the last byte of the first region and index 7 is
                // second + 2.
                u8* at = i < first_size ? static_cast<u8*>(first) + i : static_cast<u8*>(second) + (i - first_size);
                *at = u8(bytes());
            }
            // The unlock comes after the copy because it hands the bytes to the reader.
            wqUnlockRingBufferForWrite(ring, n);
            written += n;
        }
    });

    u32 read = 0, mismatches = 0;
    std::thread reader([&] {
        std::minstd_rand bytes(12345), chunks(2);
        while (read < kTotal && !timedOut()) {
            void* first;
            void* second;
            u32 first_size, second_size;
            const u32 held = wqLockRingBufferForRead(ring, &first, &first_size, &second, &second_size);
            u32 n = std::min(held, u32(chunks() % 41 + 1));
            if (n == 0) { std::this_thread::yield(); continue; }
            for (u32 i = 0; i < n; ++i) {
                const u8* at = i < first_size ? static_cast<u8*>(first) + i : static_cast<u8*>(second) + (i - first_size);
                if (*at != u8(bytes())) ++mismatches;
            }
            // The bytes are compared before this call, which gives their space back to the writer.
            wqUnlockRingBufferForRead(ring, n);
            read += n;
        }
    });
    // The counters are plain variables owned by the threads, so they are read only after both
    // joins.
    writer.join();
    reader.join();

    EXPECT_FALSE(timedOut());
    EXPECT_EQ(written, kTotal);
    EXPECT_EQ(read, kTotal);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(wqGetRingBufferDataSize(ring), 0u);
}

}  // namespace
