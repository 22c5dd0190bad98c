// The ranking scenes run headless over the pack the build wrote: a score table row of our own
// shows in the score-table scene after a game and on the Arcade page of the ranking screens,
// which load their pictures, take the menu's keys and leave by the route.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend_services.h"
#include "game_runner.h"
#include "game_update.h"
#include "picture_groups.h"
#include "rank_screen_pictures.h"
#include "rank_screens.h"
#include "rank_tables.h"
#include "user_data.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_up = 0xC8, scan_down = 0xD0;

// Row 2 of score table 0, written as the score entry writes a row: name テスト, 4850 points.
constexpr const char* kName = "\x83\x65\x83\x58\x83\x67";
void write_row() {
    score_row r = rank_default_score_row(2);
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, kName, std::strlen(kName));
    r.total = 4850;
    r.checksum = rank_table_checksum(reinterpret_cast<const u8*>(&r), s32(offsetof(score_row, checksum)));
    std::memcpy(g_user_data + user_data_score_tables[0] + 2 * sizeof r, &r, sizeof r);
}
const std::string kRowLine = std::string("rank page: table 0 row 2: ") + kName + " 4850";

TEST(RankScreensRun, ScoreTableSceneShowsTheEnteredRowAndGoesOn) {
    Runner r;
    ASSERT_TRUE(r.start(4321));
    ASSERT_TRUE(r.boot_to_mode_select());
    write_row();
    g_user_data[offsetof(user_data, setting_4)] = 0;
    rank_screen_entry = 2;
    scene_goto(scene_rankings);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_rankings; }, 5));
    const u32 start = r.frame();
    ASSERT_TRUE(r.run_until_line(kRowLine, 800)) << "the second page shows rows 2 and 3";
    // Four pages and the closing take 1265 frames; then the route's next scene.
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_rankings; }, 1400));
    EXPECT_NEAR(f64(r.frame() - start), 1266.0, 3.0);
    EXPECT_EQ(g_scene, u32(scene_route_next(g_route, scene_rankings)));
}

TEST(RankScreensRun, MenuOpensTheArcadePageAndLeavesByTheRoute) {
    Runner r;
    ASSERT_TRUE(r.start(99));
    ASSERT_TRUE(r.boot_to_mode_select());
    write_row();
    rank_screen_entry = 1;
    scene_goto(scene_rank_screens);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_rank_screens && g_scene_state == 1; }, 5));
    EXPECT_EQ(picture_group_state(picture_rank_screen_group_number), picture_group_loaded) << "the menu's pictures are in the pack";
    r.run(1);
    auto drew = [&](u32 picture) {
        for (const auto& c : r.last_calls())
            if (c.first == "sprite_draw" && !c.second.empty() && c.second[0] == f64(picture)) return true;
        return false;
    };
    EXPECT_TRUE(drew(picture_rank_menu_title));
    EXPECT_TRUE(drew(picture_rank_menu_exit));

    // Down, up, up: from the first line to the second, back, and round to the exit line; then
    // down to the first category again and into it.
    const u32 f = r.frame();
    r.press(f + 1, scan_down);
    r.press(f + 4, scan_up);
    r.press(f + 7, scan_up);
    r.run(9);
    EXPECT_EQ(g_rank_menu.cursor, g_rank_menu.count) << "up from the first line is the exit line";
    r.press(r.frame() + 1, scan_down);
    r.press(r.frame() + 4, game_runner::scan_enter);
    r.run(6);
    EXPECT_EQ(g_scene_state, rank_first_page_state + rank_category_arcade);
    ASSERT_TRUE(r.run_until_line("rank page: table 0 row 1: ", 120)) << "the first page lies open";
    r.press(r.frame() + 1, 0xCD);   // right: the second page
    ASSERT_TRUE(r.run_until_line(kRowLine, 120));

    // Back closes the book and shows the menu again; back there leaves the scene.
    r.press(r.frame() + 1, game_runner::scan_escape);
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 1; }, 100));
    r.press(r.frame() + 2, game_runner::scan_escape);
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_rank_screens; }, 10));
    EXPECT_EQ(g_scene, u32(scene_route_next(g_route, scene_rank_screens)));
    EXPECT_EQ(picture_group_state(picture_rank_screen_group_number), picture_group_unloaded) << "released on the way out";
}

}  // namespace
