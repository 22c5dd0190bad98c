// The data pack's effect models against the code that draws them: the whole group loads with
// the stage, and every model a splash, an impact of the kinds the shots make, a pool, a wake
// and a shadow draw is one of them.
#include <gtest/gtest.h>

#include <set>

#include "src/framework/pack_models_fixture.h"
#include "stage_fixture.h"

#include "actor_services.h"
#include "actor_toolbox.h"
#include "effect_model_content.h"
#include "hit_effects.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::set<u32> g_drawn;
void watch(const char*, u32 model, f32) { g_drawn.insert(model); }

using EffectModels = wqtest::PackModels;

TEST_F(EffectModels, TheGroupHoldsEveryModelTheEffectsDraw) {
    res_request_model_group(effect_model_group);
    res_wait_all();
    for (u32 model : effect_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    g_scene = scene_stage_play;
    g_user_data[user_data_violence] = 0;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch);
    actor* a = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
    ASSERT_NE(a, nullptr);
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->draw_flags = 0x1;
    a->parts[2].part_view_pos[2] = -20.0f;
    effect_spawn_bone_splash(a, 2);
    effect_place place{};
    place.position[2] = -30.0f;
    for (u32 kind : { 2u, 5u, 6u, 55u, 77u }) effect_spawn_impact_at(place, kind, 0, 0);
    effect_spawn_pool_at(place, 1.0f);
    effect_spawn_wake_pair(a, 0.0f, 0);
    actor_draw_shadow(a);
    for (u32 f = 0; f < 200; ++f) {
        a->pos[0] += 0.5f;
        task_run_tree(task_get_root());
        task_free_ended();
    }
    model_bank_set_draw_watch_for_test(nullptr);
    task_free_all();
    EXPECT_GT(g_drawn.size(), 100u);
    for (u32 model : g_drawn) EXPECT_EQ(model_slot_loaded(model), 1u) << "drawn but not in the pack: " << model;
}

} // namespace

// As a stage starts: the bank has started (the first resident group loaded at once) and the
// stage asks for both resident groups; after the next stage's reset it asks again. The effect
// models are drawable both times: a shadow or a splash never draws from a group that is only
// marked loaded.
TEST_F(EffectModels, TheGroupIsDrawableAfterTheBankStartsAndAfterEveryStageReset) {
    model_bank_start();
    for (int stage = 0; stage < 2; ++stage) {
        if (stage) res_release_all();
        res_request_model_group(effect_model_group);
        res_wait_all();
        for (u32 model : effect_model_ids)
            EXPECT_TRUE(model_slot_flags(model) & model_slot_drawable) << model << " at stage start " << stage;
    }
}
