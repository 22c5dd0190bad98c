// Sprites of the pack's pictures over a recorded draw library: numbers as digit pictures, the
// deferred queue with its layers and its 28 records, pictures of groups not loaded.
#include "picture_fixture.h"

namespace {

using namespace picture_test;

struct NumberCase {
    u32 value;
    s32 digits;
    bool trim;
    std::vector<std::pair<u32, f32>> expected;   // digit, x
};

TEST_F(Pictures, NumbersDrawTheirLastDigitsHighestFirst) {
    open();
    load(picture_group_system);
    const f32 x = 100.0f;
    const NumberCase cases[] = {
        { 7, 3, false, { { 0, x }, { 0, x + 20 }, { 7, x + 40 } } },
        { 7, 3, true, { { 7, x + 40 } } },                 // leading zeros left out, places kept
        { 12345, 2, false, { { 9, x }, { 5, x + 20 } } },  // the highest digit takes the rest, capped at 9
        { 1000000, 5, false, { { 9, x }, { 0, x + 20 }, { 0, x + 40 }, { 0, x + 60 }, { 0, x + 80 } } },
        { 305, 3, true, { { 3, x }, { 0, x + 20 }, { 5, x + 40 } } },   // inner zeros stay
        { 0, 3, true, {} },
        { 42, 0, false, {} },
        { 42, 6, false, {} },
    };
    for (const NumberCase& c : cases) {
        forget_draws();
        if (c.trim)
            sprite_draw_number_trim(c.value, c.digits, 20, picture_credit_digit0, x, 50.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0);
        else
            sprite_draw_number(c.value, c.digits, 20, picture_credit_digit0, x, 50.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0);
        std::vector<Drawn> want;
        for (const auto& [digit, at] : c.expected) want.push_back({ picture_credit_digit0 + digit, at, 50.0f, 0, 0 });
        EXPECT_EQ(drawn(), want) << c.value << " in " << c.digits << (c.trim ? " trimmed" : "");
    }
}

TEST_F(Pictures, TheQueueDrawsLayersInOrderNewestFirstAndDropsThe29thSprite) {
    open();
    load(picture_group_system);
    forget_draws();
    // Layer 1 gets 26 sprites, layer 0 and layer 3 one each, then one more than the pool holds.
    sprite_queue(picture_credit_digit0 + 3, 30, 0, 0.5f, 1, 1, 0, 0, 3);
    for (u32 i = 0; i < 26; ++i) sprite_queue(picture_credit_digit0 + 1, f32(i), 0, 0.5f, 1, 1, 0, 0, 1);
    sprite_queue(picture_credit_digit0, 20, 0, 0.5f, 1, 1, 0, 0, 0);
    sprite_queue(picture_credit_panel, 99, 0, 0.5f, 1, 1, 0, 0, 2);
    EXPECT_EQ(sprite_queue_dropped(), 1u);
    sprite_queue_draw();
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 28u);
    EXPECT_EQ(d.front(), (Drawn{ picture_credit_digit0, 20, 0, 0, 0 })) << "layer 0 first";
    EXPECT_EQ(d[1], (Drawn{ picture_credit_digit0 + 1, 25, 0, 0, 0 })) << "the newest of layer 1 first";
    EXPECT_EQ(d[26], (Drawn{ picture_credit_digit0 + 1, 0, 0, 0, 0 }));
    EXPECT_EQ(d.back(), (Drawn{ picture_credit_digit0 + 3, 30, 0, 0, 0 })) << "layer 3 last";
    for (const Drawn& s : d) EXPECT_NE(s.picture, u32(picture_credit_panel)) << "the 29th is not drawn";

    forget_draws();
    sprite_queue_reset();
    sprite_queue_draw();
    EXPECT_TRUE(drawn().empty()) << "the queue lives for one frame";
    EXPECT_EQ(sprite_queue_dropped(), 0u);
}

TEST_F(Pictures, OnlyPicturesOfLoadedGroupsAppear) {
    open();
    load(picture_group_system);
    forget_draws();
    sprite_draw(picture_title_strip0, 0, 0, 1.0f, 1, 1, 0, 0);        // its group is not loaded
    sprite_draw(4446, 0, 0, 1.0f, 1, 1, 0, 0);
    sprite_draw_alpha(picture_credit_panel, 10, 20, 1.0f, 2.0f, 1.0f, 0.5f, 0);
    sprite_params p{};
    p.picture = -1;
    sprite_draw_uv(p);
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0], (Drawn{ picture_credit_panel, 10, 20, 0, 0 }));
    EXPECT_EQ(d[0].width, 256.0f) << "128 pixels at scale 2";
    // The slot calls draw table entries 7063 + index whatever group they came from.
    forget_draws();
    sprite_draw_slot(picture_entry_frame - sprite_slot_entry_base, 5, 6, 1.0f, 1, 1, 0, 0);
    EXPECT_EQ(drawn().size(), 0u) << "a negative index does not wrap round to entry 5394";
}

}  // namespace
