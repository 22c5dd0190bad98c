// The options menu's text: which picture each character draws, where, at what scale, depth,
// alpha and tint, the gaps of characters without a picture, and the whole-caption picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework_services.h"
#include "options_pictures.h"
#include "options_screen.h"
#include "render_states.h"

namespace {

struct Draw {
    u32 picture;
    f64 x, y, depth, scale_x, scale_y, colour, alpha, blend, flags;
    f32 r, g, b;   // the tint while it was drawn
};
std::vector<Draw> g_draws;

void record_call(const char* name, const f64* a, u32 count) {
    if (std::strcmp(name, "sprite_draw_params") != 0 || count < 10) return;
    g_draws.push_back({ u32(a[0]), a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], g_render.tint[0],
                        g_render.tint[1], g_render.tint[2] });
}

struct OptionsText : ::testing::Test {
    void SetUp() override {
        g_draws.clear();
        g_standin_call_hook = record_call;
        render_set_tint(1.0f, 1.0f, 1.0f);
    }
    void TearDown() override { g_standin_call_hook = nullptr; }
};

struct Placed {
    u32 picture;
    f64 x, y, scale_x, scale_y;
};

void expect_placed(const std::vector<Placed>& want, const std::string& what) {
    ASSERT_EQ(g_draws.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(what + ", picture " + std::to_string(i));
        EXPECT_EQ(g_draws[i].picture, want[i].picture);
        EXPECT_FLOAT_EQ(g_draws[i].x, want[i].x);
        EXPECT_FLOAT_EQ(g_draws[i].y, want[i].y);
        EXPECT_FLOAT_EQ(g_draws[i].scale_x, want[i].scale_x);
        EXPECT_FLOAT_EQ(g_draws[i].scale_y, want[i].scale_y);
    }
}

// Column 2, row 3: the pen starts at (32, 84). One-byte characters advance 16, two-byte ones
// 32, whether or not they have a picture.
TEST_F(OptionsText, CharactersPicturesPlacesAndGaps) {
    struct Case {
        const char* what;
        const char* text;
        u32 flags;
        std::vector<Placed> want;
    };
    const Case cases[] = {
        { "digits, capitals and colon", "A9:Z", 1,
          { { 2424, 32, 84, 1, 1 }, { 2423, 48, 84, 1, 1 }, { 2427, 64, 84, 1, 1 }, { 2479, 80, 84, 1, 1 } } },
        { "the capitals' four ranges", "DKLRST", 1,
          { { 2428, 32, 84, 1, 1 }, { 2435, 48, 84, 1, 1 }, { 2437, 64, 84, 1, 1 }, { 2443, 80, 84, 1, 1 },
            { 2445, 96, 84, 1, 1 }, { 2473, 112, 84, 1, 1 } } },
        { "small letters drawn 7 lower", "alm~", 1,
          { { 2446, 32, 91, 1, 1 }, { 2457, 48, 91, 1, 1 }, { 2459, 64, 91, 1, 1 }, { 2548, 80, 84, 1, 1 } } },
        { "C and G 3 left, the slash 1 right and 4 down", "C/G", 1,
          { { 2426, 29, 84, 1, 1 }, { 2458, 49, 88, 1, 1 }, { 2431, 61, 84, 1, 1 } } },
        { "flag 0x80 keeps C and G in place", "CG", 0x81, { { 2426, 32, 84, 1, 1 }, { 2431, 48, 84, 1, 1 } } },
        { "one-byte characters without a picture leave gaps", "A #\xb1z", 1,
          { { 2424, 32, 84, 1, 1 }, { 2472, 96, 91, 1, 1 } } },
        // 級, あ (no picture), レ, then a one-byte letter.
        { "two-byte glyphs, an unknown one a gap", "\x8b\x89\x82\xa0\x83\x8c" "A", 1,
          { { 2255, 36, 83, 1.4, 1.2 }, { 2260, 100, 83, 1.4, 1.2 }, { 2424, 128, 84, 1, 1 } } },
        { "a lead byte cut by the end draws nothing more", "A\x82", 1, { { 2424, 32, 84, 1, 1 } } },
        { "the best-time caption is one picture", options_best_time_text, 1, { { 2254, 69, 91, 0.9, 1 } } },
    };
    for (const Case& c : cases) {
        g_draws.clear();
        options_draw_text(2, 3, c.text, c.flags);
        expect_placed(c.want, c.what);
    }
}

TEST_F(OptionsText, EveryPictureGoesThroughTheTintedWholeTextureDraw) {
    options_draw_text(2, 3, "Ab\x8b\x89", 1);
    ASSERT_EQ(g_draws.size(), 3u);
    for (const Draw& d : g_draws) {
        EXPECT_FLOAT_EQ(d.depth, 1.0);
        EXPECT_FLOAT_EQ(d.alpha, 1.0);
        EXPECT_EQ(d.colour, 1.0);
        EXPECT_EQ(d.blend, -1.0);
        EXPECT_EQ(d.flags, 0x2000);
    }
}

TEST_F(OptionsText, FlagsPlaceScaleFadeAndTint) {
    // Centred: 4 characters of 8 pixels either side of 320.
    options_draw_text(2, 3, "EXIT", 2);
    ASSERT_EQ(g_draws.size(), 4u);
    EXPECT_FLOAT_EQ(g_draws[0].x, 288.0);
    EXPECT_FLOAT_EQ(g_draws[0].y, 84.0);

    // Pixels at scale 0.8; the advance stays that of the grid, the offsets too.
    g_draws.clear();
    options_draw_text(100, 50, "a\x8b\x89", 4);
    expect_placed({ { 2446, 100, 57, 0.8, 0.8 }, { 2255, 120, 49, 1.12, 0.96 } }, "pixels");

    struct Case {
        u32 flags;
        f64 depth, alpha;
        f32 r, g, b;
    };
    const Case cases[] = {
        { 1, 1.0, 1.0, 1, 1, 1 },          { 8, 1.0, 0.5, 1, 1, 1 },         { 0x110, 0.9, 1.0, 1, 0, 0 },
        { 0x40, 1.0, 1.0, 0.6f, 0.6f, 0.6f }, { 0x200, 1.0, 1.0, 0.5f, 0.5f, 0.5f }, { 0x118, 0.9, 0.5, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        g_draws.clear();
        options_draw_text(2, 3, "A", c.flags);
        ASSERT_EQ(g_draws.size(), 1u);
        EXPECT_FLOAT_EQ(g_draws[0].depth, c.depth);
        EXPECT_FLOAT_EQ(g_draws[0].alpha, c.alpha);
        EXPECT_FLOAT_EQ(g_draws[0].r, c.r);
        EXPECT_FLOAT_EQ(g_draws[0].g, c.g);
        EXPECT_FLOAT_EQ(g_draws[0].b, c.b);
        // White again afterwards, so the draws that follow are not tinted.
        EXPECT_FLOAT_EQ(g_render.tint[0], 1.0f);
        EXPECT_FLOAT_EQ(g_render.tint[1], 1.0f);
        EXPECT_FLOAT_EQ(g_render.tint[2], 1.0f);
    }
}

TEST_F(OptionsText, BackdropIsTwentyTilesFiveARow) {
    g_standin_call_hook = [](const char* name, const f64* a, u32 count) {
        if (std::strcmp(name, "sprite_draw_params") == 0 && count >= 4) g_draws.push_back({ u32(a[0]), a[1], a[2], a[3] });
    };
    options_draw_backdrop();
    ASSERT_EQ(g_draws.size(), 20u);
    for (u32 k = 0; k < 20; ++k) {
        EXPECT_EQ(g_draws[k].picture, 241 + k);
        EXPECT_FLOAT_EQ(g_draws[k].x, (k % 5) * 128.0);
        EXPECT_FLOAT_EQ(g_draws[k].y, (k / 5) * 128.0);
        EXPECT_FLOAT_EQ(g_draws[k].depth, 200.0);
    }
}

} // namespace
