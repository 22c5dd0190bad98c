// The extras headless, over the pack the build wrote: the story's first stage start records the
// run's stage, a clear that earned every extra opens the board with its five marks and
// conditions, and Enter closes it and sends stage play on to the next stage.
#include <gtest/gtest.h>

#include <set>

#include "extra_awards.h"
#include "extra_pictures.h"
#include "game_runner.h"
#include "game_state.h"
#include "stage_play.h"
#include "typing_records.h"

namespace {

using game_runner::Runner;

std::set<u32> pictures_of(const Runner& r) {
    std::set<u32> out;
    for (const auto& c : r.last_calls())
        if (c.first == "sprite_draw_params" && !c.second.empty()) out.insert(u32(c.second[0]));
    return out;
}

TEST(ExtrasRun, AClearThatEarnsExtrasShowsTheBoardUntilEnter) {
    Runner r;
    ASSERT_TRUE(r.start(4321));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    EXPECT_EQ(g_run_stage_count, 1u) << "the run is on its first stage";

    // Stage 0 cleared in the story of the extras, every condition met by player 0.
    g_game_mode = 1;
    g_active_player = 0;
    player_record& p = g_players[0];
    p.stage_results[0].total = 4500;
    p.keys = 200;
    p.correct_keys = 198;
    p.awards[1] = 30;
    p.awards[2] = 10;
    p.continue_used = 0;
    g_scene_state = 17;
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 18u; }, 5));
    EXPECT_EQ(extra_bits_of_stage(0), 0x1F);
    EXPECT_EQ(g_extra_milestone, 1);

    r.run(30);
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
}

} // namespace
