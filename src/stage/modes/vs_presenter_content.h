// The VS Boss menu's presenter and level marker as the data pack holds them and the game draws
// them, shared by the game and the data-pack writer (tools/content/vs_boss_model_pack.h): kind
// 58, a zombie host in a dark suit and a red bow tie with the common zombie's bone tree (but
// bone 5 is its face, worn on the head), its part models and faces in group 197 and its motions
// in set 48; and the level marker, a gold star that loads by itself (group 315, above 257).
#pragma once

#include <array>

#include "actor_services.h"
#include "figure_faces_content.h"
#include "wq_types.h"

inline constexpr s16 vs_presenter_kind = 58;
// In game mode 7 model_init turns kind 58 into 87: the five characters' mode dresses the host's
// body with its own part list.
inline constexpr s16 vs_presenter_mode7_kind = 87;
// The host is drawn fixed in camera space with its feet below the screen's bottom edge: a third
// again the common zombie's size, it shows from the head to the hips beside the cards.
inline constexpr f32 vs_presenter_scale = 1.4f;
inline constexpr u32 vs_presenter_bones = 16;                       // the common zombie's tree
inline constexpr u32 vs_presenter_group = 197;
inline constexpr const char* vs_presenter_pack_name = "polvshost.bin";   // in "POL.HAB"
inline constexpr u32 vs_presenter_first_model = 10170;             // 10170..10184: bones 1..15, but the face
// Bone 5 is the face (figure_faces_content.h): the menu shows the calm one, the first of the
// kind's face table row.
inline constexpr const figure_face_def& vs_presenter_face = figure_faces[figure_face_index(vs_presenter_kind)];
inline constexpr u32 vs_presenter_calm_face = vs_presenter_face.faces[0];
inline constexpr u32 vs_presenter_model_of(s16 bone) {
    if (bone == figure_face_bone) return vs_presenter_calm_face;
    return bone > 0 && bone < s16(vs_presenter_bones) ? vs_presenter_first_model + u32(bone) - 1 : 0u;
}
// The bones' models, then the face's other expressions, open mouths and blinks.
inline constexpr u32 vs_presenter_model_count = vs_presenter_bones - 1 + figure_face_extra_count(vs_presenter_face);
inline constexpr std::array<u32, vs_presenter_model_count> vs_presenter_model_ids = [] {
    std::array<u32, vs_presenter_model_count> ids{};
    u32 n = 0;
    for (s16 bone = 1; bone < s16(vs_presenter_bones); ++bone) ids[n++] = vs_presenter_model_of(bone);
    for (u32 i = 0; i < figure_face_extra_count(vs_presenter_face); ++i) ids[n++] = figure_face_extra(vs_presenter_face, i);
    return ids;
}();

inline constexpr u16 vs_presenter_motion_set = 48;
inline constexpr const char* vs_presenter_motion_name = "mvshost.bin";   // in "MOT.HAB"
// Motions and their last frames: an idle sway that turns to the cards at 49, the turn, and a
// pointing gesture whose return starts at 133.
enum : u16 { vs_motion_idle = 835, vs_motion_turn = 837, vs_motion_point = 841, vs_motion_point_back = 842 };

inline constexpr u32 vs_marker_group = 315;
inline constexpr const char* vs_marker_pack_name = "polvsmark.bin";   // in "POL.HAB"
inline constexpr u32 vs_marker_model = 7555;
inline constexpr u32 vs_marker_model_ids[] = { vs_marker_model };

namespace vs_presenter_tree {
// The face rides on the head; the right forearm's model carries the hand.
inline const bone_tree_node face = { vs_presenter_model_of(5), { 0, 0, 0 }, 5, 0, nullptr };
inline const bone_tree_node* const head_children[] = { &face };
inline const bone_tree_node head = { vs_presenter_model_of(2), { 0, 5.4f * vs_presenter_scale, 0 }, 2, 1, head_children };
inline const bone_tree_node forearm_right = { vs_presenter_model_of(4), { 0, -3.3f * vs_presenter_scale, 0 }, 4, 0, nullptr };
inline const bone_tree_node* const upper_arm_right_children[] = { &forearm_right };
inline const bone_tree_node upper_arm_right = { vs_presenter_model_of(3), { 2.4f * vs_presenter_scale, 4.8f * vs_presenter_scale, 0 }, 3, 1, upper_arm_right_children };
inline const bone_tree_node hand_left = { vs_presenter_model_of(8), { 0, -3.0f * vs_presenter_scale, 0 }, 8, 0, nullptr };
inline const bone_tree_node* const forearm_left_children[] = { &hand_left };
inline const bone_tree_node forearm_left = { vs_presenter_model_of(7), { 0, -3.3f * vs_presenter_scale, 0 }, 7, 1, forearm_left_children };
inline const bone_tree_node* const upper_arm_left_children[] = { &forearm_left };
inline const bone_tree_node upper_arm_left = { vs_presenter_model_of(6), { -2.4f * vs_presenter_scale, 4.8f * vs_presenter_scale, 0 }, 6, 1, upper_arm_left_children };
inline const bone_tree_node* const body_children[] = { &head, &upper_arm_right, &upper_arm_left };
inline const bone_tree_node body = { vs_presenter_model_of(1), { 0, 0.4f * vs_presenter_scale, 0 }, 1, 3, body_children };
inline const bone_tree_node foot_right = { vs_presenter_model_of(12), { 0, -3.6f * vs_presenter_scale, 0 }, 12, 0, nullptr };
inline const bone_tree_node* const shin_right_children[] = { &foot_right };
inline const bone_tree_node shin_right = { vs_presenter_model_of(11), { 0, -4.2f * vs_presenter_scale, 0 }, 11, 1, shin_right_children };
inline const bone_tree_node* const thigh_right_children[] = { &shin_right };
inline const bone_tree_node thigh_right = { vs_presenter_model_of(10), { 1.0f * vs_presenter_scale, -1.0f * vs_presenter_scale, 0 }, 10, 1, thigh_right_children };
inline const bone_tree_node foot_left = { vs_presenter_model_of(15), { 0, -3.6f * vs_presenter_scale, 0 }, 15, 0, nullptr };
inline const bone_tree_node* const shin_left_children[] = { &foot_left };
inline const bone_tree_node shin_left = { vs_presenter_model_of(14), { 0, -4.2f * vs_presenter_scale, 0 }, 14, 1, shin_left_children };
inline const bone_tree_node* const thigh_left_children[] = { &shin_left };
inline const bone_tree_node thigh_left = { vs_presenter_model_of(13), { -1.0f * vs_presenter_scale, -1.0f * vs_presenter_scale, 0 }, 13, 1, thigh_left_children };
inline const bone_tree_node* const hips_children[] = { &thigh_right, &thigh_left };
inline const bone_tree_node hips = { vs_presenter_model_of(9), { 0, 0, 0 }, 9, 2, hips_children };
inline const bone_tree_node* const root_children[] = { &body, &hips };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
} // namespace vs_presenter_tree

// The VS Boss result asks for group 244 beside the figures' and the cards' groups; our result
// screen draws only pictures, so the group is known to the tables and holds no model.
inline constexpr u32 vs_result_model_group = 244;
inline constexpr const char* vs_result_pack_name = "polvsres.bin";   // in "POL.HAB"
