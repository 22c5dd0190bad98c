// The living people of our stages as the data pack holds them and the game poses them, shared
// by the game and the data-pack writer (tools/content/human_pack.h) so that the two cannot
// drift apart: the survivor the route scripts lead (model type 32) and the motion figure
// (model type 26) who calls from balconies and windows.
//
// Both stand on the common zombie's skeleton (zombie_content.h): the root, the upper body
// (body 1 with the head 2 and the arms 3-4-5 and 6-7-8) and the lower body (hips 9 with the
// legs 10-11-12 and 13-14-15), at the same offsets, so that the route character's head part 2,
// its hit bones 1 and 2 and its feet 12 and 15 and the followers' grip on the head all find
// what they look for. A person looks along its local -z; its right side is +x; the root stands
// at the hips at human_hip_height.
//
// Each bone shows the model of its slot in the person's model block (human_model_id). The
// head's slot is followed by its nine face models: the route scripts' face sets add 0..9 to
// the head model, 1..4 opening the mouth wider, 5..9 screwing the eyes shut and baring teeth.
#pragma once

#include "actor_services.h"
#include "wq_types.h"

inline constexpr u32 human_bones = 16;
inline constexpr f32 human_hip_height = 9.0f;
inline constexpr u32 human_faces = 10;   // the head model and its nine expressions

// A person's model block: one model per bone (bones 1..15 in order), with the nine faces
// right behind the head's.
inline constexpr u32 human_face_first = 2;   // slot of the head; its faces follow
inline constexpr u32 human_model_count = (human_bones - 1) + (human_faces - 1);
inline constexpr u32 human_model_slot(s16 bone) {
    return bone <= 0 || u32(bone) >= human_bones ? 0u : bone <= 2 ? u32(bone - 1) : u32(bone - 1) + human_faces - 1;
}
template <u32 first> inline constexpr u32 human_model_id(s16 bone) {
    return bone <= 0 || u32(bone) >= human_bones ? 0u : first + human_model_slot(bone);
}

// The survivor (model type 32): a person in trouble in a light shirt and jeans.
inline constexpr u32 survivor_group = 263;
inline constexpr const char* survivor_pack_name = "polsurv.bin";   // in "POL.HAB"; no texture file
inline constexpr s16 survivor_model_type = 32;
inline constexpr u32 survivor_first_model = 9900;
inline constexpr u32 survivor_head_model = survivor_first_model + 1;
inline constexpr u16 survivor_motion_set = 31;
enum : u16 {
    survivor_motion_stand = 701,         // the first motion
    survivor_motion_walk = 702,          // the root moves along the facing
    survivor_motion_run = 703,           // the same, faster
    survivor_motion_wave = 704,          // waving for help, arms over the head
    survivor_motion_cower = 705,         // crouched, arms over the head
    survivor_motion_shot = 706,          // falls and lies still; ends lying
    survivor_motion_struggle = 707,      // pulled by zombies
    survivor_motion_look = 708,          // looking around
    // The bystanders' nervous motions (bystander_content.h), in the survivor's set; a bead of
    // sweat leaves the face at frames 1..3 of either.
    survivor_motion_start = 232,         // starts at a noise, then hunches, looking round
    survivor_motion_fret = 233,          // wrings the hands, glancing back over the shoulder
};

// The motion figure (model type 26): a person in a red jumper at a window or on a balcony.
inline constexpr u32 window_figure_group = 264;
inline constexpr const char* window_figure_pack_name = "polwfig.bin";
inline constexpr s16 window_figure_model_type = 26;
inline constexpr u32 window_figure_first_model = 9930;
inline constexpr u16 window_figure_motion_set = 32;
enum : u16 {
    window_figure_wave = 803,            // waves both arms over the head
    window_figure_beckon = 805,          // calls the players over with one hand
    window_figure_lean = 806,            // leans on the rail, resting
    window_figure_look = 808,            // looks up and down the street
    window_figure_sit = 809,             // sits down on the sill
    window_figure_point = 810,           // points down at the street
    window_figure_hop = 812,             // hops with both arms up
    window_figure_call_back = 813,       // turns to call to someone behind
    window_figure_sob = 814,             // hides the face in the hands
};

// The bones every person of ours shares: the left arm and the legs, showing the models `map`
// gives their bones (map::m(bone)).
template <class map> struct human_limbs {
    static inline const bone_tree_node hand_left = { map::m(8), { 0, -3.0f, 0 }, 8, 0, nullptr };
    static inline const bone_tree_node* const forearm_left_children[] = { &hand_left };
    static inline const bone_tree_node forearm_left = { map::m(7), { 0, -3.3f, 0 }, 7, 1, forearm_left_children };
    static inline const bone_tree_node* const upper_arm_left_children[] = { &forearm_left };
    static inline const bone_tree_node upper_arm_left = { map::m(6), { -2.4f, 4.8f, 0 }, 6, 1, upper_arm_left_children };
    static inline const bone_tree_node foot_right = { map::m(12), { 0, -3.6f, 0 }, 12, 0, nullptr };
    static inline const bone_tree_node* const shin_right_children[] = { &foot_right };
    static inline const bone_tree_node shin_right = { map::m(11), { 0, -4.2f, 0 }, 11, 1, shin_right_children };
    static inline const bone_tree_node* const thigh_right_children[] = { &shin_right };
    static inline const bone_tree_node thigh_right = { map::m(10), { 1.0f, -1.0f, 0 }, 10, 1, thigh_right_children };
    static inline const bone_tree_node foot_left = { map::m(15), { 0, -3.6f, 0 }, 15, 0, nullptr };
    static inline const bone_tree_node* const shin_left_children[] = { &foot_left };
    static inline const bone_tree_node shin_left = { map::m(14), { 0, -4.2f, 0 }, 14, 1, shin_left_children };
    static inline const bone_tree_node* const thigh_left_children[] = { &shin_left };
    static inline const bone_tree_node thigh_left = { map::m(13), { -1.0f, -1.0f, 0 }, 13, 1, thigh_left_children };
    static inline const bone_tree_node* const hips_children[] = { &thigh_right, &thigh_left };
    static inline const bone_tree_node hips = { map::m(9), { 0, 0, 0 }, 9, 2, hips_children };
};

// The bone tree of a person whose models start at `first`.
template <u32 first> struct human_tree {
    static constexpr u32 m(s16 bone) { return human_model_id<first>(bone); }
    using limbs = human_limbs<human_tree>;
    static inline const bone_tree_node head = { m(2), { 0, 5.4f, 0 }, 2, 0, nullptr };
    static inline const bone_tree_node hand_right = { m(5), { 0, -3.0f, 0 }, 5, 0, nullptr };
    static inline const bone_tree_node* const forearm_right_children[] = { &hand_right };
    static inline const bone_tree_node forearm_right = { m(4), { 0, -3.3f, 0 }, 4, 1, forearm_right_children };
    static inline const bone_tree_node* const upper_arm_right_children[] = { &forearm_right };
    static inline const bone_tree_node upper_arm_right = { m(3), { 2.4f, 4.8f, 0 }, 3, 1, upper_arm_right_children };
    static inline const bone_tree_node* const body_children[] = { &head, &upper_arm_right, &limbs::upper_arm_left };
    static inline const bone_tree_node body = { m(1), { 0, 0.4f, 0 }, 1, 3, body_children };
    static inline const bone_tree_node* const root_children[] = { &body, &limbs::hips };
    static inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
};
using survivor_tree = human_tree<survivor_first_model>;
using window_figure_tree = human_tree<window_figure_first_model>;

// A person's models in pack order: the block from its first model.
template <u32 first> struct human_model_block {
    u32 id[human_model_count];
    constexpr human_model_block() : id() {
        for (u32 i = 0; i < human_model_count; ++i) id[i] = first + i;
    }
};
inline constexpr human_model_block<survivor_first_model> survivor_model_ids{};
inline constexpr human_model_block<window_figure_first_model> window_figure_model_ids{};
