// Story stage 4's boss played headless over the pack the build wrote: the run resumes at the
// giant walker's area. It walks in while its show plays, the fight starts, and from then on it
// drives the camera round its route (the chase) while its chain of four word blocks slides in;
// typing the chain's words three times over fells it. Its death sets flag 32, it leaves the
// counts once each, and the tally clears the stage. Beyond where it walks in, a shack (tree 25)
// falls in on flag 11 while the show plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_04_boss19_paths.h"
#include "actor_record.h"
#include "area_scenery.h"
#include "boss19.h"
#include "boss19_content.h"
#include "../../../tools/content/stage_scripts/stage_04_boss19.h"
#include "matrix_transforms.h"
#include "model_tree_table.h"
#include "prop_record.h"
#include "stage_props.h"
#include "task_tree.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "scenery_tables.h"
#include "stage_services.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
using game_runner::type_next_word;
using game_runner::typable_word;

constexpr u32 kBossArea = 4;

void enter_boss_area(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4, kBossArea)) << "area " << g_area;
}

u32 g_shack_draws = 0, g_shack_on_screen = 0;

task_header* find_task(task_header* t, task_update_fn update, u32 depth = 0) {
    for (; t && depth < 64; t = t->next) {
        if (t->alive && t->update == update) return t;
        if (task_header* f = find_task(t->first_pre, update, depth + 1)) return f;
        if (task_header* f = find_task(t->first_child, update, depth + 1)) return f;
    }
    return nullptr;
}

TEST(Stage4Boss19, TheChaseRunsAndThreeChainsFellTheBossAndClearTheStage) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 53));
    // Beyond the walker's start the shack stands in the show's view, falls all the way once flag
    // 11 is up and is gone (the prop ends at frame 108) as the fight takes the camera away.
    g_shack_draws = g_shack_on_screen = 0;
    model_bank_set_draw_watch_for_test([](const char*, u32 model, f32) {
        const task_header* t = task_get_current();
        if (!t || t->update != prop_anim_on_flag_run || model_tree_model_channel(model_tree_shack, model) == 0) return;
        f32 m[16];
        matrix_get(m);
        ++g_shack_draws;
        g_shack_on_screen += m[14] < 0.0f && std::fabs(-m[12] * g_focal_scale / m[14]) < 320.0f &&
                             std::fabs(-m[13] * g_focal_scale / m[14]) < 240.0f;
    });
    s32 frame = -1;
    u32 alive_frames = 0, fight_frame = 0, gone_frame = 0;
    bool flag_seen = false;
    r.watch("shack", [&] {
        task_header* shack = find_task(task_get_root(), prop_anim_on_flag_run);
        if (shack) {
            frame = std::max(frame, prop_of(shack)->anim.frame);
            ++alive_frames;
        } else if (alive_frames > 0 && gone_frame == 0) {
            gone_frame = r.frame();
        }
        flag_seen |= g_event_flags[wqcontent::kShackFallFlag] != 0;
        if (fight_frame == 0 && g_event_flags[wqcontent::kBoss19FightFlag] == 1) fight_frame = r.frame();
        return s64(shack != nullptr);
    });
    s32 lowest = 0;
    r.watch("enemies", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    ASSERT_TRUE(r.run_until([] { return g_boss19_actor != nullptr; }, 600)) << "no boss came";
    actor* boss = g_boss19_actor;
    EXPECT_EQ(boss->model.model_type, boss19_model_type);
    for (u32 id : boss19_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(boss19_motion_set), u32(motion_set_loaded));
    ASSERT_TRUE(r.run_until([] { return g_event_flags[wqcontent::kBoss19FightFlag] == 1; }, 900)) << "the fight never started";
    r.run(10);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_TRUE(flag_seen);
    EXPECT_GE(frame, prop_anim_on_flag_end_frame - 1) << "the shack never fell all the way";
    EXPECT_GT(alive_frames, u32(prop_anim_on_flag_end_frame));
    EXPECT_NE(gone_frame, 0u) << "it ends";
    EXPECT_LE(gone_frame, fight_frame + 1) << "before the chase takes the camera away";
    EXPECT_GT(gone_frame + 60, fight_frame) << "standing through the show until its end";
    EXPECT_GT(g_shack_draws, 25u * 100u);
    EXPECT_GT(g_shack_on_screen, g_shack_draws * 3 / 4) << "the shack fell out of sight (" << g_shack_on_screen << " of " << g_shack_draws << ")";

    // The chase: the boss holds the camera and carries it along route A.
    ASSERT_TRUE(r.run_until([] { return g_boss19 && g_boss19->move_step != 0.0f; }, 120));
    const f32 first_frame = g_boss19->move_frame;
    static std::set<u32> drawn;   // the field is drawn from its loaded model while the chase runs
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    r.run(60);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_boss19_field));
    EXPECT_EQ(drawn.count(u32(scenery_model_boss19_field)), 1u) << "the field was not drawn";
    ASSERT_NE(g_boss19, nullptr);
    EXPECT_EQ(g_camera_override, 1u);
    EXPECT_EQ(g_boss19->move_path, s16(wqcontent::kBoss19RouteAPath));
    EXPECT_GT(g_boss19->move_frame, first_frame + 30.0f) << "the camera runs along the route";
    EXPECT_EQ(g_camera_path_frame, s32(g_boss19->move_frame));

    u32 chains = 0;
    const u32 cap = r.frame() + 30000;
    while (g_stage == 4 && g_stage_end != 1 && r.frame() < cap) {
        const u32 before = g_boss19_actor ? g_boss19_actor->hp : 0;
        type_next_word(r);
        if (g_boss19_actor && u32(g_boss19_actor->hp) < before) ++chains;
        if (g_event_flags[wqcontent::kBoss19DeathFlag] && typable_word().empty())
            r.press(r.frame() + 1, game_runner::scan_enter);   // the tally's screens
    }
    EXPECT_EQ(chains, 3u) << "three chains of four words take 34 per cent each";
    EXPECT_EQ(g_event_flags[wqcontent::kBoss19DeathFlag], 1) << "the boss never died\n"
                                                             << r.trace_text().substr(r.trace_text().size() > 3000 ? r.trace_text().size() - 3000 : 0);
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    EXPECT_EQ(g_stage_end, 1u) << "the stage never cleared";
    EXPECT_EQ(g_camera_override, 0u);
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    EXPECT_TRUE(r.lines_with("giant walker").empty()) << r.lines_with("giant walker").front();
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read").front();
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing").front();
}

} // namespace
