// The giant walker's word chain: how long a chain word may stand, three chains to a defeat, and
// the blocks that end (a replaced block, one whose word still finishes its shot).
#include "boss19_fixture.h"
#include "task_tree.h"

namespace {

using namespace boss19_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Boss19Chain : public Boss19 {
protected:
    // The boss in the chase state with its first chain made.
    actor* fight(s16 hp = 100) {
        actor* a = spawn(hp, 4);
        ctl(a).row = 3;   // no row steps by hit points: the test drives the chain alone
        g_event_flags[31] = 1;
        walk();
        return a;
    }
    // Finishes every chain word as it shows, until the chain ends; false when it never did.
    bool finish_chain(actor* a) {
        for (u32 frame = 0; frame < 2000; ++frame) {
            for (u32 s = 0; s < boss19_block_count; ++s) {
                actor* b = block(s);
                if (b && b->state == 3) b->flags |= actor_hit_this_frame | actor_hit_player0;
            }
            const s16 before = a->hp;
            walk();
            task_free_ended();
            if (a->hp != before) return true;
        }
        return false;
    }
};

TEST_F(Boss19Chain, WordTimeFollowsTheWordValueAndTheLevel) {
    actor* a = fight();
    current(a);
    EXPECT_EQ(boss19_word_time(), 0) << "no word shown yet";
    actor* b = block(0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(target(b), nullptr);
    b->word_class &= ~0x10000u;
    target(b)->word_value = 20;
    struct Case {
        s16 level;
        s32 frames;
    };
    const Case cases[] = { { 0, 70 }, { 15, 32 }, { 9, 40 } };
    for (const Case& k : cases) {
        g_typing_level = k.level;
        EXPECT_EQ(boss19_word_time(), k.frames) << k.level;
    }
}

TEST_F(Boss19Chain, ThreeChainsDefeatTheBossAndTheThirdLeavesZero) {
    actor* a = fight(100);
    const s16 expected[3] = { 66, 32, 0 };
    for (s16 hp : expected) {
        ASSERT_TRUE(finish_chain(a)) << "chain to " << hp;
        EXPECT_EQ(a->hp, hp);
    }
    walk();
    EXPECT_NE(a->flags & boss19_flag_finished, 0u);
    EXPECT_EQ(ctl(a).ctl_state, 22);
    EXPECT_EQ(g_boss_gauge, 0.0f);
    walk();
    task_free_ended();
    for (u32 s = 0; s < boss19_block_count; ++s) EXPECT_EQ(block(s), nullptr) << "no new chain once defeated";
}

TEST_F(Boss19Chain, BlocksWaitForTheirWordToFinishItsShot) {
    actor* a = fight(100);
    actor* b = block(2);
    actor* other = block(0);
    ASSERT_NE(target(b), nullptr);
    target(b)->flags |= 0x10;
    a->hp = 0;
    walk();
    EXPECT_FALSE(ended(b)) << "its word still finishes its shot";
    EXPECT_TRUE(ended(other)) << "a defeat ends a block whose word is idle";
    target(b)->flags &= ~0x10u;
    walk();
    EXPECT_TRUE(ended(b));
    EXPECT_EQ(block(2), nullptr);
}

TEST_F(Boss19Chain, AReplacedBlockEndsAndLeavesItsSlotToTheNewOne) {
    actor* a = fight(100);
    current(a);
    actor* old = block(0);
    boss19_block_spawn(0);
    actor* fresh = block(0);
    ASSERT_NE(fresh, old);
    EXPECT_EQ(old->state, -1);
    walk();
    EXPECT_TRUE(ended(old));
    EXPECT_EQ(block(0), fresh) << "the old block cleared a slot that was no longer its own";
}

TEST_F(Boss19Chain, CompletingAWordWhileReelingStillPassesTheChainOn) {
    for (s32 m : { 109, 113, 117 }) set_length(m, 80);
    actor* a = fight(100);
    for (u32 frame = 0; frame < 300 && !(block(0) && block(0)->state == 3); ++frame) walk();
    ASSERT_EQ(block(0)->state, 3);
    ctl(a).ctl_state = 20;
    ctl(a).ctl_step = 1;
    a->flags |= actor_hit_reaction;
    block(0)->flags |= actor_hit_this_frame | actor_hit_player1;
    walk();
    EXPECT_NE(block(1)->word_class & 0x200, 0u) << "the next block's turn has come";
    walk();
    EXPECT_EQ(ctl(a).prev_state, 0) << "no second reaction while the first lasts";
}

} // namespace
