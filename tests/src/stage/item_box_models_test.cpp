// The data pack's item box, crate and glass models against the code that draws them: the
// groups load whole, and every model an item box, its shadow, a reward and a pickup draw, and
// every model a floating crate, its lids, a box pair, a floating box and each glass set draw,
// whole and shattered, is loaded once the groups a stage loads are (the boxes' own, the crates'
// and the panes', the lantern's shards, the props' trees and sparks, the resident effects', the
// banners' and the panels').
#include <gtest/gtest.h>

#include <set>

#include "src/framework/pack_models_fixture.h"
#include "stage_fixture.h"

#include "banner_model_content.h"
#include "box_rewards.h"
#include "crate_content.h"
#include "glass_content.h"
#include "glass_panes.h"
#include "item_crates.h"
#include "lantern_content.h"
#include "prop_kinds.h"
#include "prop_services.h"
#include "effect_model_content.h"
#include "item_box_content.h"
#include "items.h"
#include "panel_model_content.h"
#include "player_records.h"
#include "prop_record.h"
#include "typing_records.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::set<u32> g_drawn;
void watch(const char*, u32 model, f32) { g_drawn.insert(model); }

using ItemBoxModels = wqtest::PackModels;

TEST_F(ItemBoxModels, EveryModelABoxOrItsRewardDrawsIsLoadedWithTheStage) {
    for (u32 group : { item_box_model_group, prop_tree_model_group, effect_model_group, banner_model_group, panel_model_group }) res_request_model_group(group);
    res_wait_all();
    for (u32 model : item_box_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
    for (const item_model_entry& e : g_item_models) EXPECT_EQ(model_slot_loaded(u32(e.model)), 1u) << "drop model " << e.model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    g_scene = scene_stage_play;
    g_stage = 2;
    g_game_mode = 1;
    std::memset(g_players, 0, sizeof g_players);
    g_players[0].state = player_state_playing;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch);
    // Every look with every item kind, each shot in turn, and the looks' shadows.
    for (s16 look = 0; look < 12; ++look)
        for (s16 kind = 0; kind < 22; ++kind) {
            actor* s = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
            ASSERT_NE(s, nullptr);
            task_clear_work(&s->task);
            s->model.model_type = kind;
            s->hp = 3;
            s->angle_z = u32(look);
            prop_create_item_box(s);

        }
    for (u32 f = 0; f < 80; ++f) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == item_box_run && f % 4 == 0) prop_of(t)->head.flags |= prop_flag_hit | prop_flag_hit_player0;
        task_run_tree(task_get_root());
        task_free_ended();
    }
    model_bank_set_draw_watch_for_test(nullptr);
    task_free_all();
    EXPECT_GT(g_drawn.size(), 60u);
    for (u32 model : g_drawn) EXPECT_EQ(model_slot_loaded(model), 1u) << "drawn but not in the pack: " << model;
}

void place(s32 kind, s16 parameter, u32 angle_z, f32 x) {
    actor* s = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
    ASSERT_NE(s, nullptr);
    task_clear_work(&s->task);
    s->model.model_type = parameter;
    s->variant = s8(kind);
    s->hp = 3;
    s->angle_z = angle_z;
    s->pos[0] = x;
    s->pos[1] = 8.0f;
    g_prop_kinds[kind].create(s);
}

TEST_F(ItemBoxModels, EveryModelTheCratesAndPanesDrawIsLoadedWithTheStage) {
    for (u32 group : { crate_model_group, glass_model_group, lantern_model_group, item_box_model_group, prop_tree_model_group,
                       effect_model_group, banner_model_group, panel_model_group })
        res_request_model_group(group);
    res_wait_all();
    for (u32 model : crate_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
    for (u32 model : glass_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    g_scene = scene_stage_play;
    g_stage = 2;
    g_game_mode = 0;
    g_ground_height = 0.0f;
    prop_once_flags_reset();
    std::memset(g_players, 0, sizeof g_players);
    g_players[0].state = player_state_playing;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch);
    for (s16 kind : { 0, 4 }) {
        const f32 x = 40.0f * kind;
        place(34, kind, 0, x);
        place(37, kind, 0, x + 20.0f);
        place(43, kind, 2, x + 40.0f);
        place(43, kind, 3, x + 60.0f);
    }
    // A set of each pane model (the plain windows' sets are long: variant 9 stands for them).
    for (s16 variant : { 0, 5, 6, 8, 9, 11, 12, 13, 16 }) place(40, variant, 0, 0.0f);
    // Everything is shot once, the pairs' upper boxes once they stand again.
    for (u32 f = 0; f < 110; ++f) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
            prop_record* p = prop_of(t);
            const bool upper = t->update == box_pair_run && p->index == 1;
            const bool now = upper ? f == 60 : f == 2;
            if (now && (t->update == floating_crate_run || t->update == box_pair_run || t->update == floating_box_run ||
                        t->update == prop_glass_run))
                p->head.flags |= prop_flag_hit | prop_flag_hit_player0;
        }
        task_run_tree(task_get_root());
        task_free_ended();
    }
    model_bank_set_draw_watch_for_test(nullptr);
    task_free_all();
    // (The trees' motions are not loaded here: the opening boxes draw no tree.)
    for (u32 model : { crate_model, crate_lid_model, landing_puff_first, item_box_crate_model, glass_house_window_model + 1,
                       6300u, 515u, 7694u, 6450u, glass_shard_model_first })
        EXPECT_EQ(g_drawn.count(model), 1u) << "never drawn: " << model;
    for (u32 model : g_drawn) EXPECT_EQ(model_slot_loaded(model), 1u) << "drawn but not in the pack: " << model;
}

} // namespace
