// The wandering body: a hit on several parts in one frame (damage models, one shot prop per
// part and player, one defeat), no collision in the attract demo, the box walk's turn on a
// corner, its leaving at the camera's path frame, and type data that makes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "part_damage_table.h"
#include "player_records.h"
#include "stage_bonus.h"
#include "task_tree.h"
#include "wandering_body.h"

// Runs the wandering body's task code on a stage fixture, mostly through whole frames. The
// fixture's spawn builds an actor from a small type data record and runs one frame, so a test
// starts with the constructor already done. Tests then set hit flags or the camera globals, run
// another frame and read back the actor, the players and the task list. The box walk is the
// exception: its function is called directly on a plain actor, with no task behind it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

// The spawn record's byte layout as the actor reads it through spawn_data: two bytes, three 16-bit
// values and four floats, 24 bytes in all. Field order and widths must stay as they are.
struct body_data {
    s8 kind;
    s8 variant;
    s16 leave_path;
    s16 leave_frame;
    s16 motion;
    f32 x_low, x_high, z_low, z_high;
};
static_assert(sizeof(body_data) == wandering_body_type_data);

class WanderingBody : public stage_test::Stage {
protected:
    // These globals outlive a test, so each is put back here. Camera path 0 matches none of the
    // leave paths used with valid data below, so a body stays until a test moves the camera.
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0;
        g_area = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_defeat_count = 0;
        for (player_record& p : g_players) p.prop_shots = 0;
        collide_clear_lists();
    }

    // A body as the spawn code makes it, with its constructor run.
    actor* spawn(body_data d, u32 size = wandering_body_type_data) {
        // The actor keeps a pointer to this member, not to the argument, so the data outlives the
        // call. A second spawn overwrites what an earlier body points to.
        data_ = d;
        actor* a = reinterpret_cast<actor*>(task_create(wandering_body_init, sizeof(actor)));
        // Must come before the fields are filled in, since it clears the task's work area.
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[2] = -60.0f;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = size;
        // The constructor runs inside this frame, so flags, position and type data all have to be
        // set by now.
        frame();
        return a;
    }

    body_data data_{};
};

TEST_F(WanderingBody, AHitOnSeveralPartsChangesEachModelAndCountsAShotPropPerPartAndPlayer) {
    actor* a = spawn({ 0, 0, 72, 100, 0, 0, 0, 0, 0 });
    ASSERT_EQ(a->task.update, wandering_body_alive);
    EXPECT_EQ(a->target_index, -1);
    for (s32 limb : { 5, 8, 12, 15 }) EXPECT_EQ(a->parts[limb].part_model, 0u) << limb;
    // Hits are marked twice, on the actor for the frame and on each part with who hit it. Player 0
    // hits parts 1 and 2, player 1 parts 2 and 10, so each scores 2 while the body counts as one
    // defeat.
    a->flags |= actor_hit_this_frame | actor_hit_player0 | actor_hit_player1;
    a->parts[1].part_flags |= actor_part_hit_this_frame | actor_part_hit_player0;
    a->parts[2].part_flags |= actor_part_hit_this_frame | actor_part_hit_player0 | actor_part_hit_player1;
    a->parts[10].part_flags |= actor_part_hit_this_frame | actor_part_hit_player1;
    frame();
    EXPECT_EQ(a->parts[1].part_model, part_damage_entry(part_damage_row(0, 1), 0));
    EXPECT_EQ(a->parts[2].part_model, part_damage_entry(part_damage_row(0, 2), 0));
    EXPECT_EQ(a->parts[10].part_model, part_damage_entry(part_damage_row(0, 10), 0));
    for (s32 p : { 1, 2, 10 }) EXPECT_FALSE(a->parts[p].part_flags & actor_part_hit_this_frame) << p;
    EXPECT_EQ(g_players[0].prop_shots, 2);
    EXPECT_EQ(g_players[1].prop_shots, 2);
    EXPECT_EQ(g_defeat_count, 1);
    EXPECT_FALSE(a->flags & actor_alive);
    EXPECT_EQ(a->task.update, wandering_body_dying);
    EXPECT_EQ(a->model.motion_id, wandering_body_death_motion);
}

TEST_F(WanderingBody, InTheAttractDemoItHasNoCollisionElsewhereItRegistersItsBody) {
    for (u32 scene : { u32(scene_stage_play), u32(scene_attract) }) {
        g_scene = scene;
        collide_clear_lists();
        actor* a = spawn({ 0, 0, 400, 0, 1078, 0, 0, 0, 0 });
        frame();
        const bool demo = scene == scene_attract;
        EXPECT_EQ((a->flags & actor_no_collision) != 0, demo) << scene;
        EXPECT_EQ(a->radius == 0.0f, demo) << scene;
        EXPECT_EQ(collide_registration_count(), demo ? 0u : 1u) << scene;
        // A fresh task tree for the next scene, so the first body can't register beside the
        // second.
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(WanderingBody, TheBoxWalkTurnsOnceAFrameAndTheXBoundWinsOnACorner) {
    struct box_case {
        f32 x, z;
        u32 yaw;
        f32 want_x, want_z;
        s32 turn;
    } cases[] = {
        { -20.0f, 0.0f, 0x1000, -10.0f, 0.0f, -0x100 },   // lowest x, yaw below 0x4000
        { -20.0f, 0.0f, 0x5000, -10.0f, 0.0f, 0x100 },
        { 20.0f, 0.0f, 0xb000, 10.0f, 0.0f, -0x100 },     // highest x, yaw below 0xc000
        { 20.0f, 0.0f, 0xd000, 10.0f, 0.0f, 0x100 },
        { 0.0f, -30.0f, 0x7000, 0.0f, -20.0f, 0x100 },    // lowest z, yaw below 0x8000
        { 0.0f, -30.0f, 0x9000, 0.0f, -20.0f, -0x100 },
        { 0.0f, 30.0f, 0x7000, 0.0f, 20.0f, -0x100 },     // highest z
        { 0.0f, 30.0f, 0x9000, 0.0f, 20.0f, 0x100 },
        { -20.0f, -30.0f, 0x1000, -10.0f, -30.0f, -0x100 },   // corner: x clamps and turns, z waits
        { 20.0f, 30.0f, 0xd000, 10.0f, 30.0f, 0x100 },
        { 0.0f, 0.0f, 0x1234, 0.0f, 0.0f, 0 },             // inside: nothing
    };
    for (const box_case& c : cases) {
        actor a{};
        // The box reuses general actor fields: these two are the low and high x, and jump_target
        // holds the low and high z.
        a.walk_distance = -10.0f;
        a.walk_done = 10.0f;
        a.jump_target[0] = -20.0f;
        a.jump_target[1] = 20.0f;
        a.pos[0] = c.x;
        a.pos[2] = c.z;
        a.angle_y = c.yaw;
        wandering_body_keep_in_box(&a);
        EXPECT_EQ(a.pos[0], c.want_x) << c.x << "," << c.z;
        EXPECT_EQ(a.pos[2], c.want_z) << c.x << "," << c.z;
        // The yaw is unsigned, so the difference is cast to read a left or right turn: 0x1000
        // turning to 0x0f00 gives -0x100.
        EXPECT_EQ(s32(a.angle_y - c.yaw), c.turn) << c.x << "," << c.z;
    }
}

TEST_F(WanderingBody, TurnsOnTheSpotByItsHitPointsSignAndLeavesAtTheCamerasPathFrame) {
    actor* a = spawn({ 0, 1, 73, 40, 0, 0, 0, 0, 0 });
    // Read after the constructor's frame, so the difference below is exactly one frame's turn.
    const u32 yaw = a->angle_y;
    frame();
    EXPECT_EQ(a->angle_y - yaw, u32(-0x40));   // hp 0: the other way
    g_camera_path_id = 72;
    // Well past leave frame 40, but on path 72 instead of 73, so the frame number alone must not
    // end it.
    g_camera_path_frame = 200;
    frame();
    EXPECT_TRUE(a->task.alive);   // another path
    g_camera_path_id = 73;
    g_camera_path_frame = 39;
    frame();
    EXPECT_TRUE(a->task.alive);
    g_camera_path_frame = 40;
    frame();
    EXPECT_EQ(tasks_with(wandering_body_alive), 0u);
}

TEST_F(WanderingBody, TypeDataOutsideTheTablesOrShortMakesNothing) {
    // Each spawn has one fault and is otherwise valid; the last has good values but is 4 bytes
    // short, cutting off z_high.
    spawn({ 0, 3, 0, 0, 0, 0, 0, 0, 0 });                        // variant 3
    spawn({ 99, 0, 0, 0, 0, 0, 0, 0, 0 });                       // no such kind
    spawn({ 0, 0, 0, 0, 0, 0, 0, 0, 0 }, wandering_body_type_data - 4);
    EXPECT_EQ(tasks_with(nullptr), 0u);
}

} // namespace
