// The leaping creature's models in a model group of their own, shared by the game's model bank
// and the data-pack writer (tools/content/leaper_model_pack.h): the 20 swimming frames, the
// knocked and the sunk body and the ripple ring. The splash frames the water creatures share
// (the leaper's splashes and the flying creatures' drop into the water) are the props' blast
// frames of the prop tree group. The stage script that places leapers loads both groups.
#pragma once

#include <array>

#include "leaping_creature.h"
#include "prop_content.h"
#include "wq_types.h"

inline constexpr u32 leaper_model_group = 528;
inline constexpr const char* leaper_pack_name = "polleap.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 leaper_knocked_model = 2988, leaper_sunk_model = 2989, leaper_ripple_model = 2990;
inline constexpr u32 water_splash_first_model = 5036, water_splash_frames = 30;   // in prop_tree_model_group
inline constexpr u32 leaper_frame_count = leaper_last_model - leaper_first_model + 1;
inline constexpr u32 leaper_model_count = leaper_frame_count + 3;
inline constexpr auto leaper_model_ids = [] {
    std::array<u32, leaper_model_count> ids{};
    u32 n = 0;
    for (u32 i = 0; i < leaper_frame_count; ++i) ids[n++] = leaper_first_model + i;
    for (u32 id : { leaper_knocked_model, leaper_sunk_model, leaper_ripple_model }) ids[n++] = id;
    return ids;
}();
