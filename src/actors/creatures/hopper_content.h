// The hoppers' models as the data pack holds them, shared by the game and the data-pack writer
// (tools/content/hopper_pack.h): the body and its shadow, the falling hopper, the two halves and
// their core, and the collapse frames; and the halves' flights.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 hopper_model_body = 2193, hopper_model_shadow = 2194, hopper_model_drop = 2195;
inline constexpr u32 hopper_model_half = 2220, hopper_model_half_core = 2222;   // halves 2220, 2221
inline constexpr u32 hopper_model_collapse = 2225, hopper_collapse_frames = 22; // 2225..2246

// The split halves' flights: an entry motion each (half 0, then half 1), one entry a frame,
// carried in the orb boss's motion set, which the hoppers' area loads too.
inline constexpr u16 hopper_half_motion = 193;   // 193, 194
inline constexpr u32 hopper_half_entries = 60;   // frames 0..59

inline constexpr u32 hopper_group = 331;
inline constexpr const char* hopper_pack_name = "polhopr.bin";   // in "POL.HAB"
inline constexpr u32 hopper_model_count = 6 + hopper_collapse_frames;
constexpr std::array<u32, hopper_model_count> hopper_make_model_ids() {
    std::array<u32, hopper_model_count> out{ hopper_model_body, hopper_model_shadow, hopper_model_drop,
                                             hopper_model_half, hopper_model_half + 1, hopper_model_half_core };
    for (u32 i = 0; i < hopper_collapse_frames; ++i) out[6 + i] = hopper_model_collapse + i;
    return out;
}
inline constexpr auto hopper_model_ids = hopper_make_model_ids();
