// Mini game 9's chain duel natively: the chain's rules, the shot callback on fake word zombies,
// the full chain's new round and the 999 it leaves on the result, the shrinking time limit, the
// computer's table and the zombies' distance bands and focus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "game_state.h"
#include "minigame9_game.h"
#include "minigame_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"

// Checks the chain duel from its rules to the controller's states. A chain is a word array with a
// length and a position: shots before the end have to repeat the stored words, and a shot at the
// end adds one. The plain tests drive that rule, the time limit, the computer's chance and the
// distance bands with numbers. The Minigame9Game tests fire minigame9_shot at fake zombies and,
// where a state has to run its course, call minigame9_main_step. The owner table and the chain's
// memory must exist before a shot, so SetUp makes both.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::Stage;

TEST(Minigame9Chain, EachShotAgainstTheChain) {
    std::vector<s32> words(minigame9_chain_capacity);
    minigame9_chain c{ words.data(), 0, 0 };
    EXPECT_EQ(minigame9_chain_take(c, 40), minigame9_shot_new_word);   // the first turn adds one word
    // Going back to position 0 is what a new turn does: the word just added now has to be
    // repeated.
    c.position = 0;
    EXPECT_EQ(minigame9_is_wrong(c, 41), 1u);
    EXPECT_EQ(minigame9_is_wrong(c, 40), 0u);
    EXPECT_EQ(minigame9_chain_take(c, 40), minigame9_shot_in_order);
    // The position has reached the length, so no word is due and none can be wrong.
    EXPECT_EQ(minigame9_is_wrong(c, 41), 0u) << "adding a word: no zombie is wrong";
    EXPECT_EQ(minigame9_chain_take(c, 40), minigame9_shot_new_word) << "a word already in the chain may be added again";
    EXPECT_EQ(c.length, 2);
    c.position = 1;
    EXPECT_EQ(minigame9_chain_take(c, 7), minigame9_shot_wrong);
    EXPECT_EQ(c.position, 1) << "a wrong shot leaves the position";
    // Without memory for the words the shot is dropped, not written through the null pointer.
    minigame9_chain none{ nullptr, 0, 0 };
    EXPECT_EQ(minigame9_chain_take(none, 1), minigame9_shot_ignored);
}

TEST(Minigame9Chain, TheThousandthWordFillsTheChain) {
    std::vector<s32> words(minigame9_chain_capacity);
    minigame9_chain c{ words.data(), 0, 0 };
    for (s32 i = 0; i < minigame9_chain_capacity - 1; ++i) {
        // Keeps the position at the end, so that each take adds a word and is not compared with a
        // stored one.
        c.position = c.length;
        ASSERT_EQ(minigame9_chain_take(c, i), minigame9_shot_new_word) << i;
    }
    c.position = c.length;
    // The last word is stored, bringing the length to the capacity, but it has a result of its own
    // so that the game can end the round.
    EXPECT_EQ(minigame9_chain_take(c, 5), minigame9_shot_chain_full);
    EXPECT_EQ(c.length, minigame9_chain_capacity);
    EXPECT_EQ(minigame9_chain_take(c, 6), minigame9_shot_ignored) << "nothing is written past the last place";
}

TEST(Minigame9Rules, TimeLimitShrinksBetweenTurnsDownTo180) {
    s32 limit = minigame9_start_time_limit;
    std::vector<s32> seen;
    for (u32 turn = 0; turn < 30; ++turn) seen.push_back(limit = minigame9_next_time_limit(limit));
    EXPECT_EQ(seen[0], 585);
    // The first entry is already one step down from 600, so index 27 is the 28th step: 600 - 420 =
    // 180.
    EXPECT_EQ(seen[27], 180);   // 600 - 28 x 15
    EXPECT_EQ(seen[28], 180);
    // 190 - 15 would be 175, which is below the floor, so the result is raised to 180.
    EXPECT_EQ(minigame9_next_time_limit(190), 180);
}

TEST(Minigame9Rules, ComputerChanceByChainLengthAndSkill) {
    struct Case { s32 length, skill; f32 chance; };
    const Case cases[] = {
        { 0, 0, 1.0f }, { 1, 2, 1.0f }, { 2, 0, 0.7f }, { 5, 2, 0.9f }, { 6, 1, 0.7f }, { 50, 0, 0.1f },
        { 51, 2, 0.2f }, { 201, 0, 0.0f }, { 500, 2, 0.5f }, { 998, 2, 0.5f }, { 999, 2, 0.0f },
        { 3, 9, 0.9f }, { 3, -1, 0.7f },   // a skill byte from the save outside 0..2 is clamped
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(minigame9_computer_chance(c.length, c.skill), c.chance) << c.length << "," << c.skill;
}

TEST(Minigame9Rules, DistanceBandsBySlotBehaviour) {
    struct Case { s32 slot; f32 distance; s32 band; };
    // The upper limit of a band belongs to it: 50 is still near and 50.5 is not. The behaviour,
    // and with it the limits, follows from the slot. A slot outside the table or a NaN distance
    // gives the far band.
    const Case cases[] = {
        { 0, 50.0f, 0 }, { 0, 50.5f, 1 }, { 4, 90.0f, 1 }, { 0, 90.5f, 2 },   // behaviour 7
        { 1, 35.0f, 0 }, { 2, 36.0f, 1 },                                        // 14 and 15
        { 3, 70.0f, 0 }, { 15, 71.0f, 1 },                                       // 16
        { 16, 10.0f, 2 }, { -1, 10.0f, 2 }, { 0, std::nanf(""), 2 },
    };
    for (const Case& c : cases) EXPECT_EQ(minigame9_range_of(c.slot, c.distance), c.band) << c.slot << "," << c.distance;
    EXPECT_EQ(minigame9_category(0), 21);
    EXPECT_EQ(minigame9_category(4), 24);
    EXPECT_EQ(minigame9_zombies_less_one(200), 4);
    EXPECT_EQ(minigame9_average_hundredths(600, 4), 250);   // 10 s over 4 shots
    // No shots means no average, so the division by zero is avoided and 0 returned.
    EXPECT_EQ(minigame9_average_hundredths(600, 0), 0);
}

// The game's shot callback and main states on fake word zombies in the target table.
class Minigame9Game : public Stage {
protected:
    actor* controller = nullptr;
    void SetUp() override {
        Stage::SetUp();
        g_stage = 16;
        g_area = 9;
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        std::memset(g_players, 0, sizeof g_players);
        ASSERT_TRUE(minigame_owner_table_create());
        controller = make_actor(0, 1);
        g_minigame9 = minigame9_game{};
        g_minigame9.controller = controller;
        g_minigame9.n = 2;
        // Taken from the task heap because TearDown returns it with task_free_block; memory from
        // elsewhere would not fit that call.
        g_minigame9.chain.words = static_cast<s32*>(task_alloc(sizeof(s32) * minigame9_chain_capacity));
        ASSERT_NE(g_minigame9.chain.words, nullptr);
        // State 4 is the running turn, the state in which the tests fire their shots.
        controller->state = 4;
    }
    void TearDown() override {
        // Has to come before the reset below, which would lose the only pointer to the block.
        task_free_block(g_minigame9.chain.words);
        g_minigame9 = minigame9_game{};
        minigame_owner_table_free();
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        Stage::TearDown();
    }
    actor* zombie(s32 slot, s32 owner) {
        actor* a = make_actor(22, 100);
        a->task.owner = actor_tag_word_target;
        a->target_index = slot;
        g_target_table[slot] = a;
        minigame_target_owner_set(a, owner);
        return a;
    }
};

TEST_F(Minigame9Game, ShotsRepeatTheChainThenAddAWord) {
    actor* a = zombie(0, 10);
    actor* b = zombie(1, 20);
    minigame9_game& g = g_minigame9;
    g.chain.words[0] = 10;
    g.chain.length = 1;
    g.shot_timer = 77;
    g.turn_clock = 90;
    // Word 10 is due at position 0, so this shot counts as correct, restarts the time between
    // shots and moves the position to 1, the end of the chain.
    minigame9_shot(a);
    EXPECT_EQ(g.chain.position, 1);
    EXPECT_EQ(g.shot_timer, 0) << "the time limit runs between shots";
    EXPECT_EQ(g.correct[0], 1);
    EXPECT_EQ(g.turn_time[0], 90);
    EXPECT_EQ(controller->state, 4);
    // With nothing left to repeat, word 20 is appended and the turn ends in state 5.
    minigame9_shot(b);
    EXPECT_EQ(g.chain.length, 2);
    EXPECT_EQ(g.chain.words[1], 20);
    EXPECT_EQ(controller->state, 5);
    EXPECT_EQ(g.hits[0][0], 1);
    EXPECT_EQ(g.hits[0][1], 1);
    // The next turn: b first is wrong, and the zombie that was due goes for the side.
    g.chain.position = 0;
    g.side = 1;
    controller->state = 4;
    minigame9_shot(b);
    EXPECT_EQ(controller->state, 6);
    EXPECT_EQ(g.banner_word, 10) << "the banner shows the word that was due";
    // Only the zombie carrying the word that was due gets the failing side as its victim. The one
    // that was shot by mistake gets -1.
    minigame9_set_focus(a);
    EXPECT_EQ(a->victim, 1);
    minigame9_set_focus(b);
    EXPECT_EQ(b->victim, -1);
    controller->state = 4;
    minigame9_set_focus(a);
    EXPECT_EQ(a->victim, -1) << "outside the failed turn nobody is chosen";
}

TEST_F(Minigame9Game, TheThousandthWordStartsANewRoundAndShows999) {
    actor* a = zombie(3, 33);
    minigame9_game& g = g_minigame9;
    // Fills all places but one directly, as the chain test has already covered adding the words
    // singly.
    for (s32 i = 0; i < minigame9_chain_capacity - 1; ++i) g.chain.words[i] = i;
    g.chain.length = g.chain.position = minigame9_chain_capacity - 1;
    g.correct[0] = 999 - 1;
    g_players[0].lives = 1;
    // Word 33 is in the chain already, which does not matter: a repeated word may be added, and
    // this one takes the thousandth place.
    minigame9_shot(a);
    ASSERT_EQ(controller->state, 7);
    controller->task.update = minigame9_main_step;
    minigame9_main_step(&controller->task);
    EXPECT_EQ(g.full_mark, 1u);
    EXPECT_EQ(controller->state, 2);
    // The step before only chose the new round; this one empties the chain, restores the time
    // limit and clears the zombies' words.
    minigame9_main_step(&controller->task);   // the new round
    EXPECT_EQ(g.chain.length, 0);
    EXPECT_EQ(g.time_limit, minigame9_start_time_limit);
    EXPECT_EQ(minigame_target_owner_get(a), -1) << "the owners are cleared for the new round";
    EXPECT_EQ(minigame9_shown_counter(0), 999) << "the winner's place";
    g.correct[1] = 4;
    EXPECT_EQ(minigame9_shown_counter(1), 4);
}

TEST_F(Minigame9Game, ATurnRunsOutWhenTheTimeBetweenShotsDoes) {
    minigame9_game& g = g_minigame9;
    g.time_limit = 180;
    // Timer and limit are equal, so the first step still leaves the turn running and the second
    // fails it.
    g.shot_timer = 180;
    controller->task.update = minigame9_main_step;
    minigame9_main_step(&controller->task);
    EXPECT_EQ(controller->state, 4) << "at the limit the turn goes on";
    minigame9_main_step(&controller->task);
    EXPECT_EQ(controller->state, 6);
}

// A zombie without a slot of the game (damaged, or retired by the game and deciding again
// after backing off) is traced and stands: near, and its action is the wait, never the walk.
TEST_F(Minigame9Game, ZombieHooksTraceABrokenSlotAndStopTheWalk) {
    actor* a = zombie(2, 5);
    g_view_pos[0] = g_view_pos[1] = g_view_pos[2] = 0.0f;
    a->pos[2] = -60.0f;
    for (s32 slot : { 40, -1 }) {
        a->target_index = slot;
        // At a distance of 60 a zombie in slot 2 would not be near, so the 0 comes from the broken
        // slot. This differs from minigame9_range_of, which calls such a slot far.
        EXPECT_EQ(minigame9_zombie_range(a), 0) << slot;
        EXPECT_EQ(minigame9_zombie_action(a), 8) << slot;
    }
    a->pos[2] = -95.0f;
    // The slot is still -1 from the loop, so the limit of 90 applies even to a zombie without a
    // slot.
    EXPECT_EQ(minigame9_zombie_range(a), 2) << "beyond 90 every zombie is far";
    a->pos[2] = -20.0f;
    a->target_index = 2;
    // With its slot valid again the zombie acts by its behaviour: at 20, within the near band, it
    // gets action 9, and at 60 it gets 15.
    EXPECT_EQ(minigame9_zombie_action(a), 9) << "near a slot of behaviour 15";
    a->pos[2] = -60.0f;
    EXPECT_EQ(minigame9_zombie_action(a), 15);
    EXPECT_EQ(minigame9_zombie_is_wrong(nullptr), 0u);
}

} // namespace
