// The common zombie's kind 0 as the data pack holds it and the game poses it, shared by the
// game and the data-pack writer (tools/content/zombie_pack.h) so that the two cannot drift
// apart: its bone tree and the model group of its part models.
// Its motions are motion set motion_set_zombie (model_bank_tables.h lists them with their
// frame counts); its part rows and damage rows are stage play's (enemy_part_tables.h, part_damage_table.h):
// every model they name is drawn here.
//
// The tree (the order the zombie code relies on): the root, then the upper body (body 1 with
// the head 2 and the arms 3-4-5 and 6-7-8) as the root's first child and the lower body (hips
// 9 with the legs 10-11-12 and 13-14-15) as its second. The zombie looks along its local -z;
// its right side is +x. The root stands at the hips: motions carry it at zombie_hip_height.
#pragma once

#include <array>

#include "actor_services.h"
#include "enemy_part_tables.h"
#include "part_damage_table.h"
#include "wq_types.h"

inline constexpr u32 zombie_group = 239;
inline constexpr const char* zombie_pack_name = "polzom.bin";   // in "POL.HAB"; no texture file
inline constexpr s16 zombie_kind0 = 0;                           // model type = kind
inline constexpr u32 zombie_kind0_bones = 16;
inline constexpr f32 zombie_hip_height = 9.0f;                   // the root's height while standing

// Kind 6, the stooped zombie: kind 0's bones, models and part rows, with stands, walks and a
// side step of its own (its motion row in zombie_tables.cpp), bent low over its raised arms.
// The drills' steady hand (stage 7, area 13) places it; that drill sends those standing close
// to strike once the play is over.
inline constexpr s16 zombie_kind6 = 6;
inline constexpr u16 zombie_kind6_stand = 737, zombie_kind6_stand_alt = 738, zombie_kind6_walk = 732,
                     zombie_kind6_walk_alt = 734, zombie_kind6_side_step = 735;

enum : s16 {
    zombie_bone_root = 0,
    zombie_bone_body,
    zombie_bone_head,
    zombie_bone_upper_arm_right,
    zombie_bone_forearm_right,
    zombie_bone_hand_right,
    zombie_bone_upper_arm_left,
    zombie_bone_forearm_left,
    zombie_bone_hand_left,
    zombie_bone_hips,
    zombie_bone_thigh_right,
    zombie_bone_shin_right,
    zombie_bone_foot_right,
    zombie_bone_thigh_left,
    zombie_bone_shin_left,
    zombie_bone_foot_left,
};

// A bone's model before any hit: the kind's part row of the bone.
inline constexpr u32 zombie_kind0_first_model(s16 bone) {
    return bone > 0 && bone < s16(zombie_kind0_bones) ? enemy_parts_kind0[bone - 1].model_id : 0u;
}

namespace zombie_tree {
inline const bone_tree_node head = { zombie_kind0_first_model(2), { 0, 5.4f, 0 }, 2, 0, nullptr };
inline const bone_tree_node hand_right = { zombie_kind0_first_model(5), { 0, -3.0f, 0 }, 5, 0, nullptr };
inline const bone_tree_node* const forearm_right_children[] = { &hand_right };
inline const bone_tree_node forearm_right = { zombie_kind0_first_model(4), { 0, -3.3f, 0 }, 4, 1, forearm_right_children };
inline const bone_tree_node* const upper_arm_right_children[] = { &forearm_right };
inline const bone_tree_node upper_arm_right = { zombie_kind0_first_model(3), { 2.4f, 4.8f, 0 }, 3, 1, upper_arm_right_children };
inline const bone_tree_node hand_left = { zombie_kind0_first_model(8), { 0, -3.0f, 0 }, 8, 0, nullptr };
inline const bone_tree_node* const forearm_left_children[] = { &hand_left };
inline const bone_tree_node forearm_left = { zombie_kind0_first_model(7), { 0, -3.3f, 0 }, 7, 1, forearm_left_children };
inline const bone_tree_node* const upper_arm_left_children[] = { &forearm_left };
inline const bone_tree_node upper_arm_left = { zombie_kind0_first_model(6), { -2.4f, 4.8f, 0 }, 6, 1, upper_arm_left_children };
inline const bone_tree_node* const body_children[] = { &head, &upper_arm_right, &upper_arm_left };
inline const bone_tree_node body = { zombie_kind0_first_model(1), { 0, 0.4f, 0 }, 1, 3, body_children };

inline const bone_tree_node foot_right = { zombie_kind0_first_model(12), { 0, -3.6f, 0 }, 12, 0, nullptr };
inline const bone_tree_node* const shin_right_children[] = { &foot_right };
inline const bone_tree_node shin_right = { zombie_kind0_first_model(11), { 0, -4.2f, 0 }, 11, 1, shin_right_children };
inline const bone_tree_node* const thigh_right_children[] = { &shin_right };
inline const bone_tree_node thigh_right = { zombie_kind0_first_model(10), { 1.0f, -1.0f, 0 }, 10, 1, thigh_right_children };
inline const bone_tree_node foot_left = { zombie_kind0_first_model(15), { 0, -3.6f, 0 }, 15, 0, nullptr };
inline const bone_tree_node* const shin_left_children[] = { &foot_left };
inline const bone_tree_node shin_left = { zombie_kind0_first_model(14), { 0, -4.2f, 0 }, 14, 1, shin_left_children };
inline const bone_tree_node* const thigh_left_children[] = { &shin_left };
inline const bone_tree_node thigh_left = { zombie_kind0_first_model(13), { -1.0f, -1.0f, 0 }, 13, 1, thigh_left_children };
inline const bone_tree_node* const hips_children[] = { &thigh_right, &thigh_left };
inline const bone_tree_node hips = { zombie_kind0_first_model(9), { 0, 0, 0 }, 9, 2, hips_children };

inline const bone_tree_node* const root_children[] = { &body, &hips };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
} // namespace zombie_tree

// The group's models in pack order: every model of the kind's part rows (the bones' own, then
// the damage models).
namespace zombie_content_detail {
constexpr u32 part_model_count() {
    u32 n = 0;
    while (enemy_parts_kind0[n].model_id != enemy_part_list_end) ++n;
    return n;
}
} // namespace zombie_content_detail
inline constexpr u32 zombie_model_count = zombie_content_detail::part_model_count();
inline constexpr std::array<u32, zombie_model_count> zombie_model_ids = [] {
    std::array<u32, zombie_model_count> ids{};
    for (u32 i = 0; i < zombie_model_count; ++i) ids[i] = enemy_parts_kind0[i].model_id;
    return ids;
}();
