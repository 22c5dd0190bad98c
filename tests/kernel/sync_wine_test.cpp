// Conditions and completions. They are internal to the kernel DLL and not exported, so the
// test program builds its own copy of them.
#include "sync_win32.cpp"

#include <gtest/gtest.h>

#include "helper_thread_win32.h"

#include <functional>
#include <memory>
#include <vector>

namespace {


TEST(Completion, WaitReturnsOnceSignalledUntilReset) {
    Completion completion;
    EXPECT_FALSE(completion.done());
    {
        HelperThread waiter([&] { completion.wait(); });
        EXPECT_FALSE(waiter.finishedWithin(150));
        completion.signal();
        EXPECT_TRUE(waiter.finishedWithin(5000));
    }
    EXPECT_TRUE(completion.done());
    {
        HelperThread again([&] { completion.wait(); });
        EXPECT_TRUE(again.finishedWithin(1000));   // stays signalled
    }
    completion.reset();
    HelperThread blocked([&] { completion.wait(); });
    EXPECT_FALSE(blocked.finishedWithin(150));
    completion.signal();
    EXPECT_TRUE(blocked.finishedWithin(5000));
}

TEST(Completion, OneSignalWakesEveryWaiter) {
    Completion completion;
    std::vector<std::unique_ptr<HelperThread>> waiters;
    for (int i = 0; i < 12; ++i) waiters.push_back(std::make_unique<HelperThread>([&] { completion.wait(); }));
    Sleep(100);   // most of them are asleep on the semaphore by now
    completion.signal();
    for (auto& waiter : waiters) EXPECT_TRUE(waiter->finishedWithin(5000));
}

// Many completions over one condition, signalled one at a time while woken waiters go back
// to sleep: a waiter that took a count meant for another would leave that one asleep with
// its completion done, and the rounds would stall. Busy threads on every core make waiters
// lose the processor between leaving the section and reaching the semaphore.
struct Rounds {
    static constexpr int kWorkers = 16;
    static constexpr int kRounds = 400;
    Condition shared;
    std::vector<std::unique_ptr<Completion>> go, ack;
    volatile LONG stop_spinning = 0;
    Rounds() {
        for (int i = 0; i < kWorkers; ++i) {
            go.push_back(std::make_unique<Completion>(shared));
            ack.push_back(std::make_unique<Completion>(shared));
        }
    }
};

TEST(Condition, SharedByManyCompletionsLosesNoWakeup) {
    auto* rounds = new Rounds;   // leaked when a thread is left behind on its condition
    ASSERT_TRUE(rounds->shared.valid());
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    std::vector<std::unique_ptr<HelperThread>> spinners, workers;
    for (DWORD i = 0; i < system.dwNumberOfProcessors + 4; ++i)
        spinners.push_back(std::make_unique<HelperThread>([rounds] { while (!rounds->stop_spinning) {} }));
    for (int i = 0; i < Rounds::kWorkers; ++i) {
        workers.push_back(std::make_unique<HelperThread>([rounds, i] {
            for (int r = 0; r < Rounds::kRounds; ++r) {
                rounds->go[i]->wait();
                rounds->go[i]->reset();
                rounds->ack[i]->signal();
            }
        }));
    }
    auto driver = std::make_unique<HelperThread>([rounds] {
        for (int r = 0; r < Rounds::kRounds; ++r) {
            for (auto& go : rounds->go) go->signal();
            for (auto& ack : rounds->ack) {
                ack->wait();
                ack->reset();
            }
        }
    });
    const bool finished = driver->finishedWithin(60000);
    InterlockedExchange(&rounds->stop_spinning, 1);
    EXPECT_TRUE(finished) << "the rounds stalled: a wakeup was lost";
    if (!finished) {
        driver->abandon();
        for (auto& worker : workers) worker->abandon();
        return;
    }
    for (auto& worker : workers) EXPECT_TRUE(worker->finishedWithin(5000));
    workers.clear();
    spinners.clear();
    delete rounds;
}

}  // namespace
