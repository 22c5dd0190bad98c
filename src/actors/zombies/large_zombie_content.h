// The large zombie's kinds 22 (the brute) and 24 (the wall crawler) as the data pack holds them
// and the game poses them, shared by the game and the data-pack writer
// (tools/content/large_zombie_pack.h) so that the two cannot drift apart: their bone trees, the
// model group of their part models, arms, stumps, thrown arms and trail copies, and the motion
// set their states play.
//
// Both trees have the common zombie's shape (zombie_content.h: the root, the upper body 1 with
// the head 2 and the arm chains 3-4-5 and 6-7-8, the hips 9 with the legs 10-11-12 and
// 13-14-15) with their own proportions: a shoulder (3, 6), an upper arm (4, 7) and the forearm
// with its claw (5, 8), the piece a large zombie tears off and throws. They look along their
// local -z with their right side at +x, like the common zombie.
#pragma once

#include <array>
#include <iterator>

#include "actor_services.h"
#include "enemy_part_tables.h"
#include "wq_types.h"
#include "zombie_content.h"

inline constexpr u32 large_zombie_group = 255;
inline constexpr const char* large_zombie_pack_name = "polzomlg.bin";   // in "POL.HAB"; no texture file
inline constexpr u16 large_zombie_motion_set = 33;
inline constexpr const char* large_zombie_motion_set_name = "mzomlg.bin";
inline constexpr s16 large_zombie_kind_brute = 22;       // model type = kind
inline constexpr s16 large_zombie_kind_crawler = 24;
inline constexpr u32 large_zombie_bones = 16;
inline constexpr f32 large_zombie_brute_hip_height = 12.0f;   // the brute's root while it stands
inline constexpr f32 large_zombie_crawler_hip_height = 8.0f;  // the crawler's root on all fours

// The arms and what becomes of them (the class's tables name the same ids): kind 22 starts
// with one of four looks on each arm, kind 24 with one; a thrown arm flies as its own model,
// kind 24's leaves trail copies of a second model and grows back through a third.
inline constexpr u32 large_zombie_brute_arm_r_plain = 10058;          // part 5
inline constexpr u32 large_zombie_brute_arm_r_first_look = 10053;     // 10053..10055
inline constexpr u32 large_zombie_brute_stump_r = 10052;
inline constexpr u32 large_zombie_brute_arm_l_plain = 10051;          // part 8
inline constexpr u32 large_zombie_brute_arm_l_first_look = 10046;     // 10046..10048
inline constexpr u32 large_zombie_brute_stump_l = 10045;
inline constexpr u32 large_zombie_brute_thrown_first = 10028;         // 10028..10031 part 8, 10032..10035 part 5
inline constexpr u32 large_zombie_brute_head = 10150;                 // the head that enrages when shot
inline constexpr u32 large_zombie_crawler_arm_r = 10139, large_zombie_crawler_stump_r = 10137;
inline constexpr u32 large_zombie_crawler_arm_l = 10135, large_zombie_crawler_stump_l = 10133;
inline constexpr u32 large_zombie_crawler_thrown_r = 10122, large_zombie_crawler_thrown_l = 10121;
inline constexpr u32 large_zombie_crawler_growing_r = 10140, large_zombie_crawler_growing_l = 10136;
inline constexpr u32 large_zombie_crawler_trail_r = 10125, large_zombie_crawler_trail_l = 10124;

// Where each bone sits on its parent (kind 0's topology, the large zombies' proportions).
using large_zombie_offsets = std::array<std::array<f32, 3>, large_zombie_bones>;
inline constexpr large_zombie_offsets large_zombie_brute_offsets = { {
    { 0, 0, 0 },            // root
    { 0, 0.5f, 0 },         // body
    { 0, 7.0f, -0.8f },     // head, hunched forward between the shoulders
    { 3.3f, 6.2f, 0 },      // shoulder R
    { 0.7f, -0.8f, 0 },     // upper arm R
    { 0, -4.6f, 0 },        // forearm and claw R
    { -3.3f, 6.2f, 0 },     // shoulder L
    { -0.7f, -0.8f, 0 },
    { 0, -4.6f, 0 },
    { 0, 0, 0 },            // hips
    { 1.5f, -1.4f, 0 },     // thigh R
    { 0, -5.4f, 0 },        // shin R
    { 0, -4.9f, 0 },        // foot R
    { -1.5f, -1.4f, 0 },
    { 0, -5.4f, 0 },
    { 0, -4.9f, 0 },
} };
inline constexpr large_zombie_offsets large_zombie_crawler_offsets = { {
    { 0, 0, 0 },
    { 0, 0.3f, 0 },
    { 0, 4.8f, -0.2f },
    { 1.8f, 4.2f, 0 },
    { 0.4f, -0.4f, 0 },
    { 0, -3.8f, 0 },
    { -1.8f, 4.2f, 0 },
    { -0.4f, -0.4f, 0 },
    { 0, -3.8f, 0 },
    { 0, 0, 0 },
    { 1.1f, -0.8f, 0 },
    { 0, -4.0f, 0 },
    { 0, -3.8f, 0 },
    { -1.1f, -0.8f, 0 },
    { 0, -4.0f, 0 },
    { 0, -3.8f, 0 },
} };

// A tree of kind 0's shape with its own offsets whose bones show the first models of a kind's
// part rows.
struct large_zombie_tree {
    bone_tree_node nodes[large_zombie_bones] = {};
    const bone_tree_node* children[large_zombie_bones][3] = {};
    large_zombie_tree(const large_zombie_offsets& offsets, const enemy_part_row* rows) { copy(&zombie_tree::root, offsets, rows, 0); }

private:
    void copy(const bone_tree_node* from, const large_zombie_offsets& offsets, const enemy_part_row* rows, u32 depth) {
        const s16 bone = from->bone_id;
        if (depth > large_zombie_bones || bone < 0 || u32(bone) >= large_zombie_bones || from->child_count > 3) return;
        bone_tree_node& n = nodes[bone];
        n = *from;
        for (int k = 0; k < 3; ++k) n.offset[k] = offsets[u32(bone)][u32(k)];
        n.model_id = bone > 0 ? rows[bone - 1].model_id : 0;
        for (s16 i = 0; i < from->child_count; ++i) {
            copy(from->children[i], offsets, rows, depth + 1);
            children[bone][i] = &nodes[from->children[i]->bone_id];
        }
        n.children = from->child_count > 0 ? children[bone] : nullptr;
    }
};
inline const large_zombie_tree large_zombie_brute_tree{ large_zombie_brute_offsets, enemy_parts_kind22 };
inline const large_zombie_tree large_zombie_crawler_tree{ large_zombie_crawler_offsets, enemy_parts_kind24 };

// The models that are no part row's: the thrown arms, kind 24's trail copies, and the parts
// the class draws in place of others (the pulsing part 10081).
inline constexpr u32 large_zombie_loose_models[] = {
    10028, 10029, 10030, 10031, 10032, 10033, 10034, 10035,   // kind 22's thrown arms
    large_zombie_crawler_thrown_l, large_zombie_crawler_thrown_r,
    large_zombie_crawler_trail_l, large_zombie_crawler_trail_r,
    10081,
};

namespace large_zombie_detail {
constexpr u32 row_count(const enemy_part_row* rows) {
    u32 n = 0;
    while (rows[n].model_id != enemy_part_list_end) ++n;
    return n;
}
} // namespace large_zombie_detail

// The group's models in pack order: kind 22's part rows' models, kind 24's, then the loose ones.
inline constexpr u32 large_zombie_kind22_model_count = large_zombie_detail::row_count(enemy_parts_kind22);
inline constexpr u32 large_zombie_kind24_model_count = large_zombie_detail::row_count(enemy_parts_kind24);
inline constexpr u32 large_zombie_model_count =
    large_zombie_kind22_model_count + large_zombie_kind24_model_count + u32(std::size(large_zombie_loose_models));
inline constexpr std::array<u32, large_zombie_model_count> large_zombie_model_ids = [] {
    std::array<u32, large_zombie_model_count> ids{};
    u32 n = 0;
    for (u32 i = 0; i < large_zombie_kind22_model_count; ++i) ids[n++] = enemy_parts_kind22[i].model_id;
    for (u32 i = 0; i < large_zombie_kind24_model_count; ++i) ids[n++] = enemy_parts_kind24[i].model_id;
    for (u32 id : large_zombie_loose_models) ids[n++] = id;
    return ids;
}();
