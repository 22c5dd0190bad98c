// The timeline scene played headless over the pack the build wrote: without a key it runs its
// clock to 2280 and hands over to the demo; the camera glides for 60 frames and holds; player
// 1's side types the zombies' words by itself; the damage flash takes a life from the row; every
// instruction picture, the room and its dressing are drawn from loaded data. A start press leaves for the title.
#include <gtest/gtest.h>

#include "camera_slots.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_watch.h"
#include "picture_watch.h"
#include "stage_services.h"
#include "timeline_pictures.h"
#include "timeline_room_content.h"
#include "timeline_scene.h"
#include "typing_records.h"

namespace {

using game_runner::Runner;

bool timeline_running() { return g_scene == scene_timeline && g_scene_state == 1; }

TEST(TimelineSceneRun, TheClockRunsTo2280AndTheRouteGoesOnToTheDemo) {
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    picture_watch::Watch pictures;
    model_watch::Watch models;
    scene_goto(scene_timeline);
    ASSERT_TRUE(r.run_until(timeline_running, 10));
    const u32 start = r.frame();
    s32 most_path_frame = 0, fewest_lives = 3, last_clock = 0;
    while (r.frame() < start + 2400 && g_scene == scene_timeline) {
        r.run(1);
        if (g_scene != scene_timeline) break;
        most_path_frame = std::max(most_path_frame, g_camera_path_frame);
        if (r.frame() - start < 1900) fewest_lives = std::min(fewest_lives, g_timeline_lives);
        last_clock = g_timeline_clock;
    }
    EXPECT_EQ(g_scene, u32(scene_demo_play));
    EXPECT_GE(last_clock, 2280);
    EXPECT_EQ(pictures.faults(), "") << "the instruction pictures and the lives row are drawn loaded";
    EXPECT_TRUE(pictures.drawn(1750)) << "the lives label";
    for (u32 pic : timeline_row_pictures) EXPECT_TRUE(pictures.drawn(pic)) << "instruction picture " << pic;
    EXPECT_EQ(models.faults(), "") << "the room, the zombies and the damage flash are drawn loaded";
    EXPECT_TRUE(models.drawn(timeline_room_model));
    EXPECT_TRUE(models.drawn(timeline_dressing_model));
    EXPECT_TRUE(models.drawn(timeline_flash_model));
    EXPECT_GE(r.frame() - start, 2280u);
    EXPECT_LE(most_path_frame, 61) << "the camera holds after 60 frames";
    EXPECT_GE(most_path_frame, 59);
    EXPECT_EQ(fewest_lives, 2) << "the damage flash takes a life from the row";
    EXPECT_GT(g_players[0].correct_keys, 0) << "player 1's side typed nothing";
    // The automatic keys finish words: the locks alone type only their first keys.
    EXPECT_GT(g_players[0].words_finished + g_players[0].awards[0], 0) << "keys " << g_players[0].correct_keys << " finished "
        << g_players[0].words_finished << " awards " << g_players[0].awards[0];
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing")[0];
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read")[0];
    EXPECT_TRUE(r.lines_with("has no entry").empty()) << r.lines_with("has no entry")[0];
}

TEST(TimelineSceneRun, AStartPressLeavesForTheTitle) {
    Runner r;
    ASSERT_TRUE(r.start(12));
    ASSERT_TRUE(r.boot_to_mode_select());
    scene_goto(scene_timeline);
    ASSERT_TRUE(r.run_until(timeline_running, 10));
    r.run(200);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_timeline; }, 30));
    EXPECT_EQ(g_scene, u32(scene_title));
}

} // namespace
