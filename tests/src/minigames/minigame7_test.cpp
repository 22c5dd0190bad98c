// Mini game 7 natively: the heading windows' slot order and opening rules (with one group only
// one window can show), which locks are mistakes, the level table, and the ranked result's
// ranking, grade and history.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "event_script.h"
#include "game_state.h"
#include "minigame7_game.h"
#include "minigame_services.h"
#include "minigame_word_lists.h"
#include "rank_layout.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_deck.h"
#include "word_source.h"

// Checks the heading windows, first on arrays built in the test and then through the running
// controller. The plain tests cover the choice of a slot, the words a window forbids, the level
// rows and the ranking record. The Minigame7Game tests install a list cut to one group and then
// call minigame7_main_step, whose first step counts the groups and sets up the windows. The list
// and the word category therefore have to be in place before that step, and the windows may be
// touched only after it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::Stage;

TEST(Minigame7Windows, SlotOrderByTheMostWindows) {
    // Zeroed windows count as empty. A lone window opens in slot 2, and slot 1 is the first choice
    // once two or four are allowed.
    minigame7_window w[minigame7_windows] = {};
    EXPECT_EQ(minigame7_open_slot(w, 1), 2);
    EXPECT_EQ(minigame7_open_slot(w, 2), 1);
    EXPECT_EQ(minigame7_open_slot(w, 4), 1);
    // Anything but an empty window keeps its slot: with 1 closing and 3 shown, the next free
    // choice for four windows is 0.
    w[1].state = minigame7_window_closing;   // not empty until it has closed
    w[3].state = minigame7_window_shown;
    EXPECT_EQ(minigame7_open_slot(w, 4), 0);
    EXPECT_EQ(minigame7_open_slot(w, 9), 2) << "clamped to five";
    for (auto& x : w) x.state = minigame7_window_opening;
    EXPECT_EQ(minigame7_open_slot(w, 5), -1);
}

TEST(Minigame7Windows, OnlyAShownBindingWindowBinds) {
    minigame7_window w[minigame7_windows] = {};
    // The fields are, in order, whether the window binds, the entry of its group's title, the
    // text, the state and the timer. Title 80 covers words 81 to 160, so the title's own entry
    // does not bind, and 160 still belongs to this window although the next one starts there.
    w[0] = { 1, 80, {}, minigame7_window_shown, 0 };
    w[1] = { 0, 160, {}, minigame7_window_shown, 0 };
    w[2] = { 1, 240, {}, minigame7_window_opening, 0 };
    struct Case { s32 owner; u32 binds; };
    const Case cases[] = {
        { 80, 0 }, { 81, 1 }, { 160, 1 }, { 161, 0 },   // group 1 is (80, 160]
        { 200, 0 },                                      // a free window
        { 250, 0 },                                      // still opening
        { -1, 0 },
    };
    for (const Case& c : cases) EXPECT_EQ(minigame7_window_binds(w, c.owner), c.binds) << c.owner;
    // Only the state changes, so owner 81, which was bound a moment ago, is free as soon as its
    // window starts to close.
    w[0].state = minigame7_window_closing;
    EXPECT_EQ(minigame7_window_binds(w, 81), 0u) << "closing";
}

TEST(Minigame7Levels, RowsByTheFrameCounter) {
    struct Case { u32 frame; s32 typing, windows, wait; f32 chance; };
    // Frames are taken from both sides of a step, such as 3599 and 3600, which is one minute. The
    // largest counter value has to stay on the last row instead of running past the table.
    const Case cases[] = {
        { 0, 0, 1, 1, 0.0f }, { 3599, 0, 1, 1, 0.0f }, { 3600, 0, 2, 1, 0.0f }, { 10800, 0, 4, 1, 0.1f },
        { 18000, 0, 5, 2, 0.1f }, { 32399, 0, 5, 5, 0.1f }, { 32400, 1, 5, 5, 0.1f }, { 82800, 15, 5, 5, 0.1f },
        { 0xFFFFFFFFu, 15, 5, 5, 0.1f },
    };
    for (const Case& c : cases) {
        const minigame7_level& row = minigame7_level_of(c.frame);
        EXPECT_EQ(row.typing_level, c.typing) << c.frame;
        EXPECT_EQ(row.max_windows, c.windows) << c.frame;
        EXPECT_EQ(row.wait_limit, c.wait) << c.frame;
        EXPECT_FLOAT_EQ(row.free_chance, c.chance) << c.frame;
    }
    EXPECT_EQ(minigame7_start_frame(1), 3600u);
    // An argument far too large gets the highest start instead of reading outside the table.
    EXPECT_EQ(minigame7_start_frame(200), 10800u);
}

TEST(Minigame7Rank, RankingGradeAndHistory) {
    rank_record r{};
    const s32 values[5] = { 40, 30, 20, 10, 5 };
    for (u32 i = 0; i < 5; ++i) r.rows[i].value = values[i];
    EXPECT_EQ(minigame_rank_insert(r, 5), minigame_rank_not_ranked) << "equal to the last row";
    // 40, 30, 20, 10, 5 becomes 40, 30, 30, 20, 10: the new 30 takes index 2 and everything below
    // moves down one place.
    EXPECT_EQ(minigame_rank_insert(r, 30), 2u) << "a tie goes below the older row";
    EXPECT_EQ(r.rows[1].value, 30);
    EXPECT_EQ(r.rows[2].value, 30);
    EXPECT_EQ(r.rows[4].value, 10) << "the last row dropped";
    // Compared as it stands, the marked value would be far larger than 61. With the flag bits
    // masked off it is 60, so 61 takes the top place.
    r.rows[0].value = s32(0x10000000 | 60);   // writer's flag bits do not count
    EXPECT_EQ(minigame_rank_insert(r, 61), 0u);
    // Each threshold belongs to the better grade: 50 gives grade 0 and 49 grade 1, and a value
    // below the last threshold, such as 4, gives 5.
    const s32 grades[][2] = { { 50, 0 }, { 49, 1 }, { 30, 1 }, { 15, 2 }, { 10, 3 }, { 5, 4 }, { 4, 5 } };
    for (const auto& g : grades) EXPECT_EQ(minigame_rank_grade(u32(g[0]), minigame7_grade_thresholds), g[1]) << g[0];
    r.plays = 98;
    // The repeating pattern makes a shift visible: after two pushes, index 2 holds the old index 0
    // and index 29 the old 27. The play count goes from 98 to 99 on the first push and stays there
    // on the second.
    for (u32 i = 0; i < rank_history_size; ++i) r.history[i] = u8(i % 5);
    minigame_rank_history_push(r, 3);
    minigame_rank_history_push(r, 2);
    EXPECT_EQ(r.plays, 99);
    EXPECT_EQ(r.history[0], 2);
    EXPECT_EQ(r.history[1], 3);
    EXPECT_EQ(r.history[2], 0);
    EXPECT_EQ(r.history[29], 27 % 5) << "the oldest two dropped";
}

// The game's fill state over a list of one group: one window opens, and a second is refused
// because its heading would be the same.
class Minigame7Game : public Stage {
protected:
    actor* controller = nullptr;
    void SetUp() override {
        Stage::SetUp();
        g_stage = 16;
        g_area = 7;
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        std::memset(g_players, 0, sizeof g_players);
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        controller = make_actor(0, 1);
        controller->task.update = minigame7_main_step;
        // Leaves the window and group-order blocks to the set-up state, so each test has to take
        // one step before it uses them.
        g_minigame7 = minigame7_game{};
    }
    void TearDown() override {
        // The first step allocated these blocks on the task heap, so they go back there, and the
        // global window pointer is cleared so that the next test does not see freed memory.
        task_free_block(g_minigame7.group_order);
        task_free_block(g_minigame7_windows);
        g_minigame7_windows = nullptr;
        minigame_owner_table_free();
        // Takes the one-group list out again, so that later tests do not inherit it.
        minigame_word_list_use(nullptr, 0, nullptr);
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        Stage::TearDown();
    }
    void step(u32 frames = 1) {
        for (u32 i = 0; i < frames; ++i) minigame7_main_step(&controller->task);
    }
    // Reads the window array directly and so needs the set-up step to have run.
    u32 windows_in(s32 state) const {
        u32 n = 0;
        for (u32 i = 0; i < minigame7_windows; ++i) n += g_minigame7_windows[i].state == state ? 1 : 0;
        return n;
    }
};

// One group of 80: a title and 79 words (the deck's first category, cut to one group).
const char* const one_group_names[] = { minigame_deck_category_names[0], nullptr };

TEST_F(Minigame7Game, OneGroupGivesOneWindow) {
    minigame_word_list_use(minigame_word_deck, 80, one_group_names);
    g_word_category = minigame7_word_category;
    // Confirms that the cut list really holds a single group, on which the whole test rests.
    ASSERT_EQ(word_count(2) / minigame7_group_size, 1);
    step(1);   // set-up
    ASSERT_EQ(controller->state, 1);
    ASSERT_EQ(g_minigame7.groups, 1);
    // The level would allow more windows, so what refuses the second one is the lack of another
    // group. The 400 steps below end near frame 7600, before the row that starts at 10800.
    g_minigame7.frame = 7200;   // level row 3: three windows allowed
    for (u32 f = 0; f < 400; ++f) step(1);
    EXPECT_EQ(windows_in(minigame7_window_shown), 1u);
    EXPECT_EQ(windows_in(minigame7_window_opening), 0u);
    EXPECT_EQ(controller->state, 1) << "the fill goes on trying";
    EXPECT_EQ(g_minigame7.binding_count, 1);
    EXPECT_EQ(g_minigame7.group_order[0], 1);
}

TEST_F(Minigame7Game, LockingABindingZombieIsTheMistakeOthersAreNot) {
    minigame_word_list_use(minigame_word_deck, 80, one_group_names);
    g_word_category = minigame7_word_category;
    step(1);
    minigame7_window& w = g_minigame7_windows[2];
    // Replaces the window in slot 2 with a shown one that does not bind. Its title is entry 0, so
    // the zombie's word 12 lies in its group.
    w = { 0, 0, {}, minigame7_window_shown, 0 };
    actor* z = make_actor(0, 2);
    z->task.owner = actor_tag_word_target;
    z->target_index = 4;
    g_target_table[4] = z;
    minigame_target_owner_set(z, 12);
    // SetUp zeroes the lives, and the lock has to belong to a player who is still in the game.
    g_players[0].lives = 1;
    g_target_player_lock[0] = 4;
    step(1);
    EXPECT_LT(controller->state, 3) << "a free window's word may be shot";
    w.binding = 1;
    w.state = minigame7_window_opening;
    // A timer far below zero keeps the window from finishing its opening within the next step.
    w.timer = -1000;
    step(1);
    EXPECT_LT(controller->state, 3) << "still opening";
    w.state = minigame7_window_shown;
    // Lock, word and window are unchanged apart from the state, so the mistake comes from the
    // window now being fully shown. The controller keeps the word and the slot that caused it.
    step(1);
    EXPECT_EQ(controller->state, 3);
    EXPECT_EQ(g_minigame7.fatal_owner, 12);
    EXPECT_EQ(g_minigame7.locked_slot, 4);
}

} // namespace
