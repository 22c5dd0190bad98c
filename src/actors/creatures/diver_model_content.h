// The diving flyers' models in their own model group: every id the articulated body draws,
// 3066..3171 in one run (body and shot body, the flap frames, the feather, the head and beak,
// the tail's fan frames, the wing roots, middles and tip frames). Shared by the game's model
// bank and the data-pack writer; the stage script that places the flyers loads the group.
#pragma once

#include <array>

#include "diving_flyers.h"
#include "wq_types.h"

inline constexpr u32 diver_model_group = 547;
inline constexpr const char* diver_pack_name = "diver.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 diver_first_model = 3066, diver_last_model = 3171;
inline constexpr u32 diver_model_count = diver_last_model - diver_first_model + 1;
inline constexpr auto diver_model_ids = [] {
    std::array<u32, diver_model_count> ids{};
    for (u32 i = 0; i < diver_model_count; ++i) ids[i] = diver_first_model + i;
    return ids;
}();
static_assert(diver_body_model >= diver_first_model && diver_feather_model <= diver_last_model);
