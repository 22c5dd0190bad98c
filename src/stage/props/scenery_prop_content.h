// The models the scenery and standing props draw (scenery_sets.h, stage_props.h): the swinging
// signs, the gate pillars of the static pair, the wheels, the pieces of the static sets and the
// flag group, in one model group. Shared by the game and the data-pack writer
// (tools/content/scenery_prop_model_pack.h).
#pragma once

#include <array>

#include "scenery_sets.h"
#include "wq_types.h"

inline constexpr u32 scenery_prop_model_group = 257;   // loaded by the stage scripts that place these props
inline constexpr const char* scenery_prop_pack_name = "polscenery.bin";   // in "POL.HAB"; no texture file

inline constexpr u32 swing_sign_models[3] = { 6923, 6922, 6921 };   // index 0..2
inline constexpr u32 static_piece_first = 6002, static_piece_count = 11;   // 6002..6012
inline constexpr u32 static_yard_first = 6741, static_yard_count = 4;      // 6741..6744

inline constexpr u32 scenery_prop_model_count = 3 + 2 + wheel_count + static_piece_count + static_yard_count + flag_cloth_count + 1;
inline constexpr auto scenery_prop_model_ids = [] {
    std::array<u32, scenery_prop_model_count> ids{};
    u32 n = 0;
    for (u32 m : swing_sign_models) ids[n++] = m;
    for (s16 m : static_pair_models) ids[n++] = u32(m);
    for (u32 i = 0; i < wheel_count; ++i) ids[n++] = u32(wheel_model_first) + i;
    for (u32 i = 0; i < static_piece_count; ++i) ids[n++] = static_piece_first + i;
    for (u32 i = 0; i < static_yard_count; ++i) ids[n++] = static_yard_first + i;
    for (u32 k = 0; k < flag_cloth_count; ++k) ids[n++] = u32(flag_group_models[0]) + k;
    ids[n++] = u32(flag_pole_model);
    return ids;
}();
