#include "sync_win32.h"

namespace {
constexpr LONG kMaxWaiters = 128;  // the semaphore's maximum count
}

Condition::Condition() {
    InitializeCriticalSection(&section_);
    semaphore_ = CreateSemaphoreA(nullptr, 0, kMaxWaiters, nullptr);
    woken_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

Condition::~Condition() {
    if (semaphore_) CloseHandle(semaphore_);
    if (woken_) CloseHandle(woken_);
    DeleteCriticalSection(&section_);
}

void Condition::enter() { EnterCriticalSection(&section_); }

void Condition::leave() { LeaveCriticalSection(&section_); }

void Condition::wait() {
    if (!valid()) {  // without its handles it cannot block: let the caller poll its predicate
        leave();
        Sleep(1);
        enter();
        return;
    }
    ++waiters_;
    leave();
    WaitForSingleObject(semaphore_, INFINITE);
    if (InterlockedDecrement(&to_wake_) == 0) SetEvent(woken_);
    enter();
}

void Condition::broadcast() {
    if (waiters_ == 0 || !valid()) return;
    LONG remaining = LONG(waiters_);
    waiters_ = 0;
    InterlockedExchange(&to_wake_, remaining);
    // More waiters than the semaphore can count: release what fits and let them drain it.
    while (remaining > 0) {
        const LONG n = remaining < kMaxWaiters ? remaining : kMaxWaiters;
        if (ReleaseSemaphore(semaphore_, n, nullptr)) remaining -= n;
        else Sleep(0);
    }
    // Holding the section until all of them woke keeps new waiters off the semaphore.
    WaitForSingleObject(woken_, INFINITE);
}

Completion::Completion() : own_(std::in_place), condition_(*own_) {}

Completion::Completion(Condition& shared) : condition_(shared) {}

void Completion::wait() {
    condition_.enter();
    while (!done_) condition_.wait();
    condition_.leave();
}

void Completion::signal() {
    condition_.enter();
    done_ = true;
    condition_.broadcast();
    condition_.leave();
}

void Completion::reset() {
    condition_.enter();
    done_ = false;
    condition_.leave();
}

bool Completion::done() {
    condition_.enter();
    const bool result = done_;
    condition_.leave();
    return result;
}
