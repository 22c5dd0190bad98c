// Special enemy A's hit reactions and defeats: where the flinch resumes, the knock-down's throw
// and its get-up, the defeat of each phase's encounter, and the defeats leaving the enemy
// count once.
#include <cmath>

#include "enemy_a_fight_fixture.h"

using namespace enemy_a_test;

namespace {

// A reaction as the hit starts it: the interrupted state saved, the reaction flag set.
void start(enemy_a_block& b, actor& a, u8 reaction, u8 saved_state, u8 saved_step) {
    b.saved_state = saved_state;
    b.saved_step = saved_step;
    b.cur_state = reaction;
    b.cur_step = 0;
    a.flags = (a.flags & ~flag_pose_held) | flag_reaction;
}

TEST_F(EnemyAFight, FlinchResumesWhereTheInterruptedStateGoesOn) {
    struct Case { u8 saved_state, saved_step; u8 state, step; s32 motion; };
    static const Case cases[] = {
        { 10, 3, 10, 2, 33 }, { 10, 0, 10, 0, 33 },      // the title card: a step earlier, never below 0
        { 11, 9, 11, 8, 43 }, { 11, 1, 11, 0, 43 },      // the withdrawal flinches with motion 43
        { 7, 1, 5, 0, 33 },                              // the roar: stalking again
        { 8, 1, 6, 0, 33 }, { 9, 3, 6, 0, 33 }, { 12, 2, 6, 0, 33 }, { 14, 5, 6, 0, 33 },   // attacks: home
        { 5, 3, 5, 0, 33 }, { 6, 1, 6, 0, 33 },          // any other: its first step
    };
    for (const Case& c : cases) {
        b().counter = 7;
        b().roar_count = 2;
        a().word_class = 0;
        start(b(), a(), 16, c.saved_state, c.saved_step);
        frame();
        EXPECT_EQ(a().model.motion_id, c.motion) << int(c.saved_state);
        EXPECT_NE(a().word_class & 0x400u, 0u) << "word off";
        EXPECT_EQ(b().shutter_delay, enemy_a_shutter_is_shut(&b()) ? -1 : 0) << "closing, then held shut";
        run_while_in(16, 400);
        EXPECT_EQ(b().cur_state, c.state) << int(c.saved_state) << "/" << int(c.saved_step);
        EXPECT_EQ(b().cur_step, c.step) << int(c.saved_state) << "/" << int(c.saved_step);
        EXPECT_EQ(a().flags & flag_reaction, 0u);
        EXPECT_GE(b().shutter_delay, 20);
        EXPECT_LE(b().shutter_delay, 50);
        EXPECT_EQ(b().shutter_delay % 5, 0);
        if (c.saved_state == 7) {
            EXPECT_EQ(b().roar_count, 0);
        }
        if (c.state == 6 && c.saved_state != 6) {
            EXPECT_EQ(b().counter, 0u);
        }
    }
}

TEST_F(EnemyAFight, KnockDownGetsUpAtTheMotionsEndOrAtOnceWhenItLandsAfterIt) {
    // Motion 49 is 40 frames. Thrown from just over the ground it lands long before its end;
    // from 200 up it is still in the air when the motion ends, holds the last pose and gets
    // up in the frame it lands.
    struct Case { f32 height; u32 lands_first; };
    for (const Case c : { Case{ 1.0f, 1 }, Case{ 200.0f, 0 } }) {
        a().pos[0] = 0.0f, a().pos[1] = c.height, a().pos[2] = -100.0f;
        b().phase = 5;
        start(b(), a(), 17, 9, 3);
        s32 landed = -1, got_up = -1;
        for (s32 f = 0; f < 2000 && b().cur_state == 17 && got_up < 0; ++f) {
            frame();
            if (landed < 0 && b().cur_step >= 2) landed = f;
            if (b().marks_index == 16) got_up = f;
        }
        ASSERT_GE(landed, 0) << c.height;
        ASSERT_GE(got_up, 0) << c.height;
        EXPECT_NEAR(a().pos[1], 0.0f, 1e-4f) << c.height;
        if (c.lands_first) {
            EXPECT_GT(got_up, landed + 20) << "waits for motion 49's end";
            EXPECT_EQ(a().model.motion_id, 42);
        } else {
            EXPECT_EQ(got_up, landed) << "up in the landing frame";
            EXPECT_GT(landed, 40);
        }
        EXPECT_EQ(a().flags & flag_pose_held, 0u);
        // Then the get-up (48), the rise (39) and back home with the reaction over.
        run_while_in(17, 2000);
        EXPECT_EQ(b().cur_state, 6) << c.height;
        EXPECT_EQ(a().flags & flag_reaction, 0u);
        EXPECT_EQ(a().vel[0], 0.0f);
        EXPECT_EQ(a().vel[2], 0.0f);
    }
}

TEST_F(EnemyAFight, KnockDownThrowsTowardTheBackInPhase2AndAwayFromTheViewerOtherwise) {
    struct Case { u8 phase; f32 axis[3]; f32 pos[3]; f32 vx, vy, vz; };
    const f32 c45 = 2.5f * std::cos(0.4636476f);   // the elevation of (.., 50, 100)
    const f32 s45 = 2.5f * std::sin(0.4636476f);
    static const Case cases[] = {
        { 2, { 0, 0, 1 }, { 0, 0, -100 }, 0.0f, 0.0f, -2.5f },          // toward the back: -axis
        { 2, { 0.6f, 0, 0.8f }, { 30, 0, -40 }, -1.5f, 0.0f, -2.0f },
        { 2, { 0, 0, 1 }, { 0, 50, -100 }, 0.0f, s45, -c45 },           // the back, with the elevation
        { 5, { 0, 0, 1 }, { 30, 0, -40 }, 1.5f, 0.0f, -2.0f },          // away from the viewer
        { 0, { 0.6f, 0, 0.8f }, { -100, 0, 0 }, -2.5f, 0.0f, 0.0f },
        { 4, { 0, 0, 1 }, { 0, 50, -100 }, 0.0f, s45, -c45 },           // above the camera: upward
        { 7, { 0, 0, 1 }, { 0, -50, -100 }, 0.0f, -s45, -c45 },         // below it: downward
    };
    g_ground_height = -1000.0f;   // nothing lands during the check
    for (const Case& c : cases) {
        b().phase = c.phase;
        for (u32 k = 0; k < 3; ++k) b().arena_axis[k] = c.axis[k], a().pos[k] = c.pos[k];
        start(b(), a(), 17, 12, 1);
        frame();
        EXPECT_NEAR(a().vel[0], c.vx, 0.01f) << int(c.phase);
        EXPECT_NEAR(a().vel[2], c.vz, 0.01f) << int(c.phase);
        EXPECT_NEAR(a().vel[1], c.vy + (-0.08166666f), 0.01f) << int(c.phase) << ": after one frame's gravity";
        EXPECT_NEAR(a().pos[0], c.pos[0] + c.vx, 0.01f) << int(c.phase) << ": moved by it";
        EXPECT_EQ(b().mode & enemy_a_fence_off, 0u);
    }
}

TEST_F(EnemyAFight, HitPointsUsedUpLeadToTheEncountersDefeatInEveryPhase) {
    struct Case { u8 phase; u8 defeat; u32 flag; };
    static const Case cases[] = {
        { 0, 18, 17 }, { 1, 18, 17 }, { 2, 18, 17 },
        { 3, 19, 17 }, { 4, 19, 17 }, { 5, 19, 17 }, { 6, 19, 17 }, { 7, 19, 17 },
        { 8, 20, 31 }, { 9, 20, 31 },
    };
    for (u8 reaction : { u8(16), u8(17) }) {
        for (const Case& c : cases) {
            std::memset(g_event_flags, 0, sizeof g_event_flags);
            a().pos[1] = 0.0f;
            b().phase = c.phase;
            start(b(), a(), reaction, 5, 2);
            a().flags |= flag_defeated | actor_no_part_damage;
            s32 last_frame = -1;
            for (s32 f = 0; f < 2000 && b().cur_state == reaction; ++f) {
                last_frame = a().model.motion_frame;
                frame();
            }
            EXPECT_EQ(b().cur_state, c.defeat) << int(reaction) << " phase " << int(c.phase);
            EXPECT_EQ(b().cur_step, 0);
            EXPECT_EQ(g_event_flags[c.flag], 1) << int(c.phase);
            EXPECT_EQ(g_event_flags[c.flag == 17 ? 31 : 17], 0) << int(c.phase);
            if (reaction == 16) {
                EXPECT_EQ(last_frame, 20) << "the flinch's frame 20";
            } else {
                EXPECT_EQ(a().model.motion_id, 39) << "the rise";
                EXPECT_EQ(last_frame, 60) << "the rise's frame 60";
            }
            // The defeat keeps the reaction's flag and the killing word's 0x100: no word counts.
            EXPECT_NE(a().flags & flag_reaction, 0u);
            EXPECT_NE(a().flags & actor_no_part_damage, 0u);
        }
    }
}

TEST_F(EnemyAFight, KillingWordLandingLateInTheFlinchStillLeadsToTheDefeat) {
    b().phase = 4;
    start(b(), a(), 16, 5, 1);
    run_to_frame(30);
    ASSERT_EQ(b().cur_state, 16);
    a().flags |= flag_defeated;   // a second word while the shutter was still closing
    run_while_in(16, 200);
    EXPECT_EQ(b().cur_state, 19);
    EXPECT_NE(a().flags & flag_reaction, 0u);
}

TEST_F(EnemyAFight, OnceDefeatedNoFurtherWordCounts) {
    b().phase = 2;
    a().hp = 30;
    enter(5, 2);
    a().flags |= actor_hit_this_frame | actor_hit_player0;
    enemy_a_take_hits(&a());
    ASSERT_EQ(b().cur_state, 16) << "the killing word's flinch";
    ASSERT_NE(a().flags & flag_defeated, 0u);
    run_while_in(16, 400);
    ASSERT_EQ(b().cur_state, 18);
    for (s32 f = 0; f < 300; ++f) {
        a().flags |= actor_hit_this_frame | actor_hit_player0 | actor_hit_player1;
        enemy_a_take_hits(&a());
        frame();
        ASSERT_EQ(b().cur_state, 18) << f;
    }
    EXPECT_EQ(a().hp, 0);
    EXPECT_NE(a().flags & actor_no_part_damage, 0u);
    EXPECT_NE(a().flags & flag_reaction, 0u);
}

TEST_F(EnemyAFight, DefeatsLeaveTheEnemyCountOnceAndKeepTheirBodyOutOfFocus) {
    // Two other enemies are on stage; each defeat takes this one out exactly once, also where
    // its body never meets water (it settles after a while instead of sinking for ever).
    // A collapse shorter than the frame its fall starts at (45) still falls.
    struct Case { u8 state; u8 phase; u32 under_water; s16 collapse; };
    static const Case cases[] = { { 18, 2, 1, 70 }, { 19, 7, 1, 70 }, { 20, 9, 1, 70 }, { 18, 2, 0, 70 }, { 19, 7, 0, 70 },
                                  { 19, 7, 1, 30 }, { 20, 9, 1, 30 } };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.state) + (c.under_water ? " in water" : " without water") +
                                 ", collapse " + std::to_string(c.collapse);
        set_length(29, c.collapse);
        g_enemy_count = 3;
        g_group_jobs.clear();
        b() = enemy_a_block{};
        b().phase = c.phase;
        const f32 corners[4][3] = { { 2000, 0, 0 }, { 2000, 0, -6000 }, { -2000, 0, -6000 }, { -2000, 0, 0 } };
        std::memcpy(b().corner, corners, sizeof corners);
        b().arena_axis[2] = 1.0f;
        a().flags = actor_alive | flag_reaction | flag_defeated | actor_no_part_damage;
        const f32 body_y = c.under_water ? -300000.0f : 300000.0f;
        // No water list: the surface is the stage's ground, here far below the body.
        g_ground_height = -100000.0f;
        a().parts[1].bone_matrix[13] = a().parts[2].bone_matrix[13] = body_y;
        enter(c.state);
        u32 lowest = 3;
        for (s32 f = 0; f < 4000; ++f) {
            frame();
            lowest = g_enemy_count < lowest ? g_enemy_count : lowest;
            // Walking back to the back edge: let the fence see it there.
            if (b().cur_step == 1 && f > 0) a().pos[2] = -5995.0f;
        }
        EXPECT_EQ(g_enemy_count, 2u) << name;
        EXPECT_EQ(lowest, 2u) << name << ": never below, never set to 0";
        EXPECT_NE(a().flags & actor_no_focus, 0u) << name;
        EXPECT_EQ(group_jobs(res_job_model_group_load, 49), 1u) << name;
        EXPECT_EQ(group_jobs(res_job_model_group_unload, 49), 1u) << name;
        EXPECT_EQ(a().flags & flag_reaction, flag_reaction) << name;
        EXPECT_EQ(g_boss_fight, c.state == 20 ? 1 : 0) << name << ": the first two clear the fight";
        g_boss_fight = 1;
        // Its end later leaves nothing more.
        enemy_a_uncount(&a());
        EXPECT_EQ(g_enemy_count, 2u) << name;
    }
}

} // namespace
