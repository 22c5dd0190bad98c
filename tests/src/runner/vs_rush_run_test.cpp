// The VS Boss rush played headless from the mode select over the pack the build wrote: from its
// first chapter every step lands on the next chapter's fight, and its last chapter won ends the
// rush on the rush's own record and result.
#include <gtest/gtest.h>

#include "stage_play.h"
#include "vs_chapter_play.h"

namespace {

using game_runner::Runner;
using namespace vs_chapter_play;

// The rush from the menu: each chapter's boss comes and its fight begins in the area of its row;
// each stage is then ended as its fight's end would end it (the fights themselves are the runs
// above), and the rush goes on to the next chapter, up to its last.
TEST(VsBossRush, EveryStepLandsOnTheNextChaptersFight) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(confirm_chapter(r, 0x3FF, 9));   // chapters 0..9 reached; the tenth card is the rush
    EXPECT_EQ(g_area_resume, 1u);
    for (u32 course = 0; course <= 8; ++course) {
        SCOPED_TRACE(course);
        if (course == 3 || course == 4) {
            // Stage 2's trio: its chapters' own run plays it; here only the place is checked.
            ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 3000)) << tail(r);
        } else {
            ASSERT_NO_FATAL_FAILURE(to_the_fight(r, chapter_row(course)));
        }
        EXPECT_EQ(g_course, s8(course));
        EXPECT_EQ(g_stage, course == 3 || course == 4 ? 2u : chapter_row(course).stage);
        if (course != 3 && course != 4) EXPECT_EQ(g_area, chapter_row(course).area);
        g_boss_fight = 0;
        g_scene_state = stage_state_cleared;
        ASSERT_TRUE(r.run_until([] { return g_scene_state == stage_state_running || g_scene_state == 16; }, 600)) << tail(r);
    }
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 600)) << "no result after the rush; state " << g_scene_state;
    EXPECT_EQ(g_course, 9) << "the rush's own list";
    expect_clean_trace(r);
}

// The rush at its last chapter (as its eighth step leaves it): chapter 8's boss typed down ends
// the rush, which records its own level and shows its own result.
TEST(VsBossRush, ItsLastChapterWonEndsTheRushOnItsOwnRecord) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(confirm_chapter(r, u16(1u << 8), 0));
    g_area_resume = 1;   // where the rush stands after its eighth step
    const Chapter& c = chapter_row(8);
    ASSERT_NO_FATAL_FAILURE(to_the_fight(r, c));
    ASSERT_NO_FATAL_FAILURE(type_down(r, c));
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 3000)) << "no result; state " << g_scene_state << "\n" << tail(r);
    EXPECT_EQ(g_boss_levels[9], 1) << "the rush's level";
    EXPECT_EQ(g_boss_levels[8], 0) << "the chapter's own level is not the rush's";
    EXPECT_EQ(g_course, 9) << "the rush's own list";
    expect_clean_trace(r);
}

} // namespace
