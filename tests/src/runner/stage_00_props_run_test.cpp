// Stage 0's props seen in play: run headless from the mode select into the first area's fight
// (no one types, so the zombies walk up and the camera follows them down), the lantern the
// script hangs there is drawn where the camera shows it.
#include <gtest/gtest.h>

#include <cmath>

#include "framework_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "lantern_content.h"
#include "matrix_transforms.h"
#include "model_bank.h"

namespace {

using game_runner::Runner;

struct seen {
    u32 draws = 0;
    u32 on_screen = 0;
    u32 first_on_screen = 0;   // draw count at the first draw on screen, 0 none
};
seen g_lantern;

// The model's origin in view space is the translation of the matrix it is drawn with; the
// screen keeps 320 by 240 pixels either side of its centre.
void watch(const char*, u32 model, f32) {
    if (model != lantern_model_intact) return;
    f32 m[16];
    matrix_get(m);
    ++g_lantern.draws;
    const f32 x = m[12], y = m[13], z = m[14];
    if (z >= 0.0f) return;
    const f32 sx = -x * g_focal_scale / z, sy = -y * g_focal_scale / z;
    if (std::fabs(sx) >= 320.0f || std::fabs(sy) >= 240.0f) return;
    ++g_lantern.on_screen;
    if (!g_lantern.first_on_screen) g_lantern.first_on_screen = g_lantern.draws;
}

TEST(Stage0Props, TheLanternHangsInSightOfTheFirstFight) {
    Runner r;
    ASSERT_TRUE(r.start(5));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);
    g_lantern = {};
    model_bank_set_draw_watch_for_test(watch);
    r.run_until([] { return false; }, 800);
    model_bank_set_draw_watch_for_test(nullptr);
    ASSERT_EQ(g_area, 0u) << "still in the first fight";
    ASSERT_GT(g_lantern.draws, 300u) << "drawn every frame of the fight";
    EXPECT_EQ(g_lantern.first_on_screen, 1u) << "seen from the start";
    EXPECT_GT(g_lantern.on_screen * 2, g_lantern.draws) << g_lantern.on_screen << " of " << g_lantern.draws;
}

} // namespace
