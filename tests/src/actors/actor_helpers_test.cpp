// The small routines that actor classes share: free target entries, spline weights, screen
// offsets and overlap, the point-in-front test, the carrier transform and the splash effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "actor_frames.h"
#include "actor_record.h"
#include "actor_screen.h"
#include "framework_services.h"
#include "game_update.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "spline_weights.h"
#include "splash_effect.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "user_data.h"
#include "src/task_heap_environment.h"

namespace {

// The initializer runs before main and registers the task heap for the whole test program.
// GoogleTest takes ownership of the environment, so nothing here deletes it; the variable exists
// just to make the call happen.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST(TargetSlotsFree, CountsTheEmptyEntries) {
    actor owner{};
    for (auto& e : g_target_table) e = nullptr;
    EXPECT_EQ(target_slots_free_count(), 16u);
    // First, middle and last entry, so a count that misses either end of the table gives the wrong
    // number: 16 - 3 = 13.
    g_target_table[0] = g_target_table[7] = g_target_table[15] = &owner;
    EXPECT_EQ(target_slots_free_count(), 13u);
    for (auto& e : g_target_table) e = &owner;
    EXPECT_EQ(target_slots_free_count(), 0u);
    // The table is global and owner is a local, so the entries must be emptied before the test
    // returns or they would point at a dead actor.
    for (auto& e : g_target_table) e = nullptr;
}

TEST(SplineQuadraticWeights, EndsAndMiddleAndTheirSum) {
    struct Case { f32 t, w0, w1, w2; };
    // The values follow w0 = (1 - t)^2 / 2, w2 = t^2 / 2 and w1 = 1 - w0 - w2. For t = 0.25 that
    // is 0.5625 / 2 = 0.28125, 0.0625 / 2 = 0.03125 and the remaining 0.6875.
    static const Case cases[] = {
        { 0.0f, 0.5f, 0.5f, 0.0f }, { 1.0f, 0.0f, 0.5f, 0.5f }, { 0.5f, 0.125f, 0.75f, 0.125f }, { 0.25f, 0.28125f, 0.6875f, 0.03125f },
    };
    for (const Case& c : cases) {
        f32 w[3];
        spline_quadratic_weights(c.t, w);
        EXPECT_FLOAT_EQ(w[0], c.w0) << c.t;
        EXPECT_FLOAT_EQ(w[1], c.w1) << c.t;
        EXPECT_FLOAT_EQ(w[2], c.w2) << c.t;
    }
    // Weights that sum to 1 make the result a true average: three equal control points give back
    // that same point at any t.
    for (int i = 0; i <= 64; ++i) {
        f32 w[3];
        spline_quadratic_weights(f32(i) / 64.0f, w);
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-6f) << i;
    }
}

// Fixes the global focal scale at 480, on which the expected pixels depend, and puts the old value
// back for later tests.
class ActorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_focal_scale;
        g_focal_scale = 480.0f;
    }
    void TearDown() override { g_focal_scale = saved_; }
    f32 saved_ = 0;
};

TEST_F(ActorScreen, OffsetsFromTheCentreAndOffScreenBehindTheEye) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case { f32 x, y, z; s32 sx, sy; };
    // The first row works out as 10 * 480 / -20 = -240 and -5 * 480 / -20 = 120; in the third,
    // -0.7 and 0.7 both become 0. NaN compares false with everything, so a check that merely
    // rejects z >= 0 would let it through. In the last row the quotient is about -4.8e32, far
    // outside s32, so it has to be clamped before the conversion.
    static const Case cases[] = {
        { 10.0f, -5.0f, -20.0f, -240, 120 },       // in front: x * f / z, truncated toward zero
        { 1.0f, 1.0f, -3.0f, -160, -160 },
        { 0.7f, -0.7f, -480.0f, 0, 0 },
        { 10.0f, 5.0f, 20.0f, actor_screen_off, actor_screen_off },   // behind the camera
        { 10.0f, 5.0f, 0.0f, actor_screen_off, actor_screen_off },    // level with the eye: no division by 0
        { 10.0f, 5.0f, nan, actor_screen_off, actor_screen_off },
        { 1.0f, -1.0f, -1e-30f, -actor_screen_off, actor_screen_off },   // just in front: clamped, no overflow
    };
    for (const Case& c : cases) {
        actor a{};
        a.view_pos[0] = c.x, a.view_pos[1] = c.y, a.view_pos[2] = c.z;
        EXPECT_EQ(actor_screen_x(a), c.sx) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(actor_screen_y(a), c.sy) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(ActorScreen, ViewMarginOverlapsTheScreenAndNothingBehind) {
    // f = 480 and z = -10: one unit across is 48 pixels; the screen's edge x = 320 lies at
    // 6.67 units, y = 240 at 5 units.
    struct Case { f32 x, y, z, radius; u32 in; };
    // The radius moves the near edge of the square toward the centre: 7.5 - 1 = 6.5 is inside
    // 6.67, while 7.7 - 1 = 6.7 is outside. Vertically 5.9 - 1 = 4.9 is inside 5 and 6.1 - 1 = 5.1
    // is not.
    static const Case cases[] = {
        { 0, 0, -10, 1, 1 },
        { 7.5f, 0, -10, 1, 1 },      // centre off the right edge, the square reaches back in
        { 7.7f, 0, -10, 1, 0 },
        { -7.5f, 0, -10, 1, 1 },
        { 0, 5.9f, -10, 1, 1 },
        { 0, -6.1f, -10, 1, 0 },
        { 0, 0, 10, 1000, 0 },       // behind the camera, whatever its size
        { 0, 0, 0, 1000, 0 },
    };
    for (const Case& c : cases) {
        actor a{};
        // This test reads prev_view_pos, unlike the screen offsets, which read view_pos.
        a.prev_view_pos[0] = c.x, a.prev_view_pos[1] = c.y, a.prev_view_pos[2] = c.z;
        a.radius = c.radius;
        EXPECT_EQ(actor_in_view_margin(a), c.in) << c.x << "," << c.y << "," << c.z << " r " << c.radius;
    }
}

class ActorFrames : public ::testing::Test {
protected:
    // Starts each test with an empty matrix stack, so a depth of 0 at the end shows that the
    // routine popped whatever it pushed.
    void SetUp() override { matrix_init_stack(32); }
};

TEST_F(ActorFrames, PointInFrontOfAFrame) {
    const f32 origin[3] = { 5, 1, -7 };
    const f32 ahead[3] = { 5, 1, -3 };    // +z of the origin
    const f32 behind[3] = { 5, 1, -9 };
    struct Case { s32 x, y, z; u32 ahead, behind; };
    // 0x10000 is a whole turn, so 0x8000 is half of one. A half turn about x or y reverses the z
    // axis and swaps the two answers.
    static const Case cases[] = {
        { 0, 0, 0, 1, 0 },
        { 0, 0x8000, 0, 0, 1 },      // turned round
        { 0, 0, 0x4000, 1, 0 },      // a roll keeps the z axis
        { 0x8000, 0, 0, 0, 1 },      // pitched over
        { 0, 0x10000, 0, 1, 0 },     // whole turns wrap
    };
    for (const Case& c : cases) {
        const s32 angles[3] = { c.x, c.y, c.z };
        EXPECT_EQ(math_point_in_front(angles, origin, ahead), c.ahead) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(math_point_in_front(angles, origin, behind), c.behind) << c.x << "," << c.y << "," << c.z;
    }
    EXPECT_EQ(matrix_depth(), 0u);
}

// Placing a rider in the world after the transform draws it exactly where the carrier's
// frame put it.
TEST_F(ActorFrames, LocalToWorldKeepsTheRidersPlace) {
    struct Case { f32 carrier[3]; u32 carrier_angles[3]; f32 local[3]; u32 local_angles[3]; };
    static const Case cases[] = {
        { { 10, 0, 5 }, { 0, 0x4000, 0 }, { 0, 0, 2 }, { 0, 0x1000, 0 } },
        { { -3, 2, 8 }, { 0x0800, 0x2000, 0x0400 }, { 1.5f, 0.5f, -2 }, { 0x0200, 0xC000, 0x0100 } },
        { { 0, 0, 0 }, { 0xF000, 0x9000, 0x0300 }, { 0, 3, 0 }, { 0x0C00, 0x0100, 0xFE00 } },
    };
    for (const Case& c : cases) {
        actor carrier{}, rider{};
        std::memcpy(carrier.pos, c.carrier, sizeof carrier.pos);
        carrier.angle_x = c.carrier_angles[0], carrier.angle_y = c.carrier_angles[1], carrier.angle_z = c.carrier_angles[2];
        std::memcpy(rider.pos, c.local, sizeof rider.pos);
        rider.angle_x = c.local_angles[0], rider.angle_y = c.local_angles[1], rider.angle_z = c.local_angles[2];
        f32 expected[16];
        // Applying the carrier and then the rider to one matrix gives the rider's frame inside the
        // carrier's. The rotation order x, z, y is part of the convention and has to match the
        // rebuild below; another order would give a different matrix from the same angles.
        matrix_identity();
        for (const actor* a : { &carrier, &rider }) {
            matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
            matrix_rotate_x(s32(a->angle_x));
            matrix_rotate_z(s32(a->angle_z));
            matrix_rotate_y(s32(a->angle_y));
        }
        matrix_get(expected);
        // Rewrites the rider's position and angles in place, so the expected matrix has to be
        // taken before this call. In the first case both turns are about y, so the rider ends up
        // facing 0x4000 + 0x1000 = 0x5000.
        zombie_local_to_world(rider, carrier);
        EXPECT_EQ(matrix_depth(), 0u);
        matrix_identity();
        matrix_translate(rider.pos[0], rider.pos[1], rider.pos[2]);
        matrix_rotate_x(s32(rider.angle_x));
        matrix_rotate_z(s32(rider.angle_z));
        matrix_rotate_y(s32(rider.angle_y));
        f32 got[16];
        matrix_get(got);
        // Matrices are compared and not angles, because different angle triples can describe the
        // same rotation. The tolerance leaves room for angles stored as whole units of 1/65536
        // turn.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], expected[i], 2e-3f) << "element " << i << " case " << (&c - cases);
        // The resulting angles must be wrapped into one turn, even where the sum of carrier and
        // rider passes 0x10000.
        EXPECT_LT(rider.angle_x, 0x10000u);
        EXPECT_LT(rider.angle_y, 0x10000u);
        EXPECT_LT(rider.angle_z, 0x10000u);
    }
}

struct SplashDraw {
    u32 model;
    f32 scale;
    f32 at[3];
};
std::vector<SplashDraw> g_splash_draws;
// Called by the model bank in the middle of drawing, while the top matrix is still the one in use.
// m[0] equals the scale only as long as the splash applies no rotation; m[12] to m[14] hold the
// translation.
void watch_splash(const char* call, u32 model_id, f32) {
    if (std::strcmp(call, "model_draw") != 0) return;
    const f32* m = matrix_top();
    g_splash_draws.push_back({ model_id, m[0], { m[12], m[13], m[14] } });
}

// Clears the task tree and the recorded draws before each test, and restores the violence setting
// and the route afterwards, as both are globals. The watch is removed too, so draws in other tests
// are not recorded here.
class SplashEffect : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        task_free_all();
        g_splash_draws.clear();
        saved_violence_ = g_user_data[user_data_violence];
        saved_route_ = g_route;
        model_bank_set_draw_watch_for_test(watch_splash);
        creature_.view_pos[0] = 1.5f, creature_.view_pos[1] = -2.0f, creature_.view_pos[2] = -30.0f;
    }
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
        g_user_data[user_data_violence] = saved_violence_;
        g_route = saved_route_;
        task_free_all();
    }
    // Counts just the list that starts at the root's first_pre; tasks hung deeper in the tree are
    // not included.
    u32 tasks() const {
        u32 n = 0;
        for (const task_header* t = task_get_root()->first_pre; t; t = t->next) ++n;
        return n;
    }
    void run_frames(u32 frames) {
        for (u32 f = 0; f < frames; ++f) {
            // Ended tasks are freed after the whole tree has run, so a splash that ends in a frame
            // is gone from tasks() when the frame is over.
            task_run_tree(task_get_root());
            task_free_ended();
        }
    }
    actor creature_{};
    u8 saved_violence_ = 0;
    u16 saved_route_ = 0;
};

TEST_F(SplashEffect, DrawsModels64To88AtTheViewPointThenEnds) {
    g_user_data[user_data_violence] = 1;
    g_route = 0;
    effect_spawn_splash(creature_);
    ASSERT_EQ(tasks(), 1u);
    creature_.view_pos[2] = 99.0f;   // the splash keeps where the creature was
    // Models 64 to 88 take 25 frames, one model each. The five extra frames show that nothing more
    // is drawn once the splash has ended.
    run_frames(30);
    ASSERT_EQ(g_splash_draws.size(), 25u);
    for (u32 i = 0; i < 25; ++i) {
        EXPECT_EQ(g_splash_draws[i].model, 64 + i);
        EXPECT_FLOAT_EQ(g_splash_draws[i].scale, 0.3f);
        EXPECT_FLOAT_EQ(g_splash_draws[i].at[0], 1.5f);
        EXPECT_FLOAT_EQ(g_splash_draws[i].at[1], -2.0f);
        EXPECT_FLOAT_EQ(g_splash_draws[i].at[2], -30.0f);
    }
    EXPECT_EQ(tasks(), 0u);
    EXPECT_EQ(matrix_depth(), 0u);
}

TEST_F(SplashEffect, HalfSizeOnRouteOneAndNoneFromViolenceTwo) {
    g_user_data[user_data_violence] = 0;
    g_route = 1;
    effect_spawn_splash(creature_);
    run_frames(1);
    ASSERT_EQ(g_splash_draws.size(), 1u);
    EXPECT_FLOAT_EQ(g_splash_draws[0].scale, 0.15f);
    // The splash has drawn one of its models and is still alive, so it must be removed or it would
    // be counted below.
    task_free_all();
    for (u8 violence : { 2, 3, 4 }) {
        g_user_data[user_data_violence] = violence;
        effect_spawn_splash(creature_);
        // No frame is run in between, so a count of 0 means that no task was made at all, and not
        // that one ended early.
        EXPECT_EQ(tasks(), 0u) << int(violence);
    }
}

} // namespace
