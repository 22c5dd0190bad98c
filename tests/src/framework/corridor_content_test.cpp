// The data pack's corridor: its path files load through the path jobs from the pack's camera
// archive, the flight follows the corridor, and its collision file stops a shot at the walls
// and finds the floor below the eye.
#include <gtest/gtest.h>

#include <string>

#include "../../../tools/content/camera_path_content.h"
#include "../../../tools/content/corridor_content.h"
#include "archive_loader.h"
#include "camera_paths.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "game_state.h"
#include "resource_queue.h"
#include "task_tree.h"

namespace {

class Corridor : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        path_bank_reset();
        res_queue_reset();
        saved_stage_ = g_stage;
        addBuiltArchive("CAM.HAB");
        hab_open_archives();
        wqtest::TraceLog::take();
    }
    void TearDown() override {
        res_queue_reset();
        path_bank_reset();
        task_free_all();
        hab_close_archives();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    u32 saved_stage_ = 0;
};

TEST_F(Corridor, EveryStagesPathFilesLoadAndTheFlightFollowsTheCorridor) {
    for (u32 stage = 0; stage <= 16; ++stage) {
        g_stage = stage;
        path_request_stage_paths();
    }
    res_wait_all();
    EXPECT_EQ(wqtest::TraceLog::take(), "") << "every file the stages ask for is in the pack and passes its checks";
    for (u32 file = 1; file < path_file_count; ++file) {
        if (file == 3 || file == 4 || file == 5) continue;   // no stage list names them
        EXPECT_EQ(path_file_state(file), 2u) << file;
    }
    f32 eye[3], look[3], spare;
    s32 roll;
    const u32 flight = path_first_id(wqcontent::kCorridorPathFile);
    ASSERT_EQ(path_eval_camera(flight, 0.0f, eye, look, &roll, &spare), 1u);
    EXPECT_EQ(eye[2], 0.0f);
    EXPECT_EQ(look[2], -100.0f);
    ASSERT_EQ(path_eval_camera(flight, 150.0f, eye, look, &roll, &spare), 1u);
    EXPECT_EQ(eye[0], 0.0f);
    EXPECT_EQ(eye[1], 50.0f);
    EXPECT_EQ(eye[2], -450.0f) << "a steady 3 units a frame";
    EXPECT_EQ(look[2], -550.0f);
}

TEST(CorridorCollision, TheFloorIsBelowTheEyeAndTheWallsStopSideways) {
    const std::vector<std::uint8_t> bytes = wqcontent::corridorCollisionFile();
    std::vector<u32> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    const u8* file = reinterpret_cast<const u8*>(words.data());
    ASSERT_LE(bytes.size(), collision_stage_capacity);
    collision_mesh_table table{};
    ASSERT_EQ(collision_table_build(&table, file, u32(bytes.size())), 1u);
    const u8* mesh = collision_table_mesh(table, 0);
    // The ground query: from 1000 below up to the eye.
    EXPECT_EQ(collide_segment_vs_mesh(10, 50 - 1000, -300, 10, 50, -300, mesh), wqcontent::kCorridorFloorId);
    EXPECT_EQ(g_collision_hit.point[1], 0.0f);
    // Walls face inward and a segment hits a polygon whose front faces its end: coming in
    // through the left wall hits it, going out through it does not.
    EXPECT_EQ(collide_segment_vs_mesh(-80, 50, -300, 0, 50, -300, mesh), wqcontent::kCorridorWallId);
    EXPECT_EQ(g_collision_hit.point[0], -50.0f);
    EXPECT_EQ(collide_segment_vs_mesh(0, 50, -300, -80, 50, -300, mesh), 0u);
    // An actor's sphere against the right wall.
    EXPECT_EQ(collide_sphere_vs_mesh(45, 50, -300, 10, mesh), wqcontent::kCorridorWallId);
    EXPECT_EQ(g_collision_hit.distance_sq, 25.0f);
    // A shot down the corridor (from its far end toward the eye) stops at the gate beside its
    // opening and passes through the opening.
    EXPECT_EQ(collide_segment_vs_mesh(-30, 50, -1500, -30, 50, -100, mesh), wqcontent::kCorridorGateId);
    EXPECT_FLOAT_EQ(g_collision_hit.point[2], -1000.0f);
    EXPECT_EQ(collide_segment_vs_mesh(0, 80, -1500, 0, 80, -100, mesh), wqcontent::kCorridorGateId) << "above it";
    EXPECT_EQ(collide_segment_vs_mesh(0, 30, -1500, 0, 30, -100, mesh), 0u) << "through it";
}

}  // namespace
