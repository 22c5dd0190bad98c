// Stage 6 played headless from its start by a quick typist, who types each word as its panel
// shows: no stretch of the stage leaves a player more than about eight seconds with nothing to
// type (its title card, the mounted boss's passing with the bars in and its cut-scene, its tally
// and the close after its last word aside). The longest wait and where it lies are reported.
#include <gtest/gtest.h>

#include "game_runner.h"
#include "story_area_start.h"
#include "typing_wait.h"

namespace {

using namespace game_runner;

TEST(Stage6Waits, NoStretchLeavesAPlayerLongWithNothingToType) {
    Runner r;
    ASSERT_TRUE(start_story_at_area(r, 51, 6, 0));
    expect_no_long_wait_to_tally(r, 12000);
}

} // namespace
