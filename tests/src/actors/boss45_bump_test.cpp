// The chain's ground bump raises the loaded stage collision under its front end, through the
// collision module's checked meshes: the queries then find the raised surface.
#include <gtest/gtest.h>

#include <cmath>

#include "../../../tools/content/collision_writer.h"
#include "../framework/data_folder_fixture.h"
#include "archive_loader.h"
#include "boss45.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "game_state.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr f32 kGround = -15.0f;
constexpr u32 kStageCollision = 1;

// A floor at y -15 of 4 x 4 quads, each 5 wide, from -10 to 10 in x and z: corners at every 5.
std::vector<std::uint8_t> floorFile() {
    using wqcontent::Vec3;
    wqcontent::CollisionGroup group;
    for (s32 i = 0; i < 4; ++i)
        for (s32 k = 0; k < 4; ++k) {
            const f32 x0 = -10.0f + 5.0f * f32(i), z0 = -10.0f + 5.0f * f32(k);
            group.push_back(wqcontent::collision_quad({ x0, kGround, z0 }, { x0, kGround, z0 + 5 },
                                                      { x0 + 5, kGround, z0 + 5 }, { x0 + 5, kGround, z0 }, 1));
        }
    return wqcontent::write_collision_file({ { group } });
}

class Boss45Bump : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        saved_stage_ = g_stage;
        event_tables_reset();
        addArchive("COLI.HAB", { { collision_file_names[0], { 0, 0, 0, 0 } },
                                 { collision_file_names[kStageCollision], floorFile() } });
        hab_open_archives();
        g_stage = 0;
        ASSERT_EQ(res_load_stage_collision(), 1u);
        collide_clear_mesh_sets();
        collide_set_mesh_source(0, meshes_);
        collide_mesh_sets_update();
    }
    void TearDown() override {
        collide_clear_mesh_sets();
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    // The floor's height at (x, z), as a segment up through it from below finds it (the queries are one-sided).
    static f32 floorAt(f32 x, f32 z) {
        const u8* mesh = collide_mesh_by_id(0);
        if (!mesh || !collide_segment_vs_mesh(x, -40.0f, z, x, 20.0f, z, mesh)) return NAN;
        return g_collision_hit.point[1];
    }
    // The height of every copy of the vertex at (x, z): all the same, or NAN.
    static f32 vertexAt(f32 x, f32 z) {
        const u8* mesh = collide_mesh_by_id(0);
        const auto* group = reinterpret_cast<const collision_group_head*>(mesh + 4);
        const auto* polygons = reinterpret_cast<const collision_polygon*>(group + 1);
        f32 y = NAN;
        for (u32 p = 0; p < group->polygon_count; ++p)
            for (const auto& v : polygons[p].vertex) {
                if (v[0] != x || v[2] != z) continue;
                if (!std::isnan(y) && v[1] != y) return NAN;
                y = v[1];
            }
        return y;
    }
    s32 meshes_[2] = { 0, collide_mesh_none };
    u32 saved_stage_ = 0;
};

TEST_F(Boss45Bump, RaisesTheFloorWithinTenUnitsOfAFrontEndBelowTheWater) {
    ASSERT_NEAR(floorAt(0.01f, 0.01f), kGround, 1e-4f);
    const f32 above[3] = { 0.0f, -13.0f, 0.0f };
    EXPECT_EQ(boss45_bump_ground(above), 0u);   // the front end is not down in the ground
    EXPECT_NEAR(floorAt(0.01f, 0.01f), kGround, 1e-4f);

    const f32 front[3] = { 0.0f, -14.0f, 0.0f };
    // Corners within 10 (x-z): 21 of the 25 grid points, each counted once per quad that holds it.
    EXPECT_GT(boss45_bump_ground(front), 0u);
    const f32 top = 5.5f - 13.47538f;
    EXPECT_NEAR(floorAt(0.01f, 0.01f), top, 0.05f);
    // The corner (10, 10) is 14.1 away and stays; a vertex 5 away stands at 5.5 sin(45 degrees) - 13.475,
    // one 10 away at the bump's foot.
    EXPECT_NEAR(floorAt(9.99f, 9.99f), kGround, 0.05f);
    EXPECT_NEAR(vertexAt(5.0f, 0.0f), 5.5f * std::sin(3.14159265f / 4.0f) - 13.47538f, 1e-3f);
    EXPECT_NEAR(vertexAt(10.0f, 0.0f), -13.47538f, 1e-3f);
    EXPECT_NEAR(vertexAt(10.0f, 5.0f), kGround, 1e-6f);
    // A second pass raises nothing more: every vertex is at its height already.
    EXPECT_EQ(boss45_bump_ground(front), 0u);
}

} // namespace
