// Special enemy A on a small bone tree of its own (body parts 1..9, leg A 13-14-15, leg B
// 10-11-12, all standing straight in the rest pose), made as the compact spawn makes it and
// constructed by one walk of the task tree. The camera sits at the origin, so camera space is
// world space; with no collision loaded the ground is g_ground_height everywhere.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "../stage/stage_fixture.h"
#include "fight_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "enemy_a.h"
#include "game_state.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

namespace enemy_a_fixture {

constexpr s16 kKind = 70;            // a model type of scale 1 with no tree of its own in the tests
constexpr f32 kHipHeight = 18.0f;    // thighs hang from here; the ankles end 1.196 below the root

inline const bone_tree_node kPart[10] = {
    {}, { 0, { 0, 20, 0 }, 1, 0, nullptr }, { 0, { 0, 4, 0 }, 2, 0, nullptr }, { 0, { 0, 0, 0 }, 3, 0, nullptr },
    { 0, { 0, 0, 0 }, 4, 0, nullptr }, { 0, { 0, 0, 0 }, 5, 0, nullptr }, { 0, { 0, 0, 0 }, 6, 0, nullptr },
    { 0, { 0, 0, 0 }, 7, 0, nullptr }, { 0, { 0, 0, 0 }, 8, 0, nullptr }, { 0, { 0, 0, 0 }, 9, 0, nullptr },
};
inline const bone_tree_node kFootA = { 0, { 0, -9.514f, 0 }, 15, 0, nullptr };
inline const bone_tree_node* const kShinAChildren[] = { &kFootA };
inline const bone_tree_node kShinA = { 0, { 0, -8.432f, 0 }, 14, 1, kShinAChildren };
inline const bone_tree_node* const kThighAChildren[] = { &kShinA };
inline const bone_tree_node kThighA = { 0, { -3, kHipHeight, 0 }, 13, 1, kThighAChildren };
inline const bone_tree_node kFootB = { 0, { 0, -9.514f, 0 }, 12, 0, nullptr };
inline const bone_tree_node* const kShinBChildren[] = { &kFootB };
inline const bone_tree_node kShinB = { 0, { 0, -8.432f, 0 }, 11, 1, kShinBChildren };
inline const bone_tree_node* const kThighBChildren[] = { &kShinB };
inline const bone_tree_node kThighB = { 0, { 3, kHipHeight, 0 }, 10, 1, kThighBChildren };
inline const bone_tree_node* const kRootChildren[] = { &kPart[1], &kPart[2], &kPart[3], &kPart[4], &kPart[5],
                                                      &kPart[6], &kPart[7], &kPart[8], &kPart[9], &kThighA,
                                                      &kThighB };
inline const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 11, kRootChildren };

// The 52 bytes of type data: an arena 100 wide (x -50..50) from z -100 to z -300, its corners
// in the order that puts the inside on the inner side of each edge.
inline enemy_a_type_record type_data(u8 initial_state = 0) {
    enemy_a_type_record r{};
    r.model_type = u8(kKind);
    r.initial_state = initial_state;
    r.arena_axis[2] = -1.0f;
    const f32 corners[4][2] = { { 50, -100 }, { 50, -300 }, { -50, -300 }, { -50, -100 } };
    std::memcpy(r.corner_xz, corners, sizeof corners);
    r.end_path_id = 7;
    r.end_path_frame = 500;
    return r;
}

class EnemyA : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        saved_tree_ = g_bone_tree_table[kKind];
        g_bone_tree_table[kKind] = &kRoot;
        fight_test::reset_play(2);
        g_enemy_a_block = nullptr;
        g_enemy_a_actor = nullptr;
    }
    void TearDown() override {
        g_bone_tree_table[kKind] = saved_tree_;
        for (auto& e : g_target_table) e = nullptr;
        g_enemy_a_block = nullptr;
        g_enemy_a_actor = nullptr;
        Stage::TearDown();
    }

    // Spawned at (0, 0, -200) with the hit points given and constructed by one walk.
    actor* spawn(s16 hit_points = 300, u8 initial_state = 0, u32 data_size = enemy_a_type_data) {
        data_ = type_data(initial_state);
        return fight_test::spawn_constructed(enemy_a_init, hit_points, 0x4040004, &data_, data_size);
    }
    static enemy_a_block& block(actor* a) { return *enemy_a_block_of(a); }
    // Makes the enemy the running one, as its update does before any routine of the class.
    static void current(actor* a) {
        g_current_actor = a;
        g_enemy_a_actor = a;
        g_enemy_a_block = enemy_a_block_of(a);
    }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }

    enemy_a_type_record data_{};
    const bone_tree_node* saved_tree_ = nullptr;
};

} // namespace enemy_a_fixture
