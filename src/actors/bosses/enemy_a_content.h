// Special enemy A as the data pack holds it and the game poses it, shared by the game and the
// data-pack writer (tools/content/enemy_a_pack.h) so that the two cannot drift apart: its model
// type and bone tree, its model groups, its motion set with the frames its states read, and its
// picture group.
//
// The creature: a hulking two-legged beast about twice a man's height. Bones 1..9 are the body
// (1 the barrel chest that carries the pulsing heart and the shutter over it, 2 the head, 3 the
// jaw, 4-5 the right arm, 6-7 the left arm, 8 the tail, 9 the pelvis); leg A is 13-14-15 (thigh,
// shin, foot) on its left (-x), leg B 10-11-12 on its right. A thigh is enemy_a_thigh_length
// long and a shin enemy_a_shin_length, both hanging along -y from their joints; the sole lies
// enemy_a_ankle_drop below the foot's origin. It looks along its local -z; the root stands at
// the pelvis, which the motions carry at enemy_a_hip_height.
#pragma once

#include <array>

#include "actor_services.h"
#include "wq_types.h"

inline constexpr s16 enemy_a_model_type = 44;
inline constexpr u32 enemy_a_bones = 16;
inline constexpr f32 enemy_a_thigh_length = 8.432f;
inline constexpr f32 enemy_a_shin_length = 9.514f;
inline constexpr f32 enemy_a_ankle_drop = 1.25f;
inline constexpr f32 enemy_a_hip_drop = 1.5f;      // a hip joint below the pelvis
inline constexpr f32 enemy_a_hip_height = 20.1f;   // the root while standing, knees a little bent

enum : s16 {
    enemy_a_bone_root = 0,
    enemy_a_bone_chest,
    enemy_a_bone_head,
    enemy_a_bone_jaw,
    enemy_a_bone_arm_right,
    enemy_a_bone_claw_right,
    enemy_a_bone_arm_left,
    enemy_a_bone_claw_left,
    enemy_a_bone_tail,
    enemy_a_bone_pelvis,
    enemy_a_bone_thigh_b,
    enemy_a_bone_shin_b,
    enemy_a_bone_foot_b,
    enemy_a_bone_thigh_a,
    enemy_a_bone_shin_a,
    enemy_a_bone_foot_a,
};

// The models: one per bone, then the pulse sequence (a heart swelling, 770 smallest) and the
// shutter sequence (805 shut, 844 open), which the class draws on the chest's matrix.
inline constexpr u32 enemy_a_first_part_model = 755;   // bone b: 754 + b
inline constexpr u32 enemy_a_pulse_first = 770, enemy_a_pulse_last = 804;
inline constexpr u32 enemy_a_shutter_first = 805, enemy_a_shutter_last = 844;
inline constexpr u32 enemy_a_part_model(s16 bone) {
    return bone > 0 && u32(bone) < enemy_a_bones ? enemy_a_first_part_model + u32(bone) - 1 : 0u;
}

inline constexpr u32 enemy_a_group = 282;
inline constexpr const char* enemy_a_pack_name = "polenma.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 enemy_a_model_count = (enemy_a_bones - 1) + (enemy_a_pulse_last - enemy_a_pulse_first + 1) +
                                           (enemy_a_shutter_last - enemy_a_shutter_first + 1);
constexpr std::array<u32, enemy_a_model_count> enemy_a_make_model_ids() {
    std::array<u32, enemy_a_model_count> out{};
    for (u32 i = 0; i < enemy_a_model_count; ++i) out[i] = enemy_a_first_part_model + i;   // one block, 755..844
    return out;
}
inline constexpr auto enemy_a_model_ids = enemy_a_make_model_ids();

// Group 49, which the defeats load while the body lies in the water: the ring of foam round it
// and the spray over it.
inline constexpr u32 enemy_a_defeat_group = 49;
inline constexpr const char* enemy_a_defeat_pack_name = "polenmad.bin";
inline constexpr u32 enemy_a_foam_model = 845, enemy_a_spray_model = 846;
inline constexpr std::array<u32, 2> enemy_a_defeat_model_ids = { enemy_a_foam_model, enemy_a_spray_model };

// Its motions are motion set enemy_a_motion_set (model_bank_tables.h lists them with their
// frame counts, each at least as long as the frames the states read).
inline constexpr u16 enemy_a_motion_set = 14;
inline constexpr const char* enemy_a_motion_set_name = "menema.bin";   // in "MOT.HAB"

// The picture group of story stage 1 (its stage picture group): the cut-scene's two name
// halves and the title card's four parts, the second cast's four for game mode 7.
inline constexpr u16 enemy_a_picture_group = 500;
inline constexpr u16 enemy_a_picture_name_left = 357, enemy_a_picture_name_right = 371;
inline constexpr u16 enemy_a_picture_title = 3445;        // 3445..3448
inline constexpr u16 enemy_a_picture_title_cast2 = 3524;  // 3524..3527

// The bone tree: joints from the parent's origin.
namespace enemy_a_tree {
constexpr u32 m(s16 bone) { return enemy_a_part_model(bone); }
inline const bone_tree_node jaw = { m(3), { 0, 0.8f, -1.6f }, 3, 0, nullptr };
inline const bone_tree_node* const head_children[] = { &jaw };
inline const bone_tree_node head = { m(2), { 0, 13.0f, -2.5f }, 2, 1, head_children };
inline const bone_tree_node claw_right = { m(5), { 0, -8.5f, 0 }, 5, 0, nullptr };
inline const bone_tree_node* const arm_right_children[] = { &claw_right };
inline const bone_tree_node arm_right = { m(4), { 7.4f, 10.5f, -0.5f }, 4, 1, arm_right_children };
inline const bone_tree_node claw_left = { m(7), { 0, -8.5f, 0 }, 7, 0, nullptr };
inline const bone_tree_node* const arm_left_children[] = { &claw_left };
inline const bone_tree_node arm_left = { m(6), { -7.4f, 10.5f, -0.5f }, 6, 1, arm_left_children };
inline const bone_tree_node* const chest_children[] = { &head, &arm_right, &arm_left };
inline const bone_tree_node chest = { m(1), { 0, 1.5f, 0 }, 1, 3, chest_children };
inline const bone_tree_node foot_b = { m(12), { 0, -enemy_a_shin_length, 0 }, 12, 0, nullptr };
inline const bone_tree_node* const shin_b_children[] = { &foot_b };
inline const bone_tree_node shin_b = { m(11), { 0, -enemy_a_thigh_length, 0 }, 11, 1, shin_b_children };
inline const bone_tree_node* const thigh_b_children[] = { &shin_b };
inline const bone_tree_node thigh_b = { m(10), { 3.4f, -enemy_a_hip_drop, 0 }, 10, 1, thigh_b_children };
inline const bone_tree_node foot_a = { m(15), { 0, -enemy_a_shin_length, 0 }, 15, 0, nullptr };
inline const bone_tree_node* const shin_a_children[] = { &foot_a };
inline const bone_tree_node shin_a = { m(14), { 0, -enemy_a_thigh_length, 0 }, 14, 1, shin_a_children };
inline const bone_tree_node* const thigh_a_children[] = { &shin_a };
inline const bone_tree_node thigh_a = { m(13), { -3.4f, -enemy_a_hip_drop, 0 }, 13, 1, thigh_a_children };
inline const bone_tree_node tail = { m(8), { 0, 0.5f, 3.0f }, 8, 0, nullptr };
inline const bone_tree_node* const pelvis_children[] = { &thigh_b, &thigh_a, &tail };
inline const bone_tree_node pelvis = { m(9), { 0, 0, 0 }, 9, 3, pelvis_children };
inline const bone_tree_node* const root_children[] = { &chest, &pelvis };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
}  // namespace enemy_a_tree
