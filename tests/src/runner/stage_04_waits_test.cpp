// Stage 4 played headless from its start by a quick typist, who types each word as its panel
// shows: no stretch of the stage leaves a player more than about eight seconds with nothing to
// type (its title card, the giant walker's show, its tally and the close after its last word
// aside): the ride between the street and the boss is short. The longest wait and where it lies
// are reported.
#include <gtest/gtest.h>

#include "game_runner.h"
#include "typing_wait.h"

namespace {

using namespace game_runner;

TEST(Stage4Waits, NoStretchLeavesAPlayerLongWithNothingToType) {
    Runner r;
    ASSERT_TRUE(r.start(51) && r.boot_to_mode_select() && r.enter_story_at_stage(4));
    expect_no_long_wait_to_tally(r, 10000);
}

} // namespace
