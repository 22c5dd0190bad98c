// A call run on a thread of its own, so that a test can bound its wait for a call that
// might block for ever: a call that never returns is left behind (and its test fails)
// instead of hanging the run.
#pragma once

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

class HelperThread {
public:
    explicit HelperThread(std::function<void()> call) : call_(new std::function<void()>(std::move(call))) {
        handle_ = CreateThread(nullptr, 0, &HelperThread::entry, call_, 0, nullptr);
    }
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;
    ~HelperThread() {
        if (!handle_) {
            delete call_;
        } else if (!abandoned_ && finishedWithin(10000)) {
            delete call_;
            CloseHandle(handle_);
        } else if (!abandoned_) {
            ADD_FAILURE() << "a helper call never returned";
        }
    }
    void abandon() { abandoned_ = true; }  // its test failed already: do not wait for it
    bool finishedWithin(DWORD milliseconds) {
        return handle_ && WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
    }

private:
    static DWORD WINAPI entry(void* call) {
        (*static_cast<std::function<void()>*>(call))();
        return 0;
    }
    std::function<void()>* call_;
    HANDLE handle_ = nullptr;
    bool abandoned_ = false;
};
