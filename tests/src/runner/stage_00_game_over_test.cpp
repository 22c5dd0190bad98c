// Stage 0 lost, headless: every word left untyped, the zombies strike until no life is left, and the result panels offer the lone player the best-players list. The
// name typed there (romaji through the kana line) is the one the list keeps, on top, with the
// run's score, and the user data is saved with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "player_records.h"
#include "post_game_show.h"
#include "rank_evaluation.h"
#include "stage_play.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

using game_runner::Runner;

// たろう in Shift-JIS: what "tarou" types in the name line.
constexpr char kTarou[] = "\x82\xbd\x82\xeb\x82\xa4";

const player_evaluation& best_player_row(u32 row) {
    return *reinterpret_cast<const player_evaluation*>(g_user_data + rank_players_offset + row * rank_player_row_size);
}

TEST(Stage0GameOver, TheNameTypedAfterTheLastLifeTopsTheBestPlayersList) {
    Runner r;
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());

    // No key typed: the zombies strike until the player is out; with the one credit taken there
    // is no continue.
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives == 0; }, 20000)) << "the zombies never struck";
    ASSERT_TRUE(r.run_until([] { return g_post_game_show.entry_state == post_game_entry_typing; }, 6000))
        << "no name entry; scene " << g_scene << " state " << g_scene_state << " phase " << g_post_game_show.phase;
    const s32 row = g_post_game_show.entry_row;
    EXPECT_EQ(row, 0) << "a first run on a new save tops the list";
    const s32 score = g_player_evaluations[0].score;

    const u32 typed = r.type("tarou", r.frame() + 2, 4);
    r.press(typed + 4, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_game_over; }, 3000))
        << "the show never ended; phase " << g_post_game_show.phase << ", entry " << g_post_game_show.entry_state;

    ASSERT_GE(row, 0);
    const player_evaluation& kept = best_player_row(u32(row));
    EXPECT_STREQ(kept.name, kTarou);
    EXPECT_EQ(kept.score, score);
    EXPECT_EQ(r.lines_with("post-game: best-players row 0: \"" + std::string(kTarou) + "\"").size(), 1u);
    EXPECT_FALSE(r.lines_with("\" written").empty())
        << "the list was not saved";
}

} // namespace
