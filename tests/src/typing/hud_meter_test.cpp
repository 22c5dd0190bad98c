// The HUD meters' rules: the combo display and the three gauges that give extra lives.
#include "typing_play_fixture.h"

#include "game_update.h"
#include "hud_meter.h"

using namespace play_test;

namespace {

// Registering from a static initialiser puts the environment in place before main runs the tests;
// the pointer is never read, and gtest owns the object.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Runs the gauge for the frames a fill takes; returns the lives it gave.
u32 settle(u32 (*step)(u32), u32 player, u32 frames = 70) {
    u32 lives = 0;
    for (u32 i = 0; i < frames; ++i) lives += step(player);
    return lives;
}

TEST(ComboGauge, FillsAtThe28thWordOfAStreak) {
    Play play;
    g_max_lives = 5;
    g_players[0].lives = 2;
    hud_meter_reset(0);
    u32 lives = 0;
    for (s32 word = 1; word <= 27; ++word) {
        // Each new count adds itself to the gauge once, however many frames it is held: 1 + 2 +
        // ... + 27 = 378, still short of 400.
        g_typing_combo[0] = word;
        lives += settle(hud_combo_gauge_step, 0);
    }
    EXPECT_EQ(lives, 0u);
    EXPECT_FLOAT_EQ(g_meter_shown[0], 378.0f);
    g_typing_combo[0] = 28;
    EXPECT_EQ(settle(hud_combo_gauge_step, 0), 1u) << "406 capped at 400 fills the gauge";
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_FLOAT_EQ(g_meter_capacity[0], 500.0f);
    // The 6 points over 400 are dropped, so the next fill starts from zero towards 500.
    EXPECT_FLOAT_EQ(g_meter_target[0], 0.0f);
    // A broken combo changes the count to 0, which adds 0.
    g_typing_combo[0] = 0;
    EXPECT_EQ(settle(hud_combo_gauge_step, 0), 0u);
    EXPECT_FLOAT_EQ(g_meter_target[0], 0.0f);
}

TEST(PointsGauge, AnOverflowGivesOneLifeAndEmptiesTheGauge) {
    Play play;
    g_max_lives = 5;
    g_players[1].lives = 1;
    hud_meter_reset(1);
    hud_meter_add(1, 1200.0f);
    EXPECT_EQ(hud_points_gauge_step(1), 1u) << "at once";
    // The 200 points beyond 1000 are not carried over: 70 more frames give no second life and
    // leave the bar at 0.
    EXPECT_EQ(settle(hud_points_gauge_step, 1), 0u);
    EXPECT_EQ(g_players[1].lives, 2);
    EXPECT_FLOAT_EQ(g_meter_shown[1], 0.0f);
    hud_meter_add(1, 600.0f);
    EXPECT_EQ(settle(hud_points_gauge_step, 1), 0u);
    EXPECT_FLOAT_EQ(g_meter_shown[1], 600.0f);
    hud_meter_add(1, 400.0f);
    EXPECT_EQ(settle(hud_points_gauge_step, 1), 1u) << "exactly 1000 fills it";
}

TEST(StreakGauge, TheSeventhRisingWordGivesALife) {
    Play play;
    g_max_lives = 5;
    g_players[0].lives = 1;
    hud_meter_reset(0);
    const s32 counts[] = { 1, 2, 0, 1, 2, 3, 4, 0, 0 };   // six rising words; 0 adds nothing
    u32 lives = 0;
    for (s32 c : counts) {
        g_typing_combo[0] = c;
        // The gauge must step between two counts, since it counts a word by seeing the value
        // change; the repeated 0 at the end is no change at all.
        lives += settle(hud_streak_gauge_step, 0);
    }
    EXPECT_EQ(lives, 0u);
    EXPECT_FLOAT_EQ(g_meter_shown[0], 6.0f);
    g_typing_combo[0] = 1;   // a new streak after the break: the seventh word
    EXPECT_EQ(settle(hud_streak_gauge_step, 0), 1u);
    EXPECT_FLOAT_EQ(g_meter_target[0], 0.0f);
}

TEST(ComboDisplay, PopsAndEnds) {
    Play play;
    hud_meter_reset(0);
    hud_combo_state_step(0, 5, 1);
    EXPECT_EQ(cue_count(combo_cue), 1u);
    EXPECT_EQ(g_combo_pop[0], 15);
    // The first call left the pop at 15, so 20 more are enough to run it down, and it stays at 0.
    for (u32 i = 0; i < 20; ++i) hud_combo_state_step(0, 5, 1);
    EXPECT_EQ(g_combo_pop[0], 0);
    hud_combo_state_step(0, 0, 1);
    EXPECT_EQ(g_combo_ending[0], 1u);
    // Starts at 1 because the call that broke the combo is already the first of the 80 frames; the
    // bound of 200 keeps a mark that never ends from hanging the test.
    u32 frames = 1;
    while (g_combo_ending[0] && frames < 200) {
        hud_combo_state_step(0, 0, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 80u) << "the ended mark blinks for 80 frames";
    hud_combo_state_step(0, 3, 0);
    hud_combo_state_step(0, 0, 0);
    EXPECT_EQ(g_combo_ending[0], 0u) << "no ending where endings are not shown";
}

} // namespace
