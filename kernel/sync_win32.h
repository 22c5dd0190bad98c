// Condition and completion objects for the kernel's own threads (file system, request
// worker). A condition is a critical section, a waiter count and a semaphore; callers
// hold the section around wait and broadcast and re-check their predicate after waking.
#pragma once

#include <windows.h>

#include <optional>

#include "wq_types.h"

class Condition {
public:
    Condition();
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    bool valid() const { return semaphore_ && woken_; }  // false when its handles could not be made
    void enter();
    void leave();
    void wait();       // section held: sleeps until the next broadcast, holds the section again after
    void broadcast();  // section held: wakes every thread waiting now

private:
    CRITICAL_SECTION section_;
    u32 waiters_ = 0;
    HANDLE semaphore_ = nullptr;  // initial count 0, maximum 128
    // Woken waiters count themselves out; the broadcaster keeps the section until the last
    // of them has taken its count, so a later waiter cannot take a count meant for another.
    volatile LONG to_wake_ = 0;
    HANDLE woken_ = nullptr;      // auto-reset, set by the last woken waiter
};

// A one-shot signal over a condition: wait returns once signal was called (and stays
// returning at once until reset). Completions may share one condition.
class Completion {
public:
    Completion();                                 // over a condition of its own
    explicit Completion(Condition& shared);       // over a caller's condition
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    void wait();
    void signal();
    void reset();
    bool done();

private:
    std::optional<Condition> own_;
    Condition& condition_;
    bool done_ = false;  // changed only inside the condition's section
};
