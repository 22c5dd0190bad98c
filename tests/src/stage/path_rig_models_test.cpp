// The data pack's set-piece models against the code that draws them: the group loads whole from
// the pack the build wrote, and every model the cars, the
// wreck, the windscreen, the elevator and the tower pieces draw over a run of their camera paths
// is in it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "src/framework/pack_models_fixture.h"
#include "src/task_heap_environment.h"

#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "resource_queue.h"
#include "path_rig_content.h"
#include "path_rigs.h"
#include "stage_services.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::set<u32> g_drawn_models;
void watch_models(const char*, u32 model, f32) { g_drawn_models.insert(model); }

using SetPieceModels = wqtest::PackModels;

TEST_F(SetPieceModels, TheGroupHoldsEveryModelTheSetPiecesDraw) {
    res_request_model_group(set_piece_model_group);
    res_wait_all();
    for (u32 model : set_piece_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    g_drawn_models.clear();
    model_bank_set_draw_watch_for_test(watch_models);
    g_game_mode = 0;
    g_stage_flags = 0;
    for (u16 variant : { 0, 1, 4, 5, 2, 3, 6, 7 }) {
        actor* a = reinterpret_cast<actor*>(task_create(set_piece_create, sizeof(actor)));
        ASSERT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->spawn_param = variant;
    }
    // Driving, then standing; the windscreen breaks; the elevator counts every floor; the towers
    // descend.
    struct Leg { u32 path_id; s32 first, last; };
    const Leg legs[] = { { 48, 0, 20 }, { 222, 0, 5 }, { 237, 0, 2 }, { 238, 0, 700 }, { 239, 0, 90 }, { 242, 1300, 1600 } };
    for (const Leg& leg : legs) {
        g_camera_path_id = leg.path_id;
        for (g_camera_path_frame = leg.first; g_camera_path_frame <= leg.last; ++g_camera_path_frame) {
            ++g_frame_count;
            if (leg.path_id == 222 && g_camera_path_frame == 2) g_event_flags[windscreen_break_flag] = 1;
            task_run_tree(task_get_root());
            task_free_ended();
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    g_event_flags[set_piece_end_flag] = 1;
    task_run_tree(task_get_root());
    task_free_all();
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    g_camera_path_id = 0;
    g_camera_path_frame = 0;
    EXPECT_GT(g_drawn_models.size(), 200u);
    for (u32 model : g_drawn_models) {
        EXPECT_EQ(model_slot_loaded(model), 1u) << "drawn but not in the pack: " << model;
    }
}

} // namespace
