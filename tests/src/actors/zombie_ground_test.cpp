#include "zombie_fixture.h"

#include "zombie_bits.h"
#include "zombie_ground.h"

namespace zombie_test {
namespace {

using ZombieGround = ZombieTest;

u32 tasks_with(task_update_fn update) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->update == update ? 1 : 0;
    return n;
}

// Track 0's frames, one per update, and the footstep cues they played.
u32 walk(actor& a, s32 motion, std::initializer_list<s32> frames, u32 cue) {
    a.model.motion_id = motion;
    const u32 before = cue_count(cue);
    for (s32 f : frames) {
        a.model.motion_frame = f;
        zombie_step_sounds(&a);
    }
    return cue_count(cue) - before;
}

TEST_F(ZombieGround, FootstepCuesOncePerArrivalAtAListedFrame) {
    struct Case {
        s32 motion;
        std::initializer_list<s32> frames;
        u32 cue;
        u32 count;
    } const cases[] = {
        { 197, { 5, 6, 7, 35, 36, 37 }, 0x2916a9, 2 },
        { 197, { 6, 6, 6, 6 }, 0x2916a9, 1 },           // a frame held over updates
        { 11, { 1, 10, 20, 30, 0, 1 }, 0x2616a9, 5 },
        { 293, { 7, 18, 7 }, 0x2916a9, 3 },
        { 299, { 6, 7, 18, 36 }, 0x2916a9, 0 },         // the stand has no steps
        { 491, { 17, 50 }, 0x3d16a9, 2 },
    };
    for (const Case& c : cases) {
        z().step_sound_frame = -1;
        EXPECT_EQ(walk(z(), c.motion, c.frames, c.cue), c.count) << c.motion;
    }
}

// A motion with one cue frame plays it at each arrival: the next loop or attack sounds too.
TEST_F(ZombieGround, ASingleCueFramePlaysAgainAtTheNextArrival) {
    EXPECT_EQ(walk(z(), 490, { 29, 30, 30, 31, 0, 1, 29, 30 }, 0x3c16a9), 2u);
    EXPECT_EQ(walk(z(), 816, { 40, 41, 0, 40 }, 0x3c16a9), 2u);
}

// Walking into water splashes once; from then on the zombie makes no footstep sound.
TEST_F(ZombieGround, WaterEntrySplashesOnceAndSilencesTheSteps) {
    z().model.motion_id = 197;
    z().pos[1] = 0.0f;
    zombie_ground_hook_water_entry(&z());
    EXPECT_FALSE(z().zombie_flags & zf_in_water);   // dry ground
    g_ground = { 2.0f, ground_water };
    z().model.root[1] = 1.0f;   // the surface above the hips: not yet in
    zombie_ground_hook_water_entry(&z());
    EXPECT_FALSE(z().zombie_flags & zf_in_water);
    z().model.root[1] = 3.0f;
    zombie_ground_hook_water_entry(&z());
    EXPECT_TRUE(z().zombie_flags & zf_in_water);
    g_ground = { 2.0f, 0x37 };
    z().variant = 6;   // variant 6 enters at any depth
    actor& b = *make();
    b.variant = 6;
    zombie_ground_hook_water_entry(&b);
    EXPECT_TRUE(b.zombie_flags & zf_in_water);
    EXPECT_EQ(walk(z(), 197, { 5, 6, 36, 6 }, 0x2916a9), 0u);
    EXPECT_EQ(walk(b, 197, { 5, 6, 36, 6 }, 0x2916a9), 0u);
}

TEST_F(ZombieGround, Variant6AttacksSplashInWater) {
    set_length(260, 50);
    z().variant = 6;
    z().model.motion_id = 260;
    zombie_ground_hook_attack_start(&z());
    EXPECT_EQ(cue_count(0x4116a9), 0u);   // dry
    g_ground = { 1.0f, ground_water };
    zombie_ground_hook_attack_start(&z());
    EXPECT_EQ(cue_count(0x4116a9), 1u);
    EXPECT_EQ(tasks_with(ripple_update), 2u);
    // The follow-through splashes once, 20 frames before the motion's end.
    for (s32 f = 25; f < 50; ++f) {
        z().model.motion_frame = f;
        zombie_ground_hook_follow_through(&z());
    }
    EXPECT_EQ(cue_count(0x4116a9), 2u);
    EXPECT_EQ(tasks_with(ripple_update), 4u);
    // Other variants never splash with their attacks.
    actor& b = *make();
    zombie_ground_hook_attack_start(&b);
    EXPECT_EQ(cue_count(0x4116a9), 2u);
}

TEST_F(ZombieGround, LandingAndDeathDustOncePerMoveInWater) {
    g_ground = { 0.0f, ground_water };
    zombie_ground_hook_landing(&z());
    zombie_ground_hook_landing(&z());
    EXPECT_EQ(tasks_with(ripple_update), 2u);
    z().behaviour_flags &= ~zb_effects_done;
    static const s16 frames[] = { 30, 56, -1 };
    z().step_effects = frames;
    for (s32 f = 0; f < 60; ++f) {
        z().model.motion_frame = f;
        zombie_ground_hook_death_dust(&z());
    }
    EXPECT_EQ(tasks_with(ripple_update), 4u);
    EXPECT_EQ(*z().step_effects, -1);   // both frames passed
}

TEST_F(ZombieGround, RippleGrowsAndFadesForSixtyFrames) {
    ripple_place place{};
    place.pos[1] = 2.0f;
    place.scale = 1.0f;
    task_start_tree(nullptr);
    task_header* t = ripple_spawn(place);
    ASSERT_NE(t, nullptr);
    const actor& r = *reinterpret_cast<actor*>(t);
    EXPECT_TRUE(r.draw_scale == 1.0f || std::abs(std::abs(r.draw_scale - 1.0f) - 0.1f) < 1e-5f ||
                std::abs(std::abs(r.draw_scale - 1.0f) - 0.2f) < 1e-5f);
    const f32 start = r.draw_scale;
    for (u32 f = 0; f < 60; ++f) task_run_tree(task_get_root());
    ASSERT_EQ(g_draws.size(), 60u);
    EXPECT_EQ(g_draws[0].model, ripple_model);
    EXPECT_FLOAT_EQ(g_draws[0].alpha, 1.0f);
    EXPECT_NEAR(g_draws[59].alpha, 1.0f - 59 * 0.0166667f, 1e-4f);
    EXPECT_NEAR(g_draws[0].top[0], start, 1e-5f);     // scaled (s, 0.2, s) at its place
    EXPECT_NEAR(g_draws[0].top[5], 0.2f, 1e-5f);
    EXPECT_NEAR(g_draws[0].top[13], 2.0f, 1e-5f);
    EXPECT_NEAR(g_draws[59].top[0], start + 59 * 0.02f, 1e-4f);
    EXPECT_EQ(t->alive, 0u);
    task_run_tree(task_get_root());
    EXPECT_EQ(g_draws.size(), 60u);
}

} // namespace
} // namespace zombie_test
