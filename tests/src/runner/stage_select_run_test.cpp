// The stage select between story stages, played headless over the pack the build wrote: stage
// 0 cleared in Arcade (its zombies stand-ins that die on cue), the run comes back to stage 0's
// area 0 where the select answers its question itself and the ring stands on stage 1; a turn
// to stage 2, which is locked, is refused; stage 1 chosen with the keys starts its script, and
// its own zombies come at the camera. Whatever area a stage was cleared in, the next one starts
// at its first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actor_record.h"
#include "event_script.h"
#include "game_runner.h"
#include "game_update.h"
#include "picture_groups.h"
#include "short_lived_zombie.h"
#include "stage_play.h"
#include "stage_select.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;

constexpr u32 kZombieType = short_lived_zombie::object_type;
using game_runner::scan_left;
using game_runner::scan_right;


// The sound cues of the last frame run.
std::vector<u32> cues(const Runner& r) {
    std::vector<u32> out;
    for (const auto& c : r.last_calls())
        if (c.first == "sound_play_cue" && !c.second.empty()) out.push_back(u32(c.second[0]));
    return out;
}

// Presses the key and runs frames until the ring stands still again.
void turn(Runner& r, u32 scan) {
    r.press(r.frame(), scan);
    r.run(1);
    r.run_until([] { return g_select.rotation == 0; }, 60);
}

TEST(StageSelectRun, AfterStage0TheRingOffersStage1RefusesALockedStageAndStartsTheChosenOne) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);
    task_update_fn real_zombie = g_object_type_handlers[kZombieType];
    g_object_type_handlers[kZombieType] = short_lived_zombie::update;

    // Stage 0 to its end; the tally's screens step on with Enter, one press a second.
    for (u32 f = r.frame() + 60; f < r.frame() + 6000; f += 60) r.press(f, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage_end == 1; }, 6000)) << "stage 0 never ended";

    // Back at stage 0's area 0 the select comes: stage 0 played, so no question; the ring
    // stands on stage 1, the stage after it.
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 3000))
        << "no ring; scene " << g_scene << " state " << g_scene_state << " stage " << g_stage;
    g_object_type_handlers[kZombieType] = real_zombie;
    EXPECT_EQ(g_next_stage, 1u);
    EXPECT_EQ(g_stage_states[0], select_stage_played);
    EXPECT_EQ(g_stage_states[1], select_stage_open);
    EXPECT_EQ(g_stage, 1u) << "the ring starts on the first open stage";
    EXPECT_EQ(g_select.question_done, 1u);

    // Stage 2 is locked: its confirm plays the refusal and the ring stays.
    turn(r, scan_right);
    EXPECT_EQ(g_stage, 2u);
    r.run_until([] { return Runner::ring_waits(); }, 120);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(1);
    const std::vector<u32> refused = cues(r);
    EXPECT_NE(std::find(refused.begin(), refused.end(), select_cue_refuse), refused.end());
    EXPECT_EQ(g_select.ring_active, 1u);

    // Stage 1 chosen: its own script runs and its zombies come.
    turn(r, scan_left);
    ASSERT_EQ(g_stage, 1u);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_enemy_count == 0; }, 120));
    EXPECT_EQ(g_stage, 1u);
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_script_ptr, event_script_address(1, 0, 1)) << "the script stands at stage 1's first fight";
    ASSERT_GE(stage_picture_group(1), 0);
    ASSERT_TRUE(r.run_until([] { return picture_group_state(u32(stage_picture_group(1))) == picture_group_loaded; }, 600))
        << "stage 1's pictures never loaded";
    ASSERT_TRUE(r.run_until([] { return g_stage == 1 && g_enemy_count == 3; }, 1200))
        << "stage 1's zombies never came; enemies " << g_enemy_count << "\n"
        << r.trace_text().substr(r.trace_text().size() > 3000 ? r.trace_text().size() - 3000 : 0);
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}


// A story stage's script ends in the area its last transition names, and the clear leaves no
// resume point there: the next stage, chosen from the ring between stages, starts at its first
// area, and its start says nothing of resuming. The areas are those the stages end in.
TEST(StageSelectRun, TheStageChosenAfterAClearStartsAtItsFirstArea) {
    struct Case {
        u32 stage, end_area;
    };
    const Case cases[] = { { 0, 17 }, { 1, 42 }, { 2, 18 }, { 3, 6 }, { 4, 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("cleared stage " + std::to_string(c.stage));
        const u32 next = c.stage + 1;
        Runner r;
        ASSERT_TRUE(r.start(11 + c.stage));
        ASSERT_TRUE(r.boot_to_mode_select());
        ASSERT_TRUE(r.enter_story_at_stage(c.stage)) << "stage " << g_stage;
        ASSERT_TRUE(r.run_until([] { return g_scene_state == stage_state_running; }, 600));
        r.run(30);
        for (u32 s = 0; s < c.stage; ++s) g_stage_states[s] = select_stage_played;
        g_area = u16(c.end_area);   // where the script's end leaves it
        g_scene_state = stage_state_cleared;
        for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 3000))
            << "no ring; scene " << g_scene << " state " << g_scene_state << " stage " << g_stage;
        EXPECT_EQ(g_next_stage, next);
        for (u32 turns = 0; g_stage != next && turns < select_stage_count; ++turns) turn(r, scan_right);
        ASSERT_EQ(g_stage, next);
        r.press(r.frame(), game_runner::scan_enter);
        std::string started;
        ASSERT_TRUE(r.run_until_line("stage " + std::to_string(next) + ": area ", 900, &started)) << "stage " << next << " never started";
        EXPECT_NE(started.find("area 0 starts"), std::string::npos) << started;
        EXPECT_EQ(g_area, 0u) << "the next stage started part-way through";
        EXPECT_TRUE(r.lines_with("to resume at").empty()) << r.lines_with("to resume at").front();
    }
}

} // namespace
