// The creatures' blood pool: its life of 178 drawn frames, the sizes its ring and splash are
// drawn at, and the Violence setting that turns it off.
#include <cmath>

#include "../stage/stage_fixture.h"
#include "blood_pool.h"
#include "game_state.h"
#include "user_data.h"

namespace {

using stage_test::g_cues;
using stage_test::g_draws;

// Spawns a blood pool on the stage fixture, steps it frame by frame and reads the recorded draws
// and sound cues to check its timing, sizes and fade. A pool grows for 120 frames in one task,
// then holds and fades for 58 in another. This global registers the task heap with GoogleTest
// before the tests run, and GoogleTest takes ownership of it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class BloodPool : public stage_test::Stage {};

TEST_F(BloodPool, GrowsHoldsAndFadesOver178Frames) {
    g_stage = 0;
    actor* a = make_actor(1, 1);
    a->angle_y = 0x4000;
    blood_pool_spawn(a, 1.0f, 2.0f, 3.0f, 0.75f);
    ASSERT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(g_cues[0], 0x118a9u) << "stage 0's cue";
    std::vector<f32> ring_alpha;   // per frame: -1 for the opaque growth
    std::vector<f32> ring_width;
    u32 frames = 0;
    // The cap of 400 ends the loop even if the ring never stops being drawn; the count check below
    // then fails.
    while (frames < 400) {
        g_draws.clear();
        frame();
        auto rings = draws_of(blood_pool_ring_model);
        if (rings.empty()) break;
        ++frames;
        ring_alpha.push_back(rings[0].call == "model_draw" ? -1.0f : rings[0].alpha);
        // The ring's x axis after the quarter turn lies along -z: its length is the x scale.
        const f32* m = rings[0].matrix;
        // The quarter turn leaves m[0] near zero, so the length of the whole row is needed to get
        // the scale.
        ring_width.push_back(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]));
    }
    EXPECT_EQ(frames, 178u);
    ASSERT_EQ(ring_alpha.size(), 178u);
    for (u32 f = 0; f < 120; ++f) EXPECT_EQ(ring_alpha[f], -1.0f) << f;
    for (u32 f = 120; f < 149; ++f) EXPECT_FLOAT_EQ(ring_alpha[f], 1.0f) << f;
    // From here alpha drops by 1/40 a frame: 28 frames later it is 11/40, and the pool ends there
    // without reaching zero.
    EXPECT_FLOAT_EQ(ring_alpha[149], 39.0f / 40.0f);
    EXPECT_FLOAT_EQ(ring_alpha[177], 11.0f / 40.0f);
    EXPECT_LT(ring_width[0], 0.1f) << "the ring starts from nothing";
    // The ring grows to three times the spawn scale: 3 * 0.75 = 2.25.
    EXPECT_NEAR(ring_width[119], 2.25f, 1e-4f) << "scale 0.75 ends its growth at 2.25";
    EXPECT_NEAR(ring_width[150], 2.25f, 1e-4f);
    EXPECT_EQ(tasks_with(blood_pool_grow) + tasks_with(blood_pool_fade), 0u);
}

TEST_F(BloodPool, SplashShrinksAwayDuringTheGrowth) {
    blood_pool_spawn(nullptr, 0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(g_cues[0], 0x119a9u) << "other stages' cue";
    frame();
    ASSERT_EQ(g_draws.size(), 2u);
    // The splash is the second draw of a frame, and its model is one of 30 in a row.
    EXPECT_GE(g_draws[1].model, blood_pool_splash_first);
    EXPECT_LT(g_draws[1].model, blood_pool_splash_first + 30);
    EXPECT_NEAR(g_draws[1].matrix[0], 1.0f, 1e-3f) << "full size at the start";
    // With the first frame above this makes 119, so the next one is the 120th and last of the
    // growth.
    for (int f = 0; f < 118; ++f) frame();
    g_draws.clear();
    frame();   // the growth's last frame
    ASSERT_EQ(g_draws.size(), 2u);
    EXPECT_NEAR(g_draws[1].matrix[0], 0.0f, 1e-6f);
}

TEST_F(BloodPool, ViolenceTwoOrMoreMakesNothing) {
    for (u8 v : { u8(2), u8(4) }) {
        g_user_data[user_data_violence] = v;
        // Cleared on each pass so that the check sees only this spawn's cues.
        g_cues.clear();
        blood_pool_spawn(nullptr, 0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(tasks_with(nullptr), 0u) << int(v);
        EXPECT_TRUE(g_cues.empty()) << int(v);
    }
    // The same call at setting 1 does make a pool, so it was the setting that stopped the others.
    g_user_data[user_data_violence] = 1;
    blood_pool_spawn(nullptr, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(tasks_with(blood_pool_grow), 1u);
}

} // namespace
