// Configuration defaults and screen-mode requests.
#include <gtest/gtest.h>

#include "configuration.h"

namespace {

TEST(Configuration, DefaultsAndRounding) {
    DrawConfiguration c = configurationDefaults();
    EXPECT_EQ(c.word[1], 0x100000u);
    EXPECT_EQ(c.word[3], 512u);
    EXPECT_EQ(c.word[5], 60u);
    EXPECT_EQ(c.word[6], 0x80000u);
    // 0x140001 is one past a multiple of 64 and goes up to the next one, 0x140040. Steps of 32
    // would give 0x140020 and steps of 128 would give 0x140080, so this value pins the
    // granularity.
    c.word[1] = 0x140001;
    c.word[3] = 0;
    c.word[6] = 0;
    c.word[5] = 0;  // the stack depth keeps a 0
    configurationApplyDefaults(c);
    EXPECT_EQ(c.word[1], 0x140040u);
    EXPECT_EQ(c.word[3], 512u);
    EXPECT_EQ(c.word[6], 0x80000u);
    EXPECT_EQ(c.word[5], 0u);
    // A zero in word 1 takes the default; rounding alone would leave it at 0.
    c.word[1] = 0;
    configurationApplyDefaults(c);
    EXPECT_EQ(c.word[1], 0x100000u);
}

TEST(Configuration, NumberedScreenModes) {
    struct Case { u32 number, width, height, flags; };
    // Numbers 10 and 36 have no mode: they give a 0 by 0 size, while the bit depths checked in the
    // loop stay filled in.
    const Case cases[] = {{0, 256, 224, 0}, {1, 256, 448, 0}, {9, 640, 448, 0}, {32, 640, 480, 1},
                          {33, 640, 480, 0}, {34, 720, 480, 1}, {35, 720, 480, 0}, {10, 0, 0, 0}, {36, 0, 0, 0}};
    for (const auto& c : cases) {
        const ScreenMode m = screenModeFromNumber(c.number);
        EXPECT_EQ(m.width, c.width) << c.number;
        EXPECT_EQ(m.height, c.height) << c.number;
        EXPECT_EQ(m.flags, c.flags) << c.number;
        EXPECT_EQ(m.colour_bits, 32u);
        EXPECT_EQ(m.depth_bits, 24u);
        EXPECT_EQ(m.presentation, 0u);
    }
    EXPECT_EQ(vblankWaitMode(0), 1u);
    EXPECT_EQ(vblankWaitMode(1), 2u);
    EXPECT_EQ(vblankWaitMode(2), 0u);
}

}  // namespace
