// Special enemy A's fighting loop and reactions run by its own update, frame by frame through
// the task tree: the body's clock (held while the pose is), its ground following, the words
// taken by the update and the fence all take part.
#include <map>

#include "enemy_a_fixture.h"
#include "motion_bank.h"
#include "player_records.h"

namespace {

using namespace enemy_a_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class EnemyAFightUpdate : public EnemyA {
protected:
    void SetUp() override {
        EnemyA::SetUp();
        for (s32 m : { 21, 25, 26, 27, 28, 29, 31, 33, 39, 42, 46, 48, 55, 56, 60 }) set_length(m, 60);
        set_length(49, 40);
        set_length(53, 150);
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_players[0].state = g_players[1].state = player_state_playing;
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        EnemyA::TearDown();
    }
    void set_length(s32 motion, s16 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = n;
    }
    // An enemy of the leaping phases in the middle of its stalk, 90 in front of the camera,
    // facing it, with its home at the back of the arena.
    actor* stalking(u8 phase) {
        actor* a = spawn();
        enemy_a_block& b = block(a);
        b.phase = phase;
        b.mode = 0;
        b.home[2] = -200.0f;
        b.cur_state = 5;
        b.cur_step = 4;
        a->pos[2] = -90.0f;
        a->angle_y = 0x8000;
        a->flags &= ~0x8000u;
        return a;
    }
    std::map<s32, s16> saved_counts_;
};

TEST_F(EnemyAFightUpdate, LeapLandsOnceAndTheEnemyWalksHomeToRoar) {
    actor* a = stalking(2);
    enemy_a_block& b = block(a);
    frame();
    ASSERT_EQ(b.cur_state, 9);
    f32 top = 0.0f, landed_z = 0.0f;
    for (s32 f = 0; f < 2000 && b.cur_state == 9; ++f) {
        const u32 hits = g_players[0].hits_taken;
        frame();
        top = a->pos[1] > top ? a->pos[1] : top;
        if (g_players[0].hits_taken != hits) landed_z = a->pos[2];
    }
    EXPECT_EQ(b.cur_state, 6);
    EXPECT_EQ(g_players[0].hits_taken, 1u);
    EXPECT_GT(top, 100.0f);
    EXPECT_GT(landed_z, -30.0f) << "it came down near the player";
    EXPECT_LT(a->pos[2], landed_z - 0.5f) << "and hopped back";
    EXPECT_LT(a->pos[1], 2.0f) << "down on the ground";
    // Home (the backing motion would carry it there), two roars, stalking again.
    a->pos[0] = b.home[0], a->pos[2] = b.home[2];
    for (s32 f = 0; f < 400 && b.cur_state != 5; ++f) frame();
    EXPECT_EQ(b.cur_state, 5);
    EXPECT_EQ(g_players[0].hits_taken, 1u);
}

TEST_F(EnemyAFightUpdate, WordInTheAirKnocksItDownAndItGetsUpWithoutHittingAnyone) {
    actor* a = stalking(5);
    enemy_a_block& b = block(a);
    frame();
    ASSERT_EQ(b.cur_state, 12);
    for (s32 f = 0; f < 400 && !(b.cur_step == 2 && a->pos[1] > 50.0f); ++f) frame();
    ASSERT_EQ(b.cur_step, 2);
    a->flags |= 0x8 | 0x2;   // player 0 finished the word
    frame();
    EXPECT_EQ(b.cur_state, 17);
    for (s32 f = 0; f < 3000 && b.cur_state == 17; ++f) frame();
    EXPECT_EQ(b.cur_state, 6);
    EXPECT_EQ(g_players[0].hits_taken, 0u);
    EXPECT_EQ(a->hp, 270);
    EXPECT_LT(a->pos[1], 2.0f) << "down on the ground";
}

TEST_F(EnemyAFightUpdate, KillingWordInPhase4EndsTheSecondEncounterInItsDefeat) {
    actor* a = stalking(4);
    enemy_a_block& b = block(a);
    g_enemy_count = 2;   // this one and one other
    a->hp = 30;
    a->flags |= 0x8 | 0x2;
    frame();
    ASSERT_EQ(b.cur_state, 16);
    for (s32 f = 0; f < 400 && b.cur_state == 16; ++f) frame();
    EXPECT_EQ(b.cur_state, 19);
    EXPECT_EQ(g_event_flags[17], 1);
    // More words: none counts, the body stays in its defeat.
    for (s32 f = 0; f < 100; ++f) {
        a->flags |= 0x8 | 0x6;
        frame();
        ASSERT_EQ(b.cur_state, 19);
    }
    EXPECT_EQ(a->hp, 0);
}

} // namespace
