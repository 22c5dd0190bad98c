// Scene humans: the part list read from the event data, the six behaviours on the stage
// timeline and the two forms of the end. The camera sits at the origin; motions not in the bank
// have 0 frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "game_state.h"
#include "scene_human.h"
#include "stage_services.h"
#include "stage_view_camera.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr u32 kStageFile = 3;

class SceneHuman : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        event_tables_reset();
        g_ground_height = 0.0f;
        g_camera_path_id = 7;
        g_camera_path_frame = 0;
        g_stage_mode_flags = 0;
        g_game_mode = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
    }
    void TearDown() override {
        event_tables_reset();
        Stage::TearDown();
    }

    human_type_record record(s8 behaviour) {
        human_type_record r{};
        r.character = 32;
        r.behaviour = behaviour;
        r.end_path = 7;
        r.end_frame = 500;
        r.first_motion = 900;
        return r;
    }
    actor* spawn(const human_type_record& r, u32 flags = actor_alive, s16 clock = 0, f32 y = 0.0f) {
        data_ = r;
        actor* a = reinterpret_cast<actor*>(task_create(human_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = flags;
        a->hp = clock;
        a->pos[1] = y;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = human_type_data;
        walk();
        ref_ = actor_ref_to(a);
        return a;
    }
    static void walk() { task_run_tree(task_get_root()); }
    bool gone() const { return actor_ref_get(ref_) == nullptr; }
    static human_block& block(actor* a) { return *human_block_of(a); }

    human_type_record data_{};
    actor_ref ref_{};
};

TEST_F(SceneHuman, APartListIsReadOnlyFromAGoodAddressWithAnEnd) {
    // Stage buffer: a list of three parts ended by -1 at word 0, then 81 entries of 7 and an
    // end: from word 2 that end lies past the limit of 64 entries.
    std::vector<s16> halves = { 40, 41, 42, -1 };
    halves.resize(4 + 81, 7);
    halves.push_back(-1);
    ASSERT_EQ(event_tables_place_stage(kStageFile, halves.data(), u32(halves.size() * 2)), 1u);
    const u32 end_of_data = event_stage_address + u32(halves.size() * 2);
    struct Case {
        u32 address;
        bool list;
    };
    const Case cases[] = {
        { event_stage_address, true },
        { 0, false },                                // none
        { 0x1234, false },                           // not an address
        { event_stage_address + 8, false },          // runs past the limit before its end
        { event_stage_address + 40, false },         // its end is entry 66
        { event_stage_address + 44, true },          // its end is entry 64, the last read
        { end_of_data + 64, false },                 // beyond what was loaded
        { event_stage_address + 2, false },          // not word-aligned
    };
    for (const Case& c : cases) EXPECT_EQ(human_part_list_at(c.address) != nullptr, c.list) << std::hex << c.address;
    EXPECT_EQ(human_part_list_at(event_stage_address)[2], 42);

    // A human whose address does not resolve is made all the same, with no part list.
    human_type_record r = record(0);
    r.part_list = 0x1234;
    actor* a = spawn(r);
    EXPECT_FALSE(gone());
    EXPECT_EQ(a->model.part_list, nullptr);
}

TEST_F(SceneHuman, ABadBehaviourOrShortTypeDataMakesNothing) {
    for (s8 behaviour : { s8(6), s8(-1) }) {
        spawn(record(behaviour));
        EXPECT_TRUE(gone()) << int(behaviour);
    }
}

TEST_F(SceneHuman, PlayAndDelayedStart) {
    actor* a = spawn(record(0), actor_alive, 25);
    EXPECT_EQ(a->task.update, human_update_play);
    EXPECT_EQ(a->model.motion_id, 900);
    walk();
    EXPECT_EQ(a->model.motion_id, 900);   // never changes motion
    EXPECT_EQ(a->model.frame_counter, 27);   // from the spawn clock, one frame a walk

    human_type_record r = record(0);
    r.delay = 3;
    r.hold_a = 905;
    actor* d = spawn(r);
    for (s32 f = 0; f < 3; ++f) {
        EXPECT_EQ(d->task.update, human_update_delayed) << f;
        walk();
    }
    EXPECT_EQ(d->task.update, human_update_play);
    EXPECT_EQ(d->model.motion_id, 905);
}

TEST_F(SceneHuman, HoldAndReleaseInOneFrameEndFrozen) {
    human_type_record r = record(2);
    r.hold_a = 7;
    r.hold_b = 100;
    r.release_path = 7;
    r.release_frame = 50;
    actor* a = spawn(r);
    EXPECT_EQ(block(a).frozen, 1);
    g_camera_path_frame = 50;
    walk();
    EXPECT_EQ(block(a).frozen, 0);
    const s32 clock = a->model.frame_counter;
    walk();
    EXPECT_EQ(a->model.frame_counter, clock + 1);
    g_camera_path_frame = 100;   // both points reached
    walk();
    EXPECT_EQ(block(a).frozen, 1);
}

TEST_F(SceneHuman, ADropSpawnedBelowTheGroundLandsInItsFirstFallingFrame) {
    actor* a = spawn(record(3), actor_alive, 0, -5.0f);
    EXPECT_EQ(a->pos[1], 0.0f);
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(block(a).frozen, 0);   // landed: the motion starts
}

TEST_F(SceneHuman, TheEndWaitsForItsFlagExceptInTheFall) {
    struct Case {
        s8 behaviour;
        u32 flags;
        bool ends_by_path;
    };
    const Case cases[] = { { 0, actor_alive, true },
                           { 0, actor_alive | human_spawn_flag_event_end, false },
                           { 5, actor_alive | human_spawn_flag_event_end, true } };
    for (const Case& c : cases) {
        human_type_record r = record(c.behaviour);
        r.end_path = 9;   // the flag number, or path 9
        r.end_frame = 20;
        g_camera_path_id = 9;
        g_camera_path_frame = 0;
        g_event_flags[9] = 0;
        spawn(r, c.flags);
        ASSERT_FALSE(gone());
        g_camera_path_frame = 20;
        walk();
        EXPECT_EQ(gone(), c.ends_by_path) << int(c.behaviour) << " " << c.flags;
        if (!gone()) {
            g_event_flags[9] = 1;
            walk();
            EXPECT_TRUE(gone());
        }
    }
}

} // namespace
