// The debris burst and the props' flipbooks: where the pieces start (the prop's world place,
// whatever view it was drawn with), how long they fly, how they bounce or fall through, and
// which models the spark, flash, blast and explosion show, where and how large.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "debris.h"
#include "flipbook_effects.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_draw_recorder.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "wq_math.h"

namespace {

// Spawns debris bursts and flipbook effects from a hand-filled prop record, runs the task tree
// frame by frame and compares the recorded draws and the tasks' own fields with placements rebuilt
// through the same matrix calls. The matrix stack, the random generator, the ground height and the
// camera slots are shared global state. Tests therefore seed the generator before a spawn whose
// random values they check, balance their pushes and pops, and rebuild the task tree between
// cases.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::drawn;
using stage_test::StageFrame;

// Walks the root's first_pre list for live tasks with the given update function. It returns null
// when there is none; with two it records a failure and returns the later one. The cast needs the
// task header to be the first member of Task.
template <class Task>
Task* only_task(task_update_fn update) {
    Task* found = nullptr;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == update && t->alive) {
            EXPECT_EQ(found, nullptr) << "one task expected";
            found = reinterpret_cast<Task*>(t);
        }
    return found;
}

// Builds on a pushed level that starts as identity and pops it again, so the result does not
// depend on the current matrix and the stack is left as it was. The plain function pointer accepts
// only lambdas without captures.
std::vector<f32> top_after(void (*build)()) {
    matrix_push(nullptr);
    matrix_identity();
    build();
    std::vector<f32> m(16);
    matrix_get(m.data());
    matrix_pop(1);
    return m;
}

struct DebrisBurst : ::testing::Test {
    StageFrame stage;
    prop_record prop{};
    f32 ground = 0.0f;
    void SetUp() override {
        // Saved here and restored in TearDown, so a test that stops at a failed ASSERT still gives
        // the height back.
        ground = g_ground_height;
        wqRandomize(7);
    }
    void TearDown() override { g_ground_height = ground; }
};

TEST_F(DebrisBurst, PiecesStartWhereTheyStoodInTheWorldWhateverTheView) {
    // The prop was drawn under a turned, moved view; its saved matrix holds that view.
    const std::vector<f32> view = top_after([] { matrix_translate(0, -2, 5), matrix_rotate_y(3000); });
    const std::vector<f32> world = top_after([] { matrix_translate(10, 0, -20), matrix_rotate_y(16384); });
    // Composes view and world the way a draw would, so the saved matrix does not hold the prop's
    // world place directly.
    matrix_set(view.data());
    matrix_multiply(world.data());
    matrix_get(prop.world_matrix);
    // The view is put back on top, so that at the spawn the current matrix is the one the saved
    // matrix was built under.
    matrix_set(view.data());
    prop.anim.tree = 6;
    debris_spawn(&prop);
    // The spawn must pop what it pushed.
    EXPECT_EQ(matrix_depth(), 0u);
    debris_task* d = only_task<debris_task>(debris_run);
    ASSERT_NE(d, nullptr);
    for (u32 i : { 0u, 4u, 11u, 14u }) {
        const debris_piece& piece = g_debris_pieces[i];
        matrix_push(nullptr);
        matrix_set(world.data());
        // Offsets are stored in thousandths: 1500 means 1.5 units in the prop's own space.
        matrix_translate(piece.offset[0] / 1000.0f, piece.offset[1] / 1000.0f, piece.offset[2] / 1000.0f);
        matrix_rotate_z(piece.angles[2]), matrix_rotate_y(piece.angles[1]), matrix_rotate_x(piece.angles[0]);
        f32 want[16];
        matrix_get(want);
        matrix_identity();
        // The turns are compared as matrices because different angle triples can describe the same
        // rotation.
        matrix_rotate_z(d->angles[i][2]), matrix_rotate_y(d->angles[i][1]), matrix_rotate_x(d->angles[i][0]);
        f32 turned[16];
        matrix_get(turned);
        matrix_pop(1);
        for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(d->positions[i][c], want[12 + c], 1e-3f) << "piece " << i;
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(turned[4 * r + c], want[4 * r + c], 2e-3f) << "piece " << i;
        // Out along the piece's direction at 0.1 to 0.3 a frame, and up at 1.
        EXPECT_EQ(d->velocities[i][1], 1.0f);
        // Pieces fan out in steps of 4096, a sixteenth of a turn: piece 4 points at a quarter
        // turn, with sine 1 and cosine 0.
        const f32 s = wqSin(angle_to_radians(s32(i) * 4096)), c = wqCos(angle_to_radians(s32(i) * 4096));
        // Where the sine is almost zero, the division would say nothing about the speed; piece 0
        // is such a case.
        if (std::fabs(s) > 0.01f) {
            EXPECT_NEAR(std::fabs(d->velocities[i][0] / s), 0.2f, 0.1001f) << i;
        }
        if (std::fabs(c) > 0.01f) {
            EXPECT_NEAR(std::fabs(d->velocities[i][2] / c), 0.2f, 0.1001f) << i;
        }
        // Spins are indexed by axis and then piece, the other way round from positions and
        // velocities.
        for (u32 axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(d->spins[axis][i]), 1024) << i;
    }
    // Five draws a piece, no more: replays depend on the generator's order.
    const int next = wqRand(0, 32767);
    wqRandomize(7);
    for (u32 k = 0; k < 5 * debris_piece_count; ++k) wqRand(0, 32767);
    EXPECT_EQ(next, wqRand(0, 32767));
}

TEST_F(DebrisBurst, PiecesShowOnSeventyThreeFramesInTheirSet) {
    for (const auto& [tree, first] : { std::pair{ 0, 6847u }, std::pair{ 6, 6886u } }) {
        task_free_all();
        task_start_tree(nullptr);
        prop.anim.tree = tree;
        // Ones at elements 0, 5, 10 and 15: an identity matrix, so the prop stands at the origin.
        for (u32 k = 0; k < 16; ++k) prop.world_matrix[k] = (k % 5 == 0) ? 1.0f : 0.0f;
        debris_spawn(&prop);
        std::vector<u32> counts;
        std::vector<drawn> first_frame;
        // Runs past the expected 73 frames, so that the frames after the end can be checked to be
        // empty.
        for (u32 f = 0; f < 80; ++f) {
            const std::vector<drawn> d = stage.frame();
            if (f == 0) first_frame = d;
            counts.push_back(u32(d.size()));
        }
        u32 shown = 0;
        while (shown < counts.size() && counts[shown] == debris_piece_count) ++shown;
        EXPECT_EQ(shown, u32(debris_frames)) << tree;
        for (u32 f = shown; f < counts.size(); ++f) EXPECT_EQ(counts[f], 0u) << tree << " frame " << f;
        ASSERT_EQ(first_frame.size(), debris_piece_count);
        EXPECT_EQ(first_frame[0].model, first) << tree;
        // Both sets are laid out alike: piece 1 is 7 models and piece 12 is 14 models after the
        // first, and the second set starts 39 later.
        EXPECT_EQ(first_frame[1].model, tree == 0 ? 6854u : 6893u);
        EXPECT_EQ(first_frame[12].model, tree == 0 ? 6861u : 6900u);
    }
}

TEST_F(DebrisBurst, WithNoRoomOnTheMatrixStackNoPiecesAreShownAtTheOrigin) {
    // Pushes until the stack refuses, so the spawn finds no level to work out the places on.
    while (matrix_push(nullptr)) {}
    prop.anim.tree = 0;
    debris_spawn(&prop);
    // The stack is usable again before the frame runs, so an empty record means that the task
    // itself holds its pieces back.
    matrix_init_stack(matrix_stack_capacity);
    ASSERT_NE(only_task<debris_task>(debris_run), nullptr);
    EXPECT_TRUE(stage.frame().empty());
}

TEST_F(DebrisBurst, PiecesBounceOffTheGroundUnlessTheVariantIs99) {
    g_ground_height = 2.0f;
    const struct {
        s8 variant;
        f32 y, vy;
    } cases[] = {
        { 0, 3.0f, 0.8f },          // resting height ground + 1, speed turned up and damped
        { 99, 2.01f, -1.0f },       // falls through
    };
    for (const auto& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        prop.variant = c.variant;
        prop.anim.tree = 0;
        debris_spawn(&prop);
        debris_task* d = only_task<debris_task>(debris_run);
        ASSERT_NE(d, nullptr);
        for (u32 i = 0; i < debris_piece_count; ++i) {
            // Just above the resting height of 2 + 1 = 3. Falling by 1 gives 2.01: variant 0 is
            // put back to 3 with its speed reversed to 0.8, while variant 99 keeps 2.01 and goes
            // on at -1. The spawn's random values are overwritten so the numbers are exact.
            d->positions[i][1] = 3.01f;
            d->velocities[i][1] = -1.0f + debris_gravity;   // -1 after this frame's pull
        }
        stage.frame();
        EXPECT_NEAR(d->positions[5][1], c.y, 1e-5f) << int(c.variant);
        EXPECT_NEAR(d->velocities[5][1], c.vy, 1e-5f) << int(c.variant);
    }
}

// The flipbooks, each from its spawn to its end, under a turned view.
struct Flipbooks : ::testing::Test {
    StageFrame stage;
    f32 focal = 0.0f;
    void SetUp() override {
        focal = g_focal_scale;
        // Each slot gets an identity world matrix and a zero pose, so that view space and world
        // space agree until a test changes a slot.
        for (camera_slot& s : g_camera_slots) {
            std::memset(s.world, 0, sizeof s.world);
            s.world[0] = s.world[5] = s.world[10] = s.world[15] = 1.0f;
            s.pose = camera_eye{};
        }
        g_camera_index = 0;
        g_players[0].aim_x = g_players[0].aim_y = 0.0f;
    }
    void TearDown() override { g_focal_scale = focal; }
    // The models shown frame by frame until a frame shows none, each frame's matrix kept.
    std::vector<drawn> play(const std::vector<f32>& view) {
        std::vector<drawn> out;
        // The limit stops the loop for an effect that does not end; the longest book here has 29
        // models.
        for (u32 f = 0; f < 60; ++f) {
            stage_test::g_drawn.clear();
            // Set anew before each run, because the tasks draw under whatever matrix is on top.
            matrix_set(view.data());
            task_run_tree(task_get_root());
            if (stage_test::g_drawn.empty()) break;
            EXPECT_EQ(stage_test::g_drawn.size(), 1u);
            out.push_back(stage_test::g_drawn[0]);
        }
        return out;
    }
};

TEST_F(Flipbooks, EachShowsItsModelsOnceAndEnds) {
    prop_record prop{};
    prop.position[0] = 1, prop.position[1] = 2, prop.position[2] = -30;
    // Equal to the world z, as it should be for an unturned camera at the origin.
    prop.head.view_pos[2] = -30;
    // Only the pose yaw changes, not the slot's world matrix: the explosion takes its yaw from
    // here while the aim point stays straight ahead.
    g_camera_slots[0].pose.angle[1] = 12345;
    wqRandomize(3);
    // Learns the first number after seed 3. The blast's entry seeds with 3 again right before its
    // spawn, so its yaw must be that number.
    const s32 blast_yaw = wqRand(0, 32767);
    const std::vector<f32> view = top_after([] { matrix_rotate_y(5000), matrix_rotate_x(-2000); });
    const struct {
        const char* what;
        void (*spawn)(const prop_record*);
        u32 first, last;
        f32 scale;
        s32 yaw;   // -1: a billboard
    } cases[] = {
        { "spark", [](const prop_record* p) { spark_spawn_at_aim(0, p, 2.0f); }, 3689, 3702, 3.0f, -1 },
        { "flash", [](const prop_record* p) { flash_spawn_at_aim(0, p); }, 2364, 2384, 1.0f, -1 },
        { "blast", [](const prop_record* p) { wqRandomize(3); blast_spawn(p); }, 5037, 5065, 1.5f, blast_yaw },
        { "explosion", [](const prop_record* p) { explosion_spawn(p->position[0], p->position[1], p->position[2]); }, 2351, 2362, 8.0f, 12345 },
    };
    for (const auto& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        c.spawn(&prop);
        const std::vector<drawn> shown = play(view);
        // One frame for each model: 14 for the spark, 21 for the flash, 29 for the blast and 12
        // for the explosion.
        ASSERT_EQ(shown.size(), c.last - c.first + 1) << c.what;
        for (u32 k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k].model, c.first + k) << c.what;
        const drawn& d = shown[0];
        // The turn: none left for a billboard, else the yaw under the view.
        matrix_push(nullptr);
        matrix_set(view.data());
        // A billboard stands at the aim point: with the aim centred and an unturned camera,
        // straight ahead at the prop's depth.
        if (c.yaw < 0) matrix_translate(0.0f, 0.0f, prop.position[2]), matrix_clear_rotation();
        else matrix_translate(prop.position[0], prop.position[1], prop.position[2]), matrix_rotate_y(c.yaw);
        // The scale comes last so that it enlarges the model without moving its place.
        matrix_scale(c.scale, c.scale, c.scale);
        f32 want[16];
        matrix_get(want);
        matrix_pop(1);
        for (u32 k = 0; k < 16; ++k) EXPECT_NEAR(d.m[k], want[k], 1e-4f) << c.what << " element " << k;
    }
}

TEST_F(Flipbooks, TheAimPointIsThePlayersAimAtTheDepthInTheCameraWorld) {
    // Camera rolled about z (cos 0.6, sin 0.8) and moved to (1, 2, 3).
    const f32 world[16] = { 0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 };
    std::memcpy(g_camera_slots[2].world, world, sizeof world);
    // The other slots are still identity, so reading the wrong one would give a different point.
    g_camera_index = 2;
    // At depth 10 the aim of (100, 50) becomes 100 * 10 / 500 = 2 and 50 * 10 / 500 = 1, the view
    // point used below.
    g_focal_scale = 500.0f;
    g_players[1].aim_x = 100.0f;
    g_players[1].aim_y = 50.0f;
    // View point (2, 1, -10): world (1.2 - 0.8 + 1, 1.6 + 0.6 + 2, -10 + 3), then z taken from the prop.
    f32 at[3] = {};
    ASSERT_TRUE(flipbook_aim_point(1, -10.0f, 7.0f, at));
    EXPECT_NEAR(at[0], 1.4f, 1e-5f);
    EXPECT_NEAR(at[1], 4.2f, 1e-5f);
    // The camera transform alone would give z = -7; the prop's own 7 replaces it.
    EXPECT_EQ(at[2], 7.0f);

    prop_record prop{};
    prop.head.view_pos[2] = -10.0f;
    prop.position[2] = 7.0f;
    flash_spawn_at_aim(1, &prop);
    spark_spawn(1, -10.0f, 7.0f, 1.0f);
    u32 made = 0;
    // Both spawns must arrive at the point worked out above. The loop also counts the tasks, since
    // an empty list would otherwise pass without a check.
    for (task_header* t = task_get_root()->first_pre; t; t = t->next, ++made) {
        const flipbook_task& f = *reinterpret_cast<const flipbook_task*>(t);
        EXPECT_NEAR(f.position[0], 1.4f, 1e-5f);
        EXPECT_NEAR(f.position[1], 4.2f, 1e-5f);
        EXPECT_EQ(f.position[2], 7.0f);
    }
    EXPECT_EQ(made, 2u);
    // No third player: nothing is made.
    task_free_all();
    task_start_tree(nullptr);
    // Indices 2 and 5 name no player, so both spawns must return without leaving a task in the
    // tree.
    spark_spawn(2, -10.0f, 7.0f, 1.0f);
    flash_spawn_at_aim(5, &prop);
    EXPECT_EQ(task_get_root()->first_pre, nullptr);
}

} // namespace
