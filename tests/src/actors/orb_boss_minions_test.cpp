// The orb boss's minions: what a hit costs the boss by kind and players, kind 1's first 50
// frames without hits, kind 0's single counted hit, the targeted flag, and the rider and class
// blocks given back when a minion ends.
#include "orb_boss_fixture.h"
#include "wq_kernel.h"

namespace {

using namespace orb_boss_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Counts how often a watched pointer lies inside a block being freed. The state is static because
// the hook is a plain function with no object to carry it, so a test must zero the counts itself
// before it starts watching.
struct FreeWatch {
    static inline const void* watched[2] = {};
    static inline u32 frees[2] = {};
    static int hook(void* address, u32 size, u32) {
        const auto* begin = static_cast<const u8*>(address);
        // The test is for containment in [begin, begin + size), so a watched address still counts
        // when it sits inside a larger block.
        for (u32 i = 0; i < 2; ++i)
            if (watched[i] && begin <= watched[i] && static_cast<const u8*>(watched[i]) < begin + size) ++frees[i];
        return 1;
    }
};

class OrbBossMinions : public OrbBoss {
protected:
    void SetUp() override {
        OrbBoss::SetUp();
        boss_ = spawn();
        boss_->hp = 300;
        // Starting from 3 lets both directions show: a hit raises it to 4 or 5, a strike drops it
        // to 0.
        block(boss_).aggression = 3;
    }
    // Made as the summon makes it and constructed by one walk.
    actor* summon(s32 kind) {
        static const task_update_fn inits[5] = { orb_boss_minion0_init, orb_boss_minion1_init, orb_boss_minion2_init,
                                                 orb_boss_minion3_init, orb_boss_minion3_init };
        // Kinds 3 and 4 share one init function, so the boss's pattern is what tells them apart;
        // it has to be set before the frame that runs the init.
        block(boss_).pattern = kind;
        g_orb_boss_minion_alive = 1;
        actor* m = reinterpret_cast<actor*>(task_create(inits[kind], sizeof(actor)));
        task_clear_work(&m->task);
        m->flags = actor_alive;
        m->target_index = -1;
        m->pos[2] = -85.0f;
        m->route = boss_;
        frame();
        return m;
    }
    void launch() { block(boss_).orb_signal = orb_signal_launch; }
    actor* boss_ = nullptr;
};

TEST_F(OrbBossMinions, KindsOneToThreeCostTwiceTheBodyDamageForEachPlayerWhoHit) {
    struct Case {
        s32 kind;
        u32 players;
        u32 marks;
        s16 cost;
    };
    // With one player a mark costs 24, whichever player's bit it is. With two, each mark costs 14,
    // so 0x6 (both bits) costs 28.
    const Case cases[] = {
        { 1, 1, 0x2, 24 }, { 2, 1, 0x2, 24 }, { 3, 1, 0x4, 24 }, { 4, 1, 0x2, 24 },
        { 1, 2, 0x2, 14 }, { 2, 2, 0x6, 28 }, { 3, 2, 0x6, 28 },
    };
    for (const Case& c : cases) {
        SetUp();
        g_player_count = c.players;
        actor* m = summon(c.kind);
        m->flags |= 0x8 | c.marks;
        g_current_actor = m;
        EXPECT_EQ(orb_boss_minion_take_hits(m), 1u) << c.kind;
        EXPECT_EQ(boss_->hp, 300 - c.cost) << c.kind << " " << c.players << " " << c.marks;
        EXPECT_EQ(block(boss_).aggression, 3 + s32(c.marks == 0x6 ? 2 : 1)) << c.kind;
        TearDown();
    }
    // The loop ends on a TearDown, so the fixture is built once more for the framework's own
    // TearDown.
    SetUp();
}

TEST_F(OrbBossMinions, KindOneTakesNoHitInTheFirst50FramesOfItsJumpPhase) {
    actor* m = summon(1);
    launch();
    frame();
    EXPECT_EQ(g_player_targeted[0], 1u);
    // The loop is bounded so that a minion that never reaches step 2 fails the assertion below
    // instead of hanging the test.
    for (int f = 0; f < 32 && m->step < 2; ++f) frame();
    ASSERT_EQ(m->step, 2);
    for (int f = 0; f < 50; ++f) {
        // The hit is marked afresh before each frame, so each of the 50 frames is tried by itself.
        m->flags |= 0x8 | 0x2;
        frame();
        ASSERT_EQ(boss_->hp, 300) << "frame " << f + 1 << " of the jump phase";
    }
    m->flags |= 0x8 | 0x2;
    frame();   // the 51st counts, and the next frame ends the minion
    EXPECT_EQ(boss_->hp, 300 - 24);
    frame();
    EXPECT_EQ(tasks_with(orb_boss_minion1_update), 0u);
    EXPECT_EQ(g_orb_boss_minion_alive, 0);
    EXPECT_EQ(g_player_targeted[0], 0u);
}

TEST_F(OrbBossMinions, KindZeroCountsAnyHitOnItsPathOnceAndGivesItsBlocksBack) {
    g_player_count = 2;
    actor* m = summon(0);
    orb_boss_minion_block* b = orb_boss_minion_block_of(m);
    ASSERT_NE(b->rider, nullptr);
    EXPECT_EQ(b->rider->flags & 0x88000, 0x88000u);
    launch();
    for (int f = 0; f < 40 && m->step < 2; ++f) frame();
    ASSERT_EQ(m->step, 2);
    // Both addresses are taken while the minion lives, as its blocks are given back when it ends
    // two frames later.
    FreeWatch::watched[0] = b->rider;
    FreeWatch::watched[1] = b;
    FreeWatch::frees[0] = FreeWatch::frees[1] = 0;
    const MemoryFreeHook previous = wqSetFreeHook(FreeWatch::hook);
    // Both players' bits are set, yet the cost is 14, where kinds 2 and 3 would charge 28.
    m->flags |= 0x8 | 0x2 | 0x4;
    frame();
    EXPECT_EQ(boss_->hp, 300 - 14) << "both players' hit counts once";
    frame();
    wqSetFreeHook(previous);
    EXPECT_EQ(tasks_with(orb_boss_minion0_update), 0u);
    EXPECT_EQ(FreeWatch::frees[0], 1u) << "the rider block";
    EXPECT_EQ(FreeWatch::frees[1], 1u) << "the class block";
}

TEST_F(OrbBossMinions, AMinionNobodyHitsStrikesThePlayers) {
    g_players[0].state = player_state_playing;
    actor* m = summon(3);
    launch();
    for (int f = 0; f < 40 && m->step < 2; ++f) frame();
    ASSERT_EQ(m->step, 2);
    // Frame 44 of its strike motion: placed there, as no motion data plays in the test.
    m->step = 3;
    m->model.motion_frame = 44;
    // The update is called directly, outside the task walk, so the current actor is set by hand
    // first.
    g_current_actor = m;
    orb_boss_minion3_update(&m->task);
    EXPECT_EQ(g_players[0].hits_taken, 1);
    EXPECT_EQ(block(boss_).aggression, 0);
    EXPECT_EQ(m->step, 4);
}

} // namespace
