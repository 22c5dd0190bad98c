// The mounted boss passing by in story stage 6, played headless over the pack the build wrote:
// the run resumes at its area. The beast rears up at the view's frame 70, is gone between its
// rearing and frame 170, then flies path 290 on the view's frames; the flag sends it on, and it
// follows path 292 while the view rests on path 49 (its rider talking from frame 280) and path
// 291 while the view flies path 50, until frame 330 there ends it. All the while it stands in
// the eye's sight, and the area goes on to the survivors.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_mount_intro.h"
#include "../../../tools/content/stage_scripts/stage_06_people.h"
#include "actor_record.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "stage_services.h"
#include "story_area_start.h"
#include "task_search.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;
namespace in = wqcontent::stage06intro;

actor* the_boss() { return game_runner::find_live_task(mounted_boss_update_intro); }

// Distance from the boss to where path `path` puts it at the view's frame (or the one before:
// the view may have stepped on after the boss's update).
f32 off_path(const actor& b, u32 path) {
    f32 best = 1e9f;
    for (s32 f : { g_camera_path_frame, g_camera_path_frame - 1 }) {
        path_sample s{};
        if (!path_eval(path, f32(f), &s)) return 1e9f;
        best = std::min(best, std::hypot(b.pos[0] - s.x, b.pos[1] - s.y, b.pos[2] - s.z));
    }
    return best;
}

// The angle between the view's line of sight and the line from the eye to the boss, in degrees.
f32 off_sight(const actor& b) {
    f32 eye[3], look[3], spare = 0;
    s32 roll = 0;
    if (!path_eval_camera(g_camera_path_id, f32(g_camera_path_frame), eye, look, &roll, &spare)) return 180.0f;
    f32 d[3], v[3];
    for (int c = 0; c < 3; ++c) d[c] = look[c] - eye[c], v[c] = b.pos[c] - eye[c];
    const f32 dot = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
    const f32 n = std::hypot(d[0], d[1], d[2]) * std::hypot(v[0], v[1], v[2]);
    return n > 0 ? std::acos(std::clamp(dot / n, -1.0f, 1.0f)) * 57.29578f : 180.0f;
}

u32 g_mount_draws = 0;   // the mount's body drawn this frame

TEST(Stage6MountIntro, TheBossRearsUpFliesItsPathsInSightAndLeavesAtItsEndPoint) {
    Runner r;
    ASSERT_TRUE(game_runner::start_story_at_area(r, 77, in::kStage, in::kArea));
    ASSERT_TRUE(r.run_until([] { return the_boss() != nullptr; }, 900)) << "the boss never came";
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (id == mount_body_model) ++g_mount_draws;
    });
    std::set<s32> steps;
    s32 last_step = -1;
    u32 last_path = 0;   // the step of the frame before (the frame that enters step 3 still draws)
    bool hidden_while_gone = true, drawn_on_each_path[3] = {};
    f32 worst_path = 0.0f, worst_sight = 0.0f;
    bool talked = false, sent_on = false;
    s32 end_frame = -1;
    for (u32 f = 0; f < 2400 && g_area == in::kArea; ++f) {
        g_mount_draws = 0;
        r.run(1);
        actor* b = the_boss();
        if (!b) {
            if (end_frame < 0) end_frame = g_camera_path_id == in::kFlyPath ? g_camera_path_frame : -2;
            continue;
        }
        const mounted_boss_block* blk = mounted_boss_block_of(b);
        ASSERT_NE(blk, nullptr);
        if (b->state == 0) {
            steps.insert(b->step);
            if (b->step == 3 && last_step == 3) hidden_while_gone &= g_mount_draws == 0;
            last_step = b->step;
            if (b->step >= 4 && g_camera_path_frame > s32(in::kReturnFrame)) {
                worst_path = std::max(worst_path, off_path(*b, in::kFlightPath));
                worst_sight = std::max(worst_sight, off_sight(*b));
                drawn_on_each_path[0] |= g_mount_draws > 0;
            }
            if (b->step < 2) EXPECT_LT(off_sight(*b), 20.0f) << "where it rears up";
        } else {
            sent_on = true;
            const bool rest = g_camera_path_id == in::kRestPath, fly = g_camera_path_id == in::kFlyPath;
            if (!rest && !fly) continue;
            // The frame the view takes its new path the boss still stands where the old one put it.
            if (g_camera_path_id != last_path || g_camera_path_frame < 2) {
                last_path = g_camera_path_id;
                continue;
            }
            worst_path = std::max(worst_path, off_path(*b, rest ? in::kRestBossPath : in::kFlyBossPath));
            worst_sight = std::max(worst_sight, off_sight(*b));
            drawn_on_each_path[rest ? 1 : 2] |= g_mount_draws > 0;
            talked |= rest && blk->face_mode == 1;
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    for (s32 s : { 1, 2, 3, 4 }) EXPECT_EQ(steps.count(s), 1u) << "step " << s;
    EXPECT_TRUE(hidden_while_gone) << "drawn while it waits for frame 170";
    EXPECT_TRUE(sent_on) << "the flag never sent it on";
    for (bool d : drawn_on_each_path) EXPECT_TRUE(d) << "not drawn on one of its paths";
    EXPECT_LT(worst_path, 0.6f) << "off its paths";
    EXPECT_LT(worst_sight, 25.0f) << "out of the eye's sight";
    EXPECT_TRUE(talked) << "its rider never talked while the view rested";
    EXPECT_GE(end_frame, s32(in::kEndFrame)) << "it did not end at its end point";
    EXPECT_LE(end_frame, s32(in::kEndFrame) + 2);
    EXPECT_EQ(g_area, wqcontent::stage06people::kArea) << "the area never went on to the survivors";
    EXPECT_EQ(g_enemy_count, 0u) << "a passing boss is no enemy";
    for (const char* fault : { "event script halted", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
