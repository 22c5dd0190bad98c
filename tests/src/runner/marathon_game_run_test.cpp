// The marathon played headless from the hub: words typed right and wrong pull the ribbon, then
// the runner stops, drifts to the fail line and the run ends where it is; the distance ranks
// below every finished run and the book returns to the hub.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "marathon_game.h"
#include "minigame_play.h"
#include "book_pictures.h"
#include "minigame_pictures.h"
#include "picture_watch.h"
#include "user_data.h"

namespace {

using namespace minigame_play;

bool running() { return g_marathon_game.state == 1; }

void unlock_all() {
    const u16 all = 0x3FFF;
    std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
    g_scene_state = stage_state_restart;
    g_minigame_menu.count = 0;
}

TEST(MarathonGameRun, ARunThatFallsBehindEndsAtTheFailLineAndRanksByDistance) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    unlock_all();
    rank_record* list = reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + 2 * sizeof(rank_record));
    *list = rank_record{};
    list->rows[0].value = 700000;   // one finished run of about two hours
    ASSERT_TRUE(r.run_until(in_hub, 300));
    picture_watch::Watch pictures;
    start_game(r, 5);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until(running, 30));
    const marathon_game& G = g_marathon_game;
    ASSERT_GT(G.word_count, 20);
    EXPECT_GT(G.reference, 0.0);

    for (s32 n = 0; n < 12 && running(); ++n) {
        const marathon_word& w = g_marathon_words[G.word];
        std::string rest(w.prompt.text + w.prompt.typed_length, w.prompt.text + w.prompt.text_length);
        for (char& c : rest) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (n == 4) {
            const s32 keys = G.correct_keys;
            r.run(r.type("q", r.frame() + 1, 2) - r.frame() + 1);
            EXPECT_EQ(G.correct_keys, keys) << "a wrong key types nothing";
        }
        r.run(r.type(rest, r.frame() + 1, 2) - r.frame() + 1);
        // Typing ahead keeps the cursor at most 48 left of the origin.
        const marathon_word& now = g_marathon_words[G.word];
        EXPECT_LE(G.origin_x - G.scroll + now.x, G.origin_x - 48.0f + 1.0f);
    }
    ASSERT_EQ(G.word, 12);
    const f32 km = G.km;
    EXPECT_GT(km, 0.0f);
    // Stopping lets the cursor drift to the fail line.
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.state == 2; }, 2000)) << G.state;
    EXPECT_FLOAT_EQ(G.km, km);
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.book.phase == 1; }, 1500));
    {
        // The book's summary on its paper: the distance's digits (the grade draws a 5).
        picture_watch::Watch book;
        r.run(90);
        EXPECT_TRUE(book.drawn(book_picture_paper)) << "the book on a black screen";
        const s32 metres = s32(km * 1000.0f);
        for (s32 digit : { metres % 10, metres / 10 % 10, metres / 100 % 10 })
            if (digit != 5) EXPECT_TRUE(book.drawn(u32(minigame_picture_score_digit0 + digit))) << metres;
        EXPECT_EQ(book.faults(), "");
    }
    EXPECT_EQ(G.result.grade, 4);
    EXPECT_EQ(G.result.key, -1 - s32(km * 1000.0f));
    ASSERT_TRUE(book_to_hub(r, G.book)) << "the book did not return to the hub";
    ASSERT_EQ(G.result.rank_position, 1) << "below the finished run";
    EXPECT_EQ(list->rows[G.result.rank_position].value, -1 - s32(km * 1000.0f));
    for (s32 row = 0; row < G.result.rank_position; ++row) EXPECT_GT(list->rows[row].value, 0) << "finished runs stay above";
    EXPECT_EQ(list->history[0], 4);
    EXPECT_EQ(pictures.faults(), "");
    for (u32 shown : { u32(book_picture_paper), u32(book_picture_fail_line), u32(book_picture_label_km), u32(book_picture_rank0 + 1) })
        EXPECT_TRUE(pictures.drawn(shown)) << "picture " << shown;
    EXPECT_FALSE(pictures.drawn(book_picture_finish)) << "an unfinished run";
    EXPECT_TRUE(r.lines_with("halted").empty());
}

// A player reads the first word before typing it: left untyped, the run drifts to the fail line
// no sooner than six seconds after the start at level 1 (the ribbon's slack once ended it after
// three, so a player at the keyboard saw the run end "right after the countdown").
TEST(MarathonGameRun, AnUntypedRunLeavesSecondsBeforeTheFailLine) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    unlock_all();
    ASSERT_TRUE(r.run_until(in_hub, 300));
    start_game(r, 5);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until(running, 30));
    const marathon_game& G = g_marathon_game;
    ASSERT_EQ(G.level, 1);
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.state == 2; }, 3000)) << G.state;
    EXPECT_GE(G.run_frames, 6 * 60);
    EXPECT_EQ(G.word, 0);
    EXPECT_EQ(G.km, 0.0f);
}

} // namespace
