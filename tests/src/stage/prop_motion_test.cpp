// The motion patterns props share: spring swing, bob, shake, and tipping about a hull point.
#include "prop_fixture.h"

#include <cmath>

namespace {

using namespace prop_test;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST(PropSpring, StepsTruncateTowardZero) {
    struct Case { s32 a, v, d, k; s32 a2, v2; };
    const Case cases[] = {
        { 1000, 0, 48, 4, 995, -20 },
        { 995, -20, 48, 4, 985, -40 },
        { -1000, 0, 48, 4, -995, 20 },
        { 10, -30, 48, 4, 3, -30 },                 // -20 / 48 is 0 and -30 / 4 is -7, not -1 and -8
        { 300, 0, 32, 1, 291, -9 },
        { 300, 0, 24, 2, 294, -12 },
        { 0x7FFFFFF0, 0x7FFFFFF0, 48, 1, -89478516, 2058005148 },   // the sum wraps as angles do
        { 77, 5, 0, 4, 77, 5 },                     // no divisor: left alone
    };
    for (const Case& c : cases) {
        s32 a = c.a, v = c.v;
        prop_spring_step(&a, &v, c.d, c.k);
        EXPECT_EQ(v, c.v2) << c.a << "," << c.v << " /" << c.d << " /" << c.k;
        EXPECT_EQ(a, c.a2) << c.a << "," << c.v << " /" << c.d << " /" << c.k;
    }
}

TEST(PropSpring, ASwingDiesDown) {
    s32 a = 0, v = 3000;   // a shot's impulse
    s32 peak = 0;
    for (u32 f = 0; f < 600; ++f) {
        prop_spring_step(&a, &v, 48, 2);
        if (f < 100) peak = std::max(peak, std::abs(a));
    }
    EXPECT_GT(peak, 1000);
    EXPECT_LT(std::abs(a), 50);
}

TEST(PropBob, HeightFollowsTheSineAndAWholeTurnIsReportedOnce) {
    s32 phase = 0;
    f32 y = 0.0f;
    std::vector<u32> turns;
    std::vector<f32> heights;
    for (u32 step = 1; step <= 256; ++step) {
        if (prop_bob_step(&phase, 0x200, 5.0f, 2.0f, &y)) turns.push_back(step);
        heights.push_back(y);
    }
    EXPECT_FLOAT_EQ(heights[0], 5.0f);                  // the phase before it grows
    EXPECT_NEAR(heights[32], 7.0f, 1e-5f);              // phase 0x4000
    EXPECT_NEAR(heights[96], 3.0f, 1e-5f);              // phase 0xC000
    EXPECT_EQ(turns, (std::vector<u32>{ 128, 256 }));
    EXPECT_EQ(phase, 0x20000);

    // A phase whose low 16 bits never land on 0 never completes a turn.
    phase = 0x12345;
    for (u32 step = 0; step < 1000; ++step) EXPECT_FALSE(prop_bob_step(&phase, 0x100, 0.0f, 1.0f, &y));
}

TEST(PropShake, OffsetsScaleWithTheStrengthAndStopDrawingWhenStill) {
    wqRandomize(9);
    const s32 r1 = wqRand(0, 32767) % 151;
    const s32 r2 = wqRand(0, 32767) % 151;
    const s32 next = wqRand(0, 32767);
    wqRandomize(9);
    EXPECT_FLOAT_EQ(prop_shake_offset(1.0f, 151, 75), f32(r1 - 75) / 100.0f);
    EXPECT_FLOAT_EQ(prop_shake_offset(0.5f, 151, 75), f32(r2 - 75) / 100.0f * 0.5f);
    EXPECT_EQ(prop_shake_offset(0.01f, 151, 75), 0.0f);
    EXPECT_EQ(prop_shake_offset(0.0f, 151, 75), 0.0f);
    EXPECT_EQ(wqRand(0, 32767), next);   // a still prop takes nothing from the generator

    f32 s = 1.0f;
    u32 frames = 0;
    while (s > 0.01f && frames < 100) {
        prop_shake_decay(&s, 0.85f);
        ++frames;
    }
    EXPECT_EQ(frames, 29u);   // 0.85^29 < 0.01 < 0.85^28
    const f32 still = s;
    prop_shake_decay(&s, 0.85f);
    EXPECT_EQ(s, still);
}

// A falling prop meets the floor with the first of its points below it (less the margin).
TEST_F(Props, TippingTakesTheFirstPointBelowTheFloor) {
    static const s16 hull[][3] = { { 1000, 2000, 0 }, { 0, -1500, 500 }, { 0, -3000, 0 }, { 2000, -3500, 1000 } };
    prop_record* p = make_prop();
    p->state = prop_contact_falling;
    p->position[0] = 10.0f;
    p->position[2] = -20.0f;
    p->position[1] = 2.95f;   // point 2 at -0.05: above the floor less the margin
    EXPECT_FALSE(prop_tip_find_contact(p, hull, 3, 0.0f, 0.1f, prop_turn_zyx));
    EXPECT_EQ(p->state, prop_contact_falling);
    EXPECT_TRUE(prop_tip_find_contact(p, hull, 3, 0.0f, 0.0f, prop_turn_zyx));
    p->state = prop_contact_falling;
    p->position[1] = 2.3f;   // points 1, 2 and 3 below 1.0 less 0.1
    ASSERT_TRUE(prop_tip_find_contact(p, hull, 4, 1.0f, 0.1f, prop_turn_zyx));
    EXPECT_EQ(p->contact_point, 1) << "the first below, not the lowest";
    EXPECT_EQ(p->state, prop_contact_pivoting);
    EXPECT_FLOAT_EQ(p->scale[0], 10.0f);
    EXPECT_FLOAT_EQ(p->scale[1], 1.0f);            // on the floor
    EXPECT_FLOAT_EQ(p->scale[2], -19.5f);
}

// Turned the prop's way, the pivot found and the placement about it agree: the prop stays over
// the same place and is lifted onto the floor, in both turn orders.
TEST_F(Props, PlacingAboutThePivotKeepsThePropOverItsPlace) {
    static const s16 hull[][3] = { { 1000, 2000, 0 }, { 0, -1500, 500 }, { 0, -3000, 0 }, { 2000, -3500, 1000 } };
    f32 placed_x[2] = {};
    for (prop_turn_order order : { prop_turn_zyx, prop_turn_yzx }) {
        prop_record* p = make_prop();
        p->state = prop_contact_falling;
        p->position[0] = 10.0f;
        p->position[1] = 1.0f;
        p->position[2] = -20.0f;
        p->angles[0] = 0x0800;
        p->angles[1] = 0x3000;
        p->angles[2] = -0x1800;
        ASSERT_TRUE(prop_tip_find_contact(p, hull, 4, 0.0f, 0.1f, order)) << order;
        const s32 point = p->contact_point;
        placed_x[order] = p->scale[0];
        matrix_push(nullptr);
        matrix_translate(0.0f, 0.0f, -100.0f);     // a view 100 units back
        prop_tip_place_about_pivot(p, hull[point], order);
        matrix_pop(1);
        EXPECT_NEAR(p->position[0], 10.0f, 1e-4f) << order;
        EXPECT_NEAR(p->position[2], -20.0f, 1e-4f) << order;
        EXPECT_GT(p->position[1], 1.1f) << order;   // lifted onto the floor
        EXPECT_NEAR(p->world_matrix[12], p->position[0], 1e-4f);
        EXPECT_NEAR(p->world_matrix[13], p->position[1], 1e-4f);
        EXPECT_NEAR(p->world_matrix[14], p->position[2] - 100.0f, 1e-4f);
        EXPECT_EQ(matrix_depth(), 0u);
    }
    EXPECT_NE(placed_x[prop_turn_zyx], placed_x[prop_turn_yzx]);   // the orders turn differently
}

} // namespace
