// The water area's models in their own model group: the floating plank, the water sheet the
// area's surface prop shows, the ambient critter's ten walk frames, the crate the area's
// throwers hurl (the thrown-object kind 1, in its three looks) and the juggling ball; also stage
// 1's pond: the rippling water prop kind 26 shows (model 6740, in world coordinates at its
// ripple centre) and the banks round it. Shared by the game's model bank and the data-pack writer.
#pragma once

#include <array>

#include "ambient_critter.h"
#include "surface_effects.h"
#include "wq_types.h"

inline constexpr u32 water_area_model_group = 536;
inline constexpr const char* water_area_pack_name = "watarea.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 water_plank_model = 10221;
inline constexpr u32 water_sheet_model = 10222;
inline constexpr u32 water_thrown_crate_model = 2702;
inline constexpr u32 water_juggle_ball_model = 10223;
inline constexpr u32 water_pond_model = water_model;   // 6740
inline constexpr u32 water_pond_bank_model = 10224;
inline constexpr f32 water_pond_half = 30.0f;          // the pond reaches this far round its centre
// The thrown crate's looks as its three hit points go: 2702 whole, 2699 split, 2698 stove in.
inline constexpr u32 water_thrown_crate_split_model = 2699, water_thrown_crate_stove_model = 2698;
inline constexpr u32 water_critter_frames = u32(ambient_critter_last_frame - ambient_critter_first_frame + 1);
inline constexpr u32 water_area_model_count = 8 + water_critter_frames;
inline constexpr auto water_area_model_ids = [] {
    std::array<u32, water_area_model_count> ids{};
    ids[0] = water_plank_model;
    ids[1] = water_sheet_model;
    for (u32 i = 0; i < water_critter_frames; ++i) ids[2 + i] = u32(ambient_critter_first_frame) + i;
    ids[2 + water_critter_frames] = water_thrown_crate_model;
    ids[3 + water_critter_frames] = water_juggle_ball_model;
    ids[4 + water_critter_frames] = water_thrown_crate_split_model;
    ids[5 + water_critter_frames] = water_thrown_crate_stove_model;
    ids[6 + water_critter_frames] = water_pond_model;
    ids[7 + water_critter_frames] = water_pond_bank_model;
    return ids;
}();
