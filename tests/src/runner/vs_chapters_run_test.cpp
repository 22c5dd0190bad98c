// Every VS Boss chapter of our stages played headless from the mode select over the pack the build
// wrote, each in the stage and area of its row: its boss comes, a quick typist types its words
// until it is beaten, the clock ran while it fought, the chapter's first level is cleared and the
// VS Boss result comes (chapters 3 and 4, the trio and its chain, have their own run in
// stage_02_vs_chapters_test.cpp; the rush has vs_rush_run_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "picture_watch.h"
#include "vs_chapter_play.h"

namespace {

using game_runner::Runner;
using namespace vs_chapter_play;

class VsChapter : public ::testing::TestWithParam<Chapter> {};

TEST_P(VsChapter, ItsBossIsTypedDownAndTheResultComes) {
    const Chapter& c = GetParam();
    Runner r;
    ASSERT_NO_FATAL_FAILURE(confirm_chapter(r, u16(1u << c.chapter), 0));
    EXPECT_EQ(g_course, s8(c.chapter));
    EXPECT_EQ(g_stage, c.stage);
    EXPECT_EQ(g_area, c.area);
    const picture_watch::Watch pictures;
    ASSERT_NO_FATAL_FAILURE(to_the_fight(r, c));
    ASSERT_NO_FATAL_FAILURE(type_down(r, c));
    EXPECT_GT(g_boss_time, 0) << "the clock ran while it fought";
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 3000)) << "no result; state " << g_scene_state << "\n" << tail(r);
    EXPECT_EQ(g_boss_levels[c.chapter], 1) << "level 0 of the chapter cleared";
    EXPECT_EQ(game_runner::find_live_task(c.boss), nullptr) << "the boss outlived its stage";
    EXPECT_EQ(pictures.faults(), "");
    expect_clean_trace(r);
}

INSTANTIATE_TEST_SUITE_P(EveryChapterOfOurStages, VsChapter, ::testing::ValuesIn(kChapters),
                         [](const ::testing::TestParamInfo<Chapter>& i) { return "Chapter" + std::to_string(i.param.chapter); });

} // namespace
