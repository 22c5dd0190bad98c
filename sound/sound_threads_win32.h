// The sound library's threads: the notification thread that waits on every output buffer's
// event, and the two job workers (source reads and plug-in decoding).
#pragma once

#include <windows.h>

#include "wq_types.h"

class SoundJob {
public:
    virtual s32 run() = 0;   // nonzero: run again later
};

class SoundWorker {
public:
    s32 start(int priority);            // 0, or -19 when the thread cannot be made
    void stop();                        // the thread has ended when this returns
    void post(SoundJob* job);           // waits for a free node; a job already pending is not added twice
    void cancel(SoundJob* job);         // removes it and waits while it runs
    bool started() const { return thread_ != nullptr; }

private:
    static DWORD WINAPI threadMain(void* self);
    void loop();

    struct Node { SoundJob* job; Node* next; };
    static constexpr u32 kNodes = 64;
    Node nodes_[kNodes];
    Node* free_ = nullptr;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    SoundJob* running_job_ = nullptr;
    SoundJob* cancelled_ = nullptr;
    bool running_ = false;
    CRITICAL_SECTION lock_;
    CONDITION_VARIABLE wake_;       // a job was posted, or the worker is stopping
    CONDITION_VARIABLE changed_;    // a node came free or a job finished
    HANDLE thread_ = nullptr;
};

// Called on the notification thread, under the waiter's lock; 0 when the stream finished.
using SoundRefillProc = s32 (*)(void* stream);

class SoundEventWaiter {
public:
    s32 start(u32 n, SoundRefillProc refill);   // 0, or -19
    void stop();                                // signals the stop event and waits for the thread
    HANDLE event(u32 index) const { return events_[index]; }
    void registerStream(u32 index, void* stream);
    void unregisterStream(u32 index);
    CRITICAL_SECTION& lock() { return lock_; }

private:
    static DWORD WINAPI threadMain(void* self);
    void loop();

    static constexpr u32 kMaxStreams = MAXIMUM_WAIT_OBJECTS - 1;
    u32 n_ = 0;
    HANDLE events_[kMaxStreams + 1] = {};
    void* streams_[kMaxStreams] = {};
    SoundRefillProc refill_ = nullptr;
    CRITICAL_SECTION lock_;
    HANDLE thread_ = nullptr;

public:
    static constexpr u32 kLimit = kMaxStreams;
};
