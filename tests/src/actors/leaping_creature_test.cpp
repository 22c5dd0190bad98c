// The leaping creature: the kind-6 set-up record, the glide, hops and leap at one of four
// attack points (a fifth creature gives up and leaves), the victim by player count and slot,
// a strike within reach, the spawn point at the eye, flight_frames 0, and the counts on each
// way it ends: shot in the air, shot under the surface, fallen away, given up.
#include <gtest/gtest.h>

#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "leaping_creature.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_records.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

class LeapingCreature : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_enemy_count = g_enemy_count_b = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_leaper_surface_y = 0.0f;
        for (u32& s : g_leaper_attack_slots) s = 0;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].state = player_state_playing;
            g_players[p].lives = 3;
            g_players[p].hits_taken = 0;
            g_players[p].prop_shots = 0;
            g_invulnerable_timer[p] = 0;
        }
        data_.clear();
    }
    // A creature as the compact spawn code makes it, its constructor run.
    actor* spawn(leaper_type_data d, f32 x = 0.0f, f32 y = -1.0f, f32 z = -40.0f) {
        data_.push_back(d);
        actor* a = reinterpret_cast<actor*>(task_create(leaper_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[0] = x;
        a->pos[1] = y;
        a->pos[2] = z;
        a->spawn_data = reinterpret_cast<const u8*>(&data_.back());
        a->spawn_data_size = leaper_type_data_size;
        frame();
        return a;
    }
    static leaper_type_data plain(u16 approach = 10, u16 hops = 0, u16 flight = 20) {
        return { 0.0f, 0.3f, 2.0f, 2, leaper_kind_plain, approach, hops, flight };
    }
    static u32 live() { return tasks_with(leaper_update) + tasks_with(leaper_leave_run); }
    static s32 run_until_gone(u32 limit = 2000) {
        s32 n = 0;
        while (live() && u32(n) < limit) {
            frame();
            ++n;
        }
        return n;
    }
    std::vector<leaper_type_data> data_;
    LeapingCreature() { data_.reserve(16); }
};

TEST_F(LeapingCreature, AKindSixRecordSetsTheSurfaceFreesThePointsAndPlacesNothing) {
    g_leaper_attack_slots[1] = g_leaper_attack_slots[3] = 1;
    spawn({ 4.5f, 0.0f, 0.0f, 0, leaper_kind_setup, 0, 0, 0 });
    EXPECT_EQ(g_leaper_surface_y, 4.5f);
    for (u32 s : g_leaper_attack_slots) EXPECT_EQ(s, 0u);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(LeapingCreature, GlidesThenLeapsInTheFirstHopFrameWhenNoHopsAreAskedAndStrikesWithinReach) {
    actor* a = spawn(plain(10, 0, 20));
    leaper_block* b = leaper_block_of(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    for (s32 i = 0; i < 9; ++i) frame();
    EXPECT_EQ(b->mode, leaper_glide);
    frame();
    EXPECT_EQ(b->mode, leaper_hop);
    frame();
    ASSERT_EQ(b->mode, leaper_leap);
    EXPECT_EQ(a->victim, 0);
    EXPECT_EQ(g_leaper_attack_slots[b->attack_slot], 1u);
    // Straight at the point 6.0 in front of the eye: within 8.0 before the leap is over.
    for (s32 i = 0; i < 40 && b->mode == leaper_leap; ++i) frame();
    EXPECT_EQ(b->mode, leaper_fall_away);
    EXPECT_EQ(g_players[0].hits_taken, 1u);
    const s32 slot = b->attack_slot;
    run_until_gone();
    EXPECT_EQ(g_leaper_attack_slots[slot], 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(LeapingCreature, FourTakeAllThePointsAndAFifthGivesUpAndLeavesUnhittable) {
    for (s32 i = 0; i < 4; ++i) spawn(plain(5, 0, 400), f32(i) * 3.0f);
    for (s32 i = 0; i < 6; ++i) frame();
    for (u32 s : g_leaper_attack_slots) EXPECT_EQ(s, 1u);
    actor* fifth = spawn(plain(1, 0, 400), -6.0f);
    EXPECT_EQ(g_enemy_count, 5u);
    frame();
    frame();
    ASSERT_EQ(fifth->task.update, leaper_leave_run);
    EXPECT_EQ(g_enemy_count, 4u);
    EXPECT_EQ(g_enemy_count_b, 4u);
    EXPECT_EQ(fifth->victim, -1);
    fifth->flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(g_players[0].prop_shots, 0);
    // 60 frames at the home height, then the shadow shrinks 0.01 a frame from 0.4.
    s32 n = 0;
    while (tasks_with(leaper_leave_run) && n < 200) {
        frame();
        ++n;
    }
    EXPECT_NEAR(n, 60 + 40 - 2, 2);
    EXPECT_EQ(g_enemy_count, 4u);
}

TEST_F(LeapingCreature, TheVictimFollowsThePlayerCountAndTheSlot) {
    struct { s16 players; s32 active; s32 busy_but; s32 slot; s8 victim; } cases[] = {
        { 1, 0, 0, 0, 0 }, { 1, 1, 2, 2, 1 }, { 1, -1, 3, 3, 1 },   // one player: the active one (none counts as 1)
        { 2, 2, 0, 0, 0 }, { 2, 2, 1, 1, 0 }, { 2, 2, 2, 2, 1 }, { 2, 2, 3, 3, 1 },
    };
    for (const auto& c : cases) {
        SetUp();
        g_player_count = c.players;
        g_active_player = c.active;
        // Every point busy but one: the free one is taken whatever the draw.
        for (u32 s = 0; s < leaper_attack_slot_count; ++s) g_leaper_attack_slots[s] = s32(s) == c.busy_but ? 0 : 1;
        actor* a = spawn(plain(1, 0, 400));
        frame();
        frame();
        leaper_block* b = leaper_block_of(a);
        ASSERT_EQ(b->mode, leaper_leap) << c.players << " " << c.slot;
        EXPECT_EQ(b->attack_slot, c.slot);
        EXPECT_EQ(a->victim, c.victim) << c.players << " " << c.slot;
        TearDown();
    }
    SetUp();
    g_player_count = 3;
    actor* a = spawn(plain(1, 0, 400));
    frame();
    frame();
    EXPECT_EQ(a->task.update, leaper_leave_run);
}

TEST_F(LeapingCreature, ASpawnPointAtTheEyeMovesByAThousandthOnBothAxes) {
    actor* a = spawn(plain(), 0.0f, -1.0f, 0.0f);
    leaper_block* b = leaper_block_of(a);
    EXPECT_EQ(b->move_vel[0], 0.001f);
    EXPECT_EQ(b->move_vel[2], 0.001f);
}

TEST_F(LeapingCreature, FlightFramesZeroIsTakenAsOne) {
    actor* a = spawn(plain(1, 0, 0), 0.0f, -1.0f, -100.0f);
    leaper_block* b = leaper_block_of(a);
    EXPECT_EQ(b->flight_frames, 1);
    frame();
    frame();
    ASSERT_EQ(b->mode, leaper_leap);
    frame();
    frame();
    EXPECT_EQ(b->mode, leaper_fall_away);   // the leap's two frames are over
    EXPECT_EQ(b->flight_step, 0);
    EXPECT_EQ(run_until_gone() > 0, true);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(LeapingCreature, ShotInTheAirItFallsInFloatsAndEndsWithEachCountTakenOnce) {
    const struct { f32 y; bool under; } cases[] = { { 1.0f, false }, { -1.0f, true } };
    for (const auto& c : cases) {
        SetUp();
        g_leaper_surface_y = 0.0f;
        actor* a = spawn(plain(400, 0, 20), 0.0f, c.y, -40.0f);
        leaper_block* b = leaper_block_of(a);
        frame();
        a->flags |= actor_hit_this_frame | actor_hit_player1;
        frame();
        EXPECT_EQ(g_players[1].prop_shots, 1);
        EXPECT_EQ(g_enemy_count_b, 0u);
        if (c.under) {
            EXPECT_EQ(b->mode, leaper_float);
            EXPECT_EQ(g_enemy_count, 0u);
        } else {
            EXPECT_EQ(b->mode, leaper_knocked);
            EXPECT_EQ(g_enemy_count, 1u);
            for (s32 i = 0; i < 200 && b->mode == leaper_knocked; ++i) frame();
            EXPECT_EQ(b->mode, leaper_float);
            EXPECT_EQ(g_enemy_count, 0u);
        }
        // Hits while floating are not taken.
        a->flags |= actor_hit_this_frame | actor_hit_player1;
        frame();
        EXPECT_EQ(g_players[1].prop_shots, 1);
        // 300 frames afloat: shot under the surface it floats from the frame of the shot on,
        // knocked it first falls in.
        const s32 n = run_until_gone();
        EXPECT_EQ(n, leaper_float_frames - (c.under ? 2 : 1));
        for (s32 i = 0; i < 70; ++i) frame();
        EXPECT_EQ(draws_of(2990).size(), 120u);   // two ripples of 60 frames
        EXPECT_EQ(g_enemy_count, 0u);
        EXPECT_EQ(g_enemy_count_b, 0u);
        TearDown();
    }
}

} // namespace
