// The shadow colour: each channel x 255, truncated and clamped, packed as ARGB.
#include <gtest/gtest.h>

#include "draw_context.h"
#include "wq_draw.h"

namespace {

struct ShadowCase { f32 r, g, b, a; u32 packed; };
const ShadowCase kShadowCases[] = {
    { 0, 0, 0, 0.5f, 0x7F000000 },               // the game's reset value, as initialise sets it
    { 0, 0, 0, 2.0f, 0xFF000000 },               // clamped above
    { 1.0f, 0.5f, -1.0f, 1.0f, 0xFFFF7F00 },     // clamped below, truncated in between
};

TEST(ShadowColour, ChannelsClampAndTruncate) {
    for (const ShadowCase& c : kShadowCases) {
        EXPECT_EQ(wqSetShadowColor(c.r, c.g, c.b, c.a), 0);
        EXPECT_EQ(drawCore().shadow_colour, c.packed) << c.r << "," << c.g << "," << c.b << "," << c.a;
    }
}

} // namespace
