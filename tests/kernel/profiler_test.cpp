// The profilers over a clock moved by hand: averages per frame, shares of the elapsed time,
// call counts, the report interval, the switch, and indices out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/fixtures/memory_files.h"
#include "profiler.h"

namespace {

u64 g_now = 0;
u64 manualNow() { return g_now; }
u64 thousandPerSecond() { return 1000; }  // one tick is one millisecond
const ProfilerClock kManualClock{manualNow, thousandPerSecond};

std::vector<std::string> g_traced;
void capture(const char* text) { g_traced.emplace_back(text); }

class Profilers : public ::testing::Test {
protected:
    void SetUp() override {
        wqfix::HeapBlocks::outstanding = 0;
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        profilerSetClock(&kManualClock);
        g_now = 1000;
        g_traced.clear();
        wqSetTraceProc(capture);
    }
    void TearDown() override {
        profilersReleaseForTest();
        wqSetTraceProc(nullptr);
        profilerSetClock(nullptr);
        kernelSetMemoryHooks(nullptr);
        EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0);
    }
};

// Each of 60 frames of 10 ms: entry 2 runs three times for 1 ms each.
TEST_F(Profilers, ReportsAveragesPerFrameOncePerInterval) {
    ASSERT_EQ(wqInitializeProfiler(4, 0), WQ_OK);
    EXPECT_EQ(wqInitializeProfiler(4, 0), WQ_ERR_NOT_SUPPORTED) << "set up once";
    wqSetProfileName(2, "draw-everything-long-name");
    wqSetProfileInterval(600);
    for (int frame = 0; frame < 60; ++frame) {
        for (int call = 0; call < 3; ++call) {
            wqBeginProfile(2);
            g_now += 1;
            wqEndProfile(2);
        }
        wqBeginProfile(3);  // begun, never measured: not reported
        g_now += 7;
        ASSERT_TRUE(g_traced.empty() || frame == 59) << "no report before the interval, frame " << frame;
        wqUpdateAllProfilers();
    }
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_EQ(g_traced[0], "WqlKrnl : [002] draw-everything:   3.00 (msec) 30.00 (percent) 3 (calls)\n");

    // The report starts the next interval from zero.
    g_traced.clear();
    wqUpdateAllProfilers();
    EXPECT_TRUE(g_traced.empty());
}

TEST_F(Profilers, IntervalZeroReportsEveryUpdateAndTheSwitchStartsAfresh) {
    ASSERT_EQ(wqInitializeSystemProfiler(1, 0), WQ_OK);
    wqSetSystemProfileInterval(0);
    wqBeginSystemProfile(0);
    g_now += 4;
    wqEndSystemProfile(0);
    wqUpdateAllProfilers();
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_NE(g_traced[0].find("[000]"), std::string::npos);
    EXPECT_NE(g_traced[0].find("  4.00 (msec) 100.00 (percent) 1 (calls)"), std::string::npos) << g_traced[0];

    wqBeginSystemProfile(0);
    g_now += 4;
    wqEndSystemProfile(0);
    wqSetSystemProfileSwitch(0);  // off: measurements are dropped and updates do nothing
    g_traced.clear();
    wqUpdateAllProfilers();
    EXPECT_TRUE(g_traced.empty());
    wqSetSystemProfileSwitch(1);
    wqUpdateAllProfilers();
    EXPECT_TRUE(g_traced.empty()) << "switched on again: nothing measured yet";
}

TEST_F(Profilers, IndicesAtOrAboveTheCountDoNothing) {
    wqBeginProfile(0);  // not set up: no entries at all
    wqEndProfile(0);
    ASSERT_EQ(wqInitializeProfiler(2, 0), WQ_OK);
    wqSetProfileInterval(0);
    wqBeginProfile(2);
    g_now += 5;
    wqEndProfile(2);
    wqSetProfileName(2, "x");
    wqSetProfileName(0, nullptr);
    wqUpdateAllProfilers();
    EXPECT_TRUE(g_traced.empty());
}

}  // namespace
