// Diving flyers: what the constructor places (player count, rows by variant and index), the
// word shown from the 30th update, variant 0's shot frame, the perch of index 0, a dive that
// reaches the eye, and the fall: 121 frames, the feathers, and the ground of each layout.
#include <gtest/gtest.h>

#include <cmath>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "diving_flyers.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_records.h"

// These tests check diving flyers in two ways. Some let the constructor task build a diver and
// then step the whole stage frame by frame, reading its state, task counts and player records. The
// others fill in a bare diver value and call the steering, path, side-picking or ground functions
// on it directly, with no task behind it. Both lean on globals such as the view kind, camera
// frame, word-target table and current diver index, so these must be set before the frame or call
// that reads them.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

// Only its address is used: a non-null entry in the word-target table counts as taken.
actor g_filler;

class DivingFlyers : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_enemy_count = g_enemy_count_b = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_view_kind = 2;
        // Variant 0 takes hits only once this counter reaches diver_shot_frame, so a test about
        // shots has to advance it itself.
        g_camera_slots[0].frame = 0;
        for (actor*& t : g_target_table) t = nullptr;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].state = player_state_playing;
            g_players[p].lives = 3;
            g_players[p].hits_taken = 0;
            g_players[p].prop_shots = 0;
            g_invulnerable_timer[p] = 0;
        }
    }
    void TearDown() override {
        // Entries may point at g_filler or at divers of the finished test, so they are dropped
        // before the stage goes down.
        for (actor*& t : g_target_table) t = nullptr;
        Stage::TearDown();
    }
    // Runs the constructor through a real frame and returns the diver it made, or null if it
    // refused. The number is one-based: number 1 gives the diver of index 0.
    static diver* place(s32 variant, s16 number, f32 x = 0.0f, f32 y = 0.0f, f32 z = -60.0f) {
        actor* a = reinterpret_cast<actor*>(task_create(minor_enemy_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->variant = variant;
        // The constructor takes the spawn number from the hit points field.
        a->hp = number;
        a->pos[0] = x;
        a->pos[1] = y;
        a->pos[2] = z;
        frame();
        // The diver is found by its update function, so one that is already falling would not be
        // returned.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == minor_enemy_update) return reinterpret_cast<diver*>(t);
        return nullptr;
    }
    // Counts flying and falling divers together, since a shot diver swaps its update function and
    // stays the same task.
    static u32 divers() { return tasks_with(minor_enemy_update) + tasks_with(minor_enemy_fall_run); }
    // A falling body of the layout, as the fixture for the ground tests.
    static diver body(s32 layout, f32 x, f32 y, f32 z, f32 vx, f32 vy, f32 vz) {
        // Zeroing matters: settled and bounced must start at 0 for the ground code to treat this
        // as a fresh fall.
        diver d{};
        d.w.variant = layout;
        d.body.pos[0] = x;
        d.body.pos[1] = y;
        d.body.pos[2] = z;
        d.w.fly_vel[0] = vx;
        d.w.fly_vel[1] = vy;
        d.w.fly_vel[2] = vz;
        return d;
    }
    // One step of a fall: gravity is added first, then the move, then the ground check. A body at
    // height 44.3 with speed -0.5 therefore moves by -0.520415 to 43.779585 before the ground is
    // looked at.
    static void fall_step(diver& d) {
        d.w.fly_vel[1] -= 0.020415f;
        for (u32 c = 0; c < 3; ++c) d.body.pos[c] += d.w.fly_vel[c];
        minor_enemy_fall_ground(d);
    }
};

TEST_F(DivingFlyers, WhatTheConstructorPlaces) {
    const struct { s32 variant; s16 number; s16 players; u32 used; u32 made; } cases[] = {
        { 0, 1, 1, 0, 1 },  { 0, 2, 1, 0, 0 },  { 0, 2, 2, 0, 1 },   // one player: variant 0 index 0 only
        { 1, 2, 1, 0, 1 },  { 1, 3, 1, 0, 0 },  { 2, 2, 1, 0, 1 },  { 2, 4, 2, 0, 1 },
        { 3, 1, 2, 0, 1 },  { 3, 2, 2, 0, 0 },  { 3, 2, 1, 0, 0 },   // variant 3 has rows for index 0 only
        { 4, 1, 2, 0, 0 },  { -1, 1, 2, 0, 0 }, { 1, 5, 2, 0, 0 },  { 1, 0, 2, 0, 0 },
        { 1, 1, 2, 16, 0 },                                        // no free word-target entry
    };
    for (const auto& c : cases) {
        // Each row gets its own stage, so enemy counts and filled table entries from one row
        // cannot decide the next.
        SetUp();
        g_player_count = c.players;
        for (u32 i = 0; i < c.used; ++i) g_target_table[i] = &g_filler;
        place(c.variant, c.number);
        EXPECT_EQ(divers(), c.made) << c.variant << " " << c.number << " " << c.players;
        EXPECT_EQ(g_enemy_count, c.made);
        // Holds for refused rows too: a constructor that places nothing must not stay behind as a
        // running task.
        EXPECT_EQ(tasks_with(minor_enemy_init), 0u);
        TearDown();
    }
}

TEST_F(DivingFlyers, TheWordShowsFromTheThirtiethUpdate) {
    diver* d = place(1, 1, -700.0f, 60.0f, -1000.0f);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->body.task.owner, 0);
    // Stops one update short of the threshold, so the next single frame must be the one that
    // clears the word-off flag. The limit of 40 keeps a stuck age from hanging the test.
    for (s32 i = 0; i < 40 && d->w.age < diver_word_shown_age - 1; ++i) frame();
    ASSERT_EQ(d->w.age, diver_word_shown_age - 1);
    EXPECT_TRUE(d->body.word_class & word_class_word_off);
    frame();
    EXPECT_FALSE(d->body.word_class & word_class_word_off);
}

TEST_F(DivingFlyers, IndexZeroLeavesItsPerchOnlyWhileNobodyDivesInTheView) {
    // A diver index of -1 means nobody is diving. Each condition is tried alone: first a free dive
    // with view kind 1, then view kind 2 with diver 2 busy, and only then both allowing it.
    g_minor_enemy_diver = -1;
    g_view_kind = 1;
    diver* d = place(1, 1, -700.0f, 60.0f, -1000.0f);
    ASSERT_NE(d, nullptr);
    frame();
    EXPECT_EQ(d->w.state, diver_perched);
    g_view_kind = 2;
    g_minor_enemy_diver = 2;
    frame();
    EXPECT_EQ(d->w.state, diver_perched);
    g_minor_enemy_diver = -1;
    frame();
    EXPECT_EQ(d->w.state, diver_on_path);
}

TEST_F(DivingFlyers, AVariantZeroDiveReachesTheEyeHurtingOnlyAPlayingVictimAndEscapes) {
    // Both rounds must fly the same dive, release the diver index and shed four feathers; only the
    // hit on the player depends on the playing state.
    for (s16 state : { s16(player_state_playing), s16(0) }) {
        SetUp();
        g_players[0].state = state;
        diver* d = place(0, 1, 0.0f, 0.0f, -30.0f);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->w.state, diver_diving);
        EXPECT_EQ(g_minor_enemy_diver, 0);
        for (s32 i = 0; i < 300 && d->w.state == diver_diving; ++i) frame();
        EXPECT_EQ(d->w.state, diver_escaping);
        EXPECT_EQ(g_minor_enemy_diver, -1);
        EXPECT_EQ(g_players[0].hits_taken, state == player_state_playing ? 1u : 0u);
        EXPECT_EQ(tasks_with(minor_enemy_feather_run), 4u);
        TearDown();
    }
}

TEST_F(DivingFlyers, VariantZeroIgnoresShotsBeforeItsFrameThenFallsFor121Frames) {
    diver* d = place(0, 1, 0.0f, 0.0f, -300.0f);
    ASSERT_NE(d, nullptr);
    g_camera_slots[0].frame = diver_shot_frame - 1;
    d->body.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(d->w.state, diver_diving);
    EXPECT_EQ(g_enemy_count, 1u);
    g_camera_slots[0].frame = diver_shot_frame;
    // No new hit is set here, so a hit remembered from the ignored frame would show up as an early
    // fall.
    frame();   // the shot of the frame before is not kept
    EXPECT_EQ(d->w.state, diver_diving);
    d->body.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(d->body.task.update, minor_enemy_fall_run);
    // The count drops at the moment of the shot, not when the body vanishes; the last check of
    // this test confirms that the end of the fall does not lower it again.
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(g_minor_enemy_diver, -1);
    EXPECT_EQ(g_players[0].prop_shots, 1);
    EXPECT_EQ(tasks_with(minor_enemy_feather_run), 20u);
    s32 frames = 0;
    // The diver pointer is not touched from here on, because its task ends inside this loop. The
    // frame that ends it is counted as well, hence diver_fall_frames + 1.
    while (tasks_with(minor_enemy_fall_run) && frames < 500) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, diver_fall_frames + 1);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(DivingFlyers, SteeringPathPointAndSideOfADive) {
    // Steering: gain x the level's factor x (aim - pos - vel); levels past 15 read row 15.
    const struct { s32 level; f32 gain, vx; } steer_cases[] = { { 3, 0.5f, 1.9f }, { 20, 0.5f, 3.25f }, { 0, 1.0f, 2.35f } };
    g_stage = 2;
    g_game_mode = 0;
    for (const auto& c : steer_cases) {
        diver d{};
        g_typing_level = c.level;
        d.w.aim_point[0] = 10.0f;
        d.w.fly_vel[0] = 1.0f;
        // With aim 10, position 0 and speed 1 the difference is 9. Level 3 gives 1 + 0.5 x 0.2 x 9
        // = 1.9, level 20 gives 1 + 0.5 x 0.5 x 9 = 3.25, and level 0 gives 1 + 1 x 0.15 x 9 =
        // 2.35.
        minor_enemy_steer(d, c.gain);
        EXPECT_FLOAT_EQ(d.w.fly_vel[0], c.vx) << c.level;
        EXPECT_FLOAT_EQ(d.w.fly_vel[1], 0.0f);
    }
    // Segment 1 at its start: halfway between points 1 and 2 of the row.
    diver d{};
    d.w.variant = 2, d.w.index = 1, d.w.path_segment = 1, d.w.path_progress = 0.0f;
    minor_enemy_path_point(d);
    EXPECT_FLOAT_EQ(d.w.aim_point[0], -1115.0f);
    EXPECT_FLOAT_EQ(d.w.aim_point[1], -6.0f);
    EXPECT_FLOAT_EQ(d.w.aim_point[2], -1116.5f);
    // Variant 3 has no row for index 1: the aim stays.
    d.w.variant = 3;
    minor_enemy_path_point(d);
    EXPECT_FLOAT_EQ(d.w.aim_point[0], -1115.0f);
    // One player: the active player is the victim, no side offset. Two: an offset of
    // trunc(distance) / 60 toward the victim's side, the two sides opposite.
    const f32* eye = camera_displayed_slot().pose.eye;
    diver s{};
    // The extra half unit exposes the truncation: 150 / 60 is 2.5, while 150.5 / 60 would be about
    // 2.508 and miss the tolerance.
    s.body.pos[0] = eye[0], s.body.pos[2] = eye[2] - 150.5f;
    g_active_player = 1;
    minor_enemy_pick_side(s);
    EXPECT_EQ(s.body.victim, 1);
    EXPECT_EQ(s.w.side_offset_x, 0.0f);
    g_player_count = 2;
    f32 side[2][2] = {};
    // The victim can differ from call to call, so many picks are made to see both. If one never
    // came up, its offsets would stay zero and the opposite-sides checks below would fail.
    for (s32 i = 0; i < 64; ++i) {
        minor_enemy_pick_side(s);
        ASSERT_TRUE(s.body.victim == 0 || s.body.victim == 1);
        side[s.body.victim][0] = s.w.side_offset_x, side[s.body.victim][1] = s.w.side_offset_z;
        EXPECT_NEAR(std::sqrt(s.w.side_offset_x * s.w.side_offset_x + s.w.side_offset_z * s.w.side_offset_z), 150.0f / 60.0f, 1e-4f);
    }
    EXPECT_NEAR(side[0][0], -side[1][0], 1e-4f);
    EXPECT_NEAR(side[0][1], -side[1][1], 1e-4f);
}

TEST_F(DivingFlyers, LayoutZeroStopsABodyPastTheWallAndSettlesItAtTheFoot) {
    // At -2 a step the body reaches -739 after two steps, and a third would carry it to -741. The
    // expected rest at -739 shows the wall holding it while it goes on falling to the foot.
    diver d = body(0, -735.0f, 50.0f, -1100.0f, -2.0f, 0.0f, 0.0f);
    for (s32 i = 0; i < 400 && !d.w.settled; ++i) fall_step(d);
    ASSERT_EQ(d.w.settled, 1);
    EXPECT_EQ(d.body.pos[0], -739.0f);
    EXPECT_EQ(d.body.pos[1], 35.91906f);
    EXPECT_EQ(tasks_with(minor_enemy_pool_grow), 1u);
}

TEST_F(DivingFlyers, LayoutZeroStepsKeepFourFifthsOfTheSpeedAndReverseTwoFifthsOfTheFall) {
    diver d = body(0, -672.0f, 44.3f, -1100.0f, 0.5f, -0.5f, 0.0f);
    fall_step(d);
    EXPECT_EQ(d.body.pos[1], 44.0f);   // the step at -672 is 44
    // The rebound is taken from the speed after gravity: 0.4 x 0.520415 = 0.208166, now upward.
    // The sideways speed goes from 0.5 to 0.4.
    EXPECT_NEAR(d.w.fly_vel[1], 0.4f * (0.5f + 0.020415f), 1e-5f);
    EXPECT_NEAR(d.w.fly_vel[0], 0.4f, 1e-6f);
}

TEST_F(DivingFlyers, LayoutTwoReversesTheHorizontalMotionOnTheFirstStepBounceOnly) {
    diver d = body(2, -1120.0f, -32.9f, -1100.0f, 0.4f, -0.1f, 0.2f);
    fall_step(d);
    EXPECT_EQ(d.w.bounced, 1);
    // The first bounce turns the horizontal speed round and halves it, 0.4 to -0.2, and plays one
    // cue.
    EXPECT_NEAR(d.w.fly_vel[0], -0.2f, 1e-6f);
    EXPECT_EQ(stage_test::g_cues.size(), 1u);
    // Puts the body back just above the step and falling, with bounced still set. The second
    // contact must only throw it upward, leaving the horizontal speed alone and adding no cue.
    d.body.pos[1] = -32.95f;
    d.w.fly_vel[1] = -0.1f;
    fall_step(d);
    EXPECT_NEAR(d.w.fly_vel[0], -0.2f, 1e-6f);
    EXPECT_GT(d.w.fly_vel[1], 0.0f);
    EXPECT_EQ(stage_test::g_cues.size(), 1u);
}

TEST_F(DivingFlyers, LayoutOnePoolsOnTheLevelPartWhileTheBodyKeepsItsHeight) {
    diver d = body(1, -600.0f, 49.2f, -930.0f, 0.0f, -0.1f, 0.0f);
    fall_step(d);
    ASSERT_EQ(d.w.settled, 1);
    // The height is just the fallen one, 49.2 - 0.120415 = 49.079585: settling here does not snap
    // the body to a floor level.
    EXPECT_NEAR(d.body.pos[1], 49.2f - 0.1f - 0.020415f, 1e-4f);
    EXPECT_EQ(tasks_with(minor_enemy_pool_grow), 1u);
    EXPECT_TRUE(stage_test::g_cues.size() == 1 && stage_test::g_cues[0] == 0x119a9);   // the pool's cue, no floor cue
}

TEST_F(DivingFlyers, LayoutThreeSplashesIntoTheWater) {
    // One step takes the body from -24.95 to about -25.07, enough to enter the water; it settles
    // at once with a splash task and a single cue.
    diver d = body(3, -400.0f, -24.95f, -2700.0f, 0.0f, -0.1f, 0.0f);
    fall_step(d);
    EXPECT_EQ(d.w.settled, 1);
    EXPECT_EQ(tasks_with(minor_enemy_splash_run), 1u);
    ASSERT_EQ(stage_test::g_cues.size(), 1u);
    EXPECT_EQ(stage_test::g_cues[0], diver_water_cue);
}

} // namespace
