// The mini-game mode played headless from the mode select over the pack the build wrote: the
// hub on stage 16 with its default entries, a timed game chosen on the ring, started, played
// to its end, its tally, and the hub again with the start counted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actor_record.h"
#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_pictures.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "minigame_play.h"
#include "minigame_services.h"
#include "model_watch.h"
#include "picture_content.h"
#include "picture_watch.h"
#include "stage_play.h"
#include "stage_services.h"
#include "street_hits.h"
#include "task_tree.h"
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

// The ring's arrows: their ink (a left-pointing triangle, mirrored for the right one) lies on
// none of the ring's frames (212 x 208 from their top left) and above the description's panel.
TEST(MinigameHubRun, TheRingsArrowsCoverNoFrame) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    r.run_until([] { return g_frame_count % 60 == 2; }, 120);
    r.run(1);
    struct box { f64 left, top, right, bottom; };
    std::vector<box> frames, arrows;
    for (const auto& [name, args] : r.last_calls()) {
        if (name != "sprite_draw_params" || args.size() < 10) continue;
        const u32 picture = u32(args[0]), flags = u32(args[9]);
        if (picture == minigame_picture_frame) frames.push_back({ args[1], args[2], args[1] + 212.0, args[2] + 208.0 });
        if (picture != minigame_picture_arrow) continue;
        // The anchor as the renderer reads it: 1 the left (top) edge, 2 the middle, 3 the right (bottom).
        u32 ax = flags & 3, ay = (flags >> 2) & 3;
        if ((flags & 0xF) == 0) ax = ay = 1;
        const f64 side = 64.0 * args[4], left = args[1] - (f64(ax) - 1.0) * side / 2.0, top = args[2] - (f64(ay) - 1.0) * side / 2.0;
        const bool mirrored = (flags & 0x10) != 0;
        const f64 ink_left = (mirrored ? 64.0 - 52.0 : 24.0) * args[4], ink_right = (mirrored ? 64.0 - 24.0 : 52.0) * args[4];
        arrows.push_back({ left + ink_left, top + mode_arrow_ink_top * args[5], left + ink_right, top + mode_arrow_ink_bottom * args[5] });
    }
    ASSERT_EQ(arrows.size(), 2u);
    ASSERT_GE(frames.size(), 3u) << "the front frame and its neighbours";
    for (const box& a : arrows) {
        EXPECT_LE(a.bottom, 338.0) << "over the description at x " << a.left;
        for (const box& f : frames)
            EXPECT_TRUE(a.right <= f.left || a.left >= f.right || a.bottom <= f.top || a.top >= f.bottom)
                << "the arrow at x " << a.left << " over the frame at x " << f.left;
    }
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
        // Short limits so that each run ends on its clock or a hit, and every game unlocked.
        for (s32 g : { 21, 23, 25, 27 }) set_limit(g, 600);
        ASSERT_TRUE(minigame_play::unlock_every_game(r));
        ASSERT_EQ(g_minigame_menu.count, 15u);
        start_game(r, game);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(play_to_hub(r)) << "game " << game << " did not come back to the hub";
        EXPECT_TRUE(r.lines_with("halted").empty());
    }
}

// Game 27: nobody types, the zombies walk up the street to the players and strike (a hit does
// not end this game), none leaving the street, and the hit costs 5 seconds: the penalty shows for 60 frames, then moves a
// second into the elapsed time every third frame.
TEST(MinigameHubRun, Game27sZombiesReachThePlayersAndAHitCostsFiveSeconds) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(minigame_play::unlock_every_game(r));
    start_game(r, 27);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game_runner::carriers_come_up_the_street_until(r, [] { return g_minigame_popups[0].state == 1; }, 3000));
    EXPECT_GT(g_players[0].hits_taken, 0u);
    actor* controller = nullptr;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == minigame_timed_game_step) controller = reinterpret_cast<actor*>(t);
    ASSERT_NE(controller, nullptr);
    const s32 before = controller->timer;
    r.run(80);
    EXPECT_EQ(controller->timer - before, 80 + 5 * 60) << "the hit's 5 seconds are in the elapsed time";
    EXPECT_FALSE(g_event_flags[minigame_flag_quit]) << "a hit does not end game 27";
}

} // namespace
