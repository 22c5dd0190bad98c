// The passage game played headless from the hub over the pack the build wrote: the passage
// typed with a wrong key now and then, every page split, the review, the record with its
// unlocks and notice, the book with the name entry, and the hub again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "minigame_play.h"
#include "passage_game.h"
#include "rank_pictures.h"
#include "book_hud.h"
#include "book_pictures.h"
#include "rank_draw.h"
#include "menu_pictures.h"
#include "minigame_pictures.h"
#include "picture_watch.h"
#include "user_data.h"

namespace {

using namespace minigame_play;

bool playing() { return g_passage_game.state == 1; }

// The pictures the frame just run drew in a band of rows (y from y0 to y1): each picture once.
std::set<u32> drawn_between(const Runner& r, f64 y0, f64 y1) {
    std::set<u32> out;
    for (const auto& c : r.last_calls())
        if (c.first.rfind("sprite_draw", 0) == 0 && c.second.size() >= 4 && c.second[2] >= y0 && c.second[2] <= y1)
            out.insert(u32(c.second[0]));
    return out;
}
// The farthest depth the frame drew `picture` at, or -1.
f64 depth_of(const Runner& r, u32 picture) {
    f64 d = -1;
    for (const auto& c : r.last_calls())
        if (c.first.rfind("sprite_draw", 0) == 0 && c.second.size() >= 4 && u32(c.second[0]) == picture) d = std::max(d, c.second[3]);
    return d;
}
bool has_time_digit(const std::set<u32>& pictures) {
    for (u32 p : pictures)
        if (p >= minigame_picture_time_digit0 && p < minigame_picture_time_digit0 + 10) return true;
    return false;
}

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
    {
        // The page counter reads page / count: the slash in the gap between the two numbers.
        r.run(1);
        f64 page_x = -1, slash_x = -1, count_x = -1;
        for (const auto& c : r.last_calls()) {
            if (c.first.rfind("sprite_draw", 0) != 0 || c.second.size() < 4 || c.second[2] < 30 || c.second[2] > 80) continue;
            const u32 p = u32(c.second[0]);
            if (p == minigame_picture_score_digit0 + 1 && page_x < 0) page_x = c.second[1];
            else if (p == minigame_picture_score_digit0 + u32(pages % 10)) count_x = c.second[1];
            else if (p == book_picture_page_slash) slash_x = c.second[1] - 8;   // drawn centred, 16 wide
        }
        EXPECT_GE(slash_x, page_x + 16) << "after the page digit";
        EXPECT_LE(slash_x + 16, count_x) << "before the count";
        EXPECT_LE(count_x, slash_x + 16 + 4) << "the count follows the slash";
    }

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
    // The review's rows: each reached page with its number and times, in front of the panel.
    r.run(1);
    for (s32 p = 0; p < pages; ++p) {
        const std::set<u32> row = drawn_between(r, 200.0 + 26.0 * p - 1, 200.0 + 26.0 * p + 1);
        EXPECT_TRUE(row.count(u32(minigame_picture_time_digit0 + p + 1))) << "page " << p + 1 << "'s number";
        EXPECT_TRUE(has_time_digit(row)) << "page " << p + 1 << "'s times";
    }
    EXPECT_TRUE(drawn_between(r, 0, 480).count(book_picture_view_total)) << "the review starts on the running totals";
    EXPECT_GT(depth_of(r, picture_menu_panel), depth_of(r, book_picture_head_target)) << "the panel hides the review";
    // The book's summary shows the passage's time beside the rank.
    r.run(30);   // the review takes keys once it has faded in
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_passage_game.book.page == 1 && g_passage_game.book.flip_timer == 0; }, 300));
    r.run(1);
    EXPECT_TRUE(has_time_digit(drawn_between(r, book_summary_time_y - 1, book_summary_time_y + 1))) << "the summary's time";
    // On the records page too, and above the history graph's highest point.
    EXPECT_LT(book_summary_time_y + 32.0f, rank_history_heights[0] - 4.0f) << "the time over the history graph";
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
