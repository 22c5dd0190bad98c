// The library's settings record and the display request built from it.
#pragma once

#include "wq_types.h"

struct DrawConfiguration {
    u32 word[8];
};
static_assert(sizeof(DrawConfiguration) == 32);

struct ScreenMode {
    u32 width, height, colour_bits, depth_bits, reserved0, flags, presentation, refresh, reserved1;
};
static_assert(sizeof(ScreenMode) == 36);

enum : u32 {
    SCREEN_WINDOWED = 1,
    SCREEN_SECOND_ADAPTER = 4,
    SCREEN_COPY_SWAP = 8,
    SCREEN_HIDDEN = 0x10,
};

enum : u32 { CONFIG_PALETTE_NO_COPY = 1, CONFIG_STATISTICS = 2 };

DrawConfiguration configurationDefaults();
void configurationApplyDefaults(DrawConfiguration& c);  // zero words 1, 3, 6 take defaults; word 1 rounds up to 64
ScreenMode screenModeFromNumber(u32 number);
ScreenMode screenModeExplicit(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits,
                              u32 presentation);
u32 vblankWaitMode(u32 presentation);  // 0 -> 1, 1 -> 2, other -> 0
