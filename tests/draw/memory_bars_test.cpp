// The memory bars' spans: used runs between gaps, blocks by category, one pixel at least.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "memory_bars.h"

namespace {

constexpr uintptr_t kBase = 0x10000;

using Spans = std::vector<std::pair<f32, f32>>;

// A 1000-byte pool on a 100-pixel bar at x 20.
Spans plainBar(const std::vector<std::pair<uintptr_t, u64>>& gaps) {
    MemoryBarWalk w;
    memoryBarStart(w, 20, 0, 100, 10, kBase, 1000);
    Spans out;
    f32 a, b;
    for (const auto& g : gaps)
        if (memoryBarGap(w, kBase + g.first, g.second, &a, &b)) out.push_back({a, b});
    if (memoryBarFinish(w, &a, &b)) out.push_back({a, b});
    return out;
}

TEST(MemoryBars, UsedSpansLieBetweenTheGaps) {
    EXPECT_EQ(plainBar({{100, 200}, {500, 100}}), (Spans{{20, 30}, {50, 70}, {80, 120}}));
    EXPECT_EQ(plainBar({{0, 1000}}), Spans{});                   // all free: nothing used to draw
    EXPECT_EQ(plainBar({{0, 400}, {400, 600}}), Spans{});
    EXPECT_EQ(plainBar({}), (Spans{{20, 120}}));                 // no gap: all used
    EXPECT_EQ(plainBar({{0, 999}}), (Spans{{119, 120}}));        // the last byte, one pixel at the end
    EXPECT_EQ(plainBar({{300, 5000}}), (Spans{{20, 50}}));       // a gap past the end is cut
}

TEST(MemoryBars, BlocksByAddressOnePixelAtLeast) {
    MemoryBarWalk w;
    memoryBarStart(w, 20, 0, 100, 10, kBase, 1000);
    f32 a = 0, b = 0;
    ASSERT_TRUE(memoryBarBlock(w, kBase + 500, 1, &a, &b));  // a one-byte block
    EXPECT_FLOAT_EQ(a, 70);
    EXPECT_FLOAT_EQ(b, 71);
    ASSERT_TRUE(memoryBarBlock(w, kBase + 100, 250, &a, &b));
    EXPECT_FLOAT_EQ(a, 30);
    EXPECT_FLOAT_EQ(b, 55);
    EXPECT_FALSE(memoryBarBlock(w, kBase + 100, 0, &a, &b));
    EXPECT_FALSE(memoryBarBlock(w, kBase - 50, 20, &a, &b));  // wholly before the pool

    memoryBarStart(w, 20, 0, 100, 10, kBase, 0);              // a pool of no size draws nothing
    EXPECT_FALSE(memoryBarBlock(w, kBase, 10, &a, &b));
    EXPECT_FALSE(memoryBarFinish(w, &a, &b));
}

TEST(MemoryBars, CategoryColours) {
    const std::pair<u32, u32> cases[] = {{0, 0xFF0000FF}, {3, 0xFF000000}, {8, 0xFF00FF00}, {9, 0xFFFF0000},
                                         {10, 0xFF00FFFF}, {12, 0xFFFFA0A0}, {15, 0xFF000000}, {25, 0xFFFF0000}};
    for (const auto& [category, colour] : cases) EXPECT_EQ(memoryCategoryColour(category), colour) << category;
}

}  // namespace
