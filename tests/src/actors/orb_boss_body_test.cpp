// The orb boss's body: construction (its orbs, VS Boss's start, damaged data), the wake-up, the
// hits on its body, its aggression, the gauge, the intro flash and the scenery variant.
#include "orb_boss_fixture.h"
#include "hud_picture_text.h"

namespace {

using namespace orb_boss_fixture;
using stage_test::g_draws;

// Registering during static initialisation puts the task heap in place before googletest runs the
// first test. Googletest owns the object and nothing reads the pointer, hence the maybe_unused.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST_F(OrbBoss, ConstructorMakesEightOrbsThatKeepTheirIndex) {
    actor* a = spawn();
    ASSERT_FALSE(ended(a));
    EXPECT_EQ(a->task.update, orb_boss_update);
    EXPECT_EQ(a->model.model_type, 76);
    EXPECT_EQ(a->radius, 31.0f);
    EXPECT_EQ(a->model.draw_bone, orb_boss_draw_part);
    EXPECT_EQ(a->state, 0);
    const auto o = orbs();
    // The null check has to be an ASSERT, which leaves the test at once, because the lines after
    // it dereference the same entry.
    for (u32 i = 0; i < orb_boss_orb_count; ++i) {
        ASSERT_NE(o[i], nullptr) << i;
        EXPECT_EQ(o[i]->route, a);
        EXPECT_EQ(o[i]->word_class, 0x38000008u) << "stage play gives the orbs words";
        EXPECT_EQ(o[i]->state, 0) << "waiting for the boss's first signal";
    }
}

TEST_F(OrbBoss, VsBossStartsAwakeAndFightsAfter300Frames) {
    // The mode must be set before the spawn: the constructor itself picks the start state, 2 here
    // against 0 in stage play.
    g_game_mode = 4;
    g_typing_level = 40;   // aggression is kept within 0..15
    actor* a = spawn();
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(g_event_flags[50], 1);
    EXPECT_EQ(block(a).orb_signal, orb_signal_return);
    EXPECT_EQ(a->hp, 400) << "the type data's hit points come only at the end of the wake-up";
    // The change comes in the 299th frame after the spawn, so the loop stops one short to show
    // that state 2 lasts until then.
    for (int f = 0; f < 298; ++f) frame();
    EXPECT_EQ(a->state, 2);
    frame();
    EXPECT_EQ(a->state, 3);
    EXPECT_EQ(a->hp, 300);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_boss_fight, 1);
    EXPECT_EQ(block(a).aggression, 15);
    EXPECT_EQ(block(a).waypoint, 1);
    EXPECT_EQ(a->pos[0], orb_boss_waypoints[0][0]);
    for (u32 i = 0; i < orb_boss_orb_count; ++i) EXPECT_EQ(orbs()[i]->state, 2) << "on the ring after their 240 frames";
}

TEST_F(OrbBoss, DamagedTypeDataMakesNothing) {
    actor* a = spawn(3);
    EXPECT_TRUE(ended(a));
    // Each orb's route points at its boss, so an orb made before the data is refused would be left
    // pointing at an ended actor.
    EXPECT_EQ(orbs()[0], nullptr);
}

TEST_F(OrbBoss, ABodyHitCostsTwoPassesOfDamage) {
    struct Case {
        u32 players;
        u32 marks;
        s16 cost;
    };
    // The player count sets the damage of a pass and the mark does not: one player leaves 300 - 24
    // = 276, two leave 300 - 14 = 286. With no players the hit costs nothing, yet it is still
    // taken and aggression still rises from 5 to 7.
    const Case cases[] = {
        { 1, 0x2, 24 },   // 2 x 12
        { 2, 0x2, 14 },   // 2 x 7, whichever player hit
        { 2, 0x4, 14 },
        { 0, 0x2, 0 },
    };
    for (const Case& c : cases) {
        SetUp();
        actor* a = spawn();
        g_player_count = c.players;
        a->state = 3, a->step = 1;
        block(a).aggression = 5;
        a->hp = 300;
        a->flags |= 0x8 | c.marks;
        g_current_actor = a;
        EXPECT_EQ(orb_boss_take_hits(a), 1u);
        EXPECT_EQ(a->hp, 300 - c.cost) << c.players;
        EXPECT_EQ(block(a).aggression, 7) << c.players;
        // Both player marks must be cleared by the call, or the same hit could be charged again in
        // the next frame.
        EXPECT_EQ(a->flags & 0x6, 0u);
        EXPECT_FLOAT_EQ(block(a).tint[1], 0.25f);
        TearDown();
    }
    // Googletest calls TearDown once more after the body, so the fixture is set up again to match
    // the last TearDown of the loop.
    SetUp();
}

TEST_F(OrbBoss, HitsCountOnlyInTheFightingSteps) {
    actor* a = spawn();
    for (s16 step : { 0, 6 }) {
        a->step = step;
        a->hp = 300;
        a->flags |= 0x8 | 0x2;
        EXPECT_EQ(orb_boss_take_hits(a), 0u) << step;
        EXPECT_EQ(a->hp, 300) << step;
    }
}

TEST_F(OrbBoss, AggressionStaysWithin0To15) {
    actor* a = spawn();
    // Both ends clamp instead of wrapping: 2 - 3 gives 0 and 0 + 40 gives 15, while 9 - 3 stays in
    // range and gives 6.
    const struct { s32 start, delta, expected; } cases[] = { { 14, 1, 15 }, { 15, 1, 15 }, { 2, -3, 0 }, { 0, 40, 15 }, { 9, -3, 6 } };
    for (const auto& c : cases) {
        block(a).aggression = c.start;
        orb_boss_aggression_add(a, c.delta);
        EXPECT_EQ(block(a).aggression, c.expected) << c.start << " " << c.delta;
    }
}

TEST_F(OrbBoss, GaugeShowsHitPointsOverTheirStartAndZeroWithoutAStart) {
    actor* a = spawn(1, 200);
    g_current_actor = a;
    a->state = 3;
    a->hp = 50;
    orb_boss_fight_tail(a);
    // 50 of the 200 hit points given to the spawn is 0.25. The zero start below must give exactly
    // 0, not the result of a division by zero.
    EXPECT_FLOAT_EQ(g_boss_gauge, 0.25f);
    a->hp_initial = 0;
    orb_boss_fight_tail(a);
    EXPECT_EQ(g_boss_gauge, 0.0f);
}

TEST_F(OrbBoss, IntroFlashIsMadeOnceAtFrame1639) {
    actor* a = spawn();
    g_camera_path_id = 242;
    u32 flashes = 0, shakes = 0;
    // Frame 1639 comes twice, as when the camera stands still, and must not make a second flash.
    for (u32 f : { 1600u, 1638u, 1639u, 1639u, 1640u, 1700u }) {
        g_camera_path_frame = f;
        // Zeroed before each frame, so that 48 is counted only in a frame that sets it.
        g_screen_shake = 0;
        frame();
        flashes += u32(draws_of(5869).size());
        g_draws.clear();
        shakes += g_screen_shake == 48 ? 1 : 0;
    }
    EXPECT_EQ(flashes, 1u);
    EXPECT_EQ(a->state, 0);
    // The flash runs its 17 pictures, shaking the screen in the eighth.
    u32 pictures = 0;
    // Four walks from the first 1639 on have drawn pictures one to four, so 13 remain and the
    // eighth, with its shake, falls in this loop. Thirty frames leave room to show that nothing is
    // drawn after the last.
    for (int f = 0; f < 30; ++f) {
        g_screen_shake = 0;
        frame();
        for (u32 m = 5869; m <= 5885; ++m) pictures += u32(draws_of(m).size());
        shakes += g_screen_shake == 48 ? 1 : 0;
        g_draws.clear();
    }
    EXPECT_EQ(pictures, 17u - 1u - 3u) << "4 drawn in the walks above";
    EXPECT_EQ(shakes, 1u);
    g_event_flags[49] = 1;
    frame();
    EXPECT_EQ(a->state, 1);
}

TEST_F(OrbBoss, SceneryVariantGoesAtItsCameraFrame) {
    actor* a = spawn(0);
    EXPECT_EQ(a->task.update, orb_boss_scenery_update);
    EXPECT_EQ(a->angle_y, 0xfaa8u);
    EXPECT_EQ(orbs()[0], nullptr);
    g_camera_path_id = 9;
    // Path and frame must both match: frame 49 on path 9 is too early, and frame 60 on path 8 is
    // late enough but on the wrong path.
    g_camera_path_frame = 49;
    frame();
    EXPECT_FALSE(ended(a));
    g_camera_path_id = 8;
    g_camera_path_frame = 60;
    frame();
    EXPECT_FALSE(ended(a)) << "another path";
    g_camera_path_id = 9;
    g_camera_path_frame = 50;
    frame();
    // Counting the tasks that still run the scenery update avoids reading through the actor
    // pointer after its end.
    EXPECT_EQ(tasks_with(orb_boss_scenery_update), 0u);
}

} // namespace
