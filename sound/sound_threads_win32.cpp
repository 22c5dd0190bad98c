/*
 * Runs the library's background work on two kinds of thread. SoundWorker takes jobs in order from
 * a queue built on a fixed pool of nodes, runs each with its lock released, and puts a job that
 * wants more work back at the tail. SoundEventWaiter sleeps on one event per stream plus a stop
 * event, and calls the refill function under its lock. In both, start creates the lock the other
 * methods rely on, and stop deletes it once the thread has ended.
 */
#include "sound_threads_win32.h"

s32 SoundWorker::start(int priority) {
    InitializeCriticalSection(&lock_);
    InitializeConditionVariable(&wake_);
    InitializeConditionVariable(&changed_);
    free_ = nullptr;
    for (u32 i = 0; i < kNodes; ++i) {
        nodes_[i].next = free_;
        free_ = &nodes_[i];
    }
    head_ = tail_ = nullptr;
    running_ = true;
    // Created suspended so that the priority is in place before the first job runs. running_ is
    // already true, or the loop would end at once.
    thread_ = CreateThread(nullptr, 0, threadMain, this, CREATE_SUSPENDED, nullptr);
    if (!thread_) {
        running_ = false;
        DeleteCriticalSection(&lock_);
        return -19;
    }
    SetThreadPriority(thread_, priority);
    ResumeThread(thread_);
    return 0;
}

// Lets a running job finish, while jobs still queued are dropped without a run. It waits for the
// worker thread, so a job must not call it on its own worker.
void SoundWorker::stop() {
    if (!thread_) return;
    EnterCriticalSection(&lock_);
    running_ = false;
    WakeAllConditionVariable(&wake_);
    WakeAllConditionVariable(&changed_);
    LeaveCriticalSection(&lock_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    DeleteCriticalSection(&lock_);
}

void SoundWorker::post(SoundJob* job) {
    EnterCriticalSection(&lock_);
    bool pending = false;
    // Looks at queued nodes only. A job that is running now is off the list, so posting it then
    // queues a further run and the new request is not lost.
    for (Node* n = head_; n; n = n->next) pending |= n->job == job;
    while (!pending && running_ && !free_) SleepConditionVariableCS(&changed_, &lock_, INFINITE);
    if (!pending && running_) {
        Node* node = free_;
        free_ = node->next;
        node->job = job;
        node->next = nullptr;
        (tail_ ? tail_->next : head_) = node;
        tail_ = node;
        WakeConditionVariable(&wake_);
    }
    LeaveCriticalSection(&lock_);
}

// Unlinks every node of the job and rebuilds tail_ as the last node kept: cancelling A in the
// queue A, B leaves B as head and tail. Calling it from the job itself would wait forever.
void SoundWorker::cancel(SoundJob* job) {
    if (!thread_) return;
    EnterCriticalSection(&lock_);
    Node** link = &head_;
    tail_ = nullptr;
    while (Node* n = *link) {
        if (n->job == job) {
            *link = n->next;
            n->next = free_;
            free_ = n;
        } else {
            tail_ = n;
            link = &n->next;
        }
    }
    // Tells the loop not to queue the job again if its current run returns nonzero.
    cancelled_ = job;
    while (running_job_ == job) SleepConditionVariableCS(&changed_, &lock_, INFINITE);
    cancelled_ = nullptr;
    WakeAllConditionVariable(&changed_);
    LeaveCriticalSection(&lock_);
}

DWORD WINAPI SoundWorker::threadMain(void* self) {
    static_cast<SoundWorker*>(self)->loop();
    return 0;
}

void SoundWorker::loop() {
    EnterCriticalSection(&lock_);
    for (;;) {
        while (running_ && !head_) SleepConditionVariableCS(&wake_, &lock_, INFINITE);
        if (!running_) break;
        Node* node = head_;
        head_ = node->next;
        if (!head_) tail_ = nullptr;
        // Set under the same hold of the lock that unlinks the node, so cancel finds the job
        // either in the queue or here, never in between.
        running_job_ = node->job;
        LeaveCriticalSection(&lock_);
        const s32 again = node->job->run();
        EnterCriticalSection(&lock_);
        running_job_ = nullptr;
        node->next = nullptr;
        // Going to the tail lets the other queued jobs have a turn before this one runs again.
        if (again && cancelled_ != node->job && running_) {
            (tail_ ? tail_->next : head_) = node;
            tail_ = node;
        } else {
            node->next = free_;
            free_ = node;
        }
        WakeAllConditionVariable(&changed_);
    }
    LeaveCriticalSection(&lock_);
}

s32 SoundEventWaiter::start(u32 n, SoundRefillProc refill) {
    // WaitForMultipleObjects takes at most 64 handles, and the stop event at index n_ needs one of
    // them, which leaves 63 streams.
    n_ = n < kMaxStreams ? n : kMaxStreams;
    refill_ = refill;
    for (u32 i = 0; i <= n_; ++i) {
        events_[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!events_[i]) return stop(), -19;
    }
    for (u32 i = 0; i < n_; ++i) streams_[i] = nullptr;
    InitializeCriticalSection(&lock_);
    thread_ = CreateThread(nullptr, 0, threadMain, this, CREATE_SUSPENDED, nullptr);
    if (!thread_) {
        // stop() deletes the lock only when there is a thread, so here it has to be done by hand.
        DeleteCriticalSection(&lock_);
        stop();
        return -19;
    }
    SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
    ResumeThread(thread_);
    return 0;
}

void SoundEventWaiter::stop() {
    if (thread_) {
        SetEvent(events_[n_]);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
        DeleteCriticalSection(&lock_);
    }
    for (u32 i = 0; i <= n_; ++i) {
        if (events_[i]) CloseHandle(events_[i]);
        events_[i] = nullptr;
    }
    n_ = 0;
}

void SoundEventWaiter::registerStream(u32 index, void* stream) {
    EnterCriticalSection(&lock_);
    if (index < n_) streams_[index] = stream;
    LeaveCriticalSection(&lock_);
}

void SoundEventWaiter::unregisterStream(u32 index) {
    EnterCriticalSection(&lock_);
    if (index < n_) {
        streams_[index] = nullptr;
        // Drops a signal that is still pending, or the next stream registered at this index would
        // be refilled for it. Because refills run under the same lock, none is in progress for the
        // old stream when this returns.
        ResetEvent(events_[index]);
    }
    LeaveCriticalSection(&lock_);
}

DWORD WINAPI SoundEventWaiter::threadMain(void* self) {
    static_cast<SoundEventWaiter*>(self)->loop();
    return 0;
}

void SoundEventWaiter::loop() {
    for (;;) {
        const DWORD got = WaitForMultipleObjects(n_ + 1, events_, FALSE, INFINITE);
        if (got < WAIT_OBJECT_0 || got > WAIT_OBJECT_0 + n_) return;   // a failed wait ends the thread too
        const u32 i = got - WAIT_OBJECT_0;
        if (i == n_) return;
        EnterCriticalSection(&lock_);
        // An event can fire after its stream was unregistered, so an empty slot is skipped. A
        // refill that returns 0 ends the stream, and its slot is cleared here.
        if (!streams_[i] || refill_(streams_[i]) == 0) {
            streams_[i] = nullptr;
            ResetEvent(events_[i]);
        }
        LeaveCriticalSection(&lock_);
    }
}
