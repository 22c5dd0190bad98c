// The project's animated figure and its banner prop: what the data pack holds for them and how
// the game poses them, shared by the game and the data-pack writer (tools/content/figure_pack.h)
// so that the two cannot drift apart.
//
// The figure is model type model_type_figure: ten bones (root, pelvis, torso, head, two arms,
// two thighs, two shins), each limb a box model of model group figure_group. Its walk and
// attack motions are in motion set motion_set_figure (model_bank_tables.h).
//
// The banner prop is model type model_type_banner: a pole at bone 1 and the pole's top at bone
// 2, which sways. A cloth quad (model_id_banner_cloth) hangs from the top; its two free corners
// are the key vertices of the type's attachment channel, moved every frame from bone 2's space
// into the pole's (the main bone's).
#pragma once

#include "actor_services.h"
#include "model_channel_format.h"
#include "model_data.h"
#include "wq_types.h"

inline constexpr u32 figure_group = 245;
inline constexpr const char* figure_pack_name = "polfig.bin";   // in "POL.HAB"; no texture file

enum : u32 {
    model_id_figure_pelvis = 20,
    model_id_figure_torso,
    model_id_figure_head,
    model_id_figure_arm_left,
    model_id_figure_arm_right,
    model_id_figure_thigh_left,
    model_id_figure_shin_left,
    model_id_figure_thigh_right,
    model_id_figure_shin_right,
    model_id_banner_pole,
    model_id_banner_cloth,
};
inline constexpr u32 figure_model_count = 11;
inline constexpr u32 figure_model_ids[figure_model_count] = {
    model_id_figure_pelvis, model_id_figure_torso, model_id_figure_head, model_id_figure_arm_left,
    model_id_figure_arm_right, model_id_figure_thigh_left, model_id_figure_shin_left, model_id_figure_thigh_right,
    model_id_figure_shin_right, model_id_banner_pole, model_id_banner_cloth,
};

// Bones of the figure.
enum : s16 {
    figure_bone_root = 0,
    figure_bone_pelvis,
    figure_bone_torso,
    figure_bone_head,
    figure_bone_arm_left,
    figure_bone_arm_right,
    figure_bone_thigh_left,
    figure_bone_shin_left,
    figure_bone_thigh_right,
    figure_bone_shin_right,
};
inline constexpr f32 figure_hip_height = 0.9f;   // the root's height in every frame

namespace figure_tree {
inline const bone_tree_node head = { model_id_figure_head, { 0, 0.6f, 0 }, figure_bone_head, 0, nullptr };
inline const bone_tree_node arm_left = { model_id_figure_arm_left, { -0.34f, 0.55f, 0 }, figure_bone_arm_left, 0, nullptr };
inline const bone_tree_node arm_right = { model_id_figure_arm_right, { 0.34f, 0.55f, 0 }, figure_bone_arm_right, 0, nullptr };
inline const bone_tree_node* const torso_children[] = { &head, &arm_left, &arm_right };
inline const bone_tree_node torso = { model_id_figure_torso, { 0, 0.05f, 0 }, figure_bone_torso, 3, torso_children };
inline const bone_tree_node shin_left = { model_id_figure_shin_left, { 0, -0.45f, 0 }, figure_bone_shin_left, 0, nullptr };
inline const bone_tree_node* const thigh_left_children[] = { &shin_left };
inline const bone_tree_node thigh_left = { model_id_figure_thigh_left, { -0.12f, 0, 0 }, figure_bone_thigh_left, 1, thigh_left_children };
inline const bone_tree_node shin_right = { model_id_figure_shin_right, { 0, -0.45f, 0 }, figure_bone_shin_right, 0, nullptr };
inline const bone_tree_node* const thigh_right_children[] = { &shin_right };
inline const bone_tree_node thigh_right = { model_id_figure_thigh_right, { 0.12f, 0, 0 }, figure_bone_thigh_right, 1, thigh_right_children };
inline const bone_tree_node* const pelvis_children[] = { &torso, &thigh_left, &thigh_right };
inline const bone_tree_node pelvis = { model_id_figure_pelvis, { 0, 0, 0 }, figure_bone_pelvis, 3, pelvis_children };
inline const bone_tree_node* const root_children[] = { &pelvis };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, figure_bone_root, 1, root_children };

// The banner: the pole at bone 1, its top (2 units up) at bone 2.
inline const bone_tree_node banner_top = { 0, { 0, 2.0f, 0 }, 2, 0, nullptr };
inline const bone_tree_node* const banner_pole_children[] = { &banner_top };
inline const bone_tree_node banner_pole = { model_id_banner_pole, { 0, 0, 0 }, 1, 1, banner_pole_children };
inline const bone_tree_node* const banner_root_children[] = { &banner_pole };
inline const bone_tree_node banner_root = { 0, { 0, 0, 0 }, 0, 1, banner_root_children };
} // namespace figure_tree

// The banner's cloth: one part with one strip of four vertices, the pole side at x = 0 and the
// free side at x = 1, hanging from y = 2 to y = 1.5 (pole space). The free corners are strip
// vertices 1 and 3; the writer lays them out at these offsets.
inline constexpr u32 banner_cloth_vertex_offset(u32 vertex) {
    return u32(sizeof(model_header) + sizeof(model_part_header) + sizeof(model_block_header)) + 32u * vertex;
}
// The cloth's channel data (model_channel_format.h): no keys of its own beyond two, two key
// frames with one target each (the top and the bottom free corner), a = 0, b = 2.
inline constexpr u32 banner_channel_words[] = {
    0, 24, 40, 64, 16, 0x00020000u,   // header: keys at 24 (40 bytes), targets at 64 (16 bytes), a 0, b 2
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // two keys
    banner_cloth_vertex_offset(1), model_channel_list_end,
    banner_cloth_vertex_offset(3), model_channel_list_end,
};
// Where bone 2 (the pole's top) carries the free corners: 1 unit out, at the top and half a
// unit down.
inline constexpr f32 banner_corner_sources[12] = { 1, 0, 0, 0, 0, -1, 1, -0.5f, 0, 0, 0, -1 };
inline constexpr s8 banner_corner_order[2] = { 0, 1 };
