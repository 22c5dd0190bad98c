// The mini-game mode played headless from the mode select over the pack the build wrote: the
// hub on stage 16 with its default entries, a timed game chosen on the ring, started, played
// to its end, its tally, and the hub again with the start counted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "model_watch.h"
#include "picture_content.h"
#include "picture_watch.h"
#include "stage_play.h"
#include "stage_services.h"
#include "user_data.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_right = game_runner::scan_right;

void set_limit(s32 game, u32 value) {
    const s32 index = minigame_menu_index_of(game);
    std::memcpy(g_user_data + user_data_minigame_time_limits + 4 * u32(index - 9), &value, sizeof value);
}

bool in_hub() { return g_stage == minigame_stage && g_area == 0 && g_minigame_menu.count > 0 && g_enemy_count == 1; }

// Boots to the mode select on the Mini Game entry and enters the hub.
void to_hub(Runner& r) {
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = menu_code_mini_game;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_mini_game);
    g_minigame_menu.count = 0;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_hub, 600)) << "no hub; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 10u);
}

// From the hub: Right until the game's entry is selected, Enter, and the game's area playing.
void start_game(Runner& r, s32 game) {
    const s32 index = minigame_menu_index_of(game);
    r.run(10);   // the lead-in
    for (u32 turns = 0; minigame_menu_selected_index(g_minigame_menu) != index; ++turns) {
        ASSERT_LT(turns, 15u) << "game " << game << " is not on the ring";
        r.press(r.frame(), scan_right);
        r.run(12);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([game] { return g_area == u32(game) && g_event_flags[minigame_flag_started]; }, 900))
        << "game " << game << " did not start; area " << g_area;
}

// Plays until the round is over (typing every word that shows), then through the result to the
// hub. True once the hub is back.
bool play_to_hub(Runner& r, u32* awards_at_end = nullptr) {
    for (u32 frames = 0; !g_event_flags[minigame_flag_quit] && frames < 4000; ++frames) game_runner::type_next_word(r);
    if (!g_event_flags[minigame_flag_quit]) return false;
    if (awards_at_end) *awards_at_end = g_players[0].awards[0];
    for (u32 n = 0; n < 60 && !in_hub(); ++n) {
        r.press(r.frame(), game_runner::scan_enter);   // the tally's rows and pages
        r.run_until(in_hub, 60);
    }
    return in_hub();
}

TEST(MinigameHubRun, TheHubsDefaultEntriesAndGame19PlayedToItsCount) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_minigame_menu.count, 8u);
    EXPECT_EQ(minigame_menu_selected_index(g_minigame_menu), 0);
    set_limit(19, 2);
    picture_watch::Watch pictures;   // the hub, the game and its tally
    model_watch::Watch models;
    start_game(r, 19);
    if (HasFatalFailure()) return;
    EXPECT_EQ(g_user_data[user_data_minigame_play_counts + 2 * 9], 1) << "the start was counted";
    u32 awards_at_end = 0;
    ASSERT_TRUE(play_to_hub(r, &awards_at_end)) << "game 19 did not come back to the hub";
    EXPECT_EQ(g_round_outcome, 0);
    EXPECT_EQ(awards_at_end, 2u) << "the play ends on the frame the count reaches the limit";
    EXPECT_EQ(minigame_menu_selected_index(g_minigame_menu), 9) << "the hub comes back on the game played";
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("halted").empty()) << r.lines_with("halted")[0];
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
    EXPECT_TRUE(pictures.drawn(picture_player_label0)) << "the lives row";
}

TEST(MinigameHubRun, EveryTimedGameEndsAndReturnsToTheHub) {
    for (s32 game : { 21, 23, 25, 27 }) {
        SCOPED_TRACE(game);
        Runner r;
        to_hub(r);
        if (HasFatalFailure()) return;
        // Every game unlocked, and short limits so that each run ends on its clock or a hit.
        const u16 all = 0x3FFF;
        std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
        for (s32 g : { 21, 23, 25, 27 }) set_limit(g, 600);
        g_scene_state = stage_state_restart;   // the hub again, with the new entries
        g_minigame_menu.count = 0;
        ASSERT_TRUE(r.run_until(in_hub, 300));
        ASSERT_EQ(g_minigame_menu.count, 15u);
        start_game(r, game);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(play_to_hub(r)) << "game " << game << " did not come back to the hub";
        EXPECT_TRUE(r.lines_with("halted").empty());
    }
}

} // namespace
