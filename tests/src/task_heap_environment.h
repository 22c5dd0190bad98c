// The system pool the game's task heap allocates from, made once for a whole test program
// as the game makes it: natively through the kernel's own start-up step, under Wine through
// the kernel library. Every task left over is freed before the pool goes.
#pragma once

#include <gtest/gtest.h>

#include "task_tree.h"
#include "wq_kernel.h"
#ifdef WQ_NATIVE
#include "kernel_internal.h"
#endif

class TaskHeapEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
#ifdef WQ_NATIVE
        ASSERT_EQ(memorySystemStart(0x1000000, 4000), 0);
#else
        ASSERT_EQ(wqInitializeEx(0x1000000, 4000), 0);
#endif
        started();
    }
    void TearDown() override {
        task_release_all();
#ifdef WQ_NATIVE
        memorySystemStop();
#else
        wqTerminate();
#endif
    }

protected:
    virtual void started() {}   // runs once the pool is there, before the first test
};
