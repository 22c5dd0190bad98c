// The title stage's models as the data pack holds them and the game draws them, shared by the
// game and the data-pack writer (tools/content/title_pack.h): kind 7's bone tree (the common
// zombie's shape, zombie_content.h) with the title zombie's part models of group 146, the
// figure model 7533, and the title set (ground, graves, ruins, dead trees) that the area
// scenery draws in scene 3. Kind 7's motions are motion set motion_set_title.
#pragma once

#include <array>
#include <iterator>

#include "actor_services.h"
#include "wq_types.h"
#include "zombie_content.h"

inline constexpr s16 title_kind = 7;
inline constexpr u32 title_kind_bones = zombie_kind0_bones;
inline constexpr s16 title_figure_bone = zombie_bone_body;   // carries the figure model

// Group 146: the title zombie's part models, one per bone 1..15, as the common zombie's.
inline constexpr u32 title_zombie_model_group = 146;
inline constexpr const char* title_zombie_pack_name = "poltitlez.bin";   // in "POL.HAB"
// Our own numbers, clear of the prop trees' 7578.. and the single models 7575 and 7576.
inline constexpr u32 title_zombie_first_model = 9870;   // 9870..9884
inline constexpr u32 title_zombie_model_of(s16 bone) {
    return bone > 0 && bone < s16(title_kind_bones) ? title_zombie_first_model + u32(bone) - 1 : 0u;
}
inline constexpr u32 title_zombie_model_count = title_kind_bones - 1;
inline constexpr std::array<u32, title_zombie_model_count> title_zombie_model_ids = [] {
    std::array<u32, title_zombie_model_count> ids{};
    for (u32 i = 0; i < title_zombie_model_count; ++i) ids[i] = title_zombie_first_model + i;
    return ids;
}();

// The title set: a group of its own numbered above 257, so each model loads by itself.
inline constexpr u32 title_set_group = 312;
inline constexpr const char* title_set_pack_name = "poltitle.bin";   // in "POL.HAB"
enum : u32 {
    title_model_ground = 6169,
    title_model_graves = 6360,
    title_model_ruins = 6361,
    title_model_trees = 6369,
    title_model_figure = 7533,   // two body chunks, then the ten parts that appear one by one
};
inline constexpr u32 title_set_model_ids[] = { title_model_ground, title_model_graves, title_model_ruins,
                                               title_model_trees, title_model_figure };
inline constexpr u32 title_set_model_count = std::size(title_set_model_ids);
inline constexpr u32 title_figure_chunks = 12;

namespace title_tree {
inline const bone_tree_node head = { title_zombie_model_of(2), { 0, 5.4f, 0 }, 2, 0, nullptr };
inline const bone_tree_node hand_right = { title_zombie_model_of(5), { 0, -3.0f, 0 }, 5, 0, nullptr };
inline const bone_tree_node* const forearm_right_children[] = { &hand_right };
inline const bone_tree_node forearm_right = { title_zombie_model_of(4), { 0, -3.3f, 0 }, 4, 1, forearm_right_children };
inline const bone_tree_node* const upper_arm_right_children[] = { &forearm_right };
inline const bone_tree_node upper_arm_right = { title_zombie_model_of(3), { 2.4f, 4.8f, 0 }, 3, 1, upper_arm_right_children };
inline const bone_tree_node hand_left = { title_zombie_model_of(8), { 0, -3.0f, 0 }, 8, 0, nullptr };
inline const bone_tree_node* const forearm_left_children[] = { &hand_left };
inline const bone_tree_node forearm_left = { title_zombie_model_of(7), { 0, -3.3f, 0 }, 7, 1, forearm_left_children };
inline const bone_tree_node* const upper_arm_left_children[] = { &forearm_left };
inline const bone_tree_node upper_arm_left = { title_zombie_model_of(6), { -2.4f, 4.8f, 0 }, 6, 1, upper_arm_left_children };
inline const bone_tree_node* const body_children[] = { &head, &upper_arm_right, &upper_arm_left };
inline const bone_tree_node body = { title_zombie_model_of(1), { 0, 0.4f, 0 }, 1, 3, body_children };

inline const bone_tree_node foot_right = { title_zombie_model_of(12), { 0, -3.6f, 0 }, 12, 0, nullptr };
inline const bone_tree_node* const shin_right_children[] = { &foot_right };
inline const bone_tree_node shin_right = { title_zombie_model_of(11), { 0, -4.2f, 0 }, 11, 1, shin_right_children };
inline const bone_tree_node* const thigh_right_children[] = { &shin_right };
inline const bone_tree_node thigh_right = { title_zombie_model_of(10), { 1.0f, -1.0f, 0 }, 10, 1, thigh_right_children };
inline const bone_tree_node foot_left = { title_zombie_model_of(15), { 0, -3.6f, 0 }, 15, 0, nullptr };
inline const bone_tree_node* const shin_left_children[] = { &foot_left };
inline const bone_tree_node shin_left = { title_zombie_model_of(14), { 0, -4.2f, 0 }, 14, 1, shin_left_children };
inline const bone_tree_node* const thigh_left_children[] = { &shin_left };
inline const bone_tree_node thigh_left = { title_zombie_model_of(13), { -1.0f, -1.0f, 0 }, 13, 1, thigh_left_children };
inline const bone_tree_node* const hips_children[] = { &thigh_right, &thigh_left };
inline const bone_tree_node hips = { title_zombie_model_of(9), { 0, 0, 0 }, 9, 2, hips_children };

inline const bone_tree_node* const root_children[] = { &body, &hips };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
} // namespace title_tree
