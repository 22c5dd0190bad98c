// Layouts drawn from the pack's pictures over a recorded draw library: links that take the
// source part's rectangle, scales and style from the source layout's table, digits shown by
// links, hidden parts, depths, and the style colour rule.
#include <cmath>
#include <limits>

#include "layouts.h"
#include "picture_fixture.h"

namespace {

using namespace picture_test;

// A digit layout: ten parts, the digit pictures' rectangles; and a score layout of three parts.
struct LayoutFixture : Pictures {
    sprite_layout_style digit_styles[1] = { { 0.0f, 0.5f, 0 } };
    sprite_layout_style score_styles[2] = { { 0.0f, 1.0f, 0 }, { 0.0f, 0.25f, 0 } };
    sprite_layout_part digit_parts[10]{};
    sprite_layout_part score_parts[3]{};
    sprite_layout digits{ 10, digit_parts, digit_styles, 1 };
    sprite_layout score{ 3, score_parts, score_styles, 2 };

    void SetUp() override {
        Pictures::SetUp();
        layout_register_clear();
        for (s32 i = 0; i < 10; ++i)
            digit_parts[i] = { 0, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0, 1, layout_link_none };
        for (s32 i = 0; i < 3; ++i)
            score_parts[i] = { 100 + 20 * i, 200, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 2.0f, 1, 1, layout_link_none };
        open();
        load(picture_group_system);
        forget_draws();
    }
    void TearDown() override {
        layout_register_clear();
        Pictures::TearDown();
    }
};

TEST_F(LayoutFixture, ALinkedPartTakesScaleAndStyleFromTheSourceLayout) {
    sprite_link_part(&score, 1, &digits, 4);
    // The alpha goes straight to the sprite: below 1 it is blended and queued, so read the
    // record the queue would draw through the drawn quad's colour.
    sprite_draw_part(picture_credit_label, &score, 1, 1.0f);
    sprite_draw_part(picture_credit_label, &score, 0, 1.0f);
    render_flush_queue();
    ASSERT_EQ(rr::g.primitives.size(), 2u);
    render_screen_vertex linked[4], plain[4];
    // The queue draws far to near: part 0 (depth 15.2) before part 1 (15.19999).
    std::memcpy(plain, rr::g.primitives[0].data(), sizeof plain);
    std::memcpy(linked, rr::g.primitives[1].data(), sizeof linked);
    EXPECT_EQ(linked[0].colour >> 24, 127u) << "alpha 0.5 of the digit layout's style, not 0.25 of its own";
    EXPECT_EQ(plain[0].colour >> 24, 63u) << "the unlinked part keeps its own style 1 (0.25)";
    EXPECT_EQ(linked[1].x - linked[2].x, 128 * 0.5f) << "the source part's scale";
    EXPECT_EQ(plain[1].x - plain[2].x, 128 * 2.0f);
    EXPECT_EQ(linked[2].x, 120.0f) << "the position stays the part's own";
}

TEST_F(LayoutFixture, DigitsShowByLinksWithLeadingZerosHiddenUnlessPadded) {
    struct Case {
        u32 value;
        u32 zero_pad;
        s32 links[3];     // the digit part each score part links to
        u8 visible[3];
    };
    const Case cases[] = {
        { 42, 0, { 0, 4, 2 }, { 0, 1, 1 } },
        { 42, 1, { 0, 4, 2 }, { 1, 1, 1 } },
        { 0, 0, { 0, 0, 0 }, { 0, 0, 1 } },
        { 1234, 0, { 2, 3, 4 }, { 1, 1, 1 } },   // only the last three digits have parts
    };
    for (const Case& c : cases) {
        sprite_set_part_digits(&score, 0, 3, c.zero_pad, &digits, c.value);
        for (s32 i = 0; i < 3; ++i) {
            const sprite_layout* source = nullptr;
            s32 part = -1;
            ASSERT_EQ(layout_part_link(score_parts[i], &source, &part, nullptr), 1u);
            EXPECT_EQ(source, &digits);
            EXPECT_EQ(part, c.links[i]) << c.value << " part " << i;
            EXPECT_EQ(score_parts[i].visible, c.visible[i]) << c.value << " part " << i;
        }
    }
    sprite_set_part_digits(&score, 1, 3, 0, &digits, 5);   // past the last part: nothing changes
    EXPECT_EQ(score_parts[2].visible, 1u);
}

TEST_F(LayoutFixture, HiddenPartsAndBadIndexesDrawNothingAndLaterPartsLieInFront) {
    sprite_show_part(&score, -1, 0);
    sprite_show_part(&score, 2, 1);
    sprite_draw_all_parts(picture_credit_label, &score, 4.0f);   // alpha above 1: drawn at once
    sprite_draw_part_range(picture_credit_label, &score, 2, 5, 4.0f);
    sprite_draw_part(picture_credit_label, &score, -1, 4.0f);
    sprite_draw_part(0, &score, 2, 4.0f);
    sprite_draw_part(picture_credit_label, nullptr, 2, 4.0f);
    score_parts[2].style = 7;                                     // past the style table
    sprite_draw_part(picture_credit_label, &score, 2, 4.0f);
    score_parts[2].style = 0;
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 2u) << "part 2 from the whole layout and from the range";
    EXPECT_EQ(d[0], (Drawn{ picture_credit_label, 140, 200, 0, 0 }));
    render_screen_vertex v[4];
    std::memcpy(v, rr::g.primitives[0].data(), sizeof v);
    EXPECT_FLOAT_EQ(v[0].z, render_sprite_z(15.2f - 2 * 0.00001f));

    // A link whose source layout left the register leads nowhere.
    forget_draws();
    sprite_link_part(&score, 2, &digits, 3);
    layout_register_clear();
    sprite_draw_part(picture_credit_label, &score, 2, 4.0f);
    EXPECT_TRUE(drawn().empty());
}

TEST(LayoutStyle, ColoursBecomeIntegersByTruncation) {
    const std::pair<f32, u32> cases[] = {
        { 0.0f, 0 }, { 16384.9f, 16384 }, { -16384.5f, 0xFFFFC000u }, { 3e9f, 0 }, { -3e9f, 0 },
        { std::numeric_limits<f32>::quiet_NaN(), 0 }, { std::numeric_limits<f32>::infinity(), 0 },
    };
    for (const auto& [colour, expected] : cases) EXPECT_EQ(layout_style_colour(colour), expected) << colour;
}

}  // namespace
