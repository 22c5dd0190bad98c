// Kernel threads, semaphores, the ring buffer across kernel threads, and time, through the
// DLL's exports. Every wait is bounded: calls that could block run on a helper thread
// that the test waits for with a time-out.
#include <windows.h>

#include <gtest/gtest.h>

#include "helper_thread_win32.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "wq_kernel.h"

namespace {


// Runs the call on a helper thread and tells whether it ended in time, so a call that blocks shows
// up as false.
bool returnsWithin(DWORD milliseconds, std::function<void()> call) {
    HelperThread helper(std::move(call));
    return helper.finishedWithin(milliseconds);
}

// Polls until the thread's function has ended; false after `milliseconds`.
bool endsWithin(KernelThread* thread, DWORD milliseconds) {
    // The 64-bit tick count keeps the sum from wrapping, as a 32-bit one could.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (wqIsThreadRunning(thread)) {
        // The thread is asked before the clock, so one that has already ended gives true even when
        // the deadline has passed.
        if (GetTickCount64() > deadline) return false;
        Sleep(1);
    }
    return true;
}

// Filled in by recordCall on the kernel thread and read by the test once that thread has ended.
struct Probe {
    volatile LONG calls = 0;
    DWORD thread_id = 0;
    int priority = 0;
    void* argument_seen = nullptr;
};

void recordCall(void* argument) {
    auto* probe = static_cast<Probe*>(argument);
    probe->thread_id = GetCurrentThreadId();
    probe->priority = GetThreadPriority(GetCurrentThread());
    probe->argument_seen = argument;
    // Counted last, after the other fields are stored, so a raised count means that they are
    // filled in.
    InterlockedIncrement(&probe->calls);
}

TEST(KernelThreads, RunOnceBelowNormalPriorityAndRelease) {
    KernelThread* thread = wqCreateThread(0x4000);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(wqIsThreadRunning(thread), 0);   // created: nothing runs yet

    Probe probe;
    ASSERT_EQ(wqStartThread(thread, recordCall, &probe), 0);
    ASSERT_TRUE(returnsWithin(5000, [&] { wqWaitForThread(thread); }));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.argument_seen, &probe);
    EXPECT_NE(probe.thread_id, GetCurrentThreadId());
    EXPECT_EQ(probe.priority, THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(wqIsThreadRunning(thread), 0);

    // A joined record starts again.
    ASSERT_EQ(wqStartThread(thread, recordCall, &probe), 0);
    // The second run is awaited by polling rather than by wqWaitForThread, so both ways of seeing
    // the end are used.
    ASSERT_TRUE(endsWithin(thread, 5000));
    EXPECT_EQ(probe.calls, 2);

    EXPECT_EQ(wqReleaseThread(thread), 0);
    EXPECT_EQ(wqReleaseThread(thread), WQ_ERR_BAD_HANDLE);   // double release does nothing
}

TEST(KernelThreads, PoolHoldsThirtyTwo) {
    std::vector<KernelThread*> threads;
    for (int i = 0; i < 32; ++i) threads.push_back(wqCreateThread(0));
    // The set shows that the handles are distinct, but a single null would count as one of the 32,
    // hence the separate count of nulls.
    EXPECT_EQ(std::set<KernelThread*>(threads.begin(), threads.end()).size(), 32u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), nullptr), 0);
    EXPECT_EQ(wqCreateThread(0), nullptr);

    EXPECT_EQ(wqReleaseThread(threads[7]), 0);
    EXPECT_EQ(wqReleaseThread(threads[7]), WQ_ERR_BAD_HANDLE);   // must not enter the free list twice
    // One slot was freed, so one create succeeds and the next fails. Had the double release
    // entered the record twice, both would succeed and share it.
    KernelThread* again = wqCreateThread(0);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(wqCreateThread(0), nullptr);
    // The new handle takes the released one's place, so the loop below releases each live record
    // exactly once.
    threads[7] = again;
    for (KernelThread* thread : threads) EXPECT_EQ(wqReleaseThread(thread), 0);
}

struct Gate {
    // A manual-reset event that starts closed; once set it stays open.
    HANDLE open = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    volatile LONG first_done = 0;
    // Starts at -1, so a function that never ran can be told from one that ran too early, which
    // stores 0.
    volatile LONG second_saw_first_done = -1;
    ~Gate() { CloseHandle(open); }
};

void waitAtGate(void* argument) {
    auto* gate = static_cast<Gate*>(argument);
    // The limit lets the thread end even if a failing test never opens the gate. The result is not
    // looked at, so first_done is set after a time-out too.
    WaitForSingleObject(gate->open, 5000);
    InterlockedExchange(&gate->first_done, 1);
}

void afterGate(void* argument) {
    auto* gate = static_cast<Gate*>(argument);
    // Copies the flag as it stands when the second function runs; 1 means that the first had
    // already finished.
    InterlockedExchange(&gate->second_saw_first_done, gate->first_done);
}

TEST(KernelThreads, StartOnARunningRecordWaitsForItsFunction) {
    KernelThread* thread = wqCreateThread(0);
    ASSERT_NE(thread, nullptr);
    Gate gate;
    ASSERT_EQ(wqStartThread(thread, waitAtGate, &gate), 0);
    EXPECT_EQ(wqIsThreadRunning(thread), 1);

    // Starts as 1 because success is 0: a call that never stored its result cannot pass.
    s32 result = 1;
    {
        // The record is still busy with waitAtGate, so this start has to block. It runs on a
        // helper, which leaves the test thread free to open the gate.
        HelperThread restart([&] { result = wqStartThread(thread, afterGate, &gate); });
        EXPECT_FALSE(restart.finishedWithin(150));
        EXPECT_EQ(wqIsThreadRunning(thread), 1);
        SetEvent(gate.open);
        EXPECT_TRUE(restart.finishedWithin(5000));
    }
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(endsWithin(thread, 5000));
    EXPECT_EQ(gate.second_saw_first_done, 1);
    EXPECT_EQ(wqReleaseThread(thread), 0);
}

TEST(KernelThreads, ReleaseWaitsForARunningFunction) {
    KernelThread* thread = wqCreateThread(0);
    ASSERT_NE(thread, nullptr);
    Gate gate;
    ASSERT_EQ(wqStartThread(thread, waitAtGate, &gate), 0);
    s32 result = 1;
    // Declared after gate and result, so the helper is destroyed before the variables that its
    // call refers to.
    HelperThread release([&] { result = wqReleaseThread(thread); });
    EXPECT_FALSE(release.finishedWithin(150));
    SetEvent(gate.open);
    ASSERT_TRUE(release.finishedWithin(5000));
    EXPECT_EQ(result, 0);
    // The release returned only after the function had set this flag, so the function was past its
    // wait on the gate.
    EXPECT_EQ(gate.first_done, 1);
}

// For tests where only the end of the thread matters.
void returnAtOnce(void*) {}

TEST(KernelThreads, AnEndedThreadReadsAsNotRunningEveryTime) {
    KernelThread* thread = wqCreateThread(0);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(wqStartThread(thread, returnAtOnce, nullptr), 0);
    ASSERT_TRUE(endsWithin(thread, 5000));
    EXPECT_EQ(wqIsThreadRunning(thread), 0);   // the handle was closed by the first 0
    EXPECT_EQ(wqIsThreadRunning(thread), 0);
    EXPECT_TRUE(returnsWithin(1000, [&] { wqWaitForThread(thread); }));
    EXPECT_EQ(wqReleaseThread(thread), 0);
}

// A function that calls into its own record must not wait for itself.
struct SelfCalls {
    KernelThread* thread = nullptr;
    // Neither of the answers 0 and 1, so it shows whether the question was asked at all.
    int running = -1;
    s32 start = 1, release = 1;
    volatile LONG finished = 0;
};

// Runs on the record's own thread. Waiting here for the function to end would never finish, so the
// wait returns at once and the start and the release are refused with a code.
void callOwnRecord(void* argument) {
    auto* self = static_cast<SelfCalls*>(argument);
    self->running = wqIsThreadRunning(self->thread);
    wqWaitForThread(self->thread);
    self->start = wqStartThread(self->thread, returnAtOnce, nullptr);
    self->release = wqReleaseThread(self->thread);
    InterlockedExchange(&self->finished, 1);
}

TEST(KernelThreads, AFunctionCallingItsOwnRecordDoesNotHang) {
    SelfCalls self;
    // The handle is stored before the start because callOwnRecord reads it from this struct.
    self.thread = wqCreateThread(0);
    ASSERT_NE(self.thread, nullptr);
    ASSERT_EQ(wqStartThread(self.thread, callOwnRecord, &self), 0);
    ASSERT_TRUE(endsWithin(self.thread, 5000));
    EXPECT_EQ(self.finished, 1);
    EXPECT_EQ(self.running, 1);
    EXPECT_EQ(self.start, WQ_ERR_NO_FREE_RECORD);
    EXPECT_EQ(self.release, WQ_ERR_BAD_HANDLE);
    EXPECT_EQ(wqReleaseThread(self.thread), 0);   // the record was kept
}

TEST(KernelThreads, BadHandlesGiveTheirCodes) {
    // Both records are taken before one is given back; otherwise live could get the same record,
    // and the released handle would name a live thread again.
    KernelThread* live = wqCreateThread(0);
    KernelThread* released = wqCreateThread(0);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(released, nullptr);
    ASSERT_EQ(wqReleaseThread(released), 0);
    int local = 0;
    // Null, a record given back, memory outside the pool, and an address that lies in a live
    // record but not at its start.
    KernelThread* const bad[] = {
        nullptr,
        released,
        reinterpret_cast<KernelThread*>(&local),
        reinterpret_cast<KernelThread*>(reinterpret_cast<char*>(live) + 1),   // inside a live record
    };
    Probe probe;
    for (KernelThread* thread : bad) {
        EXPECT_EQ(wqStartThread(thread, recordCall, &probe), WQ_ERR_BAD_HANDLE) << thread;
        EXPECT_EQ(wqIsThreadRunning(thread), 0) << thread;
        EXPECT_EQ(wqReleaseThread(thread), WQ_ERR_BAD_HANDLE) << thread;
        EXPECT_TRUE(returnsWithin(1000, [&] { wqWaitForThread(thread); })) << thread;
    }
    // No refused start may run its function, so the shared probe stays at 0.
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(wqStartThread(live, nullptr, nullptr), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqStartThread(nullptr, nullptr, nullptr), WQ_ERR_BAD_HANDLE);   // the handle is checked first
    EXPECT_EQ(wqReleaseThread(live), 0);
}

TEST(KernelSemaphores, CountUpToTheMaximum) {
    // Starts at 0 with a maximum of 2, so of the three signals below two are kept and two polls
    // succeed.
    KernelSemaphore* semaphore = wqCreateSemaphore(0, 2);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(wqPollSemaphore(semaphore), 0);
    wqSignalSemaphore(semaphore);
    wqSignalSemaphore(semaphore);
    wqSignalSemaphore(semaphore);   // above the maximum: lost
    EXPECT_EQ(wqPollSemaphore(semaphore), 1);
    EXPECT_EQ(wqPollSemaphore(semaphore), 1);
    EXPECT_EQ(wqPollSemaphore(semaphore), 0);

    {
        // The count is 0, so the wait blocks until the signal that follows.
        HelperThread waiter([&] { wqWaitSemaphore(semaphore); });
        EXPECT_FALSE(waiter.finishedWithin(150));
        wqSignalSemaphore(semaphore);
        EXPECT_TRUE(waiter.finishedWithin(5000));
    }
    EXPECT_EQ(wqPollSemaphore(semaphore), 0);   // the waiter took the count
    wqReleaseSemaphore(semaphore);

    // Created with one count available: the first wait takes it without blocking, and the poll
    // after it finds 0.
    KernelSemaphore* initially_taken = wqCreateSemaphore(1, 1);
    ASSERT_NE(initially_taken, nullptr);
    EXPECT_TRUE(returnsWithin(1000, [&] { wqWaitSemaphore(initially_taken); }));
    EXPECT_EQ(wqPollSemaphore(initially_taken), 0);
    wqReleaseSemaphore(initially_taken);
}

TEST(KernelSemaphores, PoolHoldsOneHundredTwentyEight) {
    // The first asks for a count of 2 above a maximum of 1; the second passes a maximum that is
    // negative as the signed LONG Windows takes. If either kept its record, fewer than 128 creates
    // would succeed below.
    EXPECT_EQ(wqCreateSemaphore(2, 1), nullptr);            // refused by the system: record goes back
    EXPECT_EQ(wqCreateSemaphore(0, 0x80000000u), nullptr);

    std::vector<KernelSemaphore*> semaphores;
    // The limit of 200 ends the loop even if the pool never refused.
    while (semaphores.size() < 200) {
        KernelSemaphore* semaphore = wqCreateSemaphore(0, 1);
        if (!semaphore) break;
        semaphores.push_back(semaphore);
    }
    EXPECT_EQ(semaphores.size(), 128u);
    wqReleaseSemaphore(semaphores[3]);
    wqReleaseSemaphore(semaphores[3]);   // a double release must not free the record twice
    // Fills the one freed slot, so the next create must fail. A record freed twice would let it
    // succeed and give two owners the same semaphore.
    semaphores[3] = wqCreateSemaphore(0, 1);
    EXPECT_NE(semaphores[3], nullptr);
    EXPECT_EQ(wqCreateSemaphore(0, 1), nullptr);
    EXPECT_EQ(std::set<KernelSemaphore*>(semaphores.begin(), semaphores.end()).size(), 128u);
    for (KernelSemaphore* semaphore : semaphores) wqReleaseSemaphore(semaphore);
}

TEST(KernelSemaphores, BadHandlesDoNothing) {
    KernelSemaphore* released = wqCreateSemaphore(1, 1);
    ASSERT_NE(released, nullptr);
    wqReleaseSemaphore(released);
    KernelSemaphore* live = wqCreateSemaphore(0, 1);
    ASSERT_NE(live, nullptr);
    int local = 0;
    // The last entry points 4 bytes into a live semaphore, so an address inside the pool is not
    // enough to be accepted.
    KernelSemaphore* const bad[] = {
        nullptr,
        released,
        reinterpret_cast<KernelSemaphore*>(&local),
        reinterpret_cast<KernelSemaphore*>(reinterpret_cast<char*>(live) + 4),
    };
    for (KernelSemaphore* semaphore : bad) {
        EXPECT_EQ(wqPollSemaphore(semaphore), 0) << semaphore;
        wqSignalSemaphore(semaphore);
        // A wait on a bad handle must return instead of blocking; the time limit turns a hang into
        // a failed check.
        EXPECT_TRUE(returnsWithin(1000, [&] { wqWaitSemaphore(semaphore); })) << semaphore;
        wqReleaseSemaphore(semaphore);
    }
    EXPECT_EQ(wqPollSemaphore(live), 0);   // nothing above reached the live semaphore
    wqReleaseSemaphore(live);
}

// The ring buffer with its writer and its reader on two kernel threads.
struct Feed {
    static constexpr u32 kTotal = 200000;
    RingBuffer* ring = nullptr;
    ULONGLONG deadline = 0;
    // The writer changes only written, the reader only read and mismatches, so these need no lock.
    // The test reads them after both threads should have ended.
    u32 written = 0, read = 0, mismatches = 0;
};

void feedRing(void* argument) {
    auto* feed = static_cast<Feed*>(argument);
    // drainRing uses the same seed 777 for its bytes and so expects the same sequence, while the
    // chunk sizes come from different seeds.
    std::minstd_rand bytes(777), chunks(3);
    while (feed->written < Feed::kTotal && GetTickCount64() < feed->deadline) {
        void* first;
        void* second;
        u32 first_size, second_size;
        const u32 free = wqLockRingBufferForWrite(feed->ring, &first, &first_size, &second, &second_size);
        // At most the free space, the bytes still owed and a chunk of 1 to 29. With 12 free, 200
        // owed and a chunk of 20, 12 bytes are written.
        const u32 n = std::min({free, Feed::kTotal - feed->written, u32(chunks() % 29 + 1)});
        if (n == 0) { Sleep(0); continue; }
        for (u32 i = 0; i < n; ++i) {
            u8* at = i < first_size ? static_cast<u8*>(first) + i : static_cast<u8*>(second) + (i - first_size);
            *at = u8(bytes());
        }
        // Called after the copy, because from here on the reader may take these bytes.
        wqUnlockRingBufferForWrite(feed->ring, n);
        feed->written += n;
    }
}

void drainRing(void* argument) {
    auto* feed = static_cast<Feed*>(argument);
    std::minstd_rand bytes(777), chunks(4);
    while (feed->read < Feed::kTotal && GetTickCount64() < feed->deadline) {
        void* first;
        void* second;
        u32 first_size, second_size;
        const u32 held = wqLockRingBufferForRead(feed->ring, &first, &first_size, &second, &second_size);
        // The total needs no limit here, since no more can be held than the writer has put in.
        const u32 n = std::min(held, u32(chunks() % 31 + 1));
        if (n == 0) { Sleep(0); continue; }
        for (u32 i = 0; i < n; ++i) {
            const u8* at = i < first_size ? static_cast<u8*>(first) + i : static_cast<u8*>(second) + (i - first_size);
            // A byte is drawn for each one read, so a lost or repeated byte shifts the two
            // sequences and shows up as mismatches from there on.
            if (*at != u8(bytes())) ++feed->mismatches;
        }
        wqUnlockRingBufferForRead(feed->ring, n);
        feed->read += n;
    }
}

TEST(KernelRingBuffer, KernelThreadsFeedAndDrainIt) {
    // 200000 bytes through 97 go round the buffer more than 2000 times, so the regions are split
    // again and again.
    u8 memory[97];
    Feed feed;
    feed.ring = wqCreateRingBuffer(memory, sizeof memory);
    ASSERT_NE(feed.ring, nullptr);
    // Shorter than the 70 seconds allowed below: a stalled loop gives up first, and its thread
    // ends while memory and feed still exist on this stack.
    feed.deadline = GetTickCount64() + 60000;
    KernelThread* writer = wqCreateThread(0);
    KernelThread* reader = wqCreateThread(0);
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(reader, nullptr);
    // The reader starts on an empty ring, gets 0 bytes and retries until the writer delivers.
    ASSERT_EQ(wqStartThread(reader, drainRing, &feed), 0);
    ASSERT_EQ(wqStartThread(writer, feedRing, &feed), 0);
    EXPECT_TRUE(endsWithin(writer, 70000));
    EXPECT_TRUE(endsWithin(reader, 70000));

    EXPECT_EQ(feed.written, Feed::kTotal);
    EXPECT_EQ(feed.read, Feed::kTotal);
    EXPECT_EQ(feed.mismatches, 0u);
    EXPECT_EQ(wqGetRingBufferDataSize(feed.ring), 0u);
    EXPECT_EQ(wqReleaseThread(writer), 0);
    EXPECT_EQ(wqReleaseThread(reader), 0);
    // Released only after both threads are done with it.
    wqReleaseRingBuffer(feed.ring);
    EXPECT_EQ(wqGetRingBufferAddress(feed.ring), nullptr);
}

TEST(KernelTime, PerformanceCounterCountsFromTheLastReset) {
    const f64 frequency = wqGetPerformanceFrequency();
    ASSERT_GT(frequency, 0.0);
    wqSleep(20);
    wqResetPerformanceCounter();
    const u32 since_reset = wqGetPerformanceCounter();
    // The frequency is in counts per second: at 10000000, the limit is 5000000.
    EXPECT_LT(since_reset, u32(frequency / 2));   // well below half a second
    wqSleep(20);
    EXPECT_GT(wqGetPerformanceCounter(), since_reset);
}

TEST(KernelTime, ClockAndTickCount) {
    u16 words[6] = {};
    SYSTEMTIME before;
    GetLocalTime(&before);
    wqGetTime(words);
    // Only the year is compared with the earlier reading. The month, day, hour, minute and second
    // are checked for range, since they can change between the two calls.
    EXPECT_EQ(words[0], before.wYear);
    EXPECT_GE(words[1], 1);
    EXPECT_LE(words[1], 12);
    EXPECT_GE(words[2], 1);
    EXPECT_LE(words[2], 31);
    EXPECT_LE(words[3], 23);
    EXPECT_LE(words[4], 59);
    EXPECT_LE(words[5], 59);
    wqGetTime(nullptr);   // does nothing

    const s64 now = s64(std::time(nullptr));
    // The two clocks are read one after the other, so a second may pass in between; 2 leaves room
    // for that.
    EXPECT_LE(std::llabs(s64(wqGetTimeSec()) - now), 2);

    const u32 ticks = wqGetTickCount();
    wqSleep(40);
    // Unsigned subtraction stays right across a wrap: from 0xFFFFFFF0 to 0x18 is 40. Half of the
    // 40 ms is enough, since the tick count moves in coarse steps.
    EXPECT_GE(wqGetTickCount() - ticks, 20u);
}

}  // namespace
