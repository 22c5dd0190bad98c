// The collision manager: registrations becoming the next frame's bodies, the stable contact
// sort on whole keys, the active mesh lists, and the mesh queries over lists and mesh bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "task_tree.h"

namespace {

using wqtest::TraceLog;

std::unique_ptr<actor> make_actor(u32 flags, f32 view_z) {
    auto a = std::make_unique<actor>();
    a->flags = flags;
    a->view_position[2] = view_z;
    a->collision_mesh_id = collide_mesh_none;
    for (u32 i = 0; i < 4; ++i) a->world_matrix[5 * i] = 1.0f;
    return a;
}

class CollisionManager : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        collide_clear_lists();
        collide_clear_mesh_sets();
        g_current_actor = nullptr;
        saved_stage_ = g_stage;
        event_tables_reset();
        addArchive("COLI.HAB", {{collision_file_names[0], {0, 0, 0, 0}},
                                {collision_file_names[wqcontent::kCorridorCollisionIndex],
                                 wqcontent::corridorCollisionFile()}});
        hab_open_archives();
        g_stage = 0;
        ASSERT_EQ(res_load_stage_collision(), 1u);
        TraceLog::take();
    }
    void TearDown() override {
        collide_clear_lists();
        collide_clear_mesh_sets();
        g_current_actor = nullptr;
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    u32 saved_stage_ = 0;
};

TEST_F(CollisionManager, RegistrationsBecomeTheNextFramesBodies) {
    auto hidden = make_actor(actor_no_collision, -10);
    auto behind = make_actor(0, 5);
    auto sphere = make_actor(0, -10);
    auto mesh = make_actor(actor_mesh_body | actor_solid, 5);   // mesh bodies register behind the eye too
    sphere->collision_centre[0] = 7;
    for (actor* a : {hidden.get(), behind.get(), sphere.get(), mesh.get()}) collide_register_body(a);
    EXPECT_EQ(collide_registration_count(), 2u);
    EXPECT_EQ(collide_body_count(), 0u) << "queries see last frame's bodies";
    collide_end_frame();
    ASSERT_EQ(collide_body_count(), 2u);
    EXPECT_EQ(collide_body(0)->object, sphere.get());
    EXPECT_EQ(collide_body(0)->position[0], 7.0f);
    EXPECT_EQ(collide_body(1)->object, mesh.get());
    EXPECT_EQ(collide_body(2), nullptr);
    EXPECT_EQ(collide_registration_count(), 0u);
    collide_end_frame();   // a frame with no registrations
    EXPECT_EQ(collide_body_count(), 0u);

    for (u32 i = 0; i < collide_list_capacity + 1; ++i) collide_register_body(sphere.get());
    EXPECT_EQ(collide_registration_count(), collide_list_capacity);
    EXPECT_NE(TraceLog::take().find("more than 255 bodies"), std::string::npos);
}

TEST_F(CollisionManager, ContactsSortStablyOnTheWholeKey) {
    struct Add {
        f32 key_value;
        u32 id;
    } const adds[] = {{5.0f, 1}, {0.3f, 2}, {6553.6f, 3} /* key 65536: low 16 bits 0 */, {0.35f, 4}, {25.6f, 5}};
    collide_contacts_clear();
    for (const Add& a : adds) {
        collide_contact c{};
        c.hit_id = a.id;
        collide_contact_add(c, a.key_value);
    }
    ASSERT_EQ(collide_sort_contacts(), 5u);
    const u32 expected[] = {2, 4, 1, 5, 3};   // keys 3, 3 (added later), 50, 256, 65536
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(collide_contact_sorted(i)->hit_id, expected[i]) << i;
    EXPECT_EQ(collide_contact_sorted_key(4), 65536);
    EXPECT_EQ(collide_contact_sorted(5), nullptr);

    collide_contacts_clear();
    for (u32 i = 0; i < collide_list_capacity; ++i) EXPECT_EQ(collide_contact_add({}, 1.0f), s32(i));
    EXPECT_EQ(collide_contact_add({}, 1.0f), -1);
    EXPECT_NE(TraceLog::take().find("more than 255 contacts"), std::string::npos);
}

TEST_F(CollisionManager, MeshListsCopyAChangedSourceUpToEight) {
    const s32 one[] = {0, -1};
    const s32 nine[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    collide_set_mesh_source(1, one);
    collide_mesh_sets_update();
    EXPECT_EQ(collide_mesh_count(0), 0u);
    ASSERT_EQ(collide_mesh_count(1), 1u);
    EXPECT_EQ(collide_mesh_id(1, 0), 0);
    EXPECT_EQ(collide_mesh_id(1, 1), -1);
    collide_mesh_sets_update();
    EXPECT_EQ(collide_mesh_count(1), 1u) << "an unchanged source keeps the list";
    collide_set_mesh_source(0, nine);
    collide_mesh_sets_update();
    EXPECT_EQ(collide_mesh_count(0), 8u);
    EXPECT_EQ(collide_mesh_id(0, 7), 8);
    EXPECT_NE(TraceLog::take().find("more than 8 meshes"), std::string::npos);
    collide_clear_mesh_sets();
    EXPECT_EQ(collide_mesh_count(0) + collide_mesh_count(1), 0u);
}

TEST_F(CollisionManager, SegmentsTestBothListsAndSpheresOnlyListA) {
    const s32 corridor[] = {0, -1};
    collide_set_mesh_source(1, corridor);
    collide_mesh_sets_update();
    EXPECT_EQ(collide_segment_vs_meshes(10, -950, -300, 10, 50, -300), wqcontent::kCorridorFloorId);
    EXPECT_EQ(g_collision_hit.point[1], 0.0f);
    EXPECT_EQ(collide_last_object(), nullptr) << "stage geometry";
    const f32 near_wall[3] = {45, 50, -300};
    EXPECT_EQ(collide_sphere_vs_meshes(near_wall, 10), 0u) << "list B is not for spheres";

    collide_set_mesh_source(0, corridor);
    collide_mesh_sets_update();
    ASSERT_EQ(collide_sphere_vs_meshes(near_wall, 10), 1u);
    EXPECT_EQ(g_collision_hit.hit_id, wqcontent::kCorridorWallId);
    EXPECT_EQ(g_collision_hit.side, 5.0f) << "the depth the sphere reaches into the wall";
    EXPECT_EQ(g_collision_hit.normal[0], -1.0f) << "normalised";
    EXPECT_EQ(g_collision_hit.normal[1], 0.0f);
}

TEST_F(CollisionManager, MeshBodiesAreTestedInTheirOwnFrameButNeverAgainstThemselves) {
    auto body = make_actor(actor_mesh_body | actor_solid, 0);
    body->collision_mesh_id = 0;
    body->world_matrix[12] = 1000.0f;   // the corridor moved 1000 along x
    collide_register_body(body.get());
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u) << "not a body until the next frame";
    collide_end_frame();
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), wqcontent::kCorridorFloorId);
    EXPECT_EQ(g_collision_hit.point[0], 1010.0f);
    EXPECT_EQ(g_collision_hit.point[1], 0.0f);
    EXPECT_EQ(collide_last_object(), body.get());
    EXPECT_EQ(collide_segment_vs_meshes(10, -950, -300, 10, 50, -300), 0u) << "nothing where the mesh was";

    g_current_actor = body.get();
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u);
    g_current_actor = nullptr;
    body->flags |= actor_no_collision;
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u);
}

TEST_F(CollisionManager, ASpherePushesTheNearestBodyItOverlaps) {
    auto pusher = make_actor(0, -1);
    auto near_body = make_actor(0, -1);
    auto far_body = make_actor(0, -1);
    auto mesh = make_actor(actor_mesh_body | actor_solid, -1);
    near_body->collision_centre[2] = -10;
    near_body->collision_radius = 2;
    far_body->collision_centre[2] = -12;
    far_body->collision_radius = 3.5f;
    mesh->collision_centre[2] = -5;
    mesh->collision_radius = 50;
    for (actor* a : {far_body.get(), near_body.get(), mesh.get(), pusher.get()}) collide_register_body(a);
    collide_end_frame();
    g_current_actor = pusher.get();

    const f32 centre[3] = {0, 0, -5};
    // Exactly touching the near body (5 = 2 + 3) and short of the far one (7 > 3.5 + 3).
    EXPECT_EQ(collide_sphere_vs_bodies(centre, 3), 0u);
    EXPECT_EQ(near_body->hitter, nullptr);

    ASSERT_EQ(collide_sphere_vs_bodies(centre, 4), 1u);
    EXPECT_EQ(collide_last_object(), near_body.get()) << "5 away against 7";
    EXPECT_EQ(g_collision_hit.point[2], -9.0f) << "the query sphere's surface toward the body";
    EXPECT_EQ(g_collision_hit.normal[2], 1.0f);
    EXPECT_EQ(near_body->hitter, pusher.get());
    EXPECT_EQ(near_body->hitter_depth, 1.0f) << "4 minus the 3 from the centre to the body's surface";
    EXPECT_EQ(near_body->hitter_direction[2], -1.0f);
    EXPECT_EQ(far_body->hitter, nullptr);

    g_current_actor = near_body.get();   // never against itself: the far body is pushed
    ASSERT_EQ(collide_sphere_vs_bodies(centre, 4), 1u);
    EXPECT_EQ(collide_last_object(), far_body.get());
    EXPECT_EQ(far_body->hitter, near_body.get());
    EXPECT_EQ(far_body->hitter_depth, 0.5f);
    g_current_actor = nullptr;
}

TEST_F(CollisionManager, TheTasksMoveBodiesAndMeshListsOnceAFrame) {
    task_free_all();
    auto sphere = make_actor(0, -1);
    collide_register_body(sphere.get());
    task_start_tree([](task_header*) { collide_create_task(); });
    EXPECT_EQ(collide_registration_count(), 0u) << "a new stage starts with empty lists";
    const s32 corridor[] = {0, -1};
    collide_set_mesh_source(0, corridor);
    collide_register_body(sphere.get());
    task_run_tree(task_get_root());
    EXPECT_EQ(collide_body_count(), 1u);
    EXPECT_EQ(collide_mesh_count(0), 1u);
    task_run_tree(task_get_root());
    EXPECT_EQ(collide_body_count(), 0u) << "no registration in the frame before";
    task_free_all();
}

}  // namespace
