// The flying creatures' bodies (object types 0x46 and 0x48), shared by the game and the
// data-pack writer (tools/content/flyer_motion_pack.h): model type 30, the winged creature,
// wears the orb boss's winged minion, and model type 31, the companion on its back, the
// minion's rider (orb_boss_minion_content.h: their trees and box models, in the orb boss's
// model group, which a stage placing flyers loads). Their own motions, the flight and the
// companion's ride, are a motion set of their own.
#pragma once

#include "flying_creatures.h"
#include "orb_boss_minion_content.h"
#include "wq_types.h"

inline constexpr u16 flyer_motion_set = 39;
inline constexpr const char* flyer_motion_set_name = "mflyer.bin";   // in "MOT.HAB"
inline constexpr s16 flyer_motion_frames = 60;
inline constexpr const bone_tree_node* flyer_tree = &orb_boss_flyer_tree::root;
inline constexpr const bone_tree_node* flyer_companion_tree = &orb_boss_rider_tree::root;
inline constexpr u32 flyer_bones = orb_boss_flyer_bones, flyer_companion_bones = orb_boss_rider_bones;
