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

using wqcontent::collision_quad;
using wqcontent::kCorridorFloorId;
using wqcontent::kCorridorWallId;
using wqtest::TraceLog;

// A square floor of side 100 at height h over the corridor's mouth (z 0 to -100), facing up.
collision_polygon platform(f32 h, u32 attribute) {
    // The corner order decides which way the quad faces: the first edge runs along +x and the
    // second along -z, and their cross product points to +y. Listing the corners the other way
    // round would turn the platform over. The attribute comes back from queries as the hit id, as
    // with 7 and 8 further down.
    return collision_quad({-50, h, 0}, {50, h, 0}, {50, h, -100}, {-50, h, -100}, attribute);
}

// The mesh id is set to none because 0 is a valid mesh, here the corridor. Matrix elements 0, 5,
// 10 and 15 are the diagonal, so the actor starts with an identity transform and a test moves it
// through element 12 onwards.
std::unique_ptr<actor> make_actor(u32 flags, f32 view_z) {
    auto a = std::make_unique<actor>();
    a->flags = flags;
    a->view_pos[2] = view_z;
    a->mesh_id = collide_mesh_none;
    for (u32 i = 0; i < 4; ++i) a->matrix[5 * i] = 1.0f;
    return a;
}

// The same as a task of the heap, as the game's actors are: only these are told as pushers.
actor* make_task_actor(u32 flags, f32 view_z) {
    // The cast relies on the task header being the actor's first member. The work area is cleared
    // before the fields are filled, so that the clearing cannot wipe them. The record belongs to
    // the task heap: task_free_all releases it and the test must not delete it.
    auto* a = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
    if (!a) return nullptr;
    task_clear_work(&a->task);
    a->flags = flags;
    a->view_pos[2] = view_z;
    a->mesh_id = collide_mesh_none;
    for (u32 i = 0; i < 4; ++i) a->matrix[5 * i] = 1.0f;
    return a;
}

class CollisionManager : public wqtest::DataFolder {
protected:
    // Leftovers of an earlier test are cleared first, then the corridor is loaded as stage 0's
    // collision. Stage n takes file n + 1, because file 0 is the common one that is loaded beside
    // each stage. The saved stage number is put back in TearDown.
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
        task_free_all();   // before the pool goes, also when a test stopped early
        collide_clear_lists();
        collide_clear_mesh_sets();
        g_current_actor = nullptr;
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    // COLI.HAB anew with the given files, none loaded yet.
    void open_collision(const std::vector<wqfix::HabItemInput>& files) {
        // The old archive is closed and the tables are dropped before the new one takes the same
        // name. Afterwards a test sets g_stage and calls res_load_stage_collision itself.
        hab_close_archives();
        event_tables_reset();
        addArchive("COLI.HAB", files);
        hab_open_archives();
        TraceLog::take();
    }
    static void use_meshes(const s32* ids) {
        // Naming a source does not fill the list; the update copies it. Index 0 is list A, which
        // segments and spheres use, and index 1 is list B, which segments alone use. An id list
        // ends with -1.
        collide_set_mesh_source(0, ids);
        collide_mesh_sets_update();
    }
    u32 saved_stage_ = 0;
};

// Registration filters by flag and by view z, where negative is in front of the eye. Hidden fails
// on its flag and behind on z = 5, while the mesh body is kept at the same z, so two of four
// remain, in the order they were registered.
TEST_F(CollisionManager, RegistrationsBecomeTheNextFramesBodies) {
    auto hidden = make_actor(actor_no_collision, -10);
    auto behind = make_actor(0, 5);
    auto sphere = make_actor(0, -10);
    auto mesh = make_actor(actor_mesh_body | actor_solid, 5);   // mesh bodies register behind the eye too
    sphere->hit_pos[0] = 7;
    for (actor* a : {hidden.get(), behind.get(), sphere.get(), mesh.get()}) collide_register_body(a);
    EXPECT_EQ(collide_registration_count(), 2u);
    EXPECT_EQ(collide_body_count(), 0u) << "queries see last frame's bodies";
    // The registrations become the bodies here and the registration list starts empty again.
    collide_end_frame();
    ASSERT_EQ(collide_body_count(), 2u);
    EXPECT_EQ(collide_body(0)->object, sphere.get());
    EXPECT_EQ(collide_body(0)->position[0], 7.0f);
    EXPECT_EQ(collide_body(1)->object, mesh.get());
    EXPECT_EQ(collide_body(2), nullptr);
    EXPECT_EQ(collide_registration_count(), 0u);
    collide_end_frame();   // a frame with no registrations
    EXPECT_EQ(collide_body_count(), 0u);

    // One actor registered again and again takes a new entry each time, so duplicates are not
    // filtered. The entry past the capacity is dropped with a trace.
    for (u32 i = 0; i < collide_list_capacity + 1; ++i) collide_register_body(sphere.get());
    EXPECT_EQ(collide_registration_count(), collide_list_capacity);
    EXPECT_NE(TraceLog::take().find("more than 255 bodies"), std::string::npos);
}

// The key is the value times ten, cut to a whole number: 0.3 and 0.35 both become 3 and keep their
// order of adding. 6553.6 becomes 65536, whose low 16 bits are zero, so a sort that looked at
// those bits alone would put it first instead of last.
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

    // Few contacts and many: ascending as unsigned keys (negative keys last), equal keys in
    // the order they were added.
    for (u32 count : {16u, 17u, 120u}) {
        collide_contacts_clear();
        // 37 leaves 4 when divided by 11, so the eleven values -3 to 7 come up in a scattered
        // order and repeat after eleven contacts. Even the smallest count, 16, therefore contains
        // equal keys, and the hit id records when each was added.
        for (u32 i = 0; i < count; ++i) {
            collide_contact c{};
            c.hit_id = i;
            collide_contact_add(c, f32(s32((i * 37) % 11) - 3) * 25.6f);   // keys -768 .. 1792, in steps of 256
        }
        ASSERT_EQ(collide_sort_contacts(), count);
        for (u32 i = 1; i < count; ++i) {
            // Compared as unsigned, -768 is 0xFFFFFD00 and lies above 1792, which is why the
            // negative keys belong at the end.
            const u32 before = u32(collide_contact_sorted_key(i - 1)), key = u32(collide_contact_sorted_key(i));
            EXPECT_LE(before, key) << count << " contacts, position " << i;
            if (before == key) {
                EXPECT_LT(collide_contact_sorted(i - 1)->hit_id, collide_contact_sorted(i)->hit_id) << count << ", " << i;
            }
        }
        // Key 0 is the smallest unsigned key and -256, or 0xFFFFFF00, the largest. Both occur at
        // each count, 0 for the first time at contact 9.
        EXPECT_EQ(collide_contact_sorted_key(0), 0) << count;
        EXPECT_EQ(collide_contact_sorted_key(count - 1), -256) << count;
    }

    collide_contacts_clear();
    // Adding returns the contact's index, and -1 once the list is full.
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
    // An index past the count gives -1, the same value that ends a source list.
    EXPECT_EQ(collide_mesh_id(1, 1), -1);
    collide_mesh_sets_update();
    EXPECT_EQ(collide_mesh_count(1), 1u) << "an unchanged source keeps the list";
    collide_set_mesh_source(0, nine);
    collide_mesh_sets_update();
    // Nine ids are cut to the first eight, so the last one kept, at index 7, is mesh 8.
    EXPECT_EQ(collide_mesh_count(0), 8u);
    EXPECT_EQ(collide_mesh_id(0, 7), 8);
    EXPECT_NE(TraceLog::take().find("more than 8 meshes"), std::string::npos);
    collide_clear_mesh_sets();
    EXPECT_EQ(collide_mesh_count(0) + collide_mesh_count(1), 0u);
}

// Segments find the corridor through list B, but a sphere that reaches the wall does not until the
// same mesh is put in list A.
TEST_F(CollisionManager, SegmentsTestBothListsAndSpheresOnlyListA) {
    const s32 corridor[] = {0, -1};
    collide_set_mesh_source(1, corridor);
    collide_mesh_sets_update();
    // A segment meets a face when it runs from its back to its front. A ground query therefore
    // starts far below and ends above the point it asks about.
    EXPECT_EQ(collide_segment_vs_meshes(10, -950, -300, 10, 50, -300), wqcontent::kCorridorFloorId);
    EXPECT_EQ(g_collision_hit.point[1], 0.0f);
    EXPECT_EQ(collide_last_object(), nullptr) << "stage geometry";
    const f32 near_wall[3] = {45, 50, -300};
    EXPECT_EQ(collide_sphere_vs_meshes(near_wall, 10), 0u) << "list B is not for spheres";

    collide_set_mesh_source(0, corridor);
    collide_mesh_sets_update();
    ASSERT_EQ(collide_sphere_vs_meshes(near_wall, 10), 1u);
    EXPECT_EQ(g_collision_hit.hit_id, wqcontent::kCorridorWallId);
    // The centre is 5 from the wall at x = 50 and the radius is 10, so 5 remain. The normal points
    // along -x, from the wall back into the corridor.
    EXPECT_EQ(g_collision_hit.side, 5.0f) << "the depth the sphere reaches into the wall";
    EXPECT_EQ(g_collision_hit.normal[0], -1.0f) << "normalised";
    EXPECT_EQ(g_collision_hit.normal[1], 0.0f);
}

// The segment is moved into the mesh's own frame for the test: x = 1010 becomes 10, which is over
// the corridor floor. The hit point is moved back, so the caller reads 1010 again.
TEST_F(CollisionManager, MeshBodiesAreTestedInTheirOwnFrameButNeverAgainstThemselves) {
    auto body = make_actor(actor_mesh_body | actor_solid, 0);
    body->mesh_id = 0;
    body->matrix[12] = 1000.0f;   // the corridor moved 1000 along x
    collide_register_body(body.get());
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u) << "not a body until the next frame";
    collide_end_frame();
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), wqcontent::kCorridorFloorId);
    EXPECT_EQ(g_collision_hit.point[0], 1010.0f);
    EXPECT_EQ(g_collision_hit.point[1], 0.0f);
    EXPECT_EQ(collide_last_object(), body.get());
    EXPECT_EQ(collide_segment_vs_meshes(10, -950, -300, 10, 50, -300), 0u) << "nothing where the mesh was";

    // The actor whose turn it is gets skipped, so a moving mesh does not stand on itself.
    g_current_actor = body.get();
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u);
    g_current_actor = nullptr;
    // The flag is set after the body was taken over and still hides it: it is looked at during the
    // query, not just at registration.
    body->flags |= actor_no_collision;
    EXPECT_EQ(collide_segment_vs_meshes(1010, -950, -300, 1010, 50, -300), 0u);
}

// Distances run along z from the centre at -5: the near body is 5 away and the far one 7. The mesh
// body sits right at the centre with radius 50 and must still be ignored, because this query is
// for sphere bodies.
TEST_F(CollisionManager, ASpherePushesTheNearestBodyItOverlaps) {
    task_free_all();
    actor* pusher = make_task_actor(0, -1);
    actor* near_body = make_task_actor(0, -1);
    ASSERT_NE(pusher, nullptr);
    ASSERT_NE(near_body, nullptr);
    auto far_body = make_actor(0, -1);
    auto mesh = make_actor(actor_mesh_body | actor_solid, -1);
    near_body->hit_pos[2] = -10;
    near_body->radius = 2;
    far_body->hit_pos[2] = -12;
    far_body->radius = 3.5f;
    mesh->hit_pos[2] = -5;
    mesh->radius = 50;
    // The far body is registered first, so picking the near one later shows a choice by distance,
    // not by order.
    for (actor* a : {far_body.get(), near_body, mesh.get(), pusher}) collide_register_body(a);
    collide_end_frame();
    g_current_actor = pusher;

    const f32 centre[3] = {0, 0, -5};
    // Exactly touching the near body (5 = 2 + 3) and short of the far one (7 > 3.5 + 3).
    EXPECT_EQ(collide_sphere_vs_bodies(centre, 3), 0u);
    EXPECT_EQ(near_body->hitter.task, nullptr);

    // With radius 4 both bodies are reached (6 against 5, and 7.5 against 7), so the nearer has to
    // win. The hit point is -5 - 4 = -9. The normal points from the body to the query, and the
    // push direction is its opposite.
    ASSERT_EQ(collide_sphere_vs_bodies(centre, 4), 1u);
    EXPECT_EQ(collide_last_object(), near_body) << "5 away against 7";
    EXPECT_EQ(g_collision_hit.point[2], -9.0f) << "the query sphere's surface toward the body";
    EXPECT_EQ(g_collision_hit.normal[2], 1.0f);
    EXPECT_EQ(actor_ref_get(near_body->hitter), pusher);
    EXPECT_EQ(near_body->hitter_depth, 1.0f) << "4 minus the 3 from the centre to the body's surface";
    EXPECT_EQ(near_body->hitter_direction[2], -1.0f);
    // Just the chosen body learns of the push, although the far one overlaps as well.
    EXPECT_EQ(far_body->hitter.task, nullptr);

    g_current_actor = near_body;   // never against itself: the far body is pushed
    ASSERT_EQ(collide_sphere_vs_bodies(centre, 4), 1u);
    EXPECT_EQ(collide_last_object(), far_body.get());
    EXPECT_EQ(actor_ref_get(far_body->hitter), near_body);
    // The far body's surface is 7 - 3.5 = 3.5 from the centre, and 4 - 3.5 = 0.5.
    EXPECT_EQ(far_body->hitter_depth, 0.5f);
    g_current_actor = nullptr;
    task_free_all();
}

// Used as a task's update: the task ends itself the first time the tree runs it.
void end_at_once(task_header*) { task_end_current(); }

// A body that registered in a frame and ended in it is freed after the frame, before the
// registrations become the next frame's bodies: it is left out, never read through.
TEST_F(CollisionManager, ABodyFreedAfterItsFrameIsNoBodyOfTheNext) {
    task_free_all();
    actor* gone = make_task_actor(0, -1);
    actor* stays = make_task_actor(0, -1);
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(stays, nullptr);
    auto plain = make_actor(0, -1);   // a record that is no task is kept as it is
    for (actor* a : {gone, stays}) {
        a->hit_pos[2] = -10;
        a->radius = 2;
        collide_register_body(a);
    }
    plain->hit_pos[2] = -30;
    plain->radius = 2;
    collide_register_body(plain.get());
    // From here the steps follow a frame's order: the tree runs and the task ends, the ended tasks
    // are freed, and then the registrations are taken over. The registration still names the freed
    // record at that point, so collide_end_frame has to drop it without reading the actor's
    // fields.
    gone->task.update = end_at_once;
    task_run_tree(task_get_root());
    task_free_ended();
    collide_end_frame();
    ASSERT_EQ(collide_body_count(), 2u);
    EXPECT_EQ(collide_body(0)->object, stays);
    EXPECT_EQ(collide_body(1)->object, plain.get());
    // The centre is 4 from the remaining body, within 2 + 3, while the plain one is 24 away.
    const f32 centre[3] = {0, 0, -6};
    ASSERT_EQ(collide_sphere_vs_bodies(centre, 3), 1u);
    EXPECT_EQ(collide_last_object(), stays);
    task_free_all();
}

// Bodies push each other at their body radius; one that has none takes its collision radius
// and keeps it.
TEST_F(CollisionManager, BodiesArePushedAtTheirBodyRadius) {
    auto wide = make_actor(0, -1);     // hit by shots within 2, pushed within 4
    auto plain = make_actor(0, -1);    // no body radius: 2 for both
    wide->hit_pos[2] = -10;
    wide->radius = 2;
    wide->body_radius = 4;
    plain->hit_pos[0] = 100;
    plain->radius = 2;
    for (actor* a : {wide.get(), plain.get()}) collide_register_body(a);
    collide_end_frame();

    const f32 by_wide[3] = {0, 0, -4};   // 6 from the wide body: 2 inside its body radius + 3
    // At the collision radius this would miss, since 2 + 3 is less than 6. The hit shows that the
    // body radius of 4 is used.
    ASSERT_EQ(collide_sphere_vs_bodies(by_wide, 3), 1u);
    EXPECT_EQ(collide_last_object(), wide.get());
    EXPECT_EQ(g_collision_hit.point[2], -7.0f);
    EXPECT_EQ(wide->hitter_depth, 1.0f) << "3 minus the 2 from the centre to the body's surface";
    // Shots still see the smaller radius; the push query leaves it alone.
    EXPECT_EQ(wide->radius, 2.0f);

    // This body has no body radius of its own, so 2 is used. At 4 apart, 2 + 2.5 overlaps by 0.5.
    const f32 by_plain[3] = {96, 0, 0};
    EXPECT_EQ(collide_sphere_vs_bodies(by_plain, 1.5f), 0u) << "4 apart: 2 + 1.5 do not reach";
    ASSERT_EQ(collide_sphere_vs_bodies(by_plain, 2.5f), 1u);
    EXPECT_EQ(plain->body_radius, 2.0f) << "taken from the collision radius";
    EXPECT_EQ(plain->hitter_depth, 0.5f);
}

// A query centre inside a large body's sphere, but further from its centre than the query's
// own radius, still pushes the body away by the whole overlap (R + r - d), never toward.
TEST_F(CollisionManager, ACentreInsideALargeBodyPushesItAwayByTheOverlap) {
    // No body radius is set, so R is the collision radius, 4. The depths follow from R + r - d: 4
    // + 1 - 2 = 3, 4 + 1 - 3 = 2, 4 + 1 - 0.5 = 4.5 and 4 + 3 - 6 = 1. Each query centre lies on
    // the +z side of the body, so the push must go along -z.
    auto big = make_actor(0, -1);
    big->hit_pos[2] = -10;
    big->radius = 4;
    collide_register_body(big.get());
    collide_end_frame();

    const struct {
        f32 z;        // query centre on the z axis
        f32 radius;
        f32 depth;
    } cases[] = {
        { -8.0f, 1.0f, 3.0f },   // 2 from the centre, inside R - r
        { -7.0f, 1.0f, 2.0f },   // 3 from the centre
        { -9.5f, 1.0f, 4.5f },   // closer than its own radius
        { -4.0f, 3.0f, 1.0f },   // outside the body: 6 apart, 7 reach
    };
    for (const auto& c : cases) {
        const f32 centre[3] = { 0, 0, c.z };
        // The pusher reference is cleared so that each case starts from a body nobody has pushed.
        big->hitter = {};
        ASSERT_EQ(collide_sphere_vs_bodies(centre, c.radius), 1u) << c.z;
        EXPECT_FLOAT_EQ(big->hitter_depth, c.depth) << c.z;
        EXPECT_EQ(big->hitter_direction[2], -1.0f) << c.z << ": pushed away from the query";
    }
}

TEST_F(CollisionManager, TheTasksMoveBodiesAndMeshListsOnceAFrame) {
    task_free_all();
    auto sphere = make_actor(0, -1);
    collide_register_body(sphere.get());
    // Creating the collision task empties the registrations, so the sphere registered before it is
    // lost and has to be registered again below.
    task_start_tree([](task_header*) { collide_create_task(); });
    EXPECT_EQ(collide_registration_count(), 0u) << "a new stage starts with empty lists";
    const s32 corridor[] = {0, -1};
    collide_set_mesh_source(0, corridor);
    collide_register_body(sphere.get());
    // One run of the tree does what the other tests do by hand with collide_end_frame and
    // collide_mesh_sets_update.
    task_run_tree(task_get_root());
    EXPECT_EQ(collide_body_count(), 1u);
    EXPECT_EQ(collide_mesh_count(0), 1u);
    // Nothing registers between the two runs, so the body list empties: an actor has to register
    // again each frame to remain a body.
    task_run_tree(task_get_root());
    EXPECT_EQ(collide_body_count(), 0u) << "no registration in the frame before";
    task_free_all();
}

// The corridor (floor y = 0, walls x = -50 and 50 facing inward, 100 high, z from 0 to -1000)
// as the actors and shots meet it; every answer follows from that geometry.
TEST_F(CollisionManager, CorridorQueriesFindTheFloorAndWalls) {
    const s32 corridor[] = {0, -1};
    use_meshes(corridor);
    // Points are worked out from the corridor's planes. The slanting shot goes from x = 100 to 0,
    // meets the wall at x = 50 halfway, and so at z = -250. The shot from (-80, -10) to (0, 10)
    // passes x = -50 at y = -2.5, below the wall's foot, and comes up through the floor at x =
    // -40. Leaving through the left wall runs from front to back and finds nothing.
    struct SegmentCase {
        const char* what;
        f32 p0[3], p1[3];
        u32 id;
        f32 point[3];
    } const segments[] = {
        {"ground below a body", {10, -950, -300}, {10, 50, -300}, kCorridorFloorId, {10, 0, -300}},
        {"ground past the far end", {10, -950, -1100}, {10, 50, -1100}, 0, {}},
        {"ground outside the walls", {60, -950, -300}, {60, 50, -300}, 0, {}},
        {"shot at the left wall", {-80, 50, -300}, {0, 50, -300}, kCorridorWallId, {-50, 50, -300}},
        {"out through the left wall: one-sided", {0, 50, -300}, {-80, 50, -300}, 0, {}},
        {"shot slanting onto the right wall", {100, 50, -500}, {0, 50, 0}, kCorridorWallId, {50, 50, -250}},
        {"up through the floor, under the wall's foot", {-80, -10, -300}, {0, 10, -300}, kCorridorFloorId,
         {-40, 0, -300}},
        {"shot over the wall's top", {-80, 150, -300}, {0, 150, -300}, 0, {}},
    };
    for (const SegmentCase& c : segments) {
        EXPECT_EQ(collide_segment_vs_meshes(c.p0[0], c.p0[1], c.p0[2], c.p1[0], c.p1[1], c.p1[2]), c.id) << c.what;
        // A miss has no hit point to compare.
        if (c.id == 0) continue;
        for (u32 a = 0; a < 3; ++a) EXPECT_NEAR(g_collision_hit.point[a], c.point[a], 1e-3f) << c.what << " axis " << a;
    }

    // In the corner the floor is 3 away and the wall 5, so the floor's depth of 7 beats the wall's
    // 5. Beyond the far edge the nearest floor point is (0, 0, -1000), at a distance of √(5² + 3²)
    // = √34. The depth is 10 - √34, and the normal leans from that edge point to the centre
    // instead of straight up.
    struct SphereCase {
        const char* what;
        f32 centre[3], radius;
        u32 touching, id;
        f32 depth, normal[3];
    } const spheres[] = {
        {"resting into the floor", {0, 5, -300}, 10, 1, kCorridorFloorId, 5, {0, 1, 0}},
        {"against the right wall", {45, 50, -300}, 10, 1, kCorridorWallId, 5, {-1, 0, 0}},
        {"in the corner: the floor is nearer", {-45, 3, -300}, 10, 1, kCorridorFloorId, 7, {0, 1, 0}},
        {"over the floor's far edge", {0, 5, -1003}, 10, 1, kCorridorFloorId, 10 - std::sqrt(34.0f),
         {0, 5 / std::sqrt(34.0f), -3 / std::sqrt(34.0f)}},
        {"in the middle of the air", {0, 50, -300}, 10, 0, 0, 0, {}},
        {"outside the corridor", {500, 50, -300}, 10, 0, 0, 0, {}},
    };
    for (const SphereCase& c : spheres) {
        ASSERT_EQ(collide_sphere_vs_meshes(c.centre, c.radius), c.touching) << c.what;
        if (!c.touching) continue;
        EXPECT_EQ(g_collision_hit.hit_id, c.id) << c.what;
        EXPECT_NEAR(g_collision_hit.side, c.depth, 1e-4f) << c.what;
        for (u32 a = 0; a < 3; ++a) EXPECT_NEAR(g_collision_hit.normal[a], c.normal[a], 1e-5f) << c.what << " axis " << a;
    }
}

// The file was checked when it loaded: a query reads only the polygons of the groups whose
// boxes it meets (the floor's group of one, the walls' group of two), and none far from both.
TEST_F(CollisionManager, QueriesReadOnlyThePolygonsOfTheGroupsTheyMeet) {
    const s32 corridor[] = {0, -1};
    use_meshes(corridor);
    const f32 far_away[3] = {500, 50, -300};
    const f32 below[3] = {0, -500, -300};
    const f32 on_floor[3] = {0, 5, -300};
    // The sphere on the floor reads three polygons although it touches one: it also lies in the
    // walls' box, which stretches across the corridor from one wall to the other, so both walls
    // are read and rejected.
    struct Case {
        const char* what;
        u32 (*query)(const f32* at);
        const f32* at;
        u64 reads;
    } const cases[] = {
        {"ground far from the corridor",
         [](const f32* c) { return collide_segment_vs_meshes(c[0], c[1] - 1000, c[2], c[0], c[1], c[2]); }, far_away, 0},
        {"sphere far from the corridor", [](const f32* c) { return collide_sphere_vs_meshes(c, 10); }, far_away, 0},
        {"sphere below the floor", [](const f32* c) { return collide_sphere_vs_meshes(c, 10); }, below, 0},
        {"sphere on the floor", [](const f32* c) { return collide_sphere_vs_meshes(c, 10); }, on_floor, 3},
    };
    for (const Case& c : cases) {
        // The counter keeps running across queries, so each case looks at the difference.
        const u64 before = g_collision_polygon_reads;
        c.query(c.at);
        EXPECT_EQ(g_collision_polygon_reads - before, c.reads) << c.what;
    }
}

TEST_F(CollisionManager, TheCommonFilesMeshesAreReachableBesideTheStages) {
    // Both files have a mesh 0: the stage's is the corridor, the common one a platform at
    // height 30 over the corridor's mouth, with a second platform at 60 as its mesh 1.
    open_collision({{collision_file_names[0], wqcontent::write_collision_file({{{platform(30, 7)}},
                                                                                {{platform(60, 8)}}})},
                    {collision_file_names[wqcontent::kCorridorCollisionIndex], wqcontent::corridorCollisionFile()}});
    g_stage = 0;
    ASSERT_EQ(res_load_stage_collision(), 1u);
    // A plain id indexes the stage's table, and an id from collide_common_mesh_base on indexes the
    // common one. The two meshes numbered 0 therefore stay distinct.
    EXPECT_EQ(collide_mesh_by_id(0), collision_table_mesh(collision_stage_table(), 0));
    EXPECT_EQ(collide_mesh_by_id(collide_common_mesh_base + 1), collision_table_mesh(collision_common_table(), 1));
    EXPECT_NE(collide_mesh_by_id(collide_common_mesh_base), collide_mesh_by_id(0));
    struct Case {
        const char* what;
        // Shorter lists leave a zero in the third place, which would name the stage's mesh; the -1
        // before it ends the list in time.
        s32 ids[3];
        u32 id;
        f32 height;
    } const cases[] = {
        {"the stage's mesh 0", {0, -1}, kCorridorFloorId, 0},
        {"the common file's mesh 0", {collide_common_mesh_base, -1}, 7, 30},
        {"the common file's mesh 1", {collide_common_mesh_base + 1, -1}, 8, 60},
        {"both: the highest floor under the point", {0, collide_common_mesh_base, -1}, 7, 30},
    };
    for (const Case& c : cases) {
        use_meshes(c.ids);
        // The segment rises to y = 80, above both platforms. With two floors on its way the one
        // nearer to its upper end is reported: 30 rather than 0.
        EXPECT_EQ(collide_segment_vs_meshes(10, -950, -50, 10, 80, -50), c.id) << c.what;
        EXPECT_EQ(g_collision_hit.point[1], c.height) << c.what;
    }
    // Three ways to name a mesh that is not there: past the common file's two meshes, past the
    // stage's single one, and beyond the range of either table. Each is traced under its own id
    // and the query finds nothing.
    const s32 missing[] = {collide_common_mesh_base + 2, 1, 2 * collide_common_mesh_base, -1};
    use_meshes(missing);
    EXPECT_EQ(collide_segment_vs_meshes(10, -950, -50, 10, 80, -50), 0u);
    const std::string trace = TraceLog::take();
    EXPECT_NE(trace.find("names mesh 0x10002, which is not loaded"), std::string::npos) << trace;
    EXPECT_NE(trace.find("names mesh 0x1,"), std::string::npos) << trace;
    EXPECT_NE(trace.find("names mesh 0x20000,"), std::string::npos) << trace;
}

// Each load replaces the checked table with the new file's: queries follow the file now in
// the buffer, a damaged file leaves no collision (traced once, at load), and a reset none.
TEST_F(CollisionManager, ReloadsReplaceTheCheckedTableAndADamagedFileIsRefusedAtLoad) {
    // Stage 1's file has a good first mesh and this polygon in its second. The whole file must be
    // refused, so that even the good mesh gives no hit.
    collision_polygon skewed = platform(10, 9);
    skewed.axis = 3;   // no coordinate to drop: the inside test would index past its tables
    open_collision({{collision_file_names[0], wqcontent::write_collision_file({{{platform(30, 7)}}})},
                    {collision_file_names[1], wqcontent::corridorCollisionFile()},
                    {collision_file_names[2], wqcontent::write_collision_file({{{platform(10, 9)}}, {{skewed}}})},
                    {collision_file_names[3], wqcontent::write_collision_file({{{platform(20, 5)}},
                                                                                {{platform(40, 6)}}})}});
    const s32 first[] = {0, -1};
    const s32 second[] = {1, -1};
    const s32 common[] = {collide_common_mesh_base, -1};
    const auto ground = [] { return collide_segment_vs_meshes(10, -950, -50, 10, 80, -50); };
    struct Step {
        const char* what;
        u32 stage;
        u32 loaded;
        u32 first_id, second_id;
        const char* trace;
    } const steps[] = {
        {"the corridor", 0, 1, kCorridorFloorId, 0, ""},
        {"two platforms", 2, 1, 5, 6, ""},
        {"the corridor again: one mesh", 0, 1, kCorridorFloorId, 0, ""},
        {"a damaged file", 1, 0, 0, 0, "st2coli.bin is damaged"},
        {"two platforms after the damaged file", 2, 1, 5, 6, ""},
    };
    for (const Step& s : steps) {
        g_stage = s.stage;
        EXPECT_EQ(res_load_stage_collision(), s.loaded) << s.what;
        const std::string trace = TraceLog::take();
        if (*s.trace) {
            EXPECT_NE(trace.find(s.trace), std::string::npos) << s.what << ": " << trace;
            EXPECT_NE(trace.find("projection axis 3"), std::string::npos) << s.what << ": " << trace;
        } else {
            // A good load traces nothing.
            EXPECT_EQ(trace, "") << s.what;
        }
        use_meshes(first);
        // Asking several times shows that the answer does not change after the first query.
        for (u32 frame = 0; frame < 3; ++frame) EXPECT_EQ(ground(), s.first_id) << s.what;
        use_meshes(second);
        EXPECT_EQ(ground(), s.second_id) << s.what;
        use_meshes(common);
        EXPECT_EQ(ground(), 7u) << s.what << ": the common file stays";
        // Naming mesh 1 for a stage that has one mesh leaves a trace of its own, which must not
        // count against the queries below.
        TraceLog::take();
        for (u32 frame = 0; frame < 3; ++frame) ground();
        EXPECT_EQ(TraceLog::take(), "") << s.what << ": queries trace nothing";
    }
    // Starting from 1 shows that the 0 was really written.
    u32 size = 1;
    g_stage = 1;
    res_load_stage_collision();
    collision_stage_data(&size);
    EXPECT_EQ(size, 0u) << "a refused file leaves the buffer empty";
    EXPECT_EQ(collide_mesh_by_id(0), nullptr);

    // A stage load leaves the common file in place, but the reset drops both tables, so neither
    // kind of id resolves any more.
    event_tables_reset();
    EXPECT_EQ(collide_mesh_by_id(0), nullptr);
    EXPECT_EQ(collide_mesh_by_id(collide_common_mesh_base), nullptr);
}

}  // namespace
