// The score name entry: who gets it, the form's keys (focus without wrap, character sets, the
// comment's rows and line feeds, OK), its cues, the time-out, the row written and the way out
// to the rankings scene.
#include "typing_play_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "frontend_services.h"
#include "game_update.h"
#include "rank_evaluation.h"
#include "score_entry.h"
#include "typing_score.h"

using namespace play_test;

namespace {

// Plays the score name entry through simulated key presses and checks the global state it leaves.
// Building an Entry finishes a run with given totals and opens the form; each key() then runs one
// frame, and the tests read g_score_entry, the recorded cues, the scene request and the stored
// row. The form is one shared global, so a new Entry restarts it. Cues pile up in g_calls until a
// test clears it, so a count covers everything since the last clear.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

constexpr u8 tab = 0x2B, f1 = 0x3A, f2 = 0x3B, f3 = 0x3C;
constexpr u8 digit_one = 0x1E;

// A finished run whose players' totals are given (0: no place in the empty table).
struct Entry : Play {
    // The totals must be in place before rank_score_entry_start, which picks the player by them.
    // Clearing g_calls in between drops what the set-up recorded but keeps the music cue of the
    // start.
    explicit Entry(s32 total0 = 950, s32 total1 = 0, u32 game_mode = 0) {
        scene_request_reset();
        g_game_mode = game_mode;
        rank_screen_entry = 1;
        for (u32 p = 0; p < 2; ++p) g_players[p].state = 7;
        if (total0) score_add(0, total0, 0);
        if (total1) score_add(1, total1, 0);
        g_calls.clear();
        rank_score_entry_start();
    }
    ~Entry() { scene_request_reset(); }
    // One frame with the key (0 none) of the form's player.
    void key(u8 code, u8 modifiers = 0) {
        // Beginning and ending with no key down makes each call a fresh press, so the same key can
        // be given several times in a row.
        release_keys();
        if (code) press(g_score_entry.player, { code }, modifiers);
        rank_score_entry_run();
        release_keys();
    }
    void type(const char* letters) {
        // Clearing bit 0x20 turns a small letter into its capital: 'k' 0x6B becomes 0x4B. This
        // suits letters only; '1' (0x31) would become 0x11, so digits go through key() by code.
        for (const char* c = letters; *c; ++c) key(key_of(char(*c & ~0x20)));
    }
    const char* text(u32 field) const { return g_score_entry.lines[field].text; }
    static score_row row(u32 table, u32 r) {
        score_row out{};
        rank_score_row_read(table, r, &out);
        return out;
    }
};

TEST(ScoreEntry, TheFirstPlayerWithAPlaceTakesTheFormElseTheRankingsFollowAtOnce) {
    struct Case {
        s32 total0, total1;
        s32 player;   // -1: no entry
    };
    // With 300 and 700 both players have a place, and player 0 gets the form despite the lower
    // total.
    const Case cases[] = { { 950, 0, 0 }, { 0, 700, 1 }, { 300, 700, 0 }, { 0, 0, -1 } };
    for (const Case& c : cases) {
        Entry e(c.total0, c.total1);
        // The checks after this branch index g_players by player, so the -1 case has to leave the
        // loop body here.
        if (c.player < 0) {
            EXPECT_EQ(g_scene_request, s32(scene_rankings));
            EXPECT_EQ(rank_screen_entry, 2u);
            EXPECT_EQ(cue_count(score_entry_music_cue), 0u);
            continue;
        }
        EXPECT_EQ(g_scene_state, 14u);
        EXPECT_EQ(g_scene_request, -1);
        EXPECT_EQ(g_score_entry.player, u8(c.player));
        EXPECT_EQ(g_score_entry.row, 0u) << "the first row of an empty table";
        EXPECT_EQ(g_players[c.player].state, 8);
        EXPECT_EQ(g_score_entry.field, 0u);
        EXPECT_EQ(cue_count(score_entry_music_cue), 1u);
    }
}

TEST(ScoreEntry, EndsByItselfAfterExactly3600FramesWithWhatWasTyped) {
    Entry e;
    // These two keys use up two of the 3600 frames, so the loop below goes by g_scene_timer and
    // not by a count of its own.
    e.type("ka");
    while (g_scene_timer < 3599) e.key(0);
    EXPECT_EQ(g_scene_request, -1) << "still open at frame 3599";
    EXPECT_EQ(Entry::row(0, 0).checksum, 0u) << "nothing written yet";
    e.key(0);
    EXPECT_EQ(g_scene_timer, 3600u);
    EXPECT_EQ(g_scene_request, s32(scene_rankings));
    const score_row r = Entry::row(0, 0);
    EXPECT_STREQ(r.name, "\x82\xa9") << "the time-out keeps what was typed";
    EXPECT_EQ(r.total, 950);
    EXPECT_NE(r.checksum, 0u);
    EXPECT_EQ(g_player_count, 0);
    EXPECT_EQ(g_typist_count, 0);
    // A frame run before the scene changes writes nothing again.
    std::memset(g_user_data + 0x8D0, 0, sizeof(score_row));
    e.key(0);
    // The row was zeroed by hand just before, so a second write would show as a nonzero checksum.
    EXPECT_EQ(Entry::row(0, 0).checksum, 0u);
}

TEST(ScoreEntry, FocusMovesWithoutWrapAndResetsTheBlink) {
    struct Case {
        std::vector<std::pair<u8, u8>> keys;   // key, modifiers
        u8 field;
    };
    // The fields are 0 to 4. Five tabs and a Down are six moves from field 0, yet the focus stops
    // at 4.
    const Case cases[] = {
        { { { key_code_up, 0 } }, 0 },
        { { { tab, key_mod_left_shift } }, 0 },
        { { { key_code_down, 0 }, { key_code_down, 0 } }, 2 },
        { { { tab, 0 }, { tab, 0 }, { tab, 0 }, { tab, 0 }, { tab, 0 }, { key_code_down, 0 } }, 4 },
        { { { tab, 0 }, { tab, 0 }, { tab, key_mod_right_shift } }, 1 },
        { { { key_code_enter, 0 }, { key_code_enter, 0 } }, 2 },   // Enter in fields 0..2 moves down
        { { { key_code_down, 0 }, { key_code_up, 0 }, { key_code_up, 0 } }, 0 },
    };
    for (const Case& c : cases) {
        Entry e;
        for (u32 i = 0; i < 10; ++i) e.key(0);
        for (const auto& [k, m] : c.keys) e.key(k, m);
        EXPECT_EQ(g_score_entry.field, c.field) << "case ending in field " << u32(c.field);
    }
    Entry e;
    for (u32 i = 0; i < 10; ++i) e.key(0);
    // Ten idle frames add 6 each.
    EXPECT_EQ(g_score_entry.blink, 60u);
    e.key(key_code_up);
    EXPECT_EQ(g_score_entry.blink, 66u) << "no move at the top: the blink runs on";
    e.key(key_code_down);
    EXPECT_EQ(g_score_entry.blink, 6u) << "reset by the move, then one step";
}

TEST(ScoreEntry, F1ToF3ChooseTheCharacterSetAndTheDigitsFieldTakesOnlyDigits) {
    Entry e;
    e.type("ka");
    e.key(f2);
    EXPECT_EQ(g_score_entry.charset, 1u);
    e.type("ka");
    e.key(f3);
    e.type("ka");
    e.key(f1);
    e.type("ka");
    // The same two keys are typed under each set; the last pair matches the first, so the form
    // opens with the set that F1 chooses.
    EXPECT_STREQ(e.text(0), "\x82\xa9\x83\x4a" "ka" "\x82\xa9");
    e.key(key_code_down);
    e.type("k");
    e.key(digit_one);
    e.key(digit_one);
    e.key(digit_one);
    EXPECT_STREQ(e.text(1), "11") << "no letters, two digits at most";
}

TEST(ScoreEntry, TheCommentHoldsThreeRowsOf15AndEnterBreaksOnlyInTheFirstTwo) {
    Entry e;
    e.key(f3);
    for (u32 i = 0; i < 3; ++i) e.key(key_code_down);
    ASSERT_EQ(g_score_entry.field, 3u);
    // A break after 14 letters; the second row ends at cell 29, where Enter still breaks.
    e.type("abcdefghijklmn");
    e.key(key_code_enter);
    e.type("opqrstuvwxyzab");
    // 14 letters and a break use up the 15 cells of the first row; 14 more letters reach 15 + 14 =
    // 29.
    EXPECT_EQ(g_score_entry.cursor_cell, 29u);
    e.key(key_code_enter);
    EXPECT_EQ(g_score_entry.cursor_cell, 30u);
    EXPECT_EQ(g_score_entry.field, 3u);
    e.type("abcdefghij");
    e.key(key_code_enter);
    EXPECT_EQ(g_score_entry.field, 4u) << "past the second row Enter moves down";
    e.key(key_code_up);

    // A letter put in the full first row pushes the second row's break to cell 45: the third row
    // no longer fits and is cut.
    e.key(key_code_home);
    e.type("x");
    const kana_input_line& line = g_score_entry.lines[3];
    // With x the first row holds 15 letters, so its break falls in cell 15 and uses up the second
    // row. The next 14 letters take cells 30 to 43, their break ends at 45, and the ten letters
    // typed last are gone.
    EXPECT_EQ(std::string(line.text), "xabcdefghijklmn\nopqrstuvwxyzab\n");
    u32 fit = 0;
    // The result counts cells and fit counts characters: 15 + 1 + 14 + 1 = 31 characters span 45
    // cells, because a break takes the rest of its row.
    EXPECT_EQ(score_entry_layout_text(3, line, nullptr, &fit), 45u);
    EXPECT_EQ(fit, line.length);

    // 45 letters fill the field and a 46th is refused.
    Entry full;
    // The form has been reopened, so e's text is gone and line now refers to the new one.
    full.key(f3);
    for (u32 i = 0; i < 3; ++i) full.key(key_code_down);
    for (u32 i = 0; i < 4; ++i) full.type("abcdefghijkl");
    EXPECT_EQ(g_score_entry.lines[3].length, 45u);
    EXPECT_EQ(g_score_entry.char_count, 45u);
    g_calls.clear();
    full.type("m");
    EXPECT_EQ(cue_count(score_entry_cue_changed), 0u) << "a full field refuses the key: nothing changes";
    full.key(key_code_enter);
    EXPECT_EQ(g_score_entry.field, 4u);
}

TEST(ScoreEntry, CuesForACursorMoveAndForAChange) {
    Entry e;
    e.key(f3);
    g_calls.clear();
    e.type("ab");
    // A typed letter also advances the cursor, but it sounds only as a change.
    EXPECT_EQ(cue_count(score_entry_cue_changed), 2u);
    EXPECT_EQ(cue_count(score_entry_cue_moved), 0u);
    e.key(key_code_left);
    EXPECT_EQ(cue_count(score_entry_cue_moved), 1u);
    EXPECT_EQ(cue_count(score_entry_cue_changed), 2u);
    e.key(key_code_backspace);
    EXPECT_EQ(cue_count(score_entry_cue_changed), 3u);
    g_calls.clear();
    e.key(key_code_down);   // a focus move is no cursor move
    e.key(key_code_left);   // at the start of an empty line: nothing moves
    EXPECT_EQ(cue_count(score_entry_cue_moved) + cue_count(score_entry_cue_changed), 0u);
}

TEST(ScoreEntry, OkWritesTheThreeStoredFieldsAndChoosesTheModesTable) {
    struct Case {
        u32 game_mode;
        u32 table;
        u32 screen;
    };
    const Case cases[] = { { 0, 0, 2 }, { 1, 1, 3 }, { 11, 1, 3 }, { 7, 2, 9 } };
    for (const Case& c : cases) {
        Entry e(950, 0, c.game_mode);
        ASSERT_EQ(g_scene_state, 14u) << c.game_mode;
        e.key(f3);
        e.type("ann");
        e.key(key_code_enter);
        e.type("ab");   // the digits field takes no letters
        e.key(key_code_down);
        e.type("zed");
        e.key(key_code_down);
        e.type("hi");
        // The cursor is still in the comment's first row, so this Enter puts in a line feed and
        // Down is needed to leave the field.
        e.key(key_code_enter);
        e.type("yo");
        e.key(key_code_down);
        // The focus has now passed through fields 0 to 4, and Enter in field 4 is the OK that
        // closes the form.
        e.key(key_code_enter);
        EXPECT_EQ(g_scene_request, s32(scene_rankings));
        EXPECT_EQ(rank_screen_entry, c.screen);
        const score_row r = Entry::row(c.table, 0);
        EXPECT_STREQ(r.name, "ann");
        EXPECT_STREQ(r.second, "zed");
        EXPECT_STREQ(r.comment, "hi\nyo");
        // Shows that OK ended the entry and not the time-out.
        EXPECT_LT(g_scene_timer, 3600u);
    }
}

} // namespace
