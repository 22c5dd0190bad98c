// Story stage 5's last area played headless over the pack the build wrote: the run resumes at
// special enemy B's area. It flies in down the street to hover in front of the eye, its show
// plays, and the fight starts: it circles the eye, and nothing the area needs is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../../tools/content/stage_scripts/stage_05_enemy_b.h"
#include "../../../tools/content/stage_scripts/stage_05_props.h"
#include "actor_record.h"
#include "camera_paths.h"
#include "enemy_b.h"
#include "enemy_b_content.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "stage_services.h"

namespace {

using game_runner::Runner;
namespace b = wqcontent::stage05b;

std::string tail(const Runner& r) {
    const std::string& t = r.trace_text();
    return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
}

void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "event script halted", "enemy B", "is missing", "cannot be read", "has no entry", "does not rise" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

TEST(Stage5EnemyB, ItFliesInDownTheStreetItsShowPlaysAndTheFightBegins) {
    Runner r;
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(wqcontent::stage05::kStage, b::kArea)) << "area " << g_area;
    s32 lowest = 0;
    r.watch("enemies", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    ASSERT_TRUE(r.run_until([] { return g_enemy_b_actor != nullptr; }, 600)) << "enemy B never came\n" << tail(r);
    actor* boss = g_enemy_b_actor;
    EXPECT_EQ(boss->model.model_type, enemy_b_model_type);
    for (u32 id : enemy_b_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(enemy_b_motion_set), u32(motion_set_loaded));

    // The flight in ends in front of the eye; the show and then the fight follow.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[b::kShowFlag] == 1; }, 900)) << "the flight never ended; camera frame " << g_camera_path_frame;
    ASSERT_NE(g_enemy_b_actor, nullptr);
    path_sample flight{};
    EXPECT_EQ(path_eval(b::kFlightPath, 500.0f, &flight), 1u) << "its flight path is not loaded";
    EXPECT_NEAR(g_enemy_b_actor->pos[2], b::kHoverZ, 1.0f);
    EXPECT_NEAR(g_enemy_b_actor->pos[1], b::kHoverY, 1.0f);
    ASSERT_TRUE(r.run_until([] { return g_enemy_b_actor && g_enemy_b_actor->state != enemy_b_intro; }, 900))
        << "the fight never started\n" << tail(r);

    // Ready, it circles the eye: guarded through its first frames, then open to words.
    ASSERT_TRUE(r.run_until([] { return g_enemy_b_actor && g_enemy_b_actor->state == enemy_b_circle; }, 600))
        << "it never began to circle\n" << tail(r);
    EXPECT_EQ(g_enemy_b_started, 1);
    EXPECT_EQ(g_enemy_b_actor->model.motion_id, enemy_b_motion_hover);
    r.run(300);
    ASSERT_NE(g_enemy_b_actor, nullptr) << "it left before it was beaten";
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    expect_clean_trace(r);
}

}  // namespace
