// Word chains and shared words: how a chain is filled and walked, and where a shared word splits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_state.h"
#include "minigame_services.h"
#include "target_slots.h"
#include "typing_services.h"
#include "word_deck.h"
#include "word_sequence.h"
#include "word_source.h"
#include "wq_math.h"

namespace {

// The tests put small hand-made word decks in place of the built-in one, let a target choose its
// word, and check what lands in its chain or shared block and in its prompt. A chain holds several
// words and shows them one at a time; finishing the last starts a countdown that ends by freeing
// the players and emptying the prompt. A shared word is one word whose reading is cut between two
// players, who type their parts in turn. Locks, slots, contexts, deck and random state are global,
// so each test begins by building a Board.
const word_entry question = { 12, 0, "\x81\x48", { 286 } };   // ？

// Target 0 carries the chain block and target 1 does not, so chain tests use the first and
// shared-word tests the second. The destructor matters because the global table, the typing
// contexts and the deck override can all point at objects local to a test.
struct Board {
    actor actors[2] = {};
    word_target targets[2] = {};
    word_sequence_block chain{};

    Board() {
        for (auto& e : g_target_table) e = nullptr;
        for (u32 i = 0; i < 2; ++i) {
            actors[i].target_index = s32(i);
            // The parent task leads from a target to its actor, and the actor's target_index picks
            // the entry used in the lock and slot tables.
            targets[i].task.parent = &actors[i].task;
            g_target_table[i] = &actors[i];
        }
        targets[0].sequence = &chain;
        target_slots_reset();
        word_random_rings_reset();
        typing_set_input_mode('A');
        g_shared_word_mode = 0;
        for (u32 p = 0; p < 2; ++p) {
            target_set_player_lock(-1, p);
            typing_context_init(&g_typing_contexts[p]);
        }
        // A fixed seed makes the draws repeatable. Tests that try several seeds must call
        // wqRandomize after building the Board, or this call would undo theirs.
        wqRandomize(5);
    }
    ~Board() {
        for (auto& e : g_target_table) e = nullptr;
        minigame_word_deck_override(nullptr, 0);
        for (u32 p = 0; p < 2; ++p) typing_clear_word(&g_typing_contexts[p]);
    }
};

TEST(WordChain, StopsAtTheQuestionMarkAndBeforeAnOverflow) {
    Board board;
    const word_entry* d = minigame_word_deck;
    // The question mark stands third, so the fourth word must stay out of the chain and the count
    // is 2.
    const std::vector<word_entry> deck = { d[1], d[2], question, d[3] };   // りんご みかん ？ バナナ
    minigame_word_deck_override(deck.data(), u32(deck.size()));
    target_choose_word(&board.targets[0]);
    const word_sequence_block& c = board.chain;
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(std::string(c.combined_text), std::string(d[1].text) + d[2].text);
    EXPECT_EQ(board.targets[0].word_value, d[1].value + d[2].value);
    EXPECT_EQ(board.targets[0].prompt.caption, c.texts[0]);
    // The first reading has three units, at indexes 0 to 2, so index 3 already belongs to the
    // second word: readings are joined with no separator.
    EXPECT_EQ(c.combined_reading[3], d[2].reading[0]);   // り ん ご then み
    EXPECT_EQ(c.start % 16, 0);

    // Texts of 50 bytes: two fit the 128-byte caption with its terminator, a third would not.
    static char long_text[51];
    std::memset(long_text, 0, sizeof long_text);
    for (u32 i = 0; i < 50; i += 2) std::memcpy(long_text + i, "\x82\xa0", 2);
    const word_entry long_word = { 30, 0, long_text, { 123, 123 } };
    // A one-entry deck hands out the same word again and again, so only the buffer size can end
    // the chain. Two texts take 100 bytes plus the terminator; a third would need 151.
    minigame_word_deck_override(&long_word, 1);
    target_sequence_choose(&board.targets[0]);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(std::strlen(c.combined_text), 100u);

    // Readings of 31 units: two fit the 64-unit combined reading, a third would not.
    word_entry long_reading = { 30, 0, "\x82\xa0", {} };
    // The empty initializer leaves a zero after the last unit, which ends the reading. Two
    // readings take 62 units plus the terminator; a third would need 94.
    for (u32 i = 0; i < 31; ++i) long_reading.reading[i] = 123;
    minigame_word_deck_override(&long_reading, 1);
    target_sequence_choose(&board.targets[0]);
    EXPECT_EQ(c.count, 2);
}

TEST(WordChain, MarksAWordThatBeginsWithAKanji) {
    Board board;
    const word_entry* d = minigame_word_deck;
    const std::vector<word_entry> deck = { d[1], d[4], d[2], question };   // りんご 苺 みかん
    minigame_word_deck_override(deck.data(), u32(deck.size()));
    // The result must be 1 under every seed tried here, so it does not hang on the draw.
    for (u32 seed = 1; seed < 6; ++seed) {
        wqRandomize(seed);
        EXPECT_EQ(target_sequence_choose(&board.targets[0]), 1);
        EXPECT_EQ(board.chain.marks[1], 1u);
        EXPECT_EQ(board.chain.marks[0] + board.chain.marks[2], 0u);
    }
    // With nothing before the question mark the chain stays empty: the call returns -1 and the
    // prompt falls back to the shared empty reading, not one left from the previous chain.
    minigame_word_deck_override(&question, 1);
    EXPECT_EQ(target_sequence_choose(&board.targets[0]), -1);
    EXPECT_EQ(board.chain.count, 0);
    EXPECT_EQ(board.targets[0].prompt.reading, typing_prompt_empty.reading);
}

TEST(WordChain, WalksOnEscapesBackAndCountsDownAfterTheLastWord) {
    Board board;
    const word_entry* d = minigame_word_deck;
    const std::vector<word_entry> deck = { d[1], d[2], d[3], question };
    minigame_word_deck_override(deck.data(), u32(deck.size()));
    word_target& t = board.targets[0];
    target_choose_word(&t);
    ASSERT_EQ(board.chain.count, 3);
    // The first argument is the table entry and the second the player; -1 as the entry means no
    // lock.
    target_set_player_lock(0, 0);

    // A finished word that is not the last is a finished unit, and the next word is typed.
    EXPECT_EQ(target_sequence_word_done(&t, 0, typing_result_done), typing_result_complete);
    EXPECT_EQ(board.chain.current, 1);
    EXPECT_EQ(t.prompt.caption, board.chain.texts[1]);
    EXPECT_EQ(g_typing_contexts[0].prompt, &t.prompt);
    // A result other than done is handed back unchanged.
    EXPECT_EQ(target_sequence_word_done(&t, 0, typing_result_prefix), typing_result_prefix);

    // Escape in the middle of the chain starts it again from its first word.
    target_sequence_restart(&t);
    EXPECT_EQ(board.chain.current, 0);
    EXPECT_EQ(t.prompt.caption, board.chain.texts[0]);
    EXPECT_EQ(t.prompt.typed_length, 0);

    // Two finished words move the chain from word 0 to word 2, its last, so the next finished word
    // returns done and starts the countdown.
    for (u32 w = 0; w < 2; ++w) target_sequence_word_done(&t, 0, typing_result_done);
    EXPECT_EQ(target_sequence_word_done(&t, 0, typing_result_done), typing_result_done);
    EXPECT_EQ(board.chain.countdown, word_sequence_countdown_start);
    EXPECT_EQ(target_sequence_counting(&t), 1u);
    target_sequence_restart(&t);   // refused while counting down
    EXPECT_EQ(board.chain.countdown, word_sequence_countdown_start);

    // The counter starts from zero, both mistyped bits are set and player 1 is locked on as well,
    // so the checks below can show that the end of the countdown counts the word once, clears just
    // those two bits and frees both players.
    g_target_word_done = 0;
    t.flags = target_flag_mistyped_p0 | target_flag_mistyped_p1 | target_flag_shown;
    target_set_player_lock(0, 1);
    for (s32 step = 0; step < word_sequence_countdown_start - 2; ++step) EXPECT_EQ(target_sequence_step(&t, 0), 0u);
    EXPECT_EQ(board.chain.countdown, 2);
    EXPECT_EQ(target_get_player_lock(0), 0);
    // The countdown goes from 2 straight to 0: the step that would leave 1 already finishes the
    // word. Until then the lock is held.
    target_sequence_step(&t, 0);
    EXPECT_EQ(board.chain.countdown, 0);
    EXPECT_EQ(target_get_player_lock(0), -1);
    EXPECT_EQ(target_get_player_lock(1), -1);
    EXPECT_EQ(g_target_word_done, 1u);
    EXPECT_EQ(t.flags, u32(target_flag_shown));
    EXPECT_EQ(t.prompt.reading, typing_prompt_empty.reading);
    EXPECT_EQ(g_typing_contexts[0].prompt, &typing_prompt_empty);
}

// Where a shared word is split: never after a small tsu or a space, nor before a small tsu.
TEST(SharedWord, SplitsBetweenTypeableUnits) {
    // A first_part_units of -1 means that the cut may fall after one or two units.
    struct Case { const char* name; std::vector<u16> reading; s32 parts; s32 first_part_units; };
    // In the first case a cut after two units would stand before the small tsu and one after three
    // units behind it, which leaves only the cut after one. In the third case both possible cuts
    // touch the small tsu, so the word stays whole with all three units.
    const Case cases[] = {
        { "かもっと: not after the small tsu", { 145, 153, 203, 177 }, 2, 1 },
        { "すいか", { 174, 144, 145 }, 2, -1 },          // 1 or 2 units, by the draw
        { "きって: one typeable unit", { 147, 203, 176 }, 1, 3 },
        { "か", { 145 }, 1, 1 },
        { "あ　い: a space never ends a part", { 123, 302, 144 }, 2, 1 },
        { "らーめん", { 166, 285, 151, 202 }, 2, 2 },
    };
    for (const Case& c : cases) {
        for (u32 seed = 1; seed <= 8; ++seed) {
            Board board;
            wqRandomize(seed);
            // This has to follow the Board, whose constructor sets the mode back to 0.
            g_shared_word_mode = 1;
            word_entry w = { 30, 0, "\x82\xa0", {} };
            std::copy(c.reading.begin(), c.reading.end(), w.reading);
            minigame_word_deck_override(&w, 1);
            word_target& t = board.targets[1];
            target_choose_word(&t);
            ASSERT_EQ(t.shared, &t.shared_storage);
            const shared_word_block& b = *t.shared;
            EXPECT_EQ(b.count, c.parts) << c.name;
            EXPECT_NE(b.players[0], b.players[1]);
            u32 first = 0;
            while (b.parts[0].reading[first]) ++first;
            if (c.first_part_units >= 0) {
                EXPECT_EQ(s32(first), c.first_part_units) << c.name << " seed " << seed;
            } else {
                EXPECT_TRUE(first == 1 || first == 2) << c.name;
            }
            if (c.parts == 2) {
                const u16 at = b.parts[1].reading[0];
                EXPECT_NE(at, kana_code_sokuon) << c.name;
                EXPECT_NE(b.parts[0].reading[first - 1], kana_code_sokuon) << c.name;
                EXPECT_NE(b.parts[0].reading[first - 1], kana_code_space) << c.name;
                // The second player's first unit is entered in the slot table as soon as the word
                // is chosen, although that slot stays inactive until the turn passes.
                EXPECT_EQ(g_target_slot_first_unit[b.players[1]][1], at);
            }
            // Only the reading is cut; the first part still shows the whole caption.
            EXPECT_EQ(std::strcmp(b.parts[0].caption, w.text), 0);
            EXPECT_EQ(t.prompt.reading, b.parts[0].reading);
            EXPECT_EQ(g_target_slot_active[b.players[0]][1], 1u);
            EXPECT_EQ(g_target_slot_active[b.players[1]][1], 0u);
        }
    }
}

TEST(SharedWord, PartsAreTypedInTurn) {
    Board board;
    g_shared_word_mode = 1;
    const word_entry* d = minigame_word_deck;
    // The first word has three units and no small tsu or space, so it splits in two under any
    // draw, as the case table above expects.
    const std::vector<word_entry> deck = { d[7], d[1] };   // すいか, りんご
    minigame_word_deck_override(deck.data(), u32(deck.size()));
    word_target& t = board.targets[1];
    target_choose_word(&t);
    shared_word_block& b = *t.shared;
    ASSERT_EQ(b.count, 2);
    // Which player begins is drawn, so the checks go through p0 and p1 and not through fixed
    // player numbers.
    const s32 p0 = b.players[0], p1 = b.players[1];

    // The turn: the first active entry after the player's last lock whose first unit overlaps.
    EXPECT_EQ(target_shared_turn(&t), 1u);
    // Entry 0 gets the same first unit as the shared word, so both entries compete for the same
    // key and the search order decides.
    g_target_slot_first_unit[p0][0] = t.prompt.reading[0];
    g_target_slot_active[p0][0] = 1;
    g_target_last_lock[p0] = -1;
    EXPECT_EQ(target_shared_turn(&t), 0u);   // entry 0 comes first
    g_target_last_lock[p0] = 0;
    EXPECT_EQ(target_shared_turn(&t), 1u);   // after a lock on entry 0, entry 1 comes first

    // Advancing frees the lock of the player whose part is done, clears that player's slot and
    // activates the other player's.
    target_set_player_lock(1, u32(p0));
    target_shared_advance(&t, u32(p0));
    EXPECT_EQ(b.current, 1);
    EXPECT_EQ(target_get_player_lock(u32(p0)), -1);
    EXPECT_EQ(t.prompt.reading, b.parts[1].reading);
    EXPECT_EQ(g_target_slot_active[p0][1], 0u);
    EXPECT_EQ(g_target_slot_first_unit[p0][1], 0);
    EXPECT_EQ(g_target_slot_active[p1][1], 1u);
    target_shared_advance(&t, u32(p1));   // the last part: nothing more
    EXPECT_EQ(b.current, 1);
}

} // namespace
