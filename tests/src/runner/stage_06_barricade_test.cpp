// Story stage 6's first fight played headless over the pack the build wrote, entered at its area:
// the barricade across the street stands whole (model 4780) while the bars leave, then its bricks
// and boards (trees 8 and 9) burst toward the eye and lie as rubble by the frame kind 9 stops on,
// the two cut-outs (kind 28, tree 10) are knocked flat, and only then do the zombies come. Every
// model drawn is loaded and the trace names nothing missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game_runner.h"
#include "task_search.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "event_props.h"
#include "stage_props.h"
#include "zombie.h"
#include "../../../tools/content/stage_scripts/stage_06_barricade.h"

namespace {

namespace bar = wqcontent::stage06barricade;
using game_runner::Runner;

template <typename T = task_header> std::vector<T*> tasks(task_update_fn update) { return game_runner::live_tasks<T>(update); }

std::set<u32> g_drawn;
void watch_draws(const char*, u32 model, f32) { g_drawn.insert(model); }

bool drew_tree(s32 tree) {
    for (s32 c = 1; c < model_tree_shapes[tree].node_count; ++c)
        if (!g_drawn.count(model_tree_channel_model(tree, c))) return false;
    return true;
}

TEST(Stage6Barricade, TheWallBurstsAndTheCutoutsFallBeforeTheZombiesCome) {
    Runner r;
    ASSERT_TRUE(r.start(62));
    ASSERT_TRUE(r.boot_to_mode_select());
    // Arcade's question answered No leads to stage 6, which starts at its first area.
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600)) << "no question";
    r.press(r.frame(), game_runner::scan_left);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage == bar::kStage && g_area == bar::kArea; }, 1200)) << "stage " << g_stage;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch_draws);
    u32 whole_frames = 0, rubble_frames = 0, zombies_before_break = 0, last_frame_drawn = 0;
    s32 barricade_frame = -1;
    std::vector<u32> cutout_angles;
    std::set<u32> not_loaded;
    bool zombies_seen = false;
    r.watch("barricade", [&] {
        for (prop_record* p : tasks<prop_record>(prop_pair_anim_run)) barricade_frame = std::max(barricade_frame, p->anim.frame);
        const bool whole = g_drawn.count(barricade_whole_model) != 0;
        const bool rubble = g_drawn.count(barricade_footing_model) && drew_tree(model_tree_barricade_bricks) &&
                            drew_tree(model_tree_barricade_boards);
        whole_frames += whole;
        rubble_frames += rubble;
        if (rubble && barricade_frame == prop_pair_anim_last_frame) ++last_frame_drawn;
        const bool zombies = !tasks<task_header>(zombie_update).empty();
        zombies_seen |= zombies;
        if (zombies && barricade_frame < 1) ++zombies_before_break;
        cutout_angles.clear();
        for (prop_record* p : tasks<prop_record>(prop_topple_on_flag_run)) {
            cutout_angles.push_back(p->head.angle_x);
            if (!drew_tree(model_tree_cutout)) cutout_angles.back() = 0xFFFFFFFFu;   // not drawn whole
        }
        for (u32 m : g_drawn)
            if (!model_slot_loaded(m)) not_loaded.insert(m);
        g_drawn.clear();
        return s64(barricade_frame);
    });
    ASSERT_TRUE(r.run_until([&] { return zombies_seen && barricade_frame == prop_pair_anim_last_frame; }, 1500))
        << "frame " << barricade_frame;
    r.run(5);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_GT(whole_frames, 60u) << "the barricade stands whole while the bars leave";
    EXPECT_GT(rubble_frames, 60u) << "its bricks and boards fly on trees 8 and 9";
    EXPECT_GT(last_frame_drawn, 0u) << "and lie as rubble at the frame it stops on";
    EXPECT_EQ(zombies_before_break, 0u) << "the zombies come through the broken wall";
    ASSERT_EQ(cutout_angles.size(), 2u);
    for (u32 angle : cutout_angles) EXPECT_EQ(angle, 0x4000u) << "each cut-out lies flat, drawn whole";
    EXPECT_TRUE(not_loaded.empty()) << "a model drawn but not loaded: " << *not_loaded.begin();
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
