// The orb boss's minions as the data pack holds them, shared by the game and the data-pack
// writer (tools/content/orb_boss_pack.h): the model types the minion kinds play, the bone trees
// of the three bodies of their own, and the models of those bodies and of the big minion's strike.
//
// Kind 0 is a winged flyer (type 77) with a small rider on its back (type 78); kinds 3 and 4 a
// six-legged crawler (type 81). The leaper (type 79) wears special enemy A's body and plays its
// leap, and the big minion (type 80) the long body of boss type 0x45 and its lunge; their
// models and motions come with those bosses' groups and sets, which the boss's area loads.
#pragma once

#include <array>

#include "actor_services.h"
#include "boss45_content.h"
#include "enemy_a_content.h"
#include "wq_types.h"

inline constexpr s16 orb_boss_flyer_type = 77, orb_boss_rider_type = 78, orb_boss_leaper_type = 79,
                     orb_boss_big_type = 80, orb_boss_crawler_type = 81;
inline constexpr u32 orb_boss_flyer_bones = 6, orb_boss_rider_bones = 5, orb_boss_crawler_bones = 9;
inline constexpr u16 orb_boss_flyer_motion = 1093, orb_boss_rider_motion = 15, orb_boss_crawler_motion = 123;

// Part models: the flyer's body, head, right and left wing, tail; the rider's torso, head, arm;
// the crawler's body, head, leg.
inline constexpr u32 orb_boss_flyer_body = 2104, orb_boss_flyer_head = 2105, orb_boss_flyer_wing_right = 2106,
                     orb_boss_flyer_wing_left = 2107, orb_boss_flyer_tail = 2108;
inline constexpr u32 orb_boss_rider_torso = 2109, orb_boss_rider_head = 2110, orb_boss_rider_arm = 2111;
inline constexpr u32 orb_boss_crawler_body = 2113, orb_boss_crawler_head = 2114, orb_boss_crawler_leg = 2115;
inline constexpr std::array<u32, 11> orb_boss_minion_part_models = {
    orb_boss_flyer_body,  orb_boss_flyer_head,  orb_boss_flyer_wing_right, orb_boss_flyer_wing_left,
    orb_boss_flyer_tail,  orb_boss_rider_torso, orb_boss_rider_head,       orb_boss_rider_arm,
    orb_boss_crawler_body, orb_boss_crawler_head, orb_boss_crawler_leg,
};
// The big minion's strike: a claw arc that sweeps round in 39 frames, drawn with the portal
// ring's frames 0..31 (the ring's frames past the portal's 24 are drawn only there).
inline constexpr u32 orb_boss_strike_first = 2481, orb_boss_strike_frames = 39;
inline constexpr u32 orb_boss_strike_ring_frames = 32;

namespace orb_boss_flyer_tree {
inline const bone_tree_node head = { orb_boss_flyer_head, { 0, 1.0f, -6.0f }, 2, 0, nullptr };
inline const bone_tree_node wing_right = { orb_boss_flyer_wing_right, { 3.0f, 1.0f, 0 }, 3, 0, nullptr };
inline const bone_tree_node wing_left = { orb_boss_flyer_wing_left, { -3.0f, 1.0f, 0 }, 4, 0, nullptr };
inline const bone_tree_node tail = { orb_boss_flyer_tail, { 0, 0, 5.0f }, 5, 0, nullptr };
inline const bone_tree_node* const body_children[] = { &head, &wing_right, &wing_left, &tail };
inline const bone_tree_node body = { orb_boss_flyer_body, { 0, 0, 0 }, 1, 4, body_children };
inline const bone_tree_node* const root_children[] = { &body };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 1, root_children };
}  // namespace orb_boss_flyer_tree

namespace orb_boss_rider_tree {
inline const bone_tree_node head = { orb_boss_rider_head, { 0, 4.0f, 0 }, 2, 0, nullptr };
inline const bone_tree_node arm_right = { orb_boss_rider_arm, { 1.8f, 3.2f, 0 }, 3, 0, nullptr };
inline const bone_tree_node arm_left = { orb_boss_rider_arm, { -1.8f, 3.2f, 0 }, 4, 0, nullptr };
inline const bone_tree_node* const torso_children[] = { &head, &arm_right, &arm_left };
inline const bone_tree_node torso = { orb_boss_rider_torso, { 0, 1.5f, 0 }, 1, 3, torso_children };
inline const bone_tree_node* const root_children[] = { &torso };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 1, root_children };
}  // namespace orb_boss_rider_tree

namespace orb_boss_crawler_tree {
inline const bone_tree_node head = { orb_boss_crawler_head, { 0, 1.5f, -6.0f }, 2, 0, nullptr };
inline const bone_tree_node leg_a = { orb_boss_crawler_leg, { 3.5f, 0, -3.0f }, 3, 0, nullptr };
inline const bone_tree_node leg_b = { orb_boss_crawler_leg, { -3.5f, 0, -3.0f }, 4, 0, nullptr };
inline const bone_tree_node leg_c = { orb_boss_crawler_leg, { 3.5f, 0, 0 }, 5, 0, nullptr };
inline const bone_tree_node leg_d = { orb_boss_crawler_leg, { -3.5f, 0, 0 }, 6, 0, nullptr };
inline const bone_tree_node leg_e = { orb_boss_crawler_leg, { 3.5f, 0, 3.0f }, 7, 0, nullptr };
inline const bone_tree_node leg_f = { orb_boss_crawler_leg, { -3.5f, 0, 3.0f }, 8, 0, nullptr };
inline const bone_tree_node* const body_children[] = { &head, &leg_a, &leg_b, &leg_c, &leg_d, &leg_e, &leg_f };
inline const bone_tree_node body = { orb_boss_crawler_body, { 0, 3.0f, 0 }, 1, 7, body_children };
inline const bone_tree_node* const root_children[] = { &body };
inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 1, root_children };
}  // namespace orb_boss_crawler_tree

// Each minion model type with its tree and bones, as the game registers them.
struct orb_boss_minion_body {
    s16 type;
    const bone_tree_node* tree;
    u32 bones;
};
inline const orb_boss_minion_body orb_boss_minion_bodies[5] = {
    { orb_boss_flyer_type, &orb_boss_flyer_tree::root, orb_boss_flyer_bones },
    { orb_boss_rider_type, &orb_boss_rider_tree::root, orb_boss_rider_bones },
    { orb_boss_leaper_type, &enemy_a_tree::root, enemy_a_bones },
    { orb_boss_big_type, &boss45_long_tree.nodes[0], boss45_long_bones },
    { orb_boss_crawler_type, &orb_boss_crawler_tree::root, orb_boss_crawler_bones },
};
