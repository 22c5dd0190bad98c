// Mini game 17 played headless from the hub over the pack the build wrote: one player types the
// falling words until the first stage's threshold, shoots carriers of the formation (their
// points go to the formation score, not the player record), then stops typing with one life
// left: a landing ends the play, and the ranked result leads back to the hub. The headings of
// the formation, the stage's result and the finish are drawn from the game's loaded sheet;
// nothing the play draws is unloaded.
#include <gtest/gtest.h>

#include <cstring>

#include "duel_pictures.h"
#include "minigame17_game.h"
#include "minigame_play.h"
#include "minigame_services.h"
#include "model_watch.h"
#include "picture_watch.h"
#include "player_records.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
using namespace minigame_play;

TEST(Minigame17Run, FallingWordsThenFormationThenLandingsEndThePlay) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_unlocked_game(r, 17));
    picture_watch::Watch pictures;
    model_watch::Watch models;
    const minigame17_game& g = g_minigame17;
    ASSERT_NE(g.controller, nullptr);
    ASSERT_EQ(g.mode, 0);
    EXPECT_EQ(g_players[0].lives, minigame17_lives);
    ASSERT_TRUE(r.run_until([] { return minigame_targets_count() > 0; }, 200)) << "no falling word; state " << g.state;
    // The falling phase: every word typed until the threshold of stage 0 is passed.
    for (u32 end = r.frame() + 12000; r.frame() < end && g.state < minigame17_formation_title;) game_runner::type_next_word(r);
    ASSERT_GE(g.state, minigame17_formation_title) << "score " << minigame17_record_score(0) << " lives " << g_players[0].lives;
    EXPECT_GE(minigame17_record_score(0), minigame17_threshold(0));
    // The formation: the carriers' words count apart from the record.
    ASSERT_TRUE(r.run_until([&g] { return g.state == minigame17_flight && minigame_targets_count() > 0; }, 300));
    const s32 record = minigame17_record_score(0);
    for (u32 end = r.frame() + 600; r.frame() < end && g.scores->hits[0] == 0;) game_runner::type_next_word(r);
    EXPECT_GT(g.scores->hits[0], 0) << "no carrier was shot";
    EXPECT_GT(g.scores->formation[0], 0);
    EXPECT_EQ(minigame17_record_score(0), record) << "formation points reached the player record";
    // The stage's result, then stage 1's falling phase, where untyped words land.
    ASSERT_TRUE(r.run_until([&g] { return g.stage == 1; }, 8000)) << "state " << g.state << " group " << g.group;
    EXPECT_GT(g.scores->stage_totals[0], 0);
    g_players[0].lives = 1;
    ASSERT_TRUE(r.run_until([&g] { return g.state >= minigame17_finish; }, 3000)) << "nothing landed; lives " << g_players[0].lives;
    EXPECT_EQ(g_players[0].lives, 0);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_ended] != 0; }, 900));
    ASSERT_TRUE(r.run_until([] { return g_minigame17.controller && g_minigame17.controller->task.update == minigame17_solo_result_step; },
                            600));
    for (u32 n = 0; n < 80 && !in_hub(); ++n) {
        const u32 key = g_minigame17.result.name_state == 3 ? scan_up : game_runner::scan_enter;
        r.press(r.frame(), key);
        r.run_until(in_hub, 40);
    }
    ASSERT_TRUE(in_hub()) << "game 17 did not come back to the hub";
    EXPECT_EQ(g_minigame17.controller, nullptr);
    EXPECT_EQ(minigame17_replaces_cues(), 0u);
    EXPECT_TRUE(r.lines_with("halted").empty());
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing")[0];
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read")[0];
    // The formation's and the stage's headings come from the game's own sheet; every picture and
    // model of the play is loaded.
    EXPECT_TRUE(pictures.drawn(minigame17_picture_sheet));
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
}

} // namespace
