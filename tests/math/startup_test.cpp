// Start-up count, banner and the generator's initial seeding. One test walks the whole
// life of the library's state, which a process has only once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math_internal.h"
#include "wq_kernel.h"

namespace {

std::vector<std::string> g_traced;
void captureTrace(const char* text) { g_traced.emplace_back(text); }

std::vector<u32> draw(int count) {
    std::vector<u32> out;
    for (int i = 0; i < count; ++i) out.push_back(randomNext());
    return out;
}

std::vector<u32> drawAfterSeed(u32 seed, int count) {
    wqRandomize(seed);
    return draw(count);
}

TEST(MathStartup, VersionSkipsNullOutputs) {
    u32 major = 0, minor = 0, build = 0;
    wqGetMathLibraryVersion(&major, &minor, &build);
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 2u);
    EXPECT_EQ(build, 18u);
    u32 only_build = 0;
    wqGetMathLibraryVersion(nullptr, nullptr, &only_build);
    EXPECT_EQ(only_build, 18u);
    wqGetMathLibraryVersion(nullptr, nullptr, nullptr);
}

TEST(MathStartup, BannerOnceSeedOnStartAndCountedTerminate) {
    // Before any seeding the generator behaves as seeded with 4357, not as all zeros.
    const std::vector<u32> unseeded = draw(3);
    const std::vector<u32> seeded_4357 = drawAfterSeed(4357, 3);
    EXPECT_EQ(unseeded, seeded_4357);
    EXPECT_NE(unseeded[0], 0u);

    g_traced.clear();
    wqSetTraceProc(captureTrace);
    EXPECT_EQ(wqMathTerminate(), 0);  // nothing started yet
    wqRandomize(99);
    draw(5);
    EXPECT_EQ(wqMathInitialize(), 0);
    EXPECT_EQ(draw(3), seeded_4357) << "the first start seeds with 4357";
    wqRandomize(99);
    EXPECT_EQ(wqMathInitialize(), 0);
    EXPECT_EQ(wqMathInitialize(), 0);
    EXPECT_NE(draw(3), seeded_4357) << "later starts leave the generator alone";
    ASSERT_EQ(g_traced.size(), 2u) << "the banner's two lines, once";
    EXPECT_EQ(g_traced[0], "WQL Mathematics Library 2.2.18.0\n");

    EXPECT_EQ(wqMathTerminate(), 2);
    EXPECT_EQ(wqMathTerminate(), 1);
    EXPECT_EQ(wqMathTerminate(), 0);
    EXPECT_EQ(wqMathTerminate(), 0);
    // Started again from zero: a new start, so a new banner.
    EXPECT_EQ(wqMathInitialize(), 0);
    EXPECT_EQ(g_traced.size(), 4u);
    EXPECT_EQ(wqMathTerminate(), 0);
    wqSetTraceProc(nullptr);
}

}  // namespace
