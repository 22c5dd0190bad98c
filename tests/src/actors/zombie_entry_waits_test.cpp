// Scripted entries that hold a zombie until its cue (a time, the camera path, an event flag)
// and then hand it on: the appearing zombie's late count, flag numbers outside the flags, the
// hidden zombie's strike and the states that continue with the data's next state.
#include <cstdint>
#include <functional>

#include "zombie_entry_fixture.h"

namespace {

using namespace zombie_entry_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using ZombieEntryWaits = ZombieEntry;

TEST_F(ZombieEntryWaits, AnAppearingZombieIsCountedWhenItsFlagRisesAndOnlyOnce) {
    g_enemy_count = g_enemy_count_b = 3;   // others on stage
    // Waits on flag 7, then 2 frames before it emerges.
    actor* a = enter(Params(0, 0, 31).byte(4, 7).word(8, 600).word(12, 2).word(16, 601));
    for (u32 f = 0; f < 5; ++f) frame(a);
    EXPECT_EQ(a->state, 31);
    EXPECT_EQ(g_enemy_count, 3u) << "not counted before its flag";
    EXPECT_EQ(g_enemy_count_b, 3u);
    g_event_flags[7] = 1;
    frame(a);
    EXPECT_EQ(g_enemy_count, 4u);
    EXPECT_EQ(g_enemy_count_b, 4u);
    run_while(a, 31, 10);
    EXPECT_EQ(a->state, 1) << "it emerged and walks";
    for (u32 f = 0; f < 10; ++f) frame(a);
    EXPECT_EQ(g_enemy_count, 4u) << "counted once";
    EXPECT_EQ(g_enemy_count_b, 4u);
    zombie_remove(a);
    EXPECT_EQ(g_enemy_count, 3u);
    EXPECT_EQ(g_enemy_count_b, 3u);

    // A zombie counted at its spawn that poses into the appearance is not counted again.
    actor* b = enter(Params(0, 0, 17, 31).word(4, 7).word(8, 1));
    EXPECT_EQ(g_enemy_count, 4u);
    run_while(b, 17, 5);
    ASSERT_EQ(b->state, 31);
    run_while(b, 31, 20);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(g_enemy_count, 4u);
    EXPECT_EQ(g_enemy_count_b, 4u);
}

TEST_F(ZombieEntryWaits, AppearingZombieThatEndsBeforeItsFlagTakesNothingFromTheCounts) {
    g_enemy_count = g_enemy_count_b = 2;
    actor* a = enter(Params(0, 0, 31).byte(4, 9));
    frame(a);
    zombie_mark_dead(a);
    zombie_remove(a);
    EXPECT_EQ(g_enemy_count, 2u);
    EXPECT_EQ(g_enemy_count_b, 2u);
}

// A flag number outside the 256 flags is damaged data: nothing is read or written there, the
// zombie ends and gives back exactly what it took.
TEST_F(ZombieEntryWaits, FlagNumbersOutsideTheFlagsAreNeverTouched) {
    for (const s32 n : { 256, 1000, 0x7fffffff, -1 }) {
        g_enemy_count = g_enemy_count_b = 1;
        actor* a = enter(Params(0, 0, 20, 2).word(4, 600).word(8, n));
        EXPECT_EQ(g_enemy_count, 2u);
        frame(a);
        EXPECT_TRUE(ended(a)) << n;
        EXPECT_EQ(g_enemy_count, 1u) << n;
        EXPECT_EQ(g_enemy_count_b, 1u) << n;
        for (u8 f : g_event_flags) ASSERT_EQ(f, 0) << n;
    }
    // The highest flag is a flag like the others.
    actor* a = enter(Params(0, 0, 20, 2).word(4, 600).word(8, 255));
    frame(a);
    EXPECT_EQ(a->state, 20);
    g_event_flags[255] = 1;
    frame(a);
    EXPECT_EQ(a->state, 2);
}

// State 19 waits hidden for the path, appears and strikes at once only when it may claim a
// player; otherwise it goes on with the next state.
TEST_F(ZombieEntryWaits, HiddenZombieStrikesOnAppearingOnlyWithAVictim) {
    struct Case {
        const char* name;
        s8 shown, strike;
        u32 player_taken;
        s16 want;
    };
    const Case cases[] = {
        { "no strike asked", 0, 0, 0, 5 },
        { "strike, nobody to claim", 0, 1, 1, 5 },
        { "strike", 0, 1, 0, 3 },
        { "shown while waiting, strike", 1, 1, 0, 3 },
    };
    for (const Case& c : cases) {
        g_player_targeted[0] = c.player_taken;
        g_camera_path_frame = g_camera_slots[2].frame = 0;
        actor* a = enter(Params(0, 0, 19, 5).word(4, 600).half(8, 40).byte(12, c.shown).byte(13, c.strike)
                             .half(14, 3).half(16, 25));
        frame(a);
        frame(a);
        EXPECT_EQ(a->state, 19) << c.name;
        EXPECT_EQ((a->flags & 0x90100) == 0x90100, !c.shown) << c.name << ": hidden while waiting";
        EXPECT_EQ(a->model.model_flags & 1, c.shown ? 1u : 0u) << c.name;
        g_camera_path_frame = 39;
        frame(a);
        EXPECT_EQ(a->state, 19) << c.name;
        g_camera_slots[2].frame = 40;   // the second camera's clock counts too
        frame(a);
        EXPECT_EQ(a->flags & 0x90100, 0u) << c.name << ": shown";
        EXPECT_EQ(a->model.model_flags & 1, 1u) << c.name;
        if (c.want != 3) {
            EXPECT_EQ(a->state, c.want) << c.name;
            EXPECT_EQ(a->victim, -1) << c.name;
            EXPECT_EQ(g_player_targeted[0], c.player_taken) << c.name;
            continue;
        }
        EXPECT_EQ(a->victim, 0) << c.name;
        frame(a);
        frame(a);
        EXPECT_EQ(a->state, 19) << c.name << ": the delay runs";
        frame(a);
        EXPECT_EQ(a->state, 3) << c.name;
        EXPECT_EQ(a->zombie_flags & zf_cooldown, zf_cooldown) << c.name;
        EXPECT_EQ(a->no_damage_timer, 25) << c.name;
        zombie_remove(a);
    }
}

// The holding states and their cues; each goes on with the data's next state.
TEST_F(ZombieEntryWaits, HoldingStatesGoOnWithTheNextStateAtTheirCue) {
    struct Case {
        const char* name;
        Params p;
        u32 holds;                       // frames it stays before the cue
        std::function<void()> cue;       // null: the time runs out
        s16 want;
        u32 game_mode;
        u16 area;
    };
    const Case cases[] = {
        { "pose for a time", Params(0, 0, 17, 2).word(4, 600).word(8, 4), 3, nullptr, 2, 0, 0 },
        { "pose until the path", Params(0, 0, 18, 2).word(4, 600).word(8, 70), 4,
          [] { g_camera_path_frame = 70; }, 2, 0, 0 },
        { "pose until the path, game mode 3 area 1", Params(0, 0, 18, 2).word(4, 600).word(8, 70).word(12, 90), 4,
          [] { g_camera_path_frame = 90; }, 10, 3, 1 },
        { "wait for a flag", Params(0, 0, 20, 2).word(4, 600).word(8, 12), 4, [] { g_event_flags[12] = 1; }, 2, 0, 0 },
        { "motion, then the next state", Params(0, 0, 21, 2).word(4, 966).word(8, 3), 3, nullptr, 2, 0, 0 },
        { "motion, then itself means the approach", Params(0, 0, 21, 21).word(4, 966).word(8, 1), 1, nullptr, 1, 0, 0 },
        { "walk on cue", Params(0, 0, 14, 2).word(4, 3), 2, nullptr, 1, 0, 0 },
        // Counts from data at the bottom of their range run out without wrapping.
        { "pose, the lowest count", Params(0, 0, 17, 2).word(4, 600).word(8, INT32_MIN), 0, nullptr, 2, 0, 0 },
        { "walk, the lowest count", Params(0, 0, 14, 2).word(4, INT32_MIN), 0, nullptr, 1, 0, 0 },
        { "motion, the lowest count", Params(0, 0, 21, 2).word(4, 966).word(8, INT32_MIN), 1, nullptr, 2, 0, 0 },
    };
    set_length(966, 0);   // the model's clock does not run here: the motion is at its end at once
    for (const Case& c : cases) {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_frame = 0;
        g_game_mode = c.game_mode;
        g_area = c.area;
        actor* a = enter(c.p);
        const s16 first = a->state;
        for (u32 f = 0; f < c.holds; ++f) frame(a);
        EXPECT_EQ(a->state, first) << c.name;
        if (c.cue) c.cue();
        run_while(a, first, 2);
        EXPECT_EQ(a->state, c.want) << c.name;
        EXPECT_EQ(a->step, 0) << c.name;
        zombie_remove(a);
    }
}

TEST_F(ZombieEntryWaits, PoseIntoAWalkTakesTheGivenDistance) {
    actor* a = enter(Params(0, 0, 17, 15).word(4, 600).word(8, 1).word(12, 25));
    frame(a);
    EXPECT_EQ(a->state, 15);
    EXPECT_EQ(a->step, 1) << "the distance is not read again";
    EXPECT_EQ(a->walk_distance, 25.0f);
}

TEST_F(ZombieEntryWaits, MotionIntoTheStepBackSetsTheQuotaOfItsBand) {
    set_length(966, 0);   // at its end at once
    actor* a = enter(Params(0, 0, 21, 4).word(4, 966).word(8, 1), 0.0f, 0.0f, -50.0f);   // band 3 of kind 0's class
    a->attack_quota = 0;
    run_while(a, 21, 4);
    EXPECT_EQ(a->state, 4);
    EXPECT_EQ(a->attack_quota, 5);
}

// Words past the end of the spawn data read as 0: a short record never reads beyond itself.
TEST_F(ZombieEntryWaits, ParametersPastTheDataReadAsZero) {
    actor* a = enter(Params(0, 0, 20, 2).word(4, 600).word(8, 9), 0.0f, 0.0f, -60.0f, 8);
    g_event_flags[9] = 1;
    frame(a);
    EXPECT_EQ(a->state, 20) << "the flag number lies past the data: flag 0";
    g_event_flags[0] = 1;
    frame(a);
    EXPECT_EQ(a->state, 2);
}

} // namespace
