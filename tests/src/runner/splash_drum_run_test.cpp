// From the splash to the mode select's drum, headless over the pack the build wrote. A load waited
// for between two scenes holds the screen on the last frame presented; once the splash has begun
// to fade that frame is dark, so the drum's groups must already be loaded by then and kept through
// the scene change: no load job may run from the fade's start until the drum shows.
#include <gtest/gtest.h>

#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_select.h"
#include "model_bank.h"
#include "picture_groups.h"
#include "resource_queue.h"
#include "splash_scene.h"

namespace {

using game_runner::Runner;

u32 g_loads = 0;   // group loads that found their group not loaded: real loads, not repeats
s32 count_picture_load(res_job& job) {
    if (job.phase == 0 && picture_group_state(job.argument) == picture_group_unloaded) ++g_loads;
    return picture_job_load_group(job);
}
s32 count_model_group_load(res_job& job) {
    if (job.phase == 0 && model_group_state(job.argument) == 0) ++g_loads;
    return model_job_load_group(job);
}

struct CountedLoads {
    CountedLoads() {
        g_loads = 0;
        res_queue_set_handler_for_test(res_job_picture_group_load, count_picture_load);
        res_queue_set_handler_for_test(res_job_model_group_load, count_model_group_load);
    }
    ~CountedLoads() {
        res_queue_set_handler_for_test(res_job_picture_group_load, nullptr);
        res_queue_set_handler_for_test(res_job_model_group_load, nullptr);
    }
};

TEST(SplashDrumRun, TheDrumIsLoadedBeforeTheSplashFadesAndShowsWithoutAnotherLoad) {
    Runner r;
    ASSERT_TRUE(r.start(3));
    CountedLoads counted;
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_splash && g_scene_state == 1; }, 600)) << "no splash";
    ASSERT_TRUE(r.run_until([] { return g_scene_timer <= splash_fade_frames; }, 400)) << "the splash never faded";
    EXPECT_EQ(menu_mode_groups_loaded(), 1u) << "the drum's groups are not loaded when the splash begins to fade";
    const u32 loads_before = g_loads;
    EXPECT_GT(loads_before, 0u) << "the splash loaded nothing";
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_mode_select && g_menu_mode_root != nullptr; }, 200))
        << "no drum";
    r.run(2);
    EXPECT_EQ(g_loads, loads_before) << "a load ran after the splash began to fade";
    EXPECT_EQ(menu_mode_groups_loaded(), 1u);
    EXPECT_EQ(picture_group_state(splash_picture_group), u8(picture_group_unloaded)) << "the splash's picture is kept";
    EXPECT_EQ(g_menu_mode_preloaded, 0u);
}

}  // namespace
