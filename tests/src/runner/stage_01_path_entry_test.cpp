// Story stage 1's second fight played headless (entered at its area 2): once its common zombies
// are typed down, a large zombie comes down the street along camera path 369 at the camera's
// path frame, shrugging shots off, then leaps at the camera and is typed down; the counts come
// back to none, never below, and the stage goes on to its boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actor_record.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "large_zombie.h"
#include "stage_services.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 kSecondFight = 2, kBossArea = 35;
constexpr u32 kEntryPath = 369;
constexpr s16 kPathState = 21, kLeapAttack = 9;

bool is_large(const actor* a) { return a && a->task.update == large_zombie_update; }
bool shrugs_shots_off(const actor* a) { return is_large(a) && (a->flags & lz_flag_deflect); }

f32 distance_to_path(const actor* a, u32 frame) {
    path_sample s{};
    if (!path_eval(kEntryPath, f32(frame), &s)) return 1e9f;
    return std::hypot(a->pos[0] - s.x, a->pos[1] - s.y, a->pos[2] - s.z);
}

TEST(Stage1PathEntry, TheLargeZombieComesAlongItsPathLeapsAndIsTypedDown) {
    Runner r;
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1, kSecondFight)) << "area " << g_area;
    const actor* entry = nullptr;
    u32 on_path_frames = 0, off_path_frames = 0;
    s32 last_path_frame = 0;
    bool deflecting_on_path = true, leapt = false;
    s32 lowest = 0;
    r.watch("enemies", [&] {
        for (actor* a : g_target_table)
            if (is_large(a)) entry = a;
        const actor* a = entry && is_large(entry) ? entry : nullptr;
        if (a && a->state == kPathState && a->step == 1) {
            // Placed on the path at this frame's path frame (or the last one, by update order).
            const f32 d = std::min(distance_to_path(a, g_camera_path_frame), distance_to_path(a, g_camera_path_frame - 1));
            ++(d < 0.01f ? on_path_frames : off_path_frames);
            deflecting_on_path = deflecting_on_path && (a->flags & lz_flag_deflect);
            last_path_frame = std::max(last_path_frame, g_camera_path_frame);
        }
        if (a && a->state == kLeapAttack) leapt = true;
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
    const u32 cap = r.frame() + 6000;
    while (g_area == kSecondFight && r.frame() < cap) game_runner::type_next_word(r, shrugs_shots_off);
    ASSERT_NE(entry, nullptr) << "no large zombie came";
    EXPECT_GE(on_path_frames, 190u) << "it did not follow its path";
    EXPECT_EQ(off_path_frames, 0u);
    EXPECT_GE(last_path_frame, 195) << "the camera's path frame never ran through the entry";
    EXPECT_TRUE(deflecting_on_path) << "it took shots on its way";
    EXPECT_TRUE(leapt) << "it never leapt at the camera after its path";
    EXPECT_EQ(g_area, kBossArea) << "the fight never ended";
    EXPECT_EQ(lowest, 0) << "an end path took a count twice";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

} // namespace
