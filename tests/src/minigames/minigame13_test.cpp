// Mini game 13's theme duel natively: which entries stay usable (a repeated text is spent with
// its first shot), the word-target hook, the tables, and the turn and round rules on fake word
// zombies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "game_state.h"
#include "minigame13_board.h"
#include "minigame13_game.h"
#include "minigame_services.h"
#include "minigame_word_lists.h"
#include "quiz_pictures.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"

// Checks the theme duel in two ways: plain tests call the used table, the number tables and the
// layout functions directly, while the Minigame13Game tests put a controller and fake word targets
// on a stage and call minigame13_main_step by hand. The fixture's byte vector is the used table
// behind g_minigame13.used, so a test can spend an entry by writing one byte. Tests set
// controller->state and the counters themselves instead of playing up to them, which relies on
// SetUp having reset the globals first. Googletest owns the environment registered here and sets
// it up before the first test runs.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::Stage;

// A round's list: the theme, theme words (entry 3 repeats entry 1's text), then other words.
const char* const fixture_texts[] = { "theme", "inu", "neko", "inu", "tori" };
// Entries 5 to 79 share one text and entries from 80 on share another, so marking a single entry
// in the middle has to spend a whole run. A negative entry gives null, as the real list does for
// -1.
const char* fixture_text(s32 entry) {
    if (entry < 0) return nullptr;
    if (entry < 5) return fixture_texts[entry];
    return entry < 80 ? "kuma" : "isu";
}

TEST(Minigame13Used, ARepeatedTextIsSpentByItsFirstShot) {
    std::vector<u8> bytes(90);
    minigame13_used u{ bytes.data(), 90 };
    minigame13_used_reset(u);
    // 79 is the last entry that counts as a theme word and 80 the first that does not, although
    // the table itself has 90 entries.
    EXPECT_EQ(minigame13_usable(u, 79), 1u);
    EXPECT_EQ(minigame13_usable(u, 80), 0u) << "past the theme's words";
    // The result is the number of entries spent: entries 1 and 3 both read "inu", so one mark
    // gives 2.
    EXPECT_EQ(minigame13_used_mark(u, 1, fixture_text), 2);
    EXPECT_EQ(minigame13_valid(u, 1), 0u);
    EXPECT_EQ(minigame13_valid(u, 3), 0u) << "the same text under another entry is no longer valid";
    EXPECT_EQ(minigame13_valid(u, 2), 1u);
    EXPECT_EQ(minigame13_valid(u, 0), 0u) << "owner value 0: no word";
    // 79 - 5 + 1 = 75: entry 10 and all the others that read "kuma" go together.
    EXPECT_EQ(minigame13_used_mark(u, 10, fixture_text), 75) << "entries 5..79 share one text";
    EXPECT_EQ(minigame13_used_mark(u, 90, fixture_text), 0) << "outside the table";
    EXPECT_EQ(minigame13_usable(u, -1), 0u);
}

TEST(Minigame13Used, TheWordTargetHookByValidCount) {
    std::vector<u8> bytes(100);
    minigame13_used u{ bytes.data(), 100 };
    minigame13_used_reset(u);
    // valid counts the valid words now standing and asker_holds says whether the asking zombie
    // carries one of them. The cases fit valid - asker_holds: { 85, 2, 1 } leaves one elsewhere,
    // so even a word outside the theme will do, while { 85, 1, 1 } leaves none and is refused.
    struct Case { s32 entry, valid; u32 asker_holds, expected; };
    const Case cases[] = {
        { 85, 0, 0, 0 }, { 5, 0, 0, 1 },      // none valid: only a usable entry
        { 85, 1, 0, 1 }, { 85, 2, 1, 1 },     // another valid one stands: anything
        { 85, 1, 1, 0 }, { 5, 1, 1, 1 },      // the asker carries the only one: usable only
    };
    for (const Case& c : cases)
        EXPECT_EQ(minigame13_available(u, c.entry, c.valid, c.asker_holds), c.expected) << c.entry << "," << c.valid << "," << c.asker_holds;
}

TEST(Minigame13Rules, Tables) {
    // Each pair is an argument and its expected limit, taken from both ends of every step: 9 still
    // gives 1 and 10 already gives 2, and so on up to 29.
    const s32 limits[][2] = { { 0, 1 }, { 9, 1 }, { 10, 2 }, { 17, 2 }, { 18, 3 }, { 25, 3 }, { 26, 4 }, { 29, 4 } };
    for (const auto& l : limits) EXPECT_EQ(minigame13_wait_limit(l[0]), l[1]) << l[0];
    EXPECT_FLOAT_EQ(minigame13_turn_frames(0, 0), 600.0f);
    // Expected values are written as seconds times 60 because the function answers in frames: 4.91
    // s is 294.6 frames, so the result has to stay a float.
    EXPECT_FLOAT_EQ(minigame13_turn_frames(2, 5), 4.91f * 60.0f);
    EXPECT_FLOAT_EQ(minigame13_turn_frames(1, 29), 6.705f * 60.0f);
    EXPECT_FLOAT_EQ(minigame13_valid_pick_chance(1), 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(minigame13_valid_pick_chance(28), 1.0f);
    EXPECT_FLOAT_EQ(minigame13_perfect_round_chance(1, 2), 0.7f);
    EXPECT_FLOAT_EQ(minigame13_perfect_round_chance(4, 0), 0.1f);
    // 200 is the last argument here with a chance above zero; 201 gives none at all.
    EXPECT_FLOAT_EQ(minigame13_perfect_round_chance(200, 2), 0.05f);
    EXPECT_FLOAT_EQ(minigame13_perfect_round_chance(201, 2), 0.0f);
}

class Minigame13Game : public Stage {
protected:
    actor* controller = nullptr;
    // The game state holds a bare pointer into this vector, so it must not be resized during a
    // test. 160 entries leave room for owners past the theme's 80, such as 90.
    std::vector<u8> bytes = std::vector<u8>(160);
    void SetUp() override {
        Stage::SetUp();
        g_stage = 16;
        g_area = 13;
        // The table outlives a test, so pointers to actors of an earlier stage have to be cleared
        // before the controller scans it.
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        std::memset(g_players, 0, sizeof g_players);
        // zombie() stores its word through this table, so it has to exist before the first fake
        // zombie is made; the assertion stops the test otherwise.
        ASSERT_TRUE(minigame_owner_table_create());
        controller = make_actor(0, 1);
        controller->task.update = minigame13_main_step;
        g_minigame13 = minigame13_game{};
        g_minigame13.controller = controller;
        g_minigame13.used = { bytes.data(), 160 };
        minigame13_used_reset(g_minigame13.used);
        g_minigame13.turn_limit = 600.0f;
        // Both sides need a life left, because a side to play with none loses the round, as the
        // time-up test shows.
        g_players[0].lives = g_players[1].lives = 1;
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
    }
    void TearDown() override {
        g_minigame13 = minigame13_game{};
        minigame_owner_table_free();
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        Stage::TearDown();
    }
    // Makes a word target by hand. The slot is written both into the actor and into the target
    // table, and the two must agree, since the game goes from one to the other. The owner value is
    // the entry of the word it carries.
    actor* zombie(s32 slot, s32 owner) {
        actor* a = make_actor(0, 2);
        a->task.owner = actor_tag_word_target;
        a->target_index = slot;
        a->state = 2;
        g_target_table[slot] = a;
        minigame_target_owner_set(a, owner);
        return a;
    }
    // Calls the controller's step directly, so no other task runs: the fake zombies keep the state
    // a test gave them unless the controller itself changes it.
    void step(u32 frames = 1) {
        for (u32 i = 0; i < frames; ++i) minigame13_main_step(&controller->task);
    }
};

TEST_F(Minigame13Game, NoValidZombieForTenFramesEndsTheRoundUndecided) {
    zombie(0, 90);   // a word outside the theme only
    // The side to play and the starting side differ on purpose; otherwise the checks below could
    // not tell a kept side from a restarted one.
    g_minigame13.side = 1;
    g_minigame13.starting_side = 0;
    controller->state = 5;
    step(9);
    EXPECT_EQ(controller->state, 5);
    step(1);
    EXPECT_EQ(controller->state, 2) << "the round ends in the same frame and the next one starts";
    EXPECT_EQ(g_minigame13.rounds_played, 1);
    EXPECT_EQ(g_minigame13.round_result, 1);
    // The scroll-in after an undecided round keeps the side to play.
    controller->state = 3;
    // A scroll position far to the left lets a single step finish the scroll-in, which is where
    // the side for the new round is settled.
    g_minigame13.theme_scroll[0] = -1000.0f;
    step(1);
    EXPECT_EQ(g_minigame13.side, 1);
    g_minigame13.round_result = 0;
    controller->state = 3;
    g_minigame13.theme_scroll[0] = -1000.0f;
    step(1);
    EXPECT_EQ(g_minigame13.side, 0) << "a decided round restarts with the starting side";
}

TEST_F(Minigame13Game, OnATimeUpOnlyValidZombiesAttack) {
    actor* good = zombie(0, 5);
    actor* other = zombie(1, 90);
    actor* spent = zombie(2, 6);
    // Writing the byte spends entry 6 alone, without going through the mark function and its
    // comparison of texts.
    bytes[6] = 1;
    controller->state = 5;
    // The timer starts equal to the limit of 600. The first step leaves the turn running and the
    // second ends it, so the timer must pass the limit, not just reach it.
    g_minigame13.turn_timer = 600;
    step(1);
    EXPECT_EQ(controller->state, 5) << "at the limit the turn goes on";
    step(1);
    ASSERT_EQ(controller->state, 6);
    // State 3 is the attack and victim 0 the side whose time ran out. The zombies with an outside
    // word or a spent one stay out of it, and the outside word is also switched off.
    EXPECT_EQ(good->state, 3);
    EXPECT_EQ(good->victim, 0);
    EXPECT_NE(other->state, 3);
    EXPECT_NE(spent->state, 3);
    EXPECT_TRUE(other->word_class & word_class_word_off);
    EXPECT_FALSE(good->word_class & word_class_word_off);
    // The side's life goes: the other side wins the round.
    g_players[0].lives = 0;
    step(1);
    EXPECT_EQ(controller->state, 8);
    EXPECT_EQ(g_minigame13.wins[1], 1);
    EXPECT_EQ(g_minigame13.round_result, 0);
}

TEST_F(Minigame13Game, AValidShotPassesTheTurnAndTheThirtiethEndsTheRound) {
    actor* z = zombie(0, 5);
    zombie(1, 7);
    controller->state = 5;
    // The shot below is then the thirtieth and goes into history row 29 / 2 = 14, as the two sides
    // take words in turn.
    g_minigame13.words_played = 29;
    minigame13_shot(z);
    EXPECT_EQ(controller->state, 7);
    // The zombie gives up its word at once: owner value 0 stands for no word, so the same target
    // cannot count as valid again.
    EXPECT_EQ(minigame_target_owner_get(z), 0);
    EXPECT_EQ(g_minigame13.history[0][14], 5);
    EXPECT_EQ(bytes[5], 1);
    // The state after a valid shot holds for 61 steps and moves on at the 62nd. By then the side
    // has already passed to 1, and thirty words played end the round as undecided.
    step(61);
    EXPECT_EQ(controller->state, 7);
    step(1);
    EXPECT_EQ(controller->state, 8);
    EXPECT_EQ(g_minigame13.round_result, 1);
    EXPECT_EQ(g_minigame13.words_played, 30);
    EXPECT_EQ(g_minigame13.side, 1);
}

TEST(Minigame13List, ThemeThenItsWordsThenOthers) {
    // Null arguments drop a list installed by other code, so the theme is chosen from the default
    // words.
    minigame_word_list_use(nullptr, 0, nullptr);
    minigame_word_list_set_theme(1);
    const s32 n = minigame_word_list_count(minigame13_word_category);
    // 80 is the theme plus 79 words, the same bound that minigame13_usable applies to entries.
    ASSERT_GE(n, 80);
    const word_entry* theme = minigame_word_list_get(minigame13_word_category, 0);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(minigame_word_list_get(minigame13_word_category, n), nullptr);
    EXPECT_EQ(minigame_word_list_get(minigame13_word_category, -1), nullptr);
    for (s32 i = 1; i < n; ++i) {
        const word_entry* w = minigame_word_list_get(minigame13_word_category, i);
        ASSERT_NE(w, nullptr) << i;
        // A later entry with the theme's own text would make the title itself a word to shoot.
        EXPECT_STRNE(w->text, theme->text) << i;
    }
}

// Every history plate lies on the screen under its row's words however long the word (one to
// six characters, as the rows place them at the default view), and the plates of a side do not
// meet; the board's parts stay on the screen clear of the plates and of the theme.
TEST(Minigame13Board, HistoryPlatesHoldTheirRowsAndTheBoardStaysClear) {
    const f32 sheet_w = f32(quiz_sheet_width), sheet_h = f32(quiz_sheet_row_height * quiz_sheet_rows);
    struct box { f32 x0, y0, x1, y1; };
    // A part's scale is a share of the whole sheet, so its size on screen is the scale times the
    // sheet's width or height, measured from its top-left corner.
    auto part_box = [&](const sprite_layout* l, s32 i) {
        const sprite_layout_part& p = l->parts[i];
        return box{ f32(p.x), f32(p.y), f32(p.x) + p.scale_x * sheet_w, f32(p.y) + p.scale_y * sheet_h };
    };
    auto on_screen = [](const box& b) { return b.x0 >= 0 && b.y0 >= 0 && b.x1 <= 640 && b.y1 <= 480; };
    const sprite_layout* history = minigame13_history_layout();
    ASSERT_EQ(history->part_count, 2 * minigame13_history_rows);
    // Starts at the bottom of the screen and sinks to the highest plate edge found, which the
    // board's parts are then held above.
    f32 plates_top = 480;
    for (s32 side = 0; side < 2; ++side)
        for (s32 r = 0; r < minigame13_history_rows; ++r) {
            const box b = part_box(history, side * minigame13_history_rows + r);
            EXPECT_TRUE(on_screen(b)) << "side " << side << " row " << r;
            plates_top = std::min(plates_top, b.y0);
            for (s32 n = 1; n <= minigame13_history_glyphs; ++n) {
                f32 x, y;
                minigame13_history_glyph_place(side, r, n, &x, &y);
                // The glyph position is measured from the screen's centre with y upwards. Adding
                // 320 and subtracting from 240 turns it into the top-left pixels the plates use,
                // so x 0, y 0 becomes 320, 240.
                const f32 left = 320 + x, top = 240 - y;
                // The last of n characters starts n - 1 steps after the first and still needs its
                // own width, so a single character spans just one glyph side.
                const f32 right = left + minigame13_history_glyph_step * f32(n - 1) + minigame13_history_glyph_side;
                EXPECT_TRUE(b.x0 <= left && right <= b.x1 && b.y0 <= top && top + minigame13_history_glyph_side <= b.y1)
                    << "side " << side << " row " << r << ", " << n << " characters";
            }
            // Rows stack upwards: the bottom of row r may touch the top of row r - 1 but not pass
            // it.
            if (r > 0) EXPECT_LE(b.y1, part_box(history, side * minigame13_history_rows + r - 1).y0) << "row " << r;
        }
    // The theme, once in, runs from the top-left corner: eight characters stay clear of the board.
    f32 theme_x, theme_y, last_x, unused;
    // Theme positions are used as screen pixels without conversion, unlike the history's. Index 7
    // is the eighth character, so its left edge plus one glyph side closes the box.
    minigame13_theme_glyph_place(0, &theme_x, &theme_y);
    minigame13_theme_glyph_place(7, &last_x, &unused);
    const box theme = { theme_x, theme_y, last_x + minigame13_theme_glyph_side, theme_y + minigame13_theme_glyph_side };
    const sprite_layout* board = minigame13_board_layout();
    ASSERT_EQ(board->part_count, minigame13_board_parts);
    for (s32 i = 0; i < board->part_count; ++i) {
        const box b = part_box(board, i);
        EXPECT_TRUE(on_screen(b)) << "board part " << i;
        EXPECT_LE(b.y1, plates_top) << "board part " << i;
        // Starting below the theme or to the right of it is enough to be clear, so either
        // condition passes.
        EXPECT_TRUE(b.y0 >= theme.y1 || b.x0 >= theme.x1) << "board part " << i << " meets the theme";
    }
}

} // namespace
