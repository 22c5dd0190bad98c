// The orb boss on a small bone tree of its own: the core on bone 1, the two hit zones on bones
// 3 and 4 and the mouth on bone 5, made as the spawn makes it and constructed by one walk of the
// task tree (which makes its eight orbs). The camera sits at the origin, so camera space is
// world space.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "game_state.h"
#include "orb_boss.h"
#include "player_records.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

namespace orb_boss_fixture {

inline const bone_tree_node kBone[6] = {
    {},
    { 2042, { 0, 2, 0 }, 1, 0, nullptr },
    { 2026, { 0, 0, 0 }, 2, 0, nullptr },
    { 2032, { 3, 0, 0 }, 3, 0, nullptr },
    { 2033, { -3, 0, 0 }, 4, 0, nullptr },
    { 2047, { 0, -2, 4 }, 5, 0, nullptr },
};
inline const bone_tree_node* const kRootChildren[] = { &kBone[1], &kBone[2], &kBone[3], &kBone[4], &kBone[5] };
inline const bone_tree_node kRoot = { 2025, { 0, 0, 0 }, 0, 5, kRootChildren };

class OrbBoss : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        saved_tree_ = g_bone_tree_table[orb_boss_model_type];
        g_bone_tree_table[orb_boss_model_type] = &kRoot;
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_players, 0, sizeof g_players);
        g_players[0].lives = g_players[1].lives = 5;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_game_mode = 0;
        g_stage = 3;
        g_typing_level = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_boss_fight = 0;
        g_orb_boss_minion_alive = 0;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
    }
    void TearDown() override {
        g_bone_tree_table[orb_boss_model_type] = saved_tree_;
        for (auto& e : g_target_table) e = nullptr;
        Stage::TearDown();
    }

    // Spawned at (0, 0, -100) and constructed by one walk.
    actor* spawn(s8 variant = 1, s16 hit_points = 400) {
        data_ = {};
        data_.variant = variant;
        data_.first_motion = 163;
        data_.scenery_end_path = 9;
        data_.scenery_end_frame = 50;
        data_.fight_hp = 300;
        data_.threshold_summon = 200;
        data_.threshold_final = 100;
        actor* a = reinterpret_cast<actor*>(task_create(orb_boss_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->pos[2] = -100.0f;
        a->hp = a->hp_initial = hit_points;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = orb_boss_type_data;
        task_run_tree(task_get_root());
        return a;
    }
    // The boss's orbs in index order.
    static std::vector<actor*> orbs() {
        std::vector<actor*> out(orb_boss_orb_count, nullptr);
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == orb_boss_orb_update) out[reinterpret_cast<actor*>(t)->class_byte & 7] = reinterpret_cast<actor*>(t);
        return out;
    }
    static orb_boss_block& block(actor* a) { return *orb_boss_block_of(a); }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }

    orb_boss_type_record data_{};
    const bone_tree_node* saved_tree_ = nullptr;
};

} // namespace orb_boss_fixture
