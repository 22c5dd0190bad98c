#include "zombie_fixture.h"

#include <cmath>

#include "camera_yaw.h"
#include "point_lights.h"
#include "zombie_bits.h"
#include "zombie_draw.h"

namespace zombie_test {
namespace {

class ZombieDraw : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        g_model_bones = z().parts;
    }
    static f32 axis_length(const draw& d, u32 row) {
        const f32* r = d.top + row * 4;
        return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    }
    const bone_tree_node head_{ 0, {}, 2, 0, nullptr };
    const bone_tree_node arm_{ 0, {}, 3, 0, nullptr };
};

// The big-head item: kind 14's head grows wider and higher but not deeper; other heads grow
// every way; other parts stay.
TEST_F(ZombieDraw, BigHeadItemScalesTheHead) {
    z().flags |= 0x40000;   // no head turn, so that only the scale shows
    struct Case {
        u32 item;
        s16 kind;
        const bone_tree_node* node;
        f32 x, y, z;
    } const cases[] = {
        { 0x2, 14, &head_, 1.8f, 1.8f, 1.0f }, { 0x2, 0, &head_, 2.0f, 2.0f, 2.0f },
        { 0x2, 14, &arm_, 1.0f, 1.0f, 1.0f },  { 0x0, 14, &head_, 1.0f, 1.0f, 1.0f },
    };
    for (const Case& c : cases) {
        g_draws.clear();
        g_stage_mode_flags = c.item;
        z().model.model_type = c.kind;
        zombie_draw_part(c.node);
        ASSERT_EQ(g_draws.size(), 1u);
        EXPECT_NEAR(axis_length(g_draws[0], 0), c.x, 1e-5f) << c.kind;
        EXPECT_NEAR(axis_length(g_draws[0], 1), c.y, 1e-5f) << c.kind;
        EXPECT_NEAR(axis_length(g_draws[0], 2), c.z, 1e-5f) << c.kind;
        EXPECT_EQ(matrix_depth(), 0u);
    }
}

TEST_F(ZombieDraw, SpecialPartModelsDrawTheirCopies) {
    struct Case {
        u32 model;
        u32 draws;
    } const cases[] = { { 8797, 2 }, { 8848, 2 }, { 9150, 2 }, { 8948, 1 }, { 9409, 2 }, { 8979, 3 }, { 8100, 1 } };
    for (const Case& c : cases) {
        g_draws.clear();
        z().parts[3].part_model = c.model;
        zombie_draw_part(&arm_);
        EXPECT_EQ(g_draws.size(), c.draws) << c.model;
        for (const draw& d : g_draws) EXPECT_EQ(d.model, c.model);
        EXPECT_EQ(matrix_depth(), 0u) << c.model;
    }
}

TEST_F(ZombieDraw, LightsAndTranslucency) {
    z().parts[3].part_model = 8100;
    struct Case {
        u32 behaviour;
        u8 lights;
        u32 zombie_flags;
        const char* call;
    } const cases[] = {
        { zb_alt_lights, 1, zf_fading, "model_draw_alt_lights" },
        { zb_alt_lights, 0, 0, "model_draw" },
        { 0, 1, zf_fading, "model_draw_alpha" },
        { 0, 0, 0, "model_draw" },
    };
    for (const Case& c : cases) {
        g_draws.clear();
        z().behaviour_flags = c.behaviour;
        g_point_lights_on = c.lights;
        z().zombie_flags = c.zombie_flags;
        z().fade_alpha = 0.25f;
        zombie_draw_part(&arm_);
        ASSERT_EQ(g_draws.size(), 1u);
        EXPECT_EQ(g_draws[0].name, c.call);
    }
    g_point_lights_on = 0;
}

// A rider fades in after its delay and, once whole, becomes solid with a cue.
TEST_F(ZombieDraw, FadeInEndsSolidOnce) {
    z().parts[3].part_model = 9108;
    z().zombie_flags = zf_fading;
    z().fade_alpha = 0.0f;
    z().fade_step = 1.0f / 30.0f;
    z().armour = 3.0f;   // fade delay
    z().behaviour_flags = 0;
    z().flags = actor_alive | 0x8100;
    std::vector<f32> alphas;
    for (u32 f = 0; f < 40; ++f) {
        g_draws.clear();
        zombie_draw_part(&arm_);
        alphas.push_back(g_draws.back().alpha);
    }
    EXPECT_FLOAT_EQ(alphas[2], 0.0f);   // the delay
    EXPECT_NEAR(alphas[3], 1.0f / 30.0f, 1e-6f);
    EXPECT_FALSE(z().zombie_flags & zf_fading);
    EXPECT_EQ(z().fade_alpha, 1.0f);
    EXPECT_EQ(z().flags & 0x8100, 0u);
    EXPECT_EQ(z().behaviour_flags & 0x60000000, 0x60000000u);
    EXPECT_EQ(cue_count(0x2225a9), 1u);
    EXPECT_EQ(g_draws.back().name, "model_draw");
}

TEST_F(ZombieDraw, PartCounters) {
    z().parts[3].part_model = 9169;
    z().part_timer = 12;
    for (u32 f = 0; f < 5; ++f) zombie_draw_part(&arm_);
    EXPECT_EQ(z().part_timer, 14);
    z().parts[3].part_model = 9850;
    z().part_timer = -1;
    zombie_draw_part(&arm_);
    EXPECT_EQ(z().part_timer, 1);
    z().part_timer = 59;
    zombie_draw_part(&arm_);
    EXPECT_EQ(z().part_timer, -1);
    z().behaviour_flags |= 0x80000;
    z().part_timer = 30;
    zombie_draw_part(&arm_);
    EXPECT_EQ(z().part_timer, 0);
    EXPECT_FALSE(z().behaviour_flags & 0x80000);
}

// The head turns toward the camera by at most 0xC0 a frame and never more than a quarter turn
// from straight ahead (the zombie's yaw turned half round) or from level.
TEST_F(ZombieDraw, HeadTurnsStepwiseWithinAQuarterTurn) {
    z().angle_y = 0x8000;   // straight ahead is yaw 0
    z().head_pitch = 0;
    z().head_yaw = 0;
    zombie_head_look_step(&z(), 0x1000, 0x3000);
    EXPECT_EQ(z().head_pitch, 0xC0);
    EXPECT_EQ(z().head_yaw, 0xC0);
    for (u32 f = 0; f < 200; ++f) zombie_head_look_step(&z(), 0x1000, 0x3000);
    EXPECT_EQ(z().head_pitch, 0x1000);
    EXPECT_EQ(z().head_yaw, 0x3000);
    // A target behind: the head swings back toward straight ahead instead of past the limit.
    z().head_yaw = 0x3FC0;
    zombie_head_look_step(&z(), 0x7000, 0);
    EXPECT_EQ(z().head_yaw, 0x3F00);
    z().head_pitch = 0xC000 + 0x40;
    zombie_head_look_step(&z(), 0xA000, 0);
    EXPECT_EQ(u32(z().head_pitch) & 0xffff, 0xC100u);
}

TEST_F(ZombieDraw, HeadLooksAboveTheCameraOrBesideItForTwoTypists) {
    set_camera_yaw(0);   // the camera's own frame: the victim's side by its yaw, not the view's
    z().angle_y = 0x8000;
    z().parts[2].part_view_pos[2] = -30.0f;   // the camera at the origin looks at it along -z
    z().parts[2].part_view_pos[1] = 15.0f;
    for (u32 f = 0; f < 300; ++f) zombie_draw_part(&head_);
    EXPECT_EQ(z().head_pitch, 0);
    const s32 yaw_one = z().head_yaw;
    // With two typists the head turns to its victim's side; without a victim (any byte but 0
    // or 1) it looks above the camera as for one typist.
    g_typist_count = 2;
    for (s8 none : { s8(-1), s8(2), s8(-128) }) {
        z().victim = none;
        for (u32 f = 0; f < 300; ++f) zombie_draw_part(&head_);
        EXPECT_EQ(z().head_yaw, yaw_one) << int(none);
        EXPECT_EQ(z().head_pitch, 0) << int(none);
    }
    for (s8 victim : { s8(0), s8(1) }) {
        z().victim = victim;
        for (u32 f = 0; f < 300; ++f) zombie_draw_part(&head_);
        const s32 side = s32(s16(z().head_yaw)) - s32(s16(yaw_one));
        EXPECT_NE(side, 0) << int(victim);
        if (victim == 0) {
            EXPECT_LT(side, 0);
        } else {
            EXPECT_GT(side, 0);
        }
    }
}

} // namespace
} // namespace zombie_test
