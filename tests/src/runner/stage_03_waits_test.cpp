// Story stage 3 played whole, headless, by a quick typist who types each word as its panel
// shows: no stretch of its play leaves the player more than about 8 s with nothing to type
// (the street's fights, the crossing, the water and its ball, the hoppers' ledge and the orb
// boss's entrance and fight). Title cards, the boss's introduction and the clear tally are no
// waits (typing_wait.h).
#include <gtest/gtest.h>

#include "game_runner.h"
#include "game_state.h"
#include "tally_screen.h"
#include "task_search.h"
#include "typing_wait.h"

namespace {

using game_runner::Runner;

constexpr u32 kStage = 3;
constexpr u32 kMostFrames = 8 * 60;

TEST(Stage3Waits, NoStretchOfTheStageLeavesAPlayerMoreThanEightSecondsWithNothingToType) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage));
    game_runner::typing_wait_watch waits;
    r.watch("wait", [&] { return s64(waits.update(r.frame())); });
    const bool cleared = game_runner::play_typing_shown_words(
        r, [] { return g_stage != kStage || game_runner::find_live_task(tally_task_update) != nullptr; }, 12000);
    ASSERT_TRUE(cleared) << "the stage never reached its tally; area " << g_area;
    EXPECT_LE(waits.longest().frames, kMostFrames) << waits.describe(waits.longest());
    RecordProperty("longest_wait", waits.describe(waits.longest()));
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
}

} // namespace
