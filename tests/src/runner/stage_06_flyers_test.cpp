// Stage 6's flock played headless over the pack the build wrote: entered at its flyer area, the
// creatures come one after another, dive at the camera in sight of the eye, are typed down word
// by word and fall; the area then goes on to the stage's last fight with the enemy counts back
// at zero, no diver left and nothing the area asked for missing from the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_flyers.h"
#include "actor_record.h"
#include "diver_model_content.h"
#include "diving_flyers.h"
#include "framework_services.h"
#include "game_runner.h"
#include "story_area_start.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_select.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace flock = wqcontent::stage06flyers;

struct seen {
    u32 draws = 0;
    u32 on_screen = 0;
};
seen g_body, g_shot_body, g_feathers;

void watch(const char*, u32 model, f32) {
    seen* s = model == diver_body_model       ? &g_body
            : model == diver_body_shot_model  ? &g_shot_body
            : model == diver_feather_model    ? &g_feathers
                                              : nullptr;
    if (!s) return;
    f32 m[16];
    matrix_get(m);
    ++s->draws;
    const f32 x = m[12], y = m[13], z = m[14];
    if (z < 0.0f && std::fabs(-x * g_focal_scale / z) < 320.0f && std::fabs(-y * g_focal_scale / z) < 240.0f) ++s->on_screen;
}

// Every live task under `t`, pre lists and child lists.
template <typename Fn>
void each_task(task_header* t, Fn&& fn) {
    for (task_header* c = t->first_pre; c; c = c->next) each_task(c, fn);
    for (task_header* c = t->first_child; c; c = c->next) each_task(c, fn);
    if (t->alive) fn(t);
}

TEST(Stage6Flyers, TheFlockDivesInSightIsTypedDownAndFallsWithTheCountsBackAtZero) {
    Runner r;
    // The run goes straight to the flock's area as a mid-stage start does.
    ASSERT_TRUE(game_runner::start_story_at_area(r, 66, flock::kStage, flock::kFlyerArea));

    std::set<u32> flying, fallen;   // divers by task serial: seen flying, seen falling
    u32 most_enemies = 0;
    u32 frames_up = 0, frames_up_loaded = 0;   // frames with a creature flying; of them, with its models loaded
    g_body = g_shot_body = g_feathers = {};
    model_bank_set_draw_watch_for_test(watch);
    r.watch("divers", [&] {
        bool up = false;
        each_task(task_get_root(), [&](task_header* t) {
            if (t->update == minor_enemy_update) flying.insert(t->serial), up = true;
            if (t->update == minor_enemy_fall_run) fallen.insert(t->serial);
        });
        frames_up += up;
        frames_up_loaded += up && model_slot_loaded(diver_body_model) && model_slot_loaded(diver_last_model);
        if (g_area == flock::kFlyerArea) most_enemies = std::max<u32>(most_enemies, u32(g_enemy_count));
        return s64(g_enemy_count);
    });
    const u32 cap = r.frame() + 6000;
    while (g_stage == flock::kStage && g_area == flock::kFlyerArea && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_EQ(g_area, flock::kFlyerArea + 1) << "the area never ended";
    EXPECT_EQ(flying.size(), flock::kFlyerCount) << "every creature of the flock came";
    EXPECT_EQ(frames_up_loaded, frames_up) << "the flock's models were loaded while it flew";
    EXPECT_EQ(fallen, flying) << "every creature was shot down and fell";
    EXPECT_GE(most_enemies, 2u) << "the flock was up together";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(g_minor_enemy_diver, -1) << "no creature is left diving";
    // In sight: most of the bodies' draws land on the screen, and the fall shows.
    EXPECT_GT(g_body.draws, 100u);
    EXPECT_GT(g_body.on_screen * 2, g_body.draws);
    EXPECT_GT(g_shot_body.draws, 0u);
    EXPECT_GT(g_feathers.draws, 0u);
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    for (const char* fault : { "is missing", "cannot be read", "has no entry", "could not be loaded", "refused", "diving flyer:" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
