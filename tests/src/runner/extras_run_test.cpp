// The extras headless, over the pack the build wrote: the story's first stage start records the
// run's stage, a clear that earned every extra opens the board with its five marks and
// conditions, and Enter closes it and sends stage play on to the next stage; a clear whose run
// stage lies outside the six story stages awards nothing; Up on the stage select's ring opens
// the board of the stage in front as a view, and Enter hands the select its ring back. Both
// screens draw the host with its card and every picture from loaded data.
#include <gtest/gtest.h>

#include <set>

#include "extra_awards.h"
#include "extra_figure.h"
#include "extra_pictures.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_watch.h"
#include "picture_watch.h"
#include "resource_queue.h"
#include "stage_play.h"
#include "stage_select.h"
#include "typing_records.h"
#include "user_data.h"
#include "versus_figure_content.h"

namespace {

using game_runner::Runner;

std::set<u32> pictures_of(const Runner& r) {
    std::set<u32> out;
    for (const auto& c : r.last_calls())
        if (c.first == "sprite_draw_params" && !c.second.empty()) out.insert(u32(c.second[0]));
    return out;
}

// A story run on its first stage, with stage 0 cleared in the story of the extras and every
// condition of its extras met by player 0.
void stage_0_cleared_meeting_every_condition(Runner& r) {
    ASSERT_TRUE(r.start(4321));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    EXPECT_EQ(g_run_stage_count, 1u) << "the run is on its first stage";
    g_game_mode = 1;
    g_active_player = 0;
    player_record& p = g_players[0];
    p.stage_results[0].total = 4500;
    p.keys = 200;
    p.correct_keys = 198;
    p.awards[1] = 30;
    p.awards[2] = 10;
    p.continue_used = 0;
}

TEST(ExtrasRun, AClearThatEarnsExtrasShowsTheBoardUntilEnter) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(stage_0_cleared_meeting_every_condition(r));
    picture_watch::Watch pictures;
    model_watch::Watch models;
    g_scene_state = 17;
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 18u; }, 5));
    EXPECT_EQ(extra_bits_of_stage(0), 0x1F);
    EXPECT_EQ(g_extra_milestone, 1);

    r.run(30);
    // The host presents the board, its face from loaded data.
    EXPECT_TRUE(models.drawn(versus_host_calm_face));
    EXPECT_EQ(models.faults(), "");
    const std::set<u32> shown = pictures_of(r);
    for (u32 pic : { u32(extra_pic_board_title), u32(extra_pic_mark), u32(extra_pic_line_first),
                     u32(extra_pic_line_first + 4), u32(extra_pic_caption_first + 3), u32(extra_pic_stage_title0) })
        EXPECT_TRUE(shown.count(pic)) << "picture " << pic;
    EXPECT_EQ(g_scene_state, 18u) << "the board waits for Enter";

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([&] { return pictures_of(r).count(4059) != 0; }, 10)) << "milestone 1's bonus page";
    r.press(r.frame() + 2, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene_state != 18u; }, 20));
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(4059) && pictures.drawn(extra_pic_stage_title0)) << "the bonus page and the title, loaded";
}

TEST(ExtrasRun, ARunStageOutsideTheSixAwardsNothingAndSkipsTheScreen) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(stage_0_cleared_meeting_every_condition(r));
    for (u32 run_stage : { 0u, 7u }) {   // stage index -1 and 6
        g_run_stage_count = run_stage;
        g_scene_state = 17;
        r.run(1);
        EXPECT_EQ(g_scene_state, 1u) << "run stage " << run_stage;
        EXPECT_EQ(extra_count_collected(), 0u) << "run stage " << run_stage;
        EXPECT_EQ(pictures_of(r).count(extra_pic_board_title), 0u);
    }
}

TEST(ExtrasRun, UpOnTheRingShowsTheFrontStagesBoardUntilEnter) {
    Runner r;
    ASSERT_TRUE(r.start(4321));
    ASSERT_TRUE(r.boot_to_mode_select());
    // Standard, as a player reaches it: Down to Original, Enter opens its strip on Standard.
    constexpr u32 scan_up = 0xC8, scan_down = 0xD0;
    r.press(r.frame() + 2, scan_down);
    r.run(40);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(40);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_stage_play && g_scene_state == stage_state_running; }, 200));
    ASSERT_EQ(g_game_mode, 1u) << "Standard";
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 600)) << "Standard asks no question";
    ASSERT_EQ(g_stage, 0u);
    g_user_data[extra_user_data_offset + 0] = 0x05;   // items 0 and 2 of stage 0
    g_user_data[extra_user_data_offset + 3] = 0x1F;

    picture_watch::Watch pictures;
    model_watch::Watch models;
    // Whatever the stage had loaded before, the board brings its figure's group itself.
    res_request_model_group_unload(extra_figure_group);
    res_wait_all();
    r.press(r.frame(), scan_up);
    ASSERT_TRUE(r.run_until([] { return g_select.tally_countdown == 1; }, 5));
    r.run(10);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
    EXPECT_TRUE(models.drawn(versus_host_calm_face)) << "the host stands by the board";
    EXPECT_NE(g_stage_flags & 0x20u, 0u) << "the area's models are hidden under the board";
    const std::set<u32> shown = pictures_of(r);
    for (u32 pic : { u32(extra_pic_board_title), u32(extra_pic_mark), u32(extra_pic_line_first + 2),
                     u32(extra_pic_caption_first + 1), u32(extra_pic_stage_title0) })
        EXPECT_TRUE(shown.count(pic)) << "picture " << pic;
    EXPECT_EQ(shown.count(extra_pic_caption_first + 2), 0u) << "stage 0 is not complete";
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
    EXPECT_EQ(g_select.tally_countdown, 1) << "the view waits for a key";

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_select.tally_countdown == 0; }, 5));
    EXPECT_EQ(g_stage_flags & 0x20u, 0u);
    EXPECT_EQ(g_select.ring_active, 1u) << "the Enter that closed the board chose no stage";
    EXPECT_EQ(g_stage, 0u);
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 120)) << "the ring runs again";
    r.run(2);
    EXPECT_EQ(pictures_of(r).count(extra_pic_board_title), 0u);
    EXPECT_TRUE(pictures_of(r).count(select_tally_prompt)) << "the ring offers the board again";
}

} // namespace
