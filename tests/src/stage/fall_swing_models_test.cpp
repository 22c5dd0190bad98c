// The data pack's falling and swinging prop models against the code that draws them: the group
// loads whole, and every model these props draw through a set's life is loaded once their
// group, the effects' (the drum's shadow) and the props' trees (sparks and blasts) are.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "src/framework/pack_models_fixture.h"
#include "stage_fixture.h"

#include "effect_model_content.h"
#include "crate_content.h"
#include "fall_swing_model_content.h"
#include "prop_falling.h"
#include "prop_content.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_swing_part.h"
#include "prop_swinging.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::set<u32> g_drawn;
void watch(const char*, u32 model, f32) { g_drawn.insert(model); }

using FallSwingModels = wqtest::PackModels;

TEST_F(FallSwingModels, EveryModelTheseKindsDrawIsLoadedWithTheirGroup) {
    for (u32 group : { fall_swing_model_group, crate_model_group, effect_model_group, prop_tree_model_group }) res_request_model_group(group);
    res_wait_all();
    for (u32 model : fall_swing_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    g_scene = scene_stage_play;
    g_stage = 0;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch);
    const s32 kinds[] = { 7, 11, 16, 17, 20, 38, 39, 41, 49, 57, 58, 60, 64, 66 };
    for (s32 kind : kinds)
        for (s16 parameter : { s16(0), s16(1) }) {
            actor* s = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
            ASSERT_NE(s, nullptr);
            task_clear_work(&s->task);
            s->variant = s8(kind);
            s->hp = 3;
            s->model.model_type = parameter;
            s->pos[1] = 5.0f;
            g_prop_kinds[kind].create(s);
        }
    prop_record* parent = prop_new(nullptr);
    ASSERT_NE(parent, nullptr);
    prop_swing_parts_create(parent);
    // Shot in their first two frames, then left to run: every look they take is drawn.
    std::vector<actor*> shootable;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update && t != &parent->head.task) shootable.push_back(reinterpret_cast<actor*>(t));
    for (u32 f = 0; f < 120; ++f) {
        if (f < 2)
            for (actor* a : shootable) a->flags |= prop_flag_hit | prop_flag_hit_player0;
        ++g_frame_count;
        task_run_tree(task_get_root());
        if (f == 1) shootable.clear();   // some end, and their blocks are freed
        task_free_ended();
    }
    model_bank_set_draw_watch_for_test(nullptr);
    task_free_all();
    for (u32 model : g_drawn) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
    // The flier's two frames, the post's stump and top, the knocked tyre: the changing looks came.
    for (u32 model : { 509u, 510u, 2700u, 2701u, 4775u, prop_swing_part_model }) EXPECT_TRUE(g_drawn.count(model)) << model;
}

} // namespace
