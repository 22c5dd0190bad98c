// The giant walker's states: the strike table, the player test that holds it back, the
// knockdown's landing, the death countdown and the pause.
#include "boss19_fixture.h"
#include "motion_tracks.h"
#include "task_tree.h"

namespace {

using namespace boss19_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Boss19States : public Boss19 {
protected:
    actor* standing() {
        actor* a = spawn(90, 23);
        current(a);
        return a;
    }
    static void run(actor* a) { boss19_state_table[ctl(a).ctl_state](a); }
};

TEST_F(Boss19States, StrikeTable) {
    struct Case {
        u8 state;
        s32 motion;
        s16 typists;
        s8 victim;
        s32 turn_frame;     // a frame inside the turn
        s32 outside_frame;  // a frame outside it
        s32 turn;
        s32 hit_frame;
        u8 next;
    };
    const Case cases[] = {
        { 15, 103, 1, 0, 45, 51, 96, 55, 4 },
        { 15, 103, 2, 1, 40, 39, 192, 55, 4 },
        { 15, 103, 2, 0, 50, 39, 0, 55, 4 },
        { 16, 124, 2, 0, 30, 41, -96, 48, 4 },
        { 16, 124, 2, 1, 40, 29, 96, 48, 4 },
        { 16, 124, 1, 0, 35, 29, 0, 48, 4 },
        { 17, 125, 2, 1, 20, 31, 96, 38, 5 },
        { 17, 125, 2, 0, 30, 19, -96, 38, 5 },
    };
    for (const Case& k : cases) {
        set_length(k.motion, 80);
        actor* a = standing();
        g_typist_count = k.typists;
        g_player_count = k.typists;
        a->victim = k.victim;
        ctl(a).ctl_state = k.state;
        ctl(a).ctl_step = 0;
        run(a);
        EXPECT_EQ(a->model.motion_id, k.motion) << int(k.state);
        const u32 yaw = a->angle_y;
        a->model.motion_frame = k.turn_frame;
        run(a);
        EXPECT_EQ(s32(a->angle_y - yaw), k.turn) << int(k.state) << " victim " << int(k.victim);
        const u32 yaw2 = a->angle_y;
        a->model.motion_frame = k.outside_frame;
        run(a);
        EXPECT_EQ(a->angle_y, yaw2) << int(k.state) << " frame " << k.outside_frame;
        g_players[k.victim].hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        a->flags |= boss19_flag_no_reaction;
        a->model.motion_frame = k.hit_frame;
        run(a);
        EXPECT_EQ(g_players[k.victim].hits_taken, 1u) << int(k.state);
        EXPECT_EQ(a->flags & boss19_flag_no_reaction, 0u);
        a->model.motion_frame = 79;
        run(a);
        EXPECT_EQ(ctl(a).ctl_state, k.next) << int(k.state);
        EXPECT_EQ(ctl(a).ctl_step, 0);
    }
}

TEST_F(Boss19States, StrikeDoesNoDamageOnceTheRowIsDone) {
    set_length(103, 80);
    actor* a = standing();
    a->victim = 0;
    ctl(a).ctl_state = 15;
    run(a);
    ctl(a).ctl_flags |= boss19_row_done;
    a->model.motion_frame = 55;
    run(a);
    EXPECT_EQ(g_players[0].hits_taken, 0u);
}

TEST_F(Boss19States, PlayerOnHisLastLifeAndTargetedHoldsTheBossBack) {
    actor* a = standing();
    struct Case {
        s16 lives;
        u32 targeted;
        s16 players;
        u8 after;
    };
    const Case cases[] = { { 1, 1, 1, 14 }, { 2, 1, 1, 5 }, { 1, 0, 1, 5 }, { 1, 1, 2, 5 } };
    for (const Case& k : cases) {
        g_players[0].lives = k.lives;
        g_player_targeted[0] = k.targeted;
        g_player_count = k.players;
        ctl(a).ctl_state = 14;
        ctl(a).ctl_step = 1;
        run(a);
        EXPECT_EQ(ctl(a).ctl_state, k.after) << k.lives << " " << k.targeted << " " << k.players;
    }
}

TEST_F(Boss19States, KnockdownLandsExactlyOnTheGround) {
    set_length(115, 80);
    for (f32 height : { 0.5f, 40.0f, 300.0f }) {
        actor* a = standing();
        g_ground_height = 3.25f;
        a->pos[1] = height + g_ground_height;
        ctl(a).ctl_state = 21;
        ctl(a).ctl_step = 0;
        for (u32 f = 0; f < 2000 && ctl(a).ctl_step < 2; ++f) run(a);
        EXPECT_EQ(ctl(a).ctl_step, 2) << height;
        EXPECT_EQ(a->pos[1], 3.25f) << height;
        EXPECT_EQ(a->flags & boss19_flag_frozen, 0u);
    }
}

TEST_F(Boss19States, DeathCountdownLowersTheEnemyCountOnce) {
    actor* a = standing();
    ASSERT_EQ(g_enemy_count, 1u);
    ctl(a).ctl_state = 22;
    ctl(a).ctl_step = 2;
    ctl(a).ctl_count = 3;
    for (u32 f = 0; f < 2; ++f) run(a);
    EXPECT_EQ(g_enemy_count, 1u);
    run(a);
    EXPECT_EQ(g_enemy_count, 0u);
    g_enemy_count = 5;
    for (u32 f = 0; f < 10; ++f) run(a);
    EXPECT_EQ(g_enemy_count, 5u);
    // Then the stage's leave point takes the body away: the count stays where it is.
    ctl(a).row = 3;
    g_camera_path_id = 219;
    g_camera_path_frame = 1340;
    walk();
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(g_enemy_count, 5u);
}

TEST_F(Boss19States, PauseTakesExtraCyclesAboveTheThresholdAndHoldsWhileTheRowIsDone) {
    set_length(110, 80);
    actor* a = standing();
    ctl(a).row = 2;   // threshold 0.666667 of 90: 60
    struct Case {
        s16 hp;
        s32 cycles;
    };
    const Case cases[] = { { 90, 4 }, { 60, 1 } };
    for (const Case& k : cases) {
        a->hp = k.hp;
        ctl(a).ctl_state = 6;
        ctl(a).ctl_step = 0;
        ctl(a).ctl_count = 1;
        ctl(a).ctl_flags &= ~boss19_row_done;
        run(a);
        s32 cycles = 0;
        for (; cycles < 10 && ctl(a).ctl_state == 6; ++cycles) {
            a->model.motion_frame = motion_frame_count(a->model.motion_id) - 1;
            run(a);
        }
        EXPECT_EQ(cycles, k.cycles + 1) << k.hp;   // the last frame of each cycle, then the one that leaves
        EXPECT_EQ(ctl(a).ctl_state, 4);
    }
    ctl(a).ctl_state = 6;
    ctl(a).ctl_step = 1;
    ctl(a).ctl_count = 0;
    ctl(a).ctl_flags |= boss19_row_done;
    a->model.motion_frame = motion_frame_count(a->model.motion_id) - 1;
    run(a);
    EXPECT_EQ(ctl(a).ctl_state, 6) << "a done row keeps the pause going";
}

} // namespace
