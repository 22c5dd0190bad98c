/*
 * Supplies the default settings record and fills a ScreenMode from a mode number or from explicit
 * values.
 */
#include "configuration.h"

DrawConfiguration configurationDefaults() {
    DrawConfiguration c{};
    c.word[1] = 0x100000;
    c.word[3] = 512;
    c.word[5] = 60;
    c.word[6] = 0x80000;
    return c;
}

void configurationApplyDefaults(DrawConfiguration& c) {
    // Adding 63 and clearing the low six bits rounds up: 100 becomes 163 and then 128, while 128
    // stays 128.
    c.word[1] = c.word[1] == 0 ? 0x100000 : (c.word[1] + 63u) & ~63u;
    if (c.word[3] == 0) c.word[3] = 512;
    if (c.word[6] == 0) c.word[6] = 0x80000;
}

ScreenMode screenModeFromNumber(u32 number) {
    static const u32 kWidths[5] = {256, 320, 384, 512, 640};
    ScreenMode m{};
    m.colour_bits = 32;
    m.depth_bits = 24;
    // Even and odd neighbours share a width: 6 gives 512 by 224 and 7 gives 512 by 448. Numbers
    // outside both ranges keep a zero size.
    if (number <= 9) {
        m.width = kWidths[number / 2];
        m.height = number % 2 ? 448 : 224;
    } else if (number >= 32 && number <= 35) {
        m.width = number < 34 ? 640 : 720;
        m.height = 480;
        m.flags = number % 2 ? 0u : u32(SCREEN_WINDOWED);
    }
    return m;
}

ScreenMode screenModeExplicit(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits,
                              u32 presentation) {
    ScreenMode m{};
    m.width = width;
    m.height = height;
    m.colour_bits = colour_bits;
    m.depth_bits = depth_bits;
    m.flags = flags;
    m.presentation = presentation;
    return m;
}

u32 vblankWaitMode(u32 presentation) {
    return presentation == 0 ? 1 : presentation == 1 ? 2 : 0;
}
