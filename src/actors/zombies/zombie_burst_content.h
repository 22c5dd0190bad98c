// The bloated zombie (kind 10) and the creature that bursts from it, as the data pack holds them
// and the game poses them, shared by the game and the data-pack writer
// (tools/content/zombie_burst_pack.h). The zombie has kind 0's bones with the models of its own
// part rows (enemy_parts_kind10): kind 0's limbs and head, its own swollen torso and the torso
// torn open. The creature is a 40-model flipbook (emerging_creature.h) of a small winged thing
// beating its wings. One model group holds the three torsos and the flipbook; the stage script
// that places kind-10 zombies loads it with the common zombie's group and motions.
#pragma once

#include <array>

#include "emerging_creature.h"
#include "enemy_part_tables.h"
#include "wq_types.h"
#include "zombie_thrower_content.h"

inline constexpr u32 zombie_burst_group = 533;
inline constexpr const char* zombie_burst_pack_name = "polzomb.bin";   // in "POL.HAB"; no texture file
inline constexpr s16 zombie_kind10 = 10;                               // model type = kind
// Its two motions, in the common zombie's set: writhing while the camera is too near, and the
// burst itself, long enough for the creature to come out (at 95..104) before it ends lying.
inline constexpr u16 zombie_burst_motion_writhe = 522, zombie_burst_motion_burst = 518;
inline constexpr s16 zombie_burst_motion_frames = 140;
inline constexpr s16 zombie_writhe_motion_frames = 60;

inline constexpr std::array<u32, 3> zombie_burst_torso_ids = { kind10_torso_model, kind10_torso_open_model,
                                                               kind10_torso_wide_model };
inline constexpr u32 zombie_burst_model_count = u32(zombie_burst_torso_ids.size()) + emerge_model_count;
inline constexpr std::array<u32, zombie_burst_model_count> zombie_burst_model_ids = [] {
    std::array<u32, zombie_burst_model_count> ids{};
    u32 n = 0;
    for (u32 id : zombie_burst_torso_ids) ids[n++] = id;
    for (u32 i = 0; i < emerge_model_count; ++i) ids[n++] = emerge_first_model + i;
    return ids;
}();

inline const zombie_tree_copy zombie_kind10_tree{ enemy_parts_kind10.data() };
