// Story stage 1's second fight played headless (entered at its area 2): once its common zombies
// are typed down, a large zombie comes down the street along camera path 369 at the camera's
// path frame, shrugging shots off, then leaps at the camera and is typed down; the counts come
// back to none, never below; then the view looks down at the pond on the way to the lake, whose
// water ripples round its centre until the view leaves it, and the stage goes on to the runners
// crossing its street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actor_record.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "large_zombie.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "model_vertex_walk.h"
#include "prop_record.h"
#include "scripted_props.h"
#include "small_props.h"
#include "water_area_content.h"
#include "../../../tools/content/stage_scripts/stage_01_pond.h"
#include "stage_services.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
u32 g_pond_draws = 0;
u32 g_shed_draws = 0, g_shed_on_screen = 0;   // the pieces of the shed by the pond (tree 1)

constexpr u32 kSecondFight = 2, kRunnersArea = 14;   // the runners crossing the street come next
constexpr u32 kEntryPath = 369;
constexpr s16 kPathState = 21, kLeapAttack = 9;

bool is_large(const actor* a) { return a && a->task.update == large_zombie_update; }
bool shrugs_shots_off(const actor* a) { return is_large(a) && (a->flags & lz_flag_deflect); }

u32 count_tasks(task_header* t, task_update_fn update, u32 depth = 0) {
    u32 n = 0;
    for (; t && depth < 64; t = t->next)
        n += (t->alive && t->update == update) + count_tasks(t->first_pre, update, depth + 1) + count_tasks(t->first_child, update, depth + 1);
    return n;
}
u32 live(task_update_fn update) { return count_tasks(task_get_root(), update); }
task_header* find_task(task_header* t, task_update_fn update, u32 depth = 0) {
    for (; t && depth < 64; t = t->next) {
        if (t->alive && t->update == update) return t;
        if (task_header* f = find_task(t->first_pre, update, depth + 1)) return f;
        if (task_header* f = find_task(t->first_child, update, depth + 1)) return f;
    }
    return nullptr;
}

// The heights of the pond's loaded water: lowest and highest vertex.
struct heights { f32 low = 1e9f, high = -1e9f; u32 count = 0; };
heights pond_heights() {
    heights h;
    model_vertex_visitor v{ nullptr, [](model_vertex* m, void* c) {
                                heights& out = *static_cast<heights*>(c);
                                out.low = std::min(out.low, m->y), out.high = std::max(out.high, m->y), ++out.count;
                            }, &h };
    model_vertex_walk_loaded(water_pond_model, v);
    return h;
}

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
        // Looked up afresh every frame: once typed down its block is freed while the area plays on.
        const actor* a = nullptr;
        for (actor* t : g_target_table)
            if (is_large(t)) a = entry = t;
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
    u32 pond_frames = 0, rippling = 0, banks_frames = 0, pond_draws = 0;
    f32 first_high = 0.0f;
    bool heights_changed = false, ripple_in_band = true;
    r.watch("pond", [&] {
        const bool ripple = live(water_ripples_run) != 0;
        if (g_camera_path_id == wqcontent::stage01pond::kPondPath) ++pond_frames;
        if (ripple) {
            ++rippling;
            const heights h = pond_heights();
            if (h.count == 0) return s64(0);
            // Heights stay within the ripple's 0.1 of the water's height, and move frame to frame.
            ripple_in_band = ripple_in_band && h.low >= water_height - 0.11f && h.high <= water_height + 0.11f && h.high > h.low;
            if (rippling == 1) first_high = h.high;
            heights_changed |= h.high != first_high;
        }
        banks_frames += live(scripted_prop_run) != 0;
        return s64(ripple);
    });
    model_bank_set_draw_watch_for_test([](const char*, u32 model, f32) {
        if (model == water_pond_model) ++g_pond_draws;
        const task_header* t = task_get_current();
        if (!t || t->update != prop_anim_on_flag_run || model_tree_model_channel(model_tree_shed, model) == 0) return;
        f32 m[16];
        matrix_get(m);
        ++g_shed_draws;
        g_shed_on_screen += m[14] < 0.0f && std::fabs(-m[12] * g_focal_scale / m[14]) < 320.0f &&
                            std::fabs(-m[13] * g_focal_scale / m[14]) < 240.0f;
    });
    s32 shed_frame = -1;
    u32 shed_frames = 0;
    bool shed_flag_seen = false;
    r.watch("shed", [&] {
        task_header* shed = find_task(task_get_root(), prop_anim_on_flag_run);
        const u32 alive = shed != nullptr;
        if (shed) shed_frame = std::max(shed_frame, prop_of(shed)->anim.frame);
        shed_frames += alive;
        shed_flag_seen |= g_event_flags[wqcontent::stage01pond::kShedFallFlag] != 0;
        return s64(alive);
    });
    const u32 cap = r.frame() + 6000;
    while (g_area == kSecondFight && r.frame() < cap) game_runner::type_next_word(r, shrugs_shots_off);
    ASSERT_NE(entry, nullptr) << "no large zombie came";
    EXPECT_GE(on_path_frames, 190u) << "it did not follow its path";
    EXPECT_EQ(off_path_frames, 0u);
    EXPECT_GE(last_path_frame, 195) << "the camera's path frame never ran through the entry";
    EXPECT_TRUE(deflecting_on_path) << "it took shots on its way";
    EXPECT_TRUE(leapt) << "it never leapt at the camera after its path";
    EXPECT_EQ(g_area, kRunnersArea) << "the fight never ended";
    EXPECT_EQ(lowest, 0) << "an end path took a count twice";
    model_bank_set_draw_watch_for_test(nullptr);
    pond_draws = g_pond_draws;
    EXPECT_GE(pond_frames, u32(wqcontent::stage01pond::kPondFrames)) << "the view never looked at the pond";
    EXPECT_GE(rippling, u32(wqcontent::stage01pond::kPondFrames)) << "the pond's water rippled the whole look";
    EXPECT_GE(pond_draws, u32(wqcontent::stage01pond::kPondFrames));
    EXPECT_TRUE(ripple_in_band) << "the water lies at its height, rippled by at most 0.1";
    EXPECT_TRUE(heights_changed) << "the ripple moves";
    EXPECT_GE(banks_frames, u32(wqcontent::stage01pond::kPondFrames) - 2) << "between its banks";
    // The shed stands in sight behind the pond, falls in all the way once the flag is up, and
    // ends before the view leaves, lowering the flag again for the marsh.
    EXPECT_TRUE(shed_flag_seen);
    EXPECT_GE(shed_frame, prop_anim_on_flag_end_frame - 1) << "the shed never fell all the way";
    EXPECT_GT(shed_frames, u32(prop_anim_on_flag_end_frame));
    EXPECT_LT(shed_frames, u32(wqcontent::stage01pond::kPondFrames) + 2);
    EXPECT_GT(g_shed_draws, 28u * 100u);
    EXPECT_GT(g_shed_on_screen, g_shed_draws / 2) << "the shed fell out of sight (" << g_shed_on_screen << " of " << g_shed_draws << ")";
    EXPECT_EQ(g_event_flags[wqcontent::stage01pond::kShedFallFlag], 0u) << "its end lowers the flag";
    for (int i = 0; i < 3; ++i) r.step();
    EXPECT_EQ(live(water_ripples_run), 0u) << "the ripple ends once the view has left";
    EXPECT_EQ(live(scripted_prop_run), 0u) << "the banks end with the pond's path";
    for (const char* bad : { "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

} // namespace
