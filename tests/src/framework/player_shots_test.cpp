// Player shots down the corridor: the camera stands in the corridor looking at its left wall, so
// that every shot straight ahead ends on that wall unless something nearer takes it. Also the
// camera's sphere visibility test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "actor_record.h"
#include "actor_services.h"
#include "archive_loader.h"
#include "camera_fixture.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"
#include "event_tables.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "player_shots.h"
#include "src/task_heap_environment.h"

namespace {

using wqtest::TraceLog;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// The impact tasks the shots made, in the order they were made.
std::vector<const impact_effect*> impacts() {
    std::vector<const impact_effect*> out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == impact_run) out.push_back(reinterpret_cast<const impact_effect*>(t));
    return out;
}

constexpr f32 kEyeZ = -100.0f;
constexpr f32 kWallX = -wqcontent::kCorridorHalfWidth;

class PlayerShots : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        saved_stage_ = g_stage;
        saved_focal_ = g_focal_scale;
        event_tables_reset();
        addArchive("COLI.HAB", {{collision_file_names[0], {0, 0, 0, 0}},
                                {collision_file_names[wqcontent::kCorridorCollisionIndex],
                                 wqcontent::corridorCollisionFile()}});
        hab_open_archives();
        g_stage = 0;
        ASSERT_EQ(res_load_stage_collision(), 1u);
        collide_clear_lists();
        collide_clear_mesh_sets();
        collide_set_mesh_source(0, stage_meshes_);
        collide_mesh_sets_update();
        camera_test::reset_camera_state();
        g_focal_scale = 240.0f;
        // At the corridor's middle height, looking toward -x at the left wall 50 away.
        camera_slot& s0 = g_camera_slots[0];
        s0.pose.eye[1] = 50.0f;
        s0.pose.eye[2] = kEyeZ;
        s0.pose.angle[1] = 0x4000;
        camera_build_views();
        task_free_all();
        TraceLog::take();
    }
    void TearDown() override {
        task_free_all();
        for (const bone_tree_node*& t : g_bone_tree_table) t = nullptr;
        collide_clear_lists();
        collide_clear_mesh_sets();
        camera_test::reset_camera_state();
        g_focal_scale = saved_focal_;
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    // A sphere body straight ahead at the given depth.
    std::unique_ptr<actor> sphere(f32 depth, f32 radius, u32 flags = 0) {
        auto a = std::make_unique<actor>();
        a->flags = flags;
        a->view_pos[2] = -depth;
        a->radius = radius;
        a->mesh_id = collide_mesh_none;
        return a;
    }
    static void shoot(u32 player, f32 x = 0, f32 y = 0) {
        collide_set_shot_ray(player, x, y);
        g_players[player].shot_request = 1;
    }
    s32 stage_meshes_[2] = {0, collide_mesh_none};
    u32 saved_stage_ = 0;
    f32 saved_focal_ = 0;
};

TEST_F(PlayerShots, TheRayStartsAtTheEyeAndRunsThroughTheAimedPoint) {
    shoot(0, 120.0f, -60.0f);
    const shot_ray& r = g_shot_rays[0];
    EXPECT_NEAR(r.origin[2], kEyeZ, 1e-5f);
    EXPECT_NEAR(r.origin[1], 50.0f, 1e-5f);
    // View (120, -60, -240) normalised, turned a quarter toward -x: world (-240, -60, -120) / 276.
    const f32 n = std::sqrt(120.0f * 120.0f + 60.0f * 60.0f + 240.0f * 240.0f);
    EXPECT_NEAR(r.direction[0], -240.0f / n, 1e-5f);
    EXPECT_NEAR(r.direction[1], -60.0f / n, 1e-5f);
    EXPECT_NEAR(r.direction[2], -120.0f / n, 1e-5f);
    // A sphere on that line (in view space) is hit; one twice its radius off it is not.
    const f32 k = 0.5f;
    EXPECT_EQ(collide_line_hits_sphere(0, 120.0f * k, -60.0f * k, -240.0f * k, 1.0f), 1);
    EXPECT_EQ(collide_line_hits_sphere(0, 120.0f * k + 2.0f, -60.0f * k, -240.0f * k, 1.0f), -1);
    EXPECT_EQ(collide_line_hits_sphere(0, 120.0f * k, -60.0f * k + 0.9f, -240.0f * k, 1.0f), 1);
}

TEST_F(PlayerShots, AWordTargetBeforeTheWallTakesTheShotOnlyOnceItsWordMarkedIt) {
    auto word = sphere(20.0f, 5.0f);
    word->task.owner = actor_tag_word_target;
    collide_register_body(word.get());

    shoot(0);
    shot_test_players();
    EXPECT_EQ(g_shot_hit[0], 1u);
    EXPECT_EQ(word->flags, 0u) << "its word has not marked it: nothing happens";
    EXPECT_TRUE(impacts().empty()) << "nor does the wall behind it take the shot";
    EXPECT_EQ(g_players[0].shot_request, 0u);

    word->flags = actor_hit_this_frame;   // the finished word marked it
    shoot(0);
    shoot(1);
    shot_test_players();
    EXPECT_EQ(word->flags, actor_hit_this_frame | actor_hit_player0 | actor_hit_player1) << "both players, in turn";
    EXPECT_EQ(word->part_hit[0], 1);
    EXPECT_EQ(word->part_hit[1], 1);
    EXPECT_TRUE(impacts().empty()) << "a sphere body takes no impact effect";
    EXPECT_EQ(g_shot_hit[1], 1u);

    shot_test_players();   // no request: no test
    EXPECT_EQ(g_shot_hit[0], 0u);
}

TEST_F(PlayerShots, AShotThatHitsOnlyTheWallMakesAnImpactAndMarksNothing) {
    auto beside = sphere(20.0f, 5.0f);
    beside->view_pos[0] = 12.0f;   // off the line
    beside->body_radius = 15.0f;        // shots go by the collision radius, not the body's
    collide_register_body(beside.get());
    shoot(0);
    shot_test_players();
    EXPECT_EQ(g_shot_hit[0], 1u);
    EXPECT_EQ(beside->flags, 0u);
    ASSERT_EQ(impacts().size(), 1u);
    const impact_effect& a = *impacts()[0];
    EXPECT_NEAR(a.position[0], kWallX, 1e-3);
    EXPECT_NEAR(a.position[1], 50.0, 1e-3);
    EXPECT_NEAR(a.position[2], kEyeZ, 1e-3);
    EXPECT_EQ(a.angle_x, 0) << "the wall faces +x, and a wall impact keeps the surface's angles";
    EXPECT_EQ(a.angle_y, 0x4000);
    EXPECT_EQ(a.kind, wqcontent::kCorridorWallId);
    const shot_impact& i = g_shot_impacts[0];
    EXPECT_EQ(i.hit_id, wqcontent::kCorridorWallId);
    EXPECT_NEAR(i.point[0], kWallX, 1e-3f);
    EXPECT_GT(i.normal[0], 0.0f);
    EXPECT_EQ(i.normal[1], 0.0f);
    EXPECT_EQ(i.normal[2], 0.0f);
}

// A moving mesh (the corridor's own mesh, shifted 30 toward +x) stands before the stage's wall:
// its wall takes the shot, is marked and makes the impact.
TEST_F(PlayerShots, AMeshBodyBeforeTheWallIsMarkedAndMakesTheImpact) {
    auto body = std::make_unique<actor>();
    body->flags = actor_mesh_body | actor_solid;
    body->mesh_id = 0;
    // Kept in camera space by its owner: world (translation by +30 x) times the view.
    f32 world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1};
    const f32* view = camera_displayed_view();
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) {
            f32 sum = 0;
            for (u32 k = 0; k < 4; ++k) sum += world[4 * r + k] * view[4 * k + c];
            body->matrix[4 * r + c] = sum;
        }
    collide_register_body(body.get());
    shoot(0);
    shot_test_players();
    EXPECT_EQ(body->flags & (actor_hit_player0 | actor_hit_this_frame), actor_hit_player0 | actor_hit_this_frame);
    EXPECT_EQ(body->part_hit[0], 1);
    ASSERT_EQ(impacts().size(), 1u);
    EXPECT_NEAR(impacts()[0]->position[0], kWallX + 30.0, 1e-3);
    EXPECT_NEAR(g_shot_impacts[0].point[0], kWallX + 30.0f, 1e-3f);
}

// A kind with the tree root -> part 1 -> part 2; part 1 lies nearer on the line than part 2.
TEST_F(PlayerShots, APartWithoutAModelIsSkippedWhileItsChildIsHit) {
    static const bone_tree_node part2 = {7, {0, 0, 0}, 2, 0, nullptr};
    static const bone_tree_node* const part1_children[] = {&part2};
    static const bone_tree_node part1 = {0, {0, 0, 0}, 1, 1, part1_children};
    static const bone_tree_node* const root_children[] = {&part1};
    static const bone_tree_node root = {0, {0, 0, 0}, 0, 1, root_children};
    constexpr s16 kind = 40;
    g_bone_tree_table[kind] = &root;

    const struct {
        u32 part1_model;
        u32 word_class;
        s8 expected_part;
    } cases[] = {{0, 0, 2}, {5, 0, 1}, {0, 1, -1}};
    for (const auto& c : cases) {
        auto a = sphere(20.0f, 10.0f, actor_has_parts);
        a->model.model_type = kind;
        a->word_class = c.word_class;
        a->part_hit[0] = -1;
        for (u32 id : {1u, 2u}) {
            a->parts[id].part_flags = actor_part_body;
            a->parts[id].part_size = 3.0f;
            a->parts[id].part_view_pos[2] = id == 1 ? -18.0f : -24.0f;
            a->parts[id].collision_mesh_id = collide_mesh_none;
        }
        a->parts[1].part_model = c.part1_model;
        a->parts[2].part_model = 9;
        collide_clear_lists();
        collide_register_body(a.get());
        shoot(0);
        shot_test_players();
        const u32 marked = actor_part_hit_player0 | actor_part_hit_this_frame;
        EXPECT_EQ(a->part_hit[0], c.expected_part) << c.part1_model;
        const u32 hit = c.part1_model == 0 ? 2u : 1u;
        EXPECT_EQ(a->parts[hit].part_flags, actor_part_body | marked) << c.part1_model;
        EXPECT_EQ(a->parts[3 - hit].part_flags, actor_part_body) << c.part1_model;
        EXPECT_EQ(a->flags & (actor_hit_player0 | actor_hit_this_frame), actor_hit_player0 | actor_hit_this_frame);
        EXPECT_TRUE(impacts().empty()) << "sphere parts take no impact";
    }
}

// The zombie's parts do not all carry the body-part bit (a lost part's flags are 0x100 alone): a
// contact with an owner is still a part contact, and the node it names is never taken for an actor.
TEST_F(PlayerShots, APartWithoutTheBodyBitIsStillHitAsAPart) {
    static const bone_tree_node part1 = {0, {0, 0, 0}, 1, 0, nullptr};
    static const bone_tree_node* const root_children[] = {&part1};
    static const bone_tree_node root = {0, {0, 0, 0}, 0, 1, root_children};
    constexpr s16 kind = 41;
    g_bone_tree_table[kind] = &root;
    for (const u32 flags : {0u, u32(actor_part_lost)}) {
        auto a = sphere(20.0f, 10.0f, actor_has_parts);
        a->model.model_type = kind;
        a->part_hit[0] = -1;
        a->parts[1].part_flags = flags;
        a->parts[1].part_model = 5;
        a->parts[1].part_size = 3.0f;
        a->parts[1].part_view_pos[2] = -18.0f;
        a->parts[1].collision_mesh_id = collide_mesh_none;
        collide_clear_lists();
        collide_register_body(a.get());
        shoot(0);
        shot_test_players();
        EXPECT_EQ(a->part_hit[0], 1) << flags;
        EXPECT_EQ(a->parts[1].part_flags, flags | actor_part_hit_player0 | actor_part_hit_this_frame) << flags;
        EXPECT_EQ(a->flags & (actor_hit_player0 | actor_hit_this_frame), actor_hit_player0 | actor_hit_this_frame);
    }
}

// With g_focal_scale 320 the half angles have tan 1 across and 3/4 up. A sphere 100 deep and 200
// to the side lies (200 - 100) x 0.7071 = 70.7 outside the edge plane; 150 up, 150 x 0.8 -
// 100 x 0.6 = 60 outside.
struct VisibleCase {
    f32 side, up, depth, radius;
    u32 visible;
};
const VisibleCase kVisibleCases[] = {
    {0, 0, 100, 1, 1},   {0, 0, -100, 1, 0},    {0, 0, -100, 99, 0},   // ahead, behind
    {200, 0, 100, 60, 0}, {200, 0, 100, 80, 1}, {-200, 0, 100, 60, 0}, {-200, 0, 100, 80, 1},
    {0, 150, 100, 50, 0}, {0, 150, 100, 70, 1}, {0, -150, 100, 50, 0}, {0, -150, 100, 70, 1},
    {0, 0, 0.5f, 1, 1},                                                    // around the eye
};

TEST_F(PlayerShots, SpheresAreVisibleInsideTheViewAndWithinTheirRadiusOfItsEdges) {
    g_focal_scale = 320.0f;
    for (const VisibleCase& c : kVisibleCases) {
        // View right is world -z, view ahead world -x.
        const f32 x = -c.depth, y = 50.0f + c.up, z = kEyeZ - c.side;
        EXPECT_EQ(camera_is_sphere_visible(x, y, z, c.radius), c.visible)
            << c.side << "," << c.up << "," << c.depth << " r " << c.radius;
    }
}

}  // namespace
