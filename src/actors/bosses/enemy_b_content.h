// Special enemy B as the data pack holds it, shared by the game and the data-pack writer
// (tools/content/enemy_b_pack.h): its model type, which wears special enemy A's body (its
// sixteen bones and part models), the projectile's fifty growing frames the class draws, their
// model group, and the motion set with the frames its states read.
#pragma once

#include <array>

#include "enemy_a_content.h"
#include "wq_types.h"

inline constexpr s16 enemy_b_model_type = 94;

inline constexpr u32 enemy_b_shot_models_first = 2879, enemy_b_shot_models_last = 2928;   // enemy_b.h's
inline constexpr u32 enemy_b_model_count = enemy_b_shot_models_last - enemy_b_shot_models_first + 1;
constexpr std::array<u32, enemy_b_model_count> enemy_b_make_model_ids() {
    std::array<u32, enemy_b_model_count> out{};
    for (u32 n = 0; n < enemy_b_model_count; ++n) out[n] = enemy_b_shot_models_first + n;
    return out;
}
inline constexpr auto enemy_b_model_ids = enemy_b_make_model_ids();
inline constexpr u32 enemy_b_group = 286;
inline constexpr const char* enemy_b_pack_name = "polenemyb.bin";   // in "POL.HAB"; no texture file

// Its motions, each at least as long as the frames its states read (model_bank_tables.h).
inline constexpr u16 enemy_b_motion_set = 44;
inline constexpr const char* enemy_b_motion_set_name = "menemyb.bin";   // in "MOT.HAB"
inline constexpr u16 enemy_b_motion_charge = 134, enemy_b_motion_flinch_light = 138, enemy_b_motion_flinch_heavy = 139;
inline constexpr u16 enemy_b_motion_throw_both = 140, enemy_b_motion_throw_left = 141, enemy_b_motion_throw_right = 142;
inline constexpr u16 enemy_b_motion_recover = 143, enemy_b_motion_hover = 144, enemy_b_motion_death = 145;
inline constexpr u16 enemy_b_motion_summon = 150;
