// Stage 5 played headless from its start by a quick typist, who types each word as its panel
// shows, both ways its props yard leads on: typing the hanging sign's word (the alley) and
// leaving it (the street and the burning street). Neither leaves a player more than about eight
// seconds with nothing to type (its title card, special enemy B's cut-scene, its tally and the
// close after its last word aside). The longest wait and where it lies are reported.
#include <gtest/gtest.h>

#include "game_runner.h"
#include "game_state.h"
#include "route_props.h"
#include "typing_wait.h"

namespace {

using namespace game_runner;

bool is_sign(const actor* a) { return a->task.update == prop_route_swing_run; }

void expect_no_long_wait_by(bool alley) {
    Runner r;
    ASSERT_TRUE(r.start(51) && r.boot_to_mode_select() && r.enter_story_at_stage(5));
    bool in_alley = false, in_burning_street = false;
    expect_no_long_wait_to_tally(r, 12000, alley ? no_actor : is_sign, [&] {
        in_alley |= g_area == 3;
        in_burning_street |= g_area == 5;
    });
    EXPECT_EQ(in_alley, alley);
    EXPECT_EQ(in_burning_street, !alley);
}

TEST(Stage5Waits, ThroughTheAlleyNoStretchLeavesAPlayerLongWithNothingToType) { expect_no_long_wait_by(true); }
TEST(Stage5Waits, ThroughTheBurningStreetNoStretchLeavesAPlayerLongWithNothingToType) { expect_no_long_wait_by(false); }

} // namespace
