// The actor toolbox: angle steps and windows, yaws toward points, the on-screen test and the
// screen side, the ballistic jump, voices, the blob shadow, the ground and an actor's end.
#include "stage_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actor_services.h"
#include "actor_toolbox.h"
#include "stage_view_camera.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using Toolbox = Stage;

TEST(ActorAngles, StepTowardTakesTheShorterWayAndStopsOnTheTarget) {
    struct Case {
        s32 angle, target, step, expected;
    };
    const Case cases[] = {
        { 0, 65535, 1000, 65535 },      // within reach across the wrap
        { 100, 0, 30, 70 },
        { 0, 40000, 100, -100 },        // the short way is down, through 0; not reduced
        { 65500, 100, 50, 65550 },      // up through the wrap
        { 65536 + 100, 0, 30, 70 },     // only the low 16 bits count
        { 0, 32768, 100, 100 },         // an exact half turn moves the direct way
        { 40000, 7232, 100, 39900 },    // a half turn from above: direct is down
        { 5, 9, 4, 9 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(math_angle_step_toward(c.angle, c.target, c.step), c.expected) << c.angle << " -> " << c.target;
}

TEST(ActorAngles, WithinIncludesItsEndsAndWraps) {
    struct Case {
        s32 angle, centre, half_width;
        u32 expected;
    };
    const Case cases[] = {
        { 65530, 10, 20, 1 }, { 100, 10, 20, 0 }, { 30, 10, 20, 1 }, { 31, 10, 20, 0 },
        { 65526, 10, 20, 1 }, { 65525, 10, 20, 0 }, { 65536 + 15, 10, 20, 1 },
        { 12345, 40000, 32768, 1 },                  // a half turn each way covers everything
        { 30, 10, -20, 1 }, { 31, 10, -20, 0 },      // a negative width is the same window
        { 0, 0, std::numeric_limits<s32>::min(), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(math_angle_within(c.angle, c.centre, c.half_width), c.expected) << c.angle << " in " << c.centre << "+-" << c.half_width;
}

TEST(ActorAngles, YawsPointFromTheSecondPointToTheFirstInSixteenBits) {
    s32 yaw = -1;
    math_yaw_between_points(10, 0, 0, 0, &yaw);
    EXPECT_EQ(yaw, 0x4000);
    math_yaw_between_points(-10, 0, 0, 0, &yaw);
    EXPECT_EQ(yaw, 0xC000) << "reduced to 16 bits";
    math_yaw_between_points(5, 10, 5, 0, &yaw);
    EXPECT_EQ(yaw, 0);
    // An actor east of the view turns toward 0x4000 by at most its step.
    actor a{};
    a.pos[0] = 10.0f;
    g_view_pos[0] = g_view_pos[1] = g_view_pos[2] = 0.0f;
    EXPECT_EQ(actor_yaw_step_to_player(&a, 1000), 1000);
    EXPECT_EQ(a.angle_y, 1000u);
    EXPECT_EQ(actor_yaw_step_to_point(&a, 10.0f, -10.0f, 0x8000), 0);
    // Facing the point within the window once the step reaches it.
    a.angle_y = 0x3000;
    EXPECT_EQ(actor_yaw_step_to_point_check(&a, 0, 0, 0, 0x100, 0x80), 0u);
    EXPECT_EQ(actor_yaw_step_to_point_check(&a, 0, 0, 0, 0x1000, 0x80), 1u);
    EXPECT_EQ(a.angle_y, 0x4000u);
}

TEST_F(Toolbox, OnScreenCountsTheEdgesAndNothingBehindTheCamera) {
    g_focal_scale = 320.0f;
    struct Case {
        f32 x, y, z;
        u32 on;
        s32 side;
    };
    const Case cases[] = {
        { -50.0f, 0.0f, -100.0f, 1, -1 },    // sx exactly f/2
        { 50.0f, 0.0f, -100.0f, 1, 1 },      // exactly -f/2: a positive x is the right side
        { -50.1f, 0.0f, -100.0f, 0, -1 },
        { 0.0f, 75.0f, -100.0f, 1, -1 },     // sy exactly -240
        { 0.0f, -75.0f, -100.0f, 1, -1 },
        { 0.0f, 75.1f, -100.0f, 0, -1 },
        { 0.0f, 0.0f, 100.0f, 0, -1 },       // behind the camera
        { 10.0f, 0.0f, 0.0f, 0, -1 },        // in the camera's plane
    };
    for (const Case& c : cases) {
        actor a{};
        a.view_pos[0] = c.x, a.view_pos[1] = c.y, a.view_pos[2] = c.z;
        EXPECT_EQ(actor_is_on_screen(&a), c.on) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(actor_screen_side(&a), c.side) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(BallisticArc, FallsOntoALowerTargetInWholeFrames) {
    const f32 start[3] = { 0.0f, 10.0f, 0.0f };
    const f32 target[3] = { 4.0f, 9.0f, -2.0f };
    f32 v[3], acc[3];
    s32 n = -1;
    math_ballistic_arc(v, acc, start, target, 0.5f, &n);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(v[0], 2.0f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], -1.0f);
    EXPECT_FLOAT_EQ(acc[1], -0.5f);
    // Three units lower: the free fall from rest passes -3 on its third frame (-0.5, -1.5, -3).
    const f32 lower[3] = { 0.0f, 7.0f, 6.0f };
    math_ballistic_arc(v, acc, start, lower, 0.5f, &n);
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(v[1], (-6.0f + 4.5f) / 6.0f);
    EXPECT_FLOAT_EQ(v[2], 2.0f);
}

TEST(BallisticArc, NoFallGivesNoFramesAndNoVelocity) {
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        f32 target_y, target_x, gravity;
    };
    const Case cases[] = {
        { 10.0f, 0.0f, 0.5f },     // level
        { 12.0f, 0.0f, 0.5f },     // above
        { 0.0f, 0.0f, 0.0f },      // no gravity: would never land
        { 0.0f, 0.0f, -0.5f },
        { 0.0f, 0.0f, nan },
        { -inf, 0.0f, 0.5f },
        { nan, 0.0f, 0.5f },
        { 0.0f, inf, 0.5f },
        { 0.0f, 0.0f, 1e-30f },    // too weak to land within the frame limit
    };
    for (const Case& c : cases) {
        const f32 start[3] = { 0.0f, 10.0f, 0.0f };
        const f32 target[3] = { c.target_x, c.target_y, 0.0f };
        f32 v[3] = { 7, 7, 7 }, acc[3] = { 7, 7, 7 };
        s32 n = -1;
        math_ballistic_arc(v, acc, start, target, c.gravity, &n);
        EXPECT_EQ(n, 0) << c.target_y << "," << c.target_x << "," << c.gravity;
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(v[i], 0.0f) << c.target_y << "," << c.target_x << "," << c.gravity;
            EXPECT_EQ(acc[i], 0.0f);
        }
    }
}

TEST_F(Toolbox, VoicesFollowTheKindsSetAndTheGeneratorsDraws) {
    static const u32 groans[5] = { 0x216A9, 0x316A9, 0x416A9, 0x616A9, 0xD16A9 };
    struct Case {
        s16 kind;
        s32 voice;
        u32 second;   // the cue after the groan or shout; 0: none
    };
    const Case cases[] = {
        { 0, 0, 0x617A9 }, { 15, 0, 0x617A9 }, { 1, 0, 0x817A9 }, { 18, 0, 0x817A9 },
        { 2, 1, 0xE17A9 }, { 4, 1, 0xD17A9 }, { 9, 2, 0xE17A9 }, { 13, 2, 0xD17A9 },
    };
    for (const Case& c : cases) {
        wqRandomize(7);
        const u32 r = u32(wqRand(0, 32767));
        wqRandomize(7);
        g_cues.clear();
        actor* a = make_actor(c.kind, 1);
        zombie_play_voice(a, c.voice);
        ASSERT_EQ(g_cues.size(), 2u) << c.kind << "/" << c.voice;
        const u32 first = c.voice == 2 ? ((r & 1) ? 0x116A9u : 0x516A9u) : groans[r % 5];
        EXPECT_EQ(g_cues[0], first) << c.kind << "/" << c.voice;
        EXPECT_EQ(g_cues[1], c.second) << c.kind << "/" << c.voice;
    }
    // Shouts: one cue of the set by the draw's lowest bit; voice 4 and others say nothing.
    for (s16 kind : { s16(0), s16(1) }) {
        std::vector<u32> heard;
        for (u32 seed = 1; seed < 20; ++seed) {
            wqRandomize(seed);
            g_cues.clear();
            zombie_play_voice(make_actor(kind, 1), 3);
            ASSERT_EQ(g_cues.size(), 1u);
            heard.push_back(g_cues[0]);
        }
        for (u32 cue : heard) {
            if (kind == 0) EXPECT_TRUE(cue == 0x1317A9 || cue == 0x2217A9) << std::hex << cue;
            else EXPECT_TRUE(cue == 0x1617A9 || cue == 0x117A9) << std::hex << cue;
        }
        EXPECT_NE(std::count(heard.begin(), heard.end(), heard[0]), std::ptrdiff_t(heard.size())) << "both shouts occur";
    }
    g_cues.clear();
    zombie_play_voice(make_actor(0, 1), 4);
    zombie_play_voice(make_actor(0, 1), -1);
    EXPECT_TRUE(g_cues.empty());
}

TEST_F(Toolbox, TheBlobShadowLiesUnderTheActorOnItsOwnLayer) {
    g_ground_height = -3.0f;
    struct Case {
        s16 kind;
        u32 draw_flags, flags;
        u32 drawn;
        f32 width, depth, height;
    };
    const Case cases[] = {
        { 0, 0x1, 0, 1, 11, 10, 2.1f },           // at the actor's y
        { 0, 0x5, 0, 1, 11, 10, -2.9f },          // on the ground below (none here: the default height)
        { 68, 0x1, 0, 1, 50, 30, 2.1f },
        { 71, 0x1, 0, 1, 50, 30, 2.1f },
        { 0, 0x0, 0, 0, 0, 0, 0 },                // no shadow in the draw flags
        { 0, 0x1, actor_no_shadow, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        g_draws.clear();
        actor* a = make_actor(c.kind, 1);
        a->pos[0] = 4.0f, a->pos[1] = 2.0f, a->pos[2] = -20.0f;
        a->draw_flags = c.draw_flags;
        a->flags |= c.flags;
        actor_draw_shadow(a);
        ASSERT_EQ(g_draws.size(), c.drawn) << c.kind << "/" << c.draw_flags;
        EXPECT_EQ(g_render.model_layer, 8u);
        if (!c.drawn) continue;
        const draw& d = g_draws[0];
        EXPECT_EQ(d.model, 4405u);
        EXPECT_EQ(d.layer, 13u);
        EXPECT_FLOAT_EQ(d.matrix[0], c.width);
        EXPECT_FLOAT_EQ(d.matrix[5], 1.0f);
        EXPECT_FLOAT_EQ(d.matrix[10], c.depth);
        EXPECT_FLOAT_EQ(d.matrix[12], 4.0f);
        EXPECT_FLOAT_EQ(d.matrix[13], c.height);
        EXPECT_FLOAT_EQ(d.matrix[14], -20.0f);
    }
    EXPECT_EQ(matrix_depth(), 0u);
}

TEST_F(Toolbox, KillingEndsOnlyTheActorsOwnUpdate) {
    // From its own update: the actor is marked, leaves its table entry and ends.
    static actor* victim = nullptr;
    static bool returned = false;
    victim = make_actor(0, 1);
    victim->task.update = [](task_header* t) {
        actor_kill(reinterpret_cast<actor*>(t));
        returned = true;
    };
    g_target_table[3] = victim;
    victim->target_index = 3;
    victim->aux_flags = actor_aux_has_target_index;
    frame();
    EXPECT_FALSE(returned) << "the end does not return";
    EXPECT_EQ(g_target_table[3], nullptr);
    EXPECT_EQ(tasks_with(nullptr), 0u) << "ended and freed";
    // From another actor's update: the victim is marked, the killer goes on.
    static actor* other = nullptr;
    static bool killer_returned = false;
    other = make_actor(0, 1);
    actor* killer = make_actor(0, 1);
    killer->task.update = [](task_header*) {
        actor_kill(other);
        killer_returned = true;
    };
    frame();
    EXPECT_TRUE(killer_returned);
    EXPECT_TRUE(killer->task.alive);
    EXPECT_EQ(other->flags & (actor_alive | actor_ended | actor_no_collision), actor_ended | actor_no_collision);
}

TEST(StageGround, AMissGivesTheStagesDefaultHeight) {
    g_ground_height = -7.5f;
    EXPECT_EQ(stage_ground_height(0, 100, 0), -7.5f);
    EXPECT_EQ(stage_ground_hit(0, 100, 0), 0u);
}

} // namespace
