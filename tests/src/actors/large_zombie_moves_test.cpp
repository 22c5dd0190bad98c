// How the large zombie moves: the decision's distance bands and the choice it keeps, the
// states the word timer keeps closed, the victim choice, the surfaces it sticks to and loses,
// the leap onto a side wall, the fall and the back-off.
#include "large_zombie_fixture.h"

namespace {

using namespace large_zombie_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using LargeZombieMoves = LargeZombies;

void decide(actor* a) {
    as_current(a, [a] { large_zombie_decide(a); });
}

// Variant 2 walks in both bands, so that the band the decision took shows in `band`.
TEST_F(LargeZombieMoves, DistanceBands) {
    g_word_timeout = 600;
    struct Case { f32 distance; s16 state; s32 band; };
    const Case cases[] = {
        { 29.9f, 8, 0 }, { 30.0f, 8, 0 }, { 30.5f, 7, 2 }, { 40.0f, 7, 2 },
        { 40.001f, 7, 1 }, { 50.0f, 7, 1 }, { 50.01f, 7, 2 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(25, 2, 0), 0, 0, -c.distance);
        decide(a);
        EXPECT_EQ(a->state, c.state) << c.distance;
        if (c.band == 0) continue;
        EXPECT_NE(a->behaviour_flags & lz_action_chosen, 0u) << c.distance;
        EXPECT_EQ(a->large.band, c.band) << c.distance;
    }
    // Kind 23 on its rising floor is near only within 15.
    g_world.floor_attribute = 53;
    actor* k23 = spawn(Data(23, 2, 0), 0, 0, -20);
    decide(k23);
    EXPECT_EQ(k23->state, 7);
    k23->pos[2] = -15.0f;
    decide(k23);
    EXPECT_EQ(k23->state, 8);
}

// Once an action was chosen the decision keeps it while the band holds, even when the chosen
// state was left; a new band lets the next decision choose again.
TEST_F(LargeZombieMoves, TheDecisionKeepsItsChoiceWhileTheBandHolds) {
    actor* a = spawn(Data(25, 2, 0), 0, 0, -45);
    decide(a);
    ASSERT_EQ(a->state, 7);
    ASSERT_EQ(a->large.band, 1);
    a->state = 0;
    decide(a);
    EXPECT_EQ(a->state, 0) << "kept";
    a->pos[2] = -35.0f;
    decide(a);
    EXPECT_EQ(a->state, 0) << "the band changed: the choice is let go";
    EXPECT_EQ(a->behaviour_flags & lz_action_chosen, 0u);
    decide(a);
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(a->large.band, 2);
}

// The entry conditions of the states the decision may choose (the word timer runs out here).
TEST_F(LargeZombieMoves, EntryConditions) {
    struct Case { const char* what; s32 state; u32 game_mode; u16 stage, area; u16 param; bool walls, ceiling; s16 from; u32 entered; };
    const Case cases[] = {
        { "walk", 7, 0, 1, 0, 0, false, false, 0, 1 },
        { "already walking", 7, 0, 1, 0, 0, false, false, 7, 0 },
        { "wait: no victim while another holds the mark", 8, 0, 1, 0, 0, false, false, 0, 1 },
        { "wall B to the left", 14, 0, 1, 0, 0, true, false, 0, 1 },
        { "no walls", 14, 0, 1, 0, 0, false, false, 0, 0 },
        { "not from a surface", 14, 0, 1, 0, 0x40, true, false, 0, 0 },
        { "not in game mode 3's area 3", 14, 3, 1, 3, 0, true, false, 0, 0 },
        { "wall A to the right", 15, 0, 1, 0, 0, true, false, 0, 1 },
        { "not on stage 1 area 23", 15, 0, 1, 23, 0, true, false, 0, 0 },
        { "ceiling", 16, 0, 1, 0, 0, false, true, 0, 1 },
        { "no ceiling: the floor under it is none", 16, 0, 1, 0, 0, false, false, 0, 0 },
        { "not from a wall to the ceiling", 16, 0, 1, 0, 0x80, true, true, 0, 0 },
        { "regrowth needs a lost arm", 29, 0, 1, 0, 0, false, false, 7, 0 },
        { "a state that is no choice", 3, 0, 1, 0, 0, false, false, 0, 0 },
        { "outside the table", 40, 0, 1, 0, 0, false, false, 0, 0 },
    };
    for (const Case& c : cases) {
        g_game_mode = c.game_mode;
        g_stage = c.stage;
        g_area = c.area;
        g_world.walls = c.walls;
        g_world.ceiling_on = c.ceiling;
        actor* a = spawn(Data(25, 0, c.from), 0, 0, -60, c.param);
        if (c.state == 8) g_offscreen_attacker = 1;
        u32 entered = 0;
        as_current(a, [&] { entered = large_zombie_try_state(c.state); });
        EXPECT_EQ(entered, c.entered) << c.what;
        EXPECT_EQ(a->state, c.entered ? c.state : c.from) << c.what;
        g_offscreen_attacker = 0;
        g_game_mode = 0;
        a->state = 6;
        walk();
    }
}

// The walk and the idle motions follow the surface, and kind 24 has its own.
TEST_F(LargeZombieMoves, WalkAndIdleMotionsBySurface) {
    g_world.walls = true;
    g_world.ceiling_on = true;
    g_word_timeout = 600;
    struct Case { s8 kind, variant; u16 param; f32 x, y; s32 walk, idle; };
    const Case cases[] = {
        { 25, 0, 0, 0, 0, 342, 324 },         { 22, 1, 0, 0, 0, 10, 7 },
        { 23, 2, 0, 0, 0, 482, 475 },         { 25, 0, 0x40, 23.5f, 10, 341, 326 },
        { 24, 0, 0x40, 23.5f, 10, 568, 550 }, { 25, 0, 0x80, -23.5f, 10, 340, 321 },
        { 24, 0, 0x80, -23.5f, 10, 565, 540 }, { 25, 0, 0x100, 0, 40, 334, 337 },
        { 24, 0, 0x100, 0, 40, 571, 558 },    { 24, 0, 0, 0, 0, 342, 561 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, 7), c.x, c.y, -80, c.param);
        walk();
        EXPECT_EQ(a->model.motion_id, c.walk) << s32(c.kind) << " param " << c.param;
        a->state = 8;
        a->step = 0;
        walk();
        EXPECT_EQ(a->state, 8);
        EXPECT_EQ(a->model.motion_id, c.idle) << s32(c.kind) << " param " << c.param;
        a->state = 6;
        walk();
    }
}

// While the word timer runs no attack can be entered and a near zombie idles in state 8;
// once it has run out the same tries succeed.
TEST_F(LargeZombieMoves, TheWordTimerKeepsTheAttacksClosed) {
    g_world.floor_attribute = 53;
    for (const s32 state : { 9, 12, 13, 31, 32 }) {
        g_word_timeout = 600;
        actor* a = spawn(Data(22, 1, 0));
        u32 entered = 1;
        as_current(a, [&] { entered = large_zombie_try_state(state); });
        EXPECT_EQ(entered, 0u) << state;
        EXPECT_EQ(a->state, 0) << state;
        EXPECT_EQ(g_player_targeted[0], 0u) << state;
        g_word_timeout = 0;
        if (state == 31) continue;   // it also needs an arm to throw
        as_current(a, [&] { entered = large_zombie_try_state(state); });
        EXPECT_EQ(entered, 1u) << state;
        EXPECT_EQ(a->state, state);
        EXPECT_EQ(a->victim, 0) << state;
        a->state = 6;
        walk();
    }
    // The rise needs its floor: without it the victim it chose is given back.
    g_world.floor_attribute = 0;
    g_word_timeout = 0;
    actor* k23 = spawn(Data(23, 2, 0));
    u32 rose = 1;
    as_current(k23, [&] { rose = large_zombie_try_state(32); });
    EXPECT_EQ(rose, 0u);
    EXPECT_EQ(g_player_targeted[0], 0u);
    EXPECT_EQ(k23->victim, -1);
    // Kind 24 never leaps from states 12 and 13.
    actor* k24 = spawn(Data(24, 0, 0));
    u32 entered = 1;
    as_current(k24, [&] { entered = large_zombie_try_state(12); });
    EXPECT_EQ(entered, 0u);
    EXPECT_EQ(g_player_targeted[0], 0u) << "no claim left behind";
}

TEST_F(LargeZombieMoves, TheWaitIdlesUntilTheTimerRunsOutThenAttacks) {
    set_length(324, 40);
    g_word_timeout = 600;
    actor* a = spawn(Data(25, 0, 8), 0, 0, -20);
    walk(5);
    EXPECT_EQ(a->state, 8);
    EXPECT_EQ(a->model.motion_id, 324);
    EXPECT_EQ(cue_count(0x2416a9), 0u);
    g_word_timeout = 0;
    walk();
    EXPECT_EQ(a->state, 9);
    EXPECT_EQ(a->victim, 0);
    EXPECT_EQ(g_player_targeted[0], 1u);
    EXPECT_EQ(cue_count(0x2416a9), 1u);

    // Kind 23 strikes from close by, or rises from its floor when above the camera.
    actor* low = spawn(Data(23, 2, 8), 0, 0, -10);
    g_player_targeted[0] = 0;
    walk();
    EXPECT_EQ(low->state, 24);
    EXPECT_NE(low->behaviour_flags & lz_close_attack, 0u);
    g_world.floor = 20.0f;
    g_world.floor_attribute = 53;
    actor* high = spawn(Data(23, 2, 8), 10, 20, -10);
    g_player_targeted[0] = 0;
    walk();
    EXPECT_EQ(high->state, 32);
}

TEST_F(LargeZombieMoves, VictimChoice) {
    struct Case {
        const char* what;
        s16 typists, players;
        s32 active;
        u32 targeted0, targeted1;
        s32 side;
        u32 camera_ok0;
        u32 on_screen;
        s8 victim;
    };
    const Case cases[] = {
        { "one typist: the active player", 1, 1, 1, 0, 0, 1, 1, 1, 1 },
        { "an active player outside 0..1 is player 0", 1, 1, 5, 0, 0, 1, 1, 1, 0 },
        { "the active player already targeted", 1, 1, 0, 1, 0, 1, 1, 1, -1 },
        { "two typists: the left half is player 0", 2, 2, 2, 0, 0, -1, 1, 1, 0 },
        { "two typists: the right half is player 1", 2, 2, 2, 0, 0, 1, 1, 1, 1 },
        { "the right half's player targeted", 2, 2, 2, 0, 1, 1, 1, 1, -1 },
        { "the player's view is off", 1, 1, 0, 0, 0, 1, 0, 1, -1 },
        { "off screen: the mark is taken", 1, 1, 0, 0, 0, 1, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        g_typist_count = c.typists;
        g_player_count = c.players;
        g_active_player = c.active;
        g_player_targeted[0] = c.targeted0;
        g_player_targeted[1] = c.targeted1;
        Fakes::side = c.side;
        Fakes::camera_ok[0] = c.camera_ok0;
        Fakes::on_screen = c.on_screen;
        g_offscreen_attacker = 0;
        actor* a = spawn(Data(25, 0, 0));
        a->victim = -1;
        g_enemy_count = 3;
        const u32 chosen = large_zombie_choose_victim(a);
        EXPECT_EQ(a->victim, c.victim) << c.what;
        EXPECT_EQ(chosen, c.victim >= 0 ? 1u : 0u) << c.what;
        if (c.victim >= 0) {
            EXPECT_EQ(g_player_targeted[c.victim], 1u) << c.what;
        }
        EXPECT_EQ(g_offscreen_attacker, c.victim >= 0 && !c.on_screen ? 1u : 0u) << c.what;
        large_zombie_release_victim(a);
        EXPECT_EQ(g_offscreen_attacker, 0u) << c.what;
    }
    // Another zombie's off-screen mark keeps everyone else waiting.
    g_typist_count = 1;
    g_active_player = 0;
    g_player_targeted[0] = g_player_targeted[1] = 0;
    g_offscreen_attacker = 1;
    actor* a = spawn(Data(25, 0, 0));
    EXPECT_EQ(large_zombie_choose_victim(a), 0u);
    // Choosing again gives the old claim back first.
    g_offscreen_attacker = 0;
    Fakes::camera_ok[0] = 1;
    ASSERT_EQ(large_zombie_choose_victim(a), 1u);
    g_active_player = 1;
    ASSERT_EQ(large_zombie_choose_victim(a), 1u);
    EXPECT_EQ(a->victim, 1);
    EXPECT_EQ(g_player_targeted[0], 0u);
}

// In states 7 and 8 the zombie keeps to its surface; one that loses it falls, or on a side
// wall waits.
TEST_F(LargeZombieMoves, SurfacesHoldOrAreLost) {
    g_world.walls = true;
    g_world.ceiling_on = true;
    g_word_timeout = 600;
    struct Case { const char* what; u16 param; f32 x, y; bool walls, ceiling; f32 floor; s16 state; f32 want_x, want_y; };
    const Case cases[] = {
        { "ground: pulled onto the floor", 0, 0, 4.0f, true, true, 0.0f, 8, 0.0f, 0.0f },
        { "ground lost", 0, 0, 0.0f, true, true, -30.0f, 11, 0.0f, 0.0f },
        { "wall A: kept 6.5 off it", 0x40, 20.0f, 10.0f, true, true, 0.0f, 8, 23.5f, 10.0f },
        { "wall B", 0x80, -25.0f, 10.0f, true, true, 0.0f, 8, -23.5f, 10.0f },
        { "wall A lost: it waits", 0x40, 20.0f, 10.0f, false, true, 0.0f, 8, 20.0f, 10.0f },
        { "ceiling", 0x100, 0.0f, 30.0f, true, true, 0.0f, 8, 0.0f, 40.0f },
        { "ceiling lost", 0x100, 0.0f, 30.0f, true, false, 0.0f, 11, 0.0f, 30.0f },
    };
    for (const Case& c : cases) {
        g_world.walls = true;
        g_world.ceiling_on = true;
        g_world.floor = 0.0f;
        actor* a = spawn(Data(25, 0, 8), c.x, c.y, -20, c.param);
        g_world.walls = c.walls;
        g_world.ceiling_on = c.ceiling;
        g_world.floor = c.floor;
        g_ground_height = c.floor;   // no floor in reach: the stage's default ground
        walk();
        EXPECT_EQ(a->state, c.state) << c.what;
        if (c.state == 8) {
            EXPECT_NEAR(a->pos[0], c.want_x, 0.01f) << c.what;
            EXPECT_NEAR(a->pos[1], c.want_y, 0.01f) << c.what;
        }
        a->state = 6;
        walk();
    }
}

// A zombie facing the way the camera looks finds the wall beside it and leaps onto it.
TEST_F(LargeZombieMoves, ItLeapsOntoASideWall) {
    set_length(320, 44);
    set_length(342, 40);
    g_world.walls = true;
    actor* a = spawn(Data(25, 0, 0), 0, 0, -80);
    u32 found = 0;
    a->angle_y = 0x8000;
    as_current(a, [&] { found = large_zombie_find_side_wall(1.0f); });
    EXPECT_EQ(found, 0u) << "facing away from the camera's yaw";
    a->angle_y = 0;
    a->behaviour_flags |= lz_no_side_walls;
    as_current(a, [&] { found = large_zombie_find_side_wall(1.0f); });
    EXPECT_EQ(found, 0u) << "side walls switched off";
    a->behaviour_flags &= ~lz_no_side_walls;
    as_current(a, [&] { found = large_zombie_try_state(15); });
    ASSERT_EQ(found, 1u);
    EXPECT_EQ(a->state, 15);
    EXPECT_NEAR(a->large.goal[0], 25.5f, 0.01f);
    EXPECT_GE(a->large.goal[1], 9.0f);
    EXPECT_LT(a->large.goal[1], 29.0f);
    EXPECT_EQ(cue_count(0x2416a9), 0u);
    u32 frames = 0;
    for (; frames < 300 && a->state == 15; ++frames) walk();
    EXPECT_EQ(a->state, 7) << frames;
    EXPECT_EQ(cue_count(0x2416a9), 1u);
    EXPECT_EQ(a->behaviour_flags & (lz_on_surface | lz_surface_bits), lz_on_surface | lz_wall_a);
    EXPECT_NEAR(a->pos[0], 23.5f, 0.01f) << "on the wall, held 6.5 off it";
}

// A fall lands on the floor below and walks on; one from more than 15 plays the landing motion.
TEST_F(LargeZombieMoves, AFallLandsAndWalksOn) {
    set_length(976, 30);
    g_word_timeout = 600;
    actor* a = spawn(Data(25, 0, 11), 0, 30.0f, -80);
    walk(2);
    EXPECT_NE(a->flags & lz_flag_no_reaction, 0u);
    u32 frames = 0;
    for (; frames < 400 && a->state == 11; ++frames) walk();
    EXPECT_EQ(a->state, 7) << frames;
    EXPECT_NEAR(a->pos[1], 0.0f, 0.01f);
    EXPECT_EQ(a->flags & lz_flag_no_reaction, 0u);
    // Retreating, it goes on with the retreat.
    actor* r = spawn(Data(25, 0, 11), 0, 5.0f, -80, 0, lz_flag_retreating);
    for (frames = 0; frames < 400 && r->state == 11; ++frames) walk();
    EXPECT_EQ(r->state, 10);
}

TEST_F(LargeZombieMoves, TheBackOffEndsAfter90FramesOrFarEnough) {
    set_length(312, 20);
    g_word_timeout = 600;
    actor* a = spawn(Data(23, 2, 25), 0, 0, -20);
    a->victim = 0;
    g_player_targeted[0] = 1;
    walk();
    EXPECT_NE(a->flags & lz_flag_retreating, 0u);
    u32 frames = 1;
    for (; frames < 300 && a->state == 25; ++frames) walk();
    EXPECT_EQ(frames, 91u) << "kind 23 leaves after 90 frames";
    EXPECT_NE(a->state, 25);
    EXPECT_EQ(a->flags & lz_flag_retreating, 0u);
    EXPECT_EQ(g_player_targeted[0], 0u);
    // The others wait for the motion's end too: near, after 90 frames at the first end
    // after them; 50 or more away, at the first end.
    for (const f32 z : { -20.0f, -60.0f }) {
        actor* b = spawn(Data(25, 0, 25), 0, 0, z);
        for (frames = 0; frames < 300 && b->state == 25; ++frames) walk();
        if (z > -50.0f) {
            EXPECT_GE(frames, 91u);
            EXPECT_LE(frames, 91u + 21u);
        } else {
            EXPECT_LE(frames, 21u) << "one pass of the 20-frame motion";
        }
    }
}

// Kind 22's footsteps at frames 25 and 50 of its walk motion: two impacts between the last
// step and this one, sized by the step; water floors splash.
TEST_F(LargeZombieMoves, Kind22Footsteps) {
    struct Case { s8 kind; u32 floor; s32 frame; u32 impacts; u32 impact_kind; };
    const Case cases[] = { { 22, 0, 25, 2, 75 }, { 22, 55, 50, 2, 97 }, { 22, 0, 24, 0, 0 }, { 25, 0, 25, 0, 0 } };
    for (const Case& c : cases) {
        g_world.floor_attribute = c.floor;
        actor* a = spawn(Data(c.kind, 1, 7));
        a->large.footstep[2] = -76.0f;
        a->pos[2] = -60.0f;
        a->model.motion_id = 10;
        a->model.motion_frame = c.frame;
        std::vector<u32> before, after;
        impact_kinds(before);
        as_current(a, [] { large_zombie_step_effects(90); });
        impact_kinds(after);
        ASSERT_EQ(after.size() - before.size(), c.impacts) << s32(c.kind) << " frame " << c.frame;
        if (c.impacts) {
            EXPECT_EQ(after.back(), c.impact_kind);
            EXPECT_EQ(a->large.footstep[2], -60.0f) << "the step is remembered";
        }
    }
}

// A landing raises its effect once until the zombie is up again.
TEST_F(LargeZombieMoves, TheLandingEffectShowsOncePerLanding) {
    actor* a = spawn(Data(25, 0, 0));
    std::vector<u32> before, after;
    impact_kinds(before);
    as_current(a, [] {
        large_zombie_step_effects(70);
        large_zombie_step_effects(70);
    });
    impact_kinds(after);
    ASSERT_EQ(after.size() - before.size(), 1u);
    EXPECT_EQ(after.back(), 70u);
    g_rain_on = 1;
    a->behaviour_flags &= ~lz_landing_done;
    as_current(a, [] { large_zombie_step_effects(70); });
    after.clear();
    impact_kinds(after);
    EXPECT_EQ(after.back(), 97u) << "in the rain";
}

} // namespace
