// Story stage 6's cut-out target (area 23) played headless over the pack the build wrote: the
// zombie cut-out (prop kind 25, tree 10) stands in sight with a word; typed, it takes route 1,
// bursts off its stake on motion 496 to the motion's end, blinks away, and the stage goes on to
// the bloated zombies (area 24). Every piece drawn is loaded and nothing is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "actor_record.h"
#include "game_runner.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "panel_layout.h"
#include "prop_record.h"
#include "route_props.h"
#include "screen_rect.h"
#include "stage_select.h"
#include "stage_services.h"
#include "typing_records.h"
#include "word_target.h"
#include "../../../tools/content/barricade_tree_pack.h"
#include "../../../tools/content/stage_scripts/stage_06_target.h"

namespace {

namespace tg = wqcontent::stage06target;
using game_runner::Runner;

prop_record* find_target() {
    for (actor* a : g_target_table)
        if (a && a->task.serial && a->task.update == prop_route_target_run) return prop_of(&a->task);
    return nullptr;
}

std::string word_of(prop_record* p) {
    const word_target* t = p ? target_of_actor(&p->head) : nullptr;
    if (!t || !g_shot_allowed || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) return "";
    return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
}

std::set<u32> g_drawn;
u32 g_on_screen = 0, g_tile_draws = 0;
screen_rect g_figure = {};   // where the painted tiles lie on the screen, since it was last cleared
bool g_figure_drawn = false;
void watch(const char*, u32 model, f32) {
    g_drawn.insert(model);
    if (model_tree_model_channel(model_tree_cutout, model) <= 0) return;
    f32 m[16];
    matrix_get(m);
    ++g_tile_draws;
    const f32 F = g_focal_scale;
    g_on_screen += m[14] < 0.0f && std::fabs(-m[12] * F / m[14]) < 320.0f && std::fabs(-m[13] * F / m[14]) < 240.0f;
    if (model_tree_model_channel(model_tree_cutout, model) == s32(wqcontent::kCutoutStakeChannel) || m[14] >= 0.0f) return;
    // A tile is a square about its centre; the screen's y runs down, the view's up.
    const f32 half = wqcontent::kCutoutTile * 0.5f * F / -m[14];
    const screen_rect tile = { 320 - F * m[12] / m[14] - half, 240 + F * m[13] / m[14] - half,
                               320 - F * m[12] / m[14] + half, 240 + F * m[13] / m[14] + half };
    if (!g_figure_drawn) g_figure = tile;
    g_figure = { std::min(g_figure.left, tile.left), std::min(g_figure.top, tile.top),
                 std::max(g_figure.right, tile.right), std::max(g_figure.bottom, tile.bottom) };
    g_figure_drawn = true;
}

TEST(Stage6Target, TypingTheCutoutsWordBurstsItAndTheStageGoesOn) {
    Runner r;
    ASSERT_TRUE(r.start(63));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600)) << "no question";
    r.press(r.frame(), game_runner::scan_left);
    r.run(3);
    g_next_stage = tg::kStage;
    g_next_area = u16(tg::kTargetArea);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage == tg::kStage && g_area == tg::kTargetArea; }, 1200)) << "area " << g_area;

    prop_record* target = nullptr;
    ASSERT_TRUE(r.run_until([&] { return (target = find_target()) != nullptr; }, 600)) << "no target";
    const u32 serial = target->head.task.serial;
    g_drawn.clear();
    g_on_screen = g_tile_draws = 0;
    model_bank_set_draw_watch_for_test(watch);
    std::string word;
    ASSERT_TRUE(r.run_until([&] { return !(word = word_of(target)).empty(); }, 400)) << "its word never showed";
    // Its panel sits above the figure, clear of it, from the moment it has settled (a new panel
    // starts at the shot point on the figure's chest and moves up within a few frames).
    u32 seen_apart = 0;
    for (u32 f = 0; f < 60; ++f) {
        g_figure_drawn = false;
        r.run(1);
        screen_rect panel{};
        if (f < 5 || !g_figure_drawn || !panel_screen_rect(target_of_actor(&target->head), &panel)) continue;
        ASSERT_FALSE(screen_rects_meet(panel, g_figure))
            << "frame " << f << ": the panel " << panel.left << "," << panel.top << "-" << panel.right << "," << panel.bottom
            << " covers the figure " << g_figure.left << "," << g_figure.top << "-" << g_figure.right << "," << g_figure.bottom;
        EXPECT_LE(panel.bottom, g_figure.top) << "the panel sits above the figure";
        ++seen_apart;
    }
    EXPECT_GE(seen_apart, 50u) << "the figure and its panel were seen together";
    // Key by key on the word the first key locked, as a player types.
    r.run(r.type(word.substr(0, 1), r.frame() + 1, 4) - r.frame());
    const word_target* locked = target_of_actor(&target->head);
    ASSERT_NE(locked, nullptr);
    word = std::string(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity));
    for (size_t k = 1; k < word.size() && target->head.task.serial == serial && !(target->head.flags & prop_flag_done); ++k)
        r.run(r.type(word.substr(k, 1), r.frame() + 1, 4) - r.frame());
    r.run(3);
    ASSERT_EQ(target->head.task.serial, serial);
    EXPECT_TRUE(target->head.flags & prop_flag_done) << "the typed word shot it";
    EXPECT_EQ(g_route_choice, 1);

    s32 last_frame = 0;
    std::set<u32> not_loaded;
    ASSERT_TRUE(r.run_until([&] {
        if (target->head.task.serial == serial) last_frame = std::max(last_frame, target->anim.frame);
        for (u32 m : g_drawn)   // (the word panel's glyphs are built in place, not loaded)
            if (model_tree_model_channel(model_tree_cutout, m) > 0 && !model_slot_loaded(m)) not_loaded.insert(m);
        g_drawn.clear();
        return g_area != tg::kTargetArea;
    }, 1200));
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(last_frame, model_tree_cutout_burst_frames - 2) << "it bursts to the motion's end";
    EXPECT_GT(g_tile_draws, 41u * 30u);
    EXPECT_EQ(g_on_screen, g_tile_draws) << "in sight of the eye";
    EXPECT_EQ(g_area, 24u) << "on to the bloated zombies";
    EXPECT_TRUE(not_loaded.empty()) << "a piece drawn but not loaded: " << *not_loaded.begin();
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
