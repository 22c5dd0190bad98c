// Sprite movers run in a task tree: how many frames each draws and when its task ends, the
// alpha of each fade kind and the scales of each motion kind along the way, the guard of a
// frame count of 0 or less, and the plain translucent draw they go through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework_services.h"
#include "sprite_movers.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// sprite_draw_params as reported: picture, x, y, depth, scale x, scale y, colour, alpha, blend, flags.
struct Draw {
    f64 picture, x, y, depth, scale_x, scale_y, colour, alpha, blend, flags;
};
std::vector<Draw> g_draws;
void record(const char* name, const f64* a, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count == 10)
        g_draws.push_back({ a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9] });
}

struct Movers : ::testing::Test {
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        g_draws.clear();
        g_standin_call_hook = record;
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        task_free_all();
    }
    // Runs frames until the mover ends or the limit; the draws of every frame, and whether
    // it ended.
    static bool run(task_header* mover, u32 limit) {
        for (u32 i = 0; i < limit && mover->alive; ++i) task_run_tree(task_get_root());
        return !mover->alive;
    }
};

TEST_F(Movers, AMoverOfFFramesDrawsFPlusTwoTimesThenEndsItsTask) {
    struct Case {
        s32 frames;
        u32 fade;
        u32 draws;   // 0: never ends
    };
    const Case cases[] = {
        { 20, 0, 22 }, { 20, 1, 22 }, { 20, 2, 22 }, { 20, 3, 22 }, { 20, 4, 22 }, { 20, 5, 22 }, { 20, 6, 22 },
        { 20, 7, 22 }, { 20, 8, 22 }, { 1, 3, 3 },
        { 0, 3, 2 }, { -5, 3, 2 }, { -5, 0, 2 }, { 0, 1, 2 },   // no frames: counted as 0
        { 20, 9, 0 }, { 5, 200, 0 },                            // fade kinds above 8 never end
    };
    for (const Case& c : cases) {
        SetUp();
        task_header* m = sprite_spawn_mover(77, 10, 20, 1, 1, 1.0f, c.frames, 2, c.fade);
        ASSERT_NE(m, nullptr);
        const bool ended = run(m, 500);
        EXPECT_EQ(ended, c.draws != 0) << c.frames << " frames, fade " << c.fade;
        if (c.draws) EXPECT_EQ(g_draws.size(), c.draws) << c.frames << " frames, fade " << c.fade;
        else EXPECT_EQ(g_draws.size(), 500u);
        for (const Draw& d : g_draws) EXPECT_TRUE(std::isfinite(d.scale_x) && std::isfinite(d.scale_y)) << c.frames;
    }
}

// The alpha each fade kind draws with at some counters, on a 100-frame mover.
TEST_F(Movers, FadeKindsRiseAndFallOverTheirFrames) {
    struct Case {
        u32 fade;
        f32 start;
        std::vector<std::pair<u32, f32>> alpha_at;   // counter, alpha drawn
    };
    const Case cases[] = {
        { 0, 1.0f, { { 0, 1.0f }, { 91, 1.0f }, { 92, 0.9f }, { 101, 0.0f } } },
        { 1, 1.0f, { { 0, 1.0f }, { 50, 0.5f }, { 100, 0.0f }, { 101, 0.0f } } },   // not below 0
        { 3, 0.5f, { { 0, 0.5f }, { 101, 0.5f } } },
        { 4, 0.0f, { { 30, 0.5f }, { 60, 1.0f }, { 70, 1.0f }, { 72, 1.0f - 1.0f / 30 }, { 101, 0.0f } } },
        { 5, 0.0f, { { 5, 0.5f }, { 10, 1.0f }, { 90, 1.0f }, { 101, 0.0f } } },
        { 6, 0.0f, { { 10, 1.0f }, { 101, 1.0f } } },
        { 7, 1.0f, { { 70, 1.0f }, { 86, 0.5f }, { 101, 0.0f } } },
        { 8, 0.25f, { { 101, 0.25f } } },
    };
    for (const Case& c : cases) {
        SetUp();
        run(sprite_spawn_mover(5, 0, 0, 1, 1, c.start, 100, 0, c.fade), 500);
        ASSERT_EQ(g_draws.size(), 102u) << "fade " << c.fade;
        for (const auto& [counter, alpha] : c.alpha_at)
            EXPECT_NEAR(g_draws[counter].alpha, alpha, 1e-4) << "fade " << c.fade << " at counter " << counter;
    }
}

TEST_F(Movers, FadeTwoFromNothingIsWholeAfterFiftyFramesAndGoneAfterItsLastTwenty) {
    run(sprite_spawn_mover(5, 0, 0, 1, 1, 0.0f, 130, 0, 2), 500);
    ASSERT_EQ(g_draws.size(), 132u);
    EXPECT_NEAR(g_draws[25].alpha, 0.5, 1e-4);
    for (u32 c = 50; c <= 111; ++c) EXPECT_NEAR(g_draws[c].alpha, 1.0, 1e-4) << c;
    for (u32 c = 112; c < 132; ++c) EXPECT_NEAR(g_draws[c].alpha, g_draws[c - 1].alpha - 0.05, 1e-4) << c;
    EXPECT_NEAR(g_draws[131].alpha, 0.0, 1e-4) << "out at its last draw";
}

// Scales drawn at counter c of an f-frame mover from scales (1, 1).
TEST_F(Movers, MotionKindsChangeTheScalesEachFrame) {
    struct Case {
        u32 motion;
        s32 frames;
        u32 counter;
        f32 scale_x, scale_y;
    };
    const Case cases[] = {
        { 1, 40, 10, 0.75f, 11.0f },   // narrower by 1 / f while a whole 1.0 taller a frame
        { 2, 40, 40, 0.0f, 0.0f },     // gone at its last frame
        { 3, 50, 10, 0.0f, 0.0f },
        { 4, 20, 5, 2.0f, 2.0f },
        { 5, 30, 10, 2.0f, 2.0f },
        { 0, 30, 20, 1.0f, 1.0f },
        { 6, 30, 20, 1.0f, 1.0f },
        { 2, 0, 1, 0.0f, 0.0f },        // no frames: steps of a whole 1
    };
    for (const Case& c : cases) {
        SetUp();
        run(sprite_spawn_mover(5, 0, 0, 1, 1, 1.0f, c.frames, c.motion, 3), 500);
        ASSERT_GT(g_draws.size(), c.counter);
        EXPECT_NEAR(g_draws[c.counter].scale_x, c.scale_x, 1e-4) << "motion " << c.motion;
        EXPECT_NEAR(g_draws[c.counter].scale_y, c.scale_y, 1e-4) << "motion " << c.motion;
    }
}

// The draw: the picture centred at the mover's place at depth 1, colour 0, blend -1, flags 10;
// and a mover spawned by a running task draws in that same frame.
TEST_F(Movers, ASpawnedMoverDrawsThePlainPictureInTheSameFrame) {
    static task_header* spawned = nullptr;
    task_create([](task_header*) {
        if (!spawned) spawned = sprite_spawn_mover(1362, 320, 240, 2, 3, 0.75f, 20, 0, 3);
    }, sizeof(task_header));
    task_run_tree(task_get_root());
    ASSERT_NE(spawned, nullptr);
    ASSERT_EQ(g_draws.size(), 1u);
    const Draw& d = g_draws[0];
    EXPECT_EQ(d.picture, 1362);
    EXPECT_EQ(d.x, 320);
    EXPECT_EQ(d.y, 240);
    EXPECT_EQ(d.depth, 1.0);
    EXPECT_EQ(d.scale_x, 2.0);
    EXPECT_EQ(d.scale_y, 3.0);
    EXPECT_EQ(d.colour, 0);
    EXPECT_EQ(d.alpha, 0.75);
    EXPECT_EQ(d.blend, -1);
    EXPECT_EQ(d.flags, 10);
    spawned = nullptr;
}

}  // namespace
