// The floating crate's, its lid halves' and the box pair's landing puff models, in their own
// model group: shared by the game and the data-pack writer (tools/content/crate_model_pack.h).
// The pair's boxes draw the item box group's crate (item_box_content.h) and its burst tree.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 crate_model_group = 266;
inline constexpr const char* crate_model_pack_name = "polcrate.bin";   // in "POL.HAB"

inline constexpr u32 crate_model = 2695;             // a slatted crate hanging from its top
inline constexpr u32 crate_lid_model = 2700;         // one of the two lid halves it bursts into
inline constexpr u32 landing_puff_first = 154;       // 15 frames of dust, 154..168
inline constexpr u32 landing_puff_frames = 15;

inline constexpr u32 crate_model_count = 2 + landing_puff_frames;
inline constexpr auto crate_model_ids = [] {
    std::array<u32, crate_model_count> ids{};
    ids[0] = crate_model;
    ids[1] = crate_lid_model;
    for (u32 i = 0; i < landing_puff_frames; ++i) ids[2 + i] = landing_puff_first + i;
    return ids;
}();
