// The orb boss's orbs and attack patterns: which hit passes on to the body, the strike of a
// dart and the invulnerability after it, the orbs leaving the mouth one every 3 frames, the
// nearest orbs thrown in pattern 1, a hit that stops the lunge, and the pattern odds.
#include "orb_boss_fixture.h"
#include "motion_tracks.h"
#include "wq_math.h"

namespace {

using namespace orb_boss_fixture;

// Drives single orbs and the boss by calling their state handlers directly, so a test sets state,
// step, flags and timers by hand and reads the outcome after one call. The fixture spawns the
// boss, collects its orbs and empties g_orb_boss_orbs, the record table that the orb handlers and
// the boss's attack handler share. g_current_actor must name the actor before a handler is called.
// The two odds tests only draw from the seeded generator, and the last test alone advances whole
// frames.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class OrbBossOrbs : public OrbBoss {
protected:
    void SetUp() override {
        OrbBoss::SetUp();
        boss_ = spawn();
        orbs_ = orbs();
        // Emptied after the spawn, so each test starts from zero records whatever the spawn wrote
        // there.
        std::memset(g_orb_boss_orbs, 0, sizeof g_orb_boss_orbs);
    }
    // One step of one orb through the handler of its present state. The table is indexed before
    // the call, so a state changed inside takes effect at the next call.
    void run_orb(actor* orb) {
        g_current_actor = orb;
        orb_boss_orb_state_table[orb->state](orb);
    }
    actor* boss_ = nullptr;
    std::vector<actor*> orbs_;
};

TEST_F(OrbBossOrbs, OnlyTheHitOnTheLastOrbStandingReachesTheBody) {
    for (s16 boss_step : { 1, 2 }) {
        boss_->step = boss_step;
        boss_->flags &= ~u32(0xE);
        // With three records live, the hits leave two, then one, then none: only the third orb is
        // the last standing.
        for (u32 i = 0; i < 3; ++i) g_orb_boss_orbs[i].live = 1;
        for (u32 i = 0; i < 3; ++i) {
            actor* orb = orbs_[i];
            orb->state = 3, orb->step = 5;
            // The first two orbs carry 0x2 and the last carries 0x4, so the 0xC expected on the
            // boss (0x8 | 0x4) shows that the bit came from the last orb alone.
            orb->flags |= 0x8 | (i == 2 ? 0x4 : 0x2);
            run_orb(orb);
            EXPECT_EQ(g_orb_boss_orbs[i].live, 0) << i;
            if (i < 2) EXPECT_EQ(boss_->flags & 0x8, 0u) << "orb " << i << " only goes home";
        }
        EXPECT_EQ(boss_->flags & 0xE, 0xCu) << "the last hit passes on, with its player";
    }
    boss_->step = 3;   // the lunge: nothing passes on
    boss_->flags &= ~u32(0xE);
    g_orb_boss_orbs[0].live = 1;
    orbs_[0]->flags |= 0x8 | 0x2;
    run_orb(orbs_[0]);
    EXPECT_EQ(boss_->flags & 0x8, 0u);
}

TEST_F(OrbBossOrbs, ADartThatArrivesStrikesAndLeaves180InvulnerableFrames) {
    g_active_player = 2;
    g_player_count = 2;
    block(boss_).aggression = 4;
    actor* orb = orbs_[0];
    orb->state = 3, orb->step = 2;
    orb_boss_orb_block& b = *orb_boss_orb_block_of(orb);
    b.fly_frames = 100;
    // From 97 of 100 the first call must leave the dart in flight and the second must land it.
    b.timer = 97;
    run_orb(orb);
    EXPECT_EQ(orb->step, 2) << "still flying";
    EXPECT_EQ(g_invulnerable_timer[0], 0u);
    run_orb(orb);
    EXPECT_EQ(orb->step, 3);
    EXPECT_EQ(g_invulnerable_timer[0], 180u);
    EXPECT_EQ(g_invulnerable_timer[1], 180u);
    EXPECT_EQ(block(boss_).aggression, 1);
    EXPECT_EQ(b.trail_end, 1);
}

TEST_F(OrbBossOrbs, AHitDartTurnsHomeWithoutStriking) {
    actor* orb = orbs_[0];
    orb->state = 3, orb->step = 2;
    orb_boss_orb_block& b = *orb_boss_orb_block_of(orb);
    b.fly_frames = 100;
    // One call from 98 would land an unhit dart, so the hit has to win over an arrival on the same
    // frame.
    b.timer = 98;
    orb->flags |= 0x8 | 0x2;
    run_orb(orb);
    EXPECT_EQ(orb->step, 4);
    EXPECT_EQ(g_invulnerable_timer[0], 0u);
}

TEST_F(OrbBossOrbs, SwallowedOrbsLeaveTheMouthOneEvery3Frames) {
    block(boss_).orb_signal = orb_signal_return;
    for (actor* orb : orbs_) orb->state = 5, orb->step = 3, orb_boss_orb_block_of(orb)->timer = 0;
    s32 left[orb_boss_orb_count];
    // -1 marks an orb still inside; only its first frame at step 4 is kept, so an orb that never
    // leaves fails the comparison below.
    for (s32& f : left) f = -1;
    for (s32 f = 0; f < 30; ++f) {
        for (u32 i = 0; i < orb_boss_orb_count; ++i) {
            run_orb(orbs_[i]);
            if (left[i] < 0 && orbs_[i]->step == 4) left[i] = f;
        }
    }
    for (u32 i = 0; i < orb_boss_orb_count; ++i) EXPECT_EQ(left[i], s32(i) * 3) << i;
}

TEST_F(OrbBossOrbs, PatternOneThrowsTheNearestThreeOrFourWhenBothPlay) {
    // The depth closest to zero is the nearest: -10, -20, -30 and -35 are records 3, 1, 5 and 7.
    // The fourth is thrown only in the pass with active player 2.
    const f32 depths[8] = { -50, -20, -40, -10, -60, -30, -70, -35 };
    for (s32 active : { 0, 2 }) {
        g_active_player = active;
        for (u32 i = 0; i < 8; ++i) g_orb_boss_orbs[i] = { s8(i), 0, 0, 0, { 0, 0, 0 }, depths[i] };
        boss_->state = 3, boss_->step = 1;
        block(boss_).sub = 0;
        boss_->model.motion_id = 167;
        // The motion stands on its last frame, so a single call reaches the throw.
        boss_->model.motion_frame = motion_frame_count(167) - 1;
        g_current_actor = boss_;
        boss2d_state_attack(boss_);
        EXPECT_EQ(block(boss_).orb_signal, orb_signal_launch);
        const u32 nearest[4] = { 3, 1, 5, 7 };
        const u32 k = active == 2 ? 4 : 3;
        u32 thrown = 0;
        for (const auto& r : g_orb_boss_orbs) thrown += r.active;
        EXPECT_EQ(thrown, k) << active;
        for (u32 i = 0; i < k; ++i) {
            EXPECT_EQ(g_orb_boss_orbs[nearest[i]].active, 1) << nearest[i];
            EXPECT_EQ(g_orb_boss_orbs[nearest[i]].order, i) << nearest[i];
            EXPECT_EQ(g_orb_boss_orbs[nearest[i]].live, 1) << nearest[i];
        }
    }
}

TEST_F(OrbBossOrbs, OneHitStopsTheLunge) {
    // Run for one and for two players: the number of hits needed must not grow with them.
    for (u32 players : { 1u, 2u }) {
        g_player_count = players;
        boss_->state = 3, boss_->step = 3;
        orb_boss_block& b = block(boss_);
        b.sub = 1, b.hit_count = 0, b.count = 300, b.timer = 0;
        b.goal[0] = 0, b.goal[1] = 0, b.goal[2] = 0;
        // The goal is 301 units away, and 1/301 of that is exactly one unit: -301 becomes -300.
        boss_->pos[0] = 0, boss_->pos[1] = 0, boss_->pos[2] = -301.0f;
        boss_->model.motion_id = 157;
        g_current_actor = boss_;
        boss2d_state_attack(boss_);
        EXPECT_NEAR(boss_->pos[2], -300.0f, 1e-3f) << "unhit, it closes a 1/301 of the way";
        EXPECT_EQ(b.sub, 1);
        boss_->flags |= 0x8 | 0x2;
        boss2d_state_attack(boss_);
        EXPECT_EQ(b.sub, 5) << players;
        EXPECT_EQ(boss_->model.motion_id, 178) << "it flinches";
        EXPECT_NEAR(boss_->pos[2], -300.0f, 1e-3f) << "and comes no closer";
        EXPECT_EQ(b.hold, 0);
    }
}

TEST_F(OrbBossOrbs, PatternsComeThreeThreeAndFourInTen) {
    wqRandomize(7);
    u32 count[4] = {};
    for (int i = 0; i < 10000; ++i) {
        const s32 p = orb_boss_choose_pattern();
        ASSERT_GE(p, 1);
        ASSERT_LE(p, 3);
        ++count[p];
    }
    // For 10000 draws the standard deviation is about 46 to 49, so 200 leaves some four deviations
    // of room.
    EXPECT_NEAR(count[1], 3000, 200);
    EXPECT_NEAR(count[2], 3000, 200);
    EXPECT_NEAR(count[3], 4000, 200);
}

TEST_F(OrbBossOrbs, AMinionKindFollowsItselfOnceInTenAndKindFourNever) {
    wqRandomize(11);
    for (s32 last = 0; last < 4; ++last) {
        u32 same = 0;
        for (int i = 0; i < 10000; ++i) {
            const s32 k = orb_boss_choose_minion(last);
            ASSERT_LT(k, 4);
            same += k == last ? 1 : 0;
        }
        // Here the deviation is 30, so 120 is again four of them.
        EXPECT_NEAR(same, 1000, 120) << last;
    }
}

TEST_F(OrbBossOrbs, AnOrbWhoseBossHasGoneEnds) {
    boss_->state = 99;   // damaged: the boss ends itself
    frame();
    frame();
    EXPECT_EQ(tasks_with(orb_boss_orb_update), 0u);
}

} // namespace
