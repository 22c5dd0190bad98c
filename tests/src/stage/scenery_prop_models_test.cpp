// The data pack's scenery prop models against the code that draws them: the group loads whole
// from the pack the build wrote, every model the sets, the pair, the wheels, the swinging signs
// and the flag group draw is in it, and the flag cloths are cut so that the wave bends them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "src/framework/pack_models_fixture.h"
#include "stage_fixture.h"

#include "model_vertex_walk.h"
#include "scenery_prop_content.h"
#include "scenery_props.h"
#include "scenery_sets.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using SceneryPropModels = wqtest::PackModels;

void note_x(model_vertex* v, void* c) { static_cast<std::set<s32>*>(c)->insert(s32(std::floor(v->x + 0.5f))); }

TEST_F(SceneryPropModels, EveryModelTheScenerySetsDrawIsInTheGroup) {
    res_request_model_group(scenery_prop_model_group);
    res_wait_all();
    for (u32 model : scenery_prop_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
    // What the tables name.
    for (u32 v = 0; v < static_set_count; ++v)
        for (u32 i = 0; i < static_set_sizes[v]; ++i) EXPECT_EQ(model_slot_loaded(u32(static_set_rows[v][i].model)), 1u) << v << "/" << i;
    for (s16 m : static_pair_models) EXPECT_EQ(model_slot_loaded(u32(m)), 1u) << m;
    for (u32 i = 0; i < wheel_count; ++i) EXPECT_EQ(model_slot_loaded(u32(wheel_model_first) + i), 1u) << i;
    for (s16 m : flag_group_models) EXPECT_EQ(model_slot_loaded(u32(m)), 1u) << m;
    EXPECT_EQ(model_slot_loaded(u32(flag_pole_model)), 1u);
    // The cloths have vertices at every unit from the pole out: each strip bends on its own.
    for (u32 k = 0; k < flag_cloth_count; ++k) {
        std::set<s32> xs;
        model_vertex_walk_loaded(u32(flag_group_models[0]) + k, { nullptr, note_x, &xs });
        EXPECT_EQ(xs, (std::set<s32>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })) << k;
        EXPECT_GT(flag_wave_cloth(u32(flag_group_models[0]) + k, k, 0x1000), 0u) << k;
    }
}

} // namespace
