// The creature bursting from a zombie: a zombie without a word-target entry still releases it
// (the source is a checked reference, never entry -1), it starts at the zombie's body part,
// flies at the screen, hovers 30 frames and strikes a playing player only, a shot in the frame
// of arrival still counts, the side it takes with two players, and the counts return to 0 on
// each way it ends.
#include <gtest/gtest.h>

#include "../stage/stage_fixture.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "emerging_creature.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_records.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

class EmergingCreature : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_enemy_count = g_enemy_count_b = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_view_kind = 2;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].state = player_state_playing;
            g_players[p].lives = 3;
            g_players[p].hits_taken = 0;
            g_players[p].prop_shots = 0;
            g_invulnerable_timer[p] = 0;
        }
        zombie_ = make_actor(10, 1);
        zombie_->target_index = -1;   // no word-target entry
        zombie_->ground_pos[2] = -30.0f;
        // Body part 1 drawn at (2, 1, -30) of view space (the camera is the identity).
        stage_test::identity(zombie_->parts[1].bone_matrix);
        zombie_->parts[1].bone_matrix[12] = 2.0f;
        zombie_->parts[1].bone_matrix[13] = 1.0f;
        zombie_->parts[1].bone_matrix[14] = -30.0f;
    }
    static emerge_creature* creature() {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == emerge_start || t->update == emerge_update) return reinterpret_cast<emerge_creature*>(t);
        return nullptr;
    }
    // Frames until the creature leaves its flight (or the bound).
    static s32 fly_until_state_changes(emerge_creature* c) {
        s32 n = 0;
        while (c->body.state == emerge_flying && n < 400) {
            frame();
            ++n;
        }
        return n;
    }
    static s32 frames_until_gone() {
        s32 n = 0;
        while (creature() && n < 400) {
            frame();
            ++n;
        }
        return n;
    }
    actor* zombie_ = nullptr;
};

TEST_F(EmergingCreature, AZombieWithoutAnEntryReleasesItAtItsBodyPart) {
    emerge_spawn(zombie_);
    emerge_creature* c = creature();
    ASSERT_NE(c, nullptr);
    frame();   // start: counted
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    EXPECT_EQ(c->body.radius, 0.8f);
    frame();   // burst: at the part, 1.5 higher, now in view space
    EXPECT_EQ(c->body.state, emerge_flying);
    EXPECT_EQ(c->fly_start[0], 2.0f);
    EXPECT_EQ(c->fly_start[1], 2.5f);
    EXPECT_EQ(c->fly_start[2], -30.0f);
    ASSERT_EQ(stage_test::g_cues.size(), 1u);
    EXPECT_EQ(stage_test::g_cues[0], emerge_burst_cue);
    EXPECT_EQ(draws_of(emerge_first_model).size(), 1u);
}

TEST_F(EmergingCreature, AZombieThatEndedBeforeTheBurstLeavesItWhereTheZombieStood) {
    emerge_spawn(zombie_);
    frame();
    zombie_->task.update = [](task_header*) { task_end_current(); };
    frame();   // the zombie ends in the same walk in which the creature bursts
    frame();
    emerge_creature* c = creature();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->body.state, emerge_flying);
    EXPECT_EQ(c->fly_start[2], -30.0f);
}

TEST_F(EmergingCreature, HoversThirtyFramesThenStrikesOnlyAPlayingPlayerAndFallsAway) {
    const struct { s32 active; s16 state; s32 hits; } cases[] = {
        { 0, player_state_playing, 1 },
        { -1, player_state_playing, 1 },   // none active: player 0, straight at the centre
        { 0, 0, 0 },                        // not playing: no harm, still falls
    };
    for (const auto& k : cases) {
        SetUp();
        g_active_player = k.active;
        g_players[0].state = k.state;
        emerge_spawn(zombie_);
        frame();
        frame();
        emerge_creature* c = creature();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->fly_offset_x, 0.0f);
        EXPECT_EQ(c->body.victim, 0);
        fly_until_state_changes(c);
        ASSERT_EQ(c->body.state, emerge_falling) << k.active;
        EXPECT_EQ(c->fly_done, emerge_hover_frames + 1);
        // Nine tenths of the way from -30 to 0, and 5.0 further off: hovering near -8.
        EXPECT_GT(c->body.pos[2], -9.0f);
        EXPECT_LT(c->body.pos[2], -8.0f);
        EXPECT_EQ(g_players[0].hits_taken, u32(k.hits)) << k.active << " " << k.state;
        EXPECT_LT(frames_until_gone(), 400);
        EXPECT_EQ(g_enemy_count, 0u);
        EXPECT_EQ(g_enemy_count_b, 0u);
        TearDown();
    }
}

TEST_F(EmergingCreature, AShotInTheFrameOfArrivalStillCounts) {
    emerge_spawn(zombie_);
    frame();
    frame();
    emerge_creature* c = creature();
    ASSERT_NE(c, nullptr);
    // Fly until the frame that would finish the flight, then shoot in that frame.
    while (c->fly_t + c->fly_dt <= 0.9f) frame();
    ASSERT_EQ(c->fly_done, 0);
    c->body.flags |= actor_hit_this_frame | actor_hit_player1;
    const f32 z = c->body.pos[2];
    frame();
    EXPECT_EQ(c->body.state, emerge_shot_down);
    EXPECT_EQ(c->fly_done, 0);                  // the flight did not run
    EXPECT_EQ(c->body.pos[2], z);
    EXPECT_EQ(g_players[1].prop_shots, 1);
    EXPECT_EQ(g_players[0].prop_shots, 0);
    EXPECT_EQ(stage_test::g_cues.back(), emerge_shot_cue);
    frames_until_gone();
    EXPECT_EQ(g_players[0].hits_taken, 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(EmergingCreature, WithTwoPlayersItFliesToItsVictimsSide) {
    g_player_count = 2;
    bool seen[2] = {};
    for (u32 seed = 1; seed < 12; ++seed) {
        SetUp();
        g_player_count = 2;
        wqRandomize(seed);
        emerge_spawn(zombie_);
        frame();
        frame();
        emerge_creature* c = creature();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->body.victim == 0 || c->body.victim == 1);
        seen[c->body.victim] = true;
        EXPECT_NEAR(c->fly_offset_x, c->body.victim == 0 ? -0.6f : 0.6f, 1e-5f);
        fly_until_state_changes(c);
        EXPECT_EQ(g_players[c->body.victim].hits_taken, 1u);
        EXPECT_EQ(g_players[1 - c->body.victim].hits_taken, 0u);
        TearDown();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

} // namespace
