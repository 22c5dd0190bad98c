// The stage-dressing object types: the burning car's timing and the skip, the wreck waiting on
// camera path 63, the static lists' end, the route switch's toggles and its end with the area,
// and bad variants from data.
#include "stage_fixture.h"

#include <cstring>

#include "game_state.h"
#include "stage_set_common.h"
#include "skip_prompt.h"
#include "stage_dressing.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// Each test makes an actor by hand, points its task at an update function and steers it through
// globals: the camera path and frame, the event flags, the skip prompt, the area. One frame()
// walks the task tree and then frees what ended, so a test takes the task's serial first and
// afterwards asks the heap whether the task still exists. Draws pile up in g_draws over frames
// until a test clears it, so a count covers all the frames since the last clear. The last test
// calls the flag and spawn-data helpers directly, without a tree.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class StageDressing : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_skip_prompt_used = 0;
        g_area = 3;
        // Starts at 1 so that the route switch's first frame, which must leave 0, makes a visible
        // change.
        g_route_choice = 1;
    }
    void TearDown() override {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_skip_prompt_used = 0;
        g_area = 0;
        g_route_choice = 0;
        Stage::TearDown();
    }
    // The data pointer is stored as given, so the caller's array has to outlive the frames that
    // read it.
    static actor* spawn(task_update_fn first, u16 param, const u8* data = nullptr, u32 size = 0) {
        actor* a = make_actor(0, 0);
        a->spawn_param = param;
        a->spawn_data = data;
        a->spawn_data_size = size;
        a->task.update = first;
        return a;
    }
    // A freed block must not be read, so the heap is asked whether this address still holds the
    // task with that serial.
    static bool alive(actor* a, u32 serial) { return task_checked(&a->task, serial) != nullptr; }
    static u32 drawn(u32 model) { return u32(draws_of(model).size()); }
};

TEST_F(StageDressing, ACarSpawnedAfterFrame190BurnsOnItsFirstFrame) {
    g_camera_path_frame = 250;
    actor* a = spawn(car_prop_run, 0);
    frame();
    EXPECT_EQ(drawn(car_body_model), 0u);
    EXPECT_EQ(drawn(wreck_body_model), 1u);
    EXPECT_EQ(drawn(5283 + 1), 1u);   // first burning frame counts 1
    EXPECT_EQ(a->task.update, car_prop_burning_run);
}

TEST_F(StageDressing, ACarDrivesUntil190ThenBurnsUntilFlag0) {
    actor* a = spawn(car_prop_run, 1);
    const u32 serial = a->task.serial;
    // Frames 100 to 189 make 90 walks, and each adds one car body to the uncleared record. The
    // loop leaves the path frame at 190, where the burning starts.
    for (g_camera_path_frame = 100; g_camera_path_frame < 190; ++g_camera_path_frame) frame();
    EXPECT_EQ(drawn(car_body_model), 90u);
    EXPECT_EQ(drawn(wreck_body_model), 0u);
    g_draws.clear();
    // These 45 frames count 1 to 45: 1 to 39 show 5283 + count, 40 shows 7652 + 0, and 45 shows
    // 7652 + 5.
    for (u32 i = 0; i < 45; ++i, ++g_camera_path_frame) frame();
    EXPECT_EQ(drawn(car_body_model), 0u);
    EXPECT_EQ(drawn(wreck_body_model), 45u);
    // 39 frames of the start flames, then the loop from 7652 + (40 mod 40).
    EXPECT_EQ(drawn(5283 + 39), 1u);
    EXPECT_EQ(drawn(7652 + 0), 1u);
    EXPECT_EQ(drawn(7652 + 5), 1u);
    g_event_flags[0] = 1;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(StageDressing, TheSkipPromptBurnsTheCarAtOnce) {
    g_camera_path_frame = 20;
    actor* a = spawn(car_prop_run, 0);
    frame();
    EXPECT_EQ(a->task.update, car_prop_run);
    g_skip_prompt_used = 1;
    g_draws.clear();
    frame();
    EXPECT_EQ(drawn(car_body_model), 1u);   // drawn this frame, burning from the next
    EXPECT_EQ(a->task.update, car_prop_burning_run);
    g_draws.clear();
    frame();
    EXPECT_EQ(drawn(wreck_body_model), 1u);
}

TEST_F(StageDressing, AWreckWaitsForPath63AndStartsAtOnceWhenItsFrameHasPassed) {
    actor* a = spawn(wreck_prop_init, 0);
    const u32 serial = a->task.serial;
    g_camera_path_id = 62;
    g_camera_path_frame = 700;
    // Path frame 700 alone must not start the wreck: on path 62 the timer stays 0.
    frame();
    frame();
    EXPECT_EQ(a->timer, 0);
    // The 2 is the total of both waiting frames. frame() itself does not advance g_frame_count, so
    // both fall on the same model number.
    EXPECT_EQ(drawn(5070 + g_frame_count % 15), 2u);   // burning while it waits
    g_camera_path_id = wreck_wait_path;
    frame();
    EXPECT_EQ(a->timer, 1);
    g_draws.clear();
    frame();
    EXPECT_EQ(drawn(wreck_body_model), 1u);
    EXPECT_EQ(g_draws.size(), 1u);   // rolling: no fire
    g_camera_path_frame = 725;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(StageDressing, TheWreckInTheAttractSceneStandsUntilPath8) {
    g_scene = scene_attract;
    actor* a = spawn(wreck_prop_init, 1);
    const u32 serial = a->task.serial;
    frame();
    EXPECT_EQ(a->task.update, wreck_prop_attract_run);
    EXPECT_FLOAT_EQ(a->pos[0], -1021.894f);
    EXPECT_EQ(a->angle_y, 32768u);
    // Angles are kept in 16 bits with 65536 to a full turn, so -2607 is stored as 62929.
    EXPECT_EQ(a->angle_x, u32(-2607) & 0xFFFF);
    g_camera_path_id = wreck_attract_end_path;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(StageDressing, AStaticListDrawsItsRowsUntilItsPathFrame) {
    // The two words are the ending path and frame: at 40 and 299 the list still draws, at 40 and
    // 300 it ends.
    const s16 data[2] = { 40, 300 };
    actor* a = spawn(stage_prop_list_run, 1, reinterpret_cast<const u8*>(data), sizeof data);
    const u32 serial = a->task.serial;
    g_camera_path_id = 40;
    g_camera_path_frame = 299;
    frame();
    EXPECT_EQ(drawn(2419), 4u);
    EXPECT_EQ(drawn(2420), 2u);
    // draws_of returns a temporary vector, so the row is copied out before that vector is
    // destroyed.
    const draw first = draws_of(2420)[0];
    EXPECT_FLOAT_EQ(first.matrix[12], -202.8f);
    g_camera_path_frame = 300;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(StageDressing, VariantsOutsideTheTablesEndAndDrawNothing) {
    const task_update_fn firsts[] = { stage_prop_list_run, wreck_prop_init, car_prop_run };
    const u16 bad[] = { 3, 2, 2 };
    for (u32 i = 0; i < 3; ++i) {
        actor* a = spawn(firsts[i], bad[i]);
        const u32 serial = a->task.serial;
        frame();
        EXPECT_FALSE(alive(a, serial)) << i;
    }
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(StageDressing, TwoHitsOnTheSwitchGiveChoice0AndItEndsWithTheArea) {
    actor* a = spawn(route_switch_init, 0);
    const u32 serial = a->task.serial;
    frame();
    EXPECT_EQ(g_route_choice, 0);
    EXPECT_EQ(a->flags, actor_alive);
    a->flags |= actor_hit_this_frame;
    frame();
    EXPECT_EQ(g_route_choice, 1);
    // The switch has to consume the hit itself; a flag left set would toggle the route again on
    // the next frame.
    EXPECT_EQ(a->flags & actor_hit_this_frame, 0u);
    a->flags |= actor_hit_this_frame;
    frame();
    EXPECT_EQ(g_route_choice, 0);
    frame();
    EXPECT_EQ(g_route_choice, 0);   // no hit, no toggle
    // Four frames have run, the one that began in route_switch_init included, yet only three draws
    // are expected.
    EXPECT_EQ(drawn(route_switch_model), 3u);
    g_area = 4;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST(SetPieceData, FlagNumbersAndTypeDataOutsideTheirRangesAreRefused) {
    // Filling with 7 tells a refused read, which gives 0, from a real one, and shows up any stray
    // write by the two refused sets.
    std::memset(g_event_flags, 7, sizeof g_event_flags);
    EXPECT_EQ(set_piece_flag(-1), 0);
    EXPECT_EQ(set_piece_flag(256), 0);
    EXPECT_EQ(set_piece_flag(255), 7);
    set_piece_flag_set(256, 1);
    set_piece_flag_set(-1, 1);
    for (u8 f : g_event_flags) EXPECT_EQ(f, 7);
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    actor a{};
    const u8 data[6] = { 1, 2, 3, 4, 5, 6 };
    a.spawn_data = data;
    a.spawn_data_size = 6;
    // Offset 4 plus 2 bytes ends exactly at size 6, so it is accepted; bytes 5 and 6 read
    // little-endian give 0x0605. Four bytes from there would need size 8, so the fallback 9 comes
    // back.
    EXPECT_EQ(set_piece_data_as<u16>(a, 4, 9), 0x0605);
    EXPECT_EQ(set_piece_data_as<u32>(a, 4, 9), 9u);          // runs past the end
    // 0xFFFFFFFE + 4 wraps to 2, which a plain sum-against-size check would accept as lying within
    // the 6 bytes.
    EXPECT_EQ(set_piece_data_as<u32>(a, 0xFFFFFFFEu, 9), 9u);  // would wrap in 32 bits
}

} // namespace
