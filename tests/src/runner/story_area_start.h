// A story stage entered at one of its areas as a mid-stage start does: from the mode select,
// the select's question answered No (Left, Enter) with the stage and area to resume set; the
// run stands in the area's first frame.
#pragma once

#include <gtest/gtest.h>

#include "game_runner.h"
#include "game_state.h"
#include "stage_play.h"

namespace game_runner {

inline ::testing::AssertionResult start_story_at_area(Runner& r, u32 seed, u32 stage, u32 area) {
    if (!r.start(seed)) return ::testing::AssertionFailure() << "the run did not start";
    if (!r.boot_to_mode_select()) return ::testing::AssertionFailure() << "no mode select";
    if (!r.enter_story_stage()) return ::testing::AssertionFailure() << "the story did not start";
    if (!r.run_until([] { return Runner::question_waits(); }, 600)) return ::testing::AssertionFailure() << "no question";
    r.press(r.frame(), scan_left);
    r.run(3);
    g_next_stage = stage;
    g_next_area = u16(area);
    r.press(r.frame(), scan_enter);
    if (!r.run_until([stage, area] { return g_stage == stage && g_area == area; }, 1200))
        return ::testing::AssertionFailure() << "never reached stage " << stage << " area " << area << "; stage "
                                             << g_stage << " area " << g_area;
    return ::testing::AssertionSuccess();
}

} // namespace game_runner
