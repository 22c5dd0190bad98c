// The 3D keyboard's models in model group 540: one cap per key position, the body, the power
// lamp, the wide keys (Shift and Enter) and the lid. Shared by the game and the data-pack writer.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr const char* keyboard_pack_name = "polkbd.bin";   // in "POL.HAB"; no texture file

constexpr u32 keyboard_model_group = 540;
constexpr u32 keyboard_model_cap_first = 9800;   // 48 caps
constexpr u32 keyboard_cap_models = 48;
constexpr u32 keyboard_model_body = 9850;
constexpr u32 keyboard_model_lamp = 9851;
constexpr u32 keyboard_model_wide_key = 9852;
constexpr u32 keyboard_model_lid = 5328;

inline constexpr u32 keyboard_model_count = keyboard_cap_models + 4;
inline constexpr auto keyboard_model_ids = [] {
    std::array<u32, keyboard_model_count> ids{};
    for (u32 i = 0; i < keyboard_cap_models; ++i) ids[i] = keyboard_model_cap_first + i;
    ids[keyboard_cap_models] = keyboard_model_body;
    ids[keyboard_cap_models + 1] = keyboard_model_lamp;
    ids[keyboard_cap_models + 2] = keyboard_model_wide_key;
    ids[keyboard_cap_models + 3] = keyboard_model_lid;
    return ids;
}();
