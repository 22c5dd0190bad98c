// Story stage 4's first meeting with the giant walker, played headless over the pack the build
// wrote: the run resumes at its area. A low loader brings the walker in on its bed (it is drawn
// in the loader's frame); flag 30 sets it down on the field and starts its show; the show over,
// it chases the players round route B while its chain slides in, takes the chain's words, and
// escapes at the leave frame: it leaves the counts once, takes its gauge and its fight with it,
// and the stage goes on to the ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../../../tools/content/stage_scripts/stage_04_boss19_route_b.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "area_scenery.h"
#include "boss19.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "game_state.h"
#include "gimmicks.h"
#include "hud_picture_text.h"
#include "scenery_tables.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_search.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

actor* the_loader() { return game_runner::find_live_task(gimmick_carrier_run); }

std::string tail(const Runner& r) {
    const std::string& t = r.trace_text();
    return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
}

TEST(Stage4Boss19RouteB, TheLoaderBringsTheWalkerInItChasesRoundRouteBAndEscapes) {
    Runner r;
    ASSERT_TRUE(r.start(57));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4, wqcontent::kRouteBArea)) << "area " << g_area;
    s32 lowest = 0;
    u32 count_falls = 0, count_b_falls = 0;
    u32 last = 0, last_b = 0;
    r.watch("enemies", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (g_enemy_count < last) count_falls += last - g_enemy_count;
        if (g_enemy_count_b < last_b) count_b_falls += last_b - g_enemy_count_b;
        last = g_enemy_count, last_b = g_enemy_count_b;
        return s64(s32(g_enemy_count));
    });
    ASSERT_TRUE(r.run_until([] { return g_boss19_actor != nullptr; }, 600)) << "no walker came\n" << tail(r);
    actor* loader = the_loader();
    ASSERT_NE(loader, nullptr) << "no loader";
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_boss19_field));
    ASSERT_NE(g_boss19, nullptr);
    EXPECT_EQ(g_boss19->ctl_state, 1) << "route B, carried";
    EXPECT_EQ(actor_ref_get(g_boss19->carrier), loader) << "it boards the loader";
    // On the bed while the loader drives in: its place stays the loader's frame's.
    const f32 from_z = loader->pos[2];
    ASSERT_TRUE(r.run_until([] { return g_event_flags[wqcontent::kBoss19ShowFlag] == 1; }, 400)) << tail(r);
    EXPECT_LT(the_loader()->pos[2], from_z - 100.0f) << "the loader drove in";
    EXPECT_NEAR(the_loader()->pos[2], wqcontent::kRouteBDrop[2], 1.0f) << "and stopped at the drop";
    r.run(2);
    ASSERT_NE(g_boss19, nullptr);
    EXPECT_EQ(g_boss19->ctl_flags & boss19_carried, 0u) << "the show sets it down";
    EXPECT_NEAR(g_boss19_actor->pos[0], wqcontent::kRouteBDrop[0], 1.0f);
    EXPECT_NEAR(g_boss19_actor->pos[1], wqcontent::kBoss19Ground + wqcontent::kLowLoaderBed, 0.1f);
    EXPECT_NEAR(g_boss19_actor->pos[2], wqcontent::kRouteBDrop[2], 1.0f);

    // The show over, the fight: the walker drives the camera round route B; the loader is gone.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[wqcontent::kBoss19FightFlag] == 1; }, 900)) << "the fight never started";
    ASSERT_TRUE(r.run_until([] { return g_boss19 && g_boss19->move_step != 0.0f; }, 120));
    r.run(2);
    EXPECT_EQ(the_loader(), nullptr) << "the loader ends as the fight begins";
    EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr);
    ASSERT_NE(g_boss19, nullptr);
    EXPECT_EQ(g_boss19->move_path, s16(wqcontent::kBoss19RouteBPath));
    EXPECT_EQ(g_camera_override, 1u);
    EXPECT_EQ(g_camera_path_id, wqcontent::kBoss19RouteBPath);
    // The eye rides the route with the chase: where route B's path has it at the chase's frame.
    const f32 eye_before[3] = { g_camera_slots[0].pose.eye[0], g_camera_slots[0].pose.eye[1], g_camera_slots[0].pose.eye[2] };
    r.run(60);
    ASSERT_NE(g_boss19, nullptr);
    f32 at[3], look[3], spare = 0.0f;
    s32 roll = 0;
    ASSERT_TRUE(path_eval_camera(wqcontent::kBoss19RouteBPath, g_boss19->move_frame - 1.1f, at, look, &roll, &spare));
    EXPECT_NEAR(g_camera_slots[0].pose.eye[0], at[0], 2.0f);
    EXPECT_NEAR(g_camera_slots[0].pose.eye[2], at[2], 2.0f);
    EXPECT_GT(std::hypot(g_camera_slots[0].pose.eye[0] - eye_before[0], g_camera_slots[0].pose.eye[2] - eye_before[2]), 20.0f)
        << "the eye stood still";

    // Its chain's words taken until it escapes at the leave frame.
    const s32 hp_initial = g_boss19_actor->hp_initial;
    s32 hp_least = hp_initial;
    f32 widest = 0.0f;
    const u32 cap = r.frame() + 4000;
    while (g_boss19_actor && r.frame() < cap) {
        hp_least = std::min(hp_least, s32(g_boss19_actor->hp));
        widest = std::max(widest, std::hypot(g_boss19_actor->pos[0] - wqcontent::kRouteBLoopX,
                                              g_boss19_actor->pos[2] - wqcontent::kRouteBLoopZ));
        game_runner::type_open_word(r);
    }
    ASSERT_EQ(g_boss19_actor, nullptr) << "it never left\n" << tail(r);
    EXPECT_LT(hp_least, hp_initial) << "its chain's words never hurt it";
    EXPECT_GT(hp_least, 0) << "it was beaten, not escaped";
    EXPECT_LT(widest, 2.0f * wqcontent::kRouteBLoopRadius) << "it strayed from route B";
    EXPECT_EQ(g_boss_fight, 0) << "its fight left with it";
    EXPECT_EQ(g_boss_gauge, -1.0f) << "its gauge left with it";
    EXPECT_EQ(g_camera_override, 0u);
    ASSERT_TRUE(r.run_until([] { return g_area == 3; }, 600)) << "the ride never came; area " << g_area << "\n" << tail(r);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(count_falls, 1u) << "the walker left g_enemy_count once";
    EXPECT_EQ(count_b_falls, 1u) << "and g_enemy_count_b once";
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    for (const char* fault : { "event script halted", "giant walker", "gimmick", "is missing", "cannot be read", "has no entry",
                               "has no script", "placeholder" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

}  // namespace
