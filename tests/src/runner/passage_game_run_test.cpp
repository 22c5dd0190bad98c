// The passage game played headless from the hub over the pack the build wrote: the passage
// typed with a wrong key now and then, every page split, the review, the record with its
// unlocks and notice, the book with the name entry, and the hub again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "minigame_play.h"
#include "passage_game.h"
#include "rank_pictures.h"
#include "book_pictures.h"
#include "picture_watch.h"
#include "user_data.h"

namespace {

using namespace minigame_play;

bool playing() { return g_passage_game.state == 1; }

std::string rest_of_current_word() {
    const passage_game& G = g_passage_game;
    if (G.page >= g_passage_layout.page_count) return "";
    const passage_page& p = g_passage_layout.pages[G.page];
    if (G.line >= p.line_count || G.word >= p.word_counts[G.line]) return "";
    const typing_prompt& t = p.words[G.line][G.word].prompt;
    return std::string(t.text + t.typed_length, t.text + t.text_length);
}

TEST(PassageGameRun, Level0TypedToTheBookUnlocksLevel3AndTheMarathon) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    start_game(r, 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until(playing, 30));
    ASSERT_GT(g_passage_layout.page_count, 1);
    const s32 pages = g_passage_layout.page_count;

    u32 words = 0, wrong = 0;
    for (u32 guard = 0; playing() && guard < 2000; ++guard) {
        const std::string rest = rest_of_current_word();
        if (rest.empty()) {
            r.run(1);
            continue;
        }
        if (words % 10 == 3) {   // a wrong key: nothing is typed, the streak ends
            const s32 keys = g_passage_game.correct_keys;
            r.run(r.type("q", r.frame() + 1, 2) - r.frame() + 1);
            EXPECT_EQ(g_passage_game.correct_keys, keys);
            EXPECT_EQ(g_passage_game.streak, 0);
            ++wrong;
        }
        std::string lower;
        for (char c : rest) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        r.run(r.type(lower, r.frame() + 1, 2) - r.frame() + 1);
        ++words;
    }
    ASSERT_EQ(g_passage_game.state, 2) << "the passage was finished";
    EXPECT_GT(wrong, 0u);
    EXPECT_EQ(g_round_outcome, 0);
    for (s32 p = 0; p < pages; ++p) EXPECT_GT(g_passage_game.splits.splits[p], 0) << "page " << p;

    // The review waits for a key, then the record and the book.
    ASSERT_TRUE(r.run_until([] { return g_passage_game.phase == 0 && g_passage_game.state == 1 && g_minigame_controller.end_timer > 180; }, 1200))
        << g_passage_game.state << " " << g_passage_game.phase << " area " << g_area << " flags " << int(g_event_flags[0xF2]) << int(g_event_flags[0xF4]) << int(g_event_flags[0xF5]) << " end " << g_minigame_controller.end_phase << "/" << g_minigame_controller.end_timer;
    bool named = false;
    ASSERT_TRUE(book_to_hub(r, g_passage_game.book, &named)) << "the book did not return to the hub";
    EXPECT_TRUE(named);
    const rank_record* list = passage_rank_list(0);
    EXPECT_EQ(list->rows[0].value, g_passage_game.result.result_time);
    EXPECT_NE(list->rows[0].name[0], 0) << "the name typed in the book";
    EXPECT_EQ(list->plays, 1);
    EXPECT_EQ(g_passage_game.result.grade, 0) << "well within 70 seconds";
    // The book's statistics: every word of the passage reached and typed, the grade's row marked.
    const book_statistics& s = g_passage_game.statistics;
    EXPECT_EQ(s.words, s32(words));
    EXPECT_EQ(s.typed, s32(words));
    EXPECT_EQ(s.marked_row, 0);
    EXPECT_EQ(s.grade_limits[0], passage_grade_limit(0, 0));
    EXPECT_GE(s.weak_count, 1u) << "the wrong keys";
    for (u32 shown : { u32(picture_rank_sheet), u32(picture_rank_capital0 + ('W' - 'A')), u32(picture_rank_capital0 + ('P' - 'A')) })
        EXPECT_TRUE(pictures.drawn(shown)) << "the book's pages: picture " << shown;
    EXPECT_EQ(g_passage_game.result.unlocked_level, 3);
    u16 bits;
    std::memcpy(&bits, g_user_data + user_data_minigame3_levels, 2);
    EXPECT_EQ(bits & 0x8, 0x8);
    EXPECT_EQ(pictures.faults(), "");
    for (u32 shown : { u32(book_picture_paper), u32(book_picture_label_page), u32(book_picture_review), u32(book_picture_unlock),
                       u32(book_picture_level0 + 3), u32(book_picture_rank0), u32(book_picture_grade) })
        EXPECT_TRUE(pictures.drawn(shown)) << "picture " << shown;
    EXPECT_TRUE(r.lines_with("halted").empty());
    EXPECT_TRUE(r.lines_with("does not convert").empty());
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing")[0];
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read")[0];
}

} // namespace

namespace {

using namespace minigame_play;

TEST(PassageGameRun, EscapeDuringPlayLeavesWithoutResults) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    start_game(r, 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until(playing, 30));
    const rank_record before = *passage_rank_list(0);
    r.run(r.type("asa", r.frame() + 1, 2) - r.frame() + 1);
    EXPECT_GT(g_passage_game.correct_keys, 0);
    r.press(r.frame(), game_runner::scan_escape, 3);
    ASSERT_TRUE(r.run_until(in_hub, 900)) << "the quit did not return to the hub";
    const rank_record* list = passage_rank_list(0);
    EXPECT_EQ(list->plays, 0) << "no history byte";
    EXPECT_EQ(std::memcmp(list, &before, sizeof before), 0) << "no ranking row";
    u16 unlock;
    std::memcpy(&unlock, g_user_data + user_data_minigame_unlock, 2);
    EXPECT_EQ(unlock & passage_game5_unlock_bit, 0) << "no unlock";
}

} // namespace
