// The lantern's models in model group 252 (lantern_model_group): the hanging lantern, its broken
// base and the 72 shards that broken props scatter (the lantern's 30 pieces are the first 30).
// Shared by the game and the data-pack writer.
#pragma once

#include <array>

#include "prop_content.h"
#include "wq_types.h"

inline constexpr const char* lantern_pack_name = "pollamp.bin";   // in "POL.HAB"; no texture file

inline constexpr u32 lantern_model_intact = 6273;
inline constexpr u32 lantern_model_base = 6274;
inline constexpr u32 shard_model_first = 3298;
inline constexpr u32 shard_model_count = 72;
inline constexpr u32 lantern_piece_count = 30;   // shards 3298..3327
static_assert(lantern_piece_count <= shard_model_count);

inline constexpr u32 lantern_model_count = 2 + shard_model_count;
inline constexpr auto lantern_model_ids = [] {
    std::array<u32, lantern_model_count> ids{};
    ids[0] = lantern_model_intact;
    ids[1] = lantern_model_base;
    for (u32 i = 0; i < shard_model_count; ++i) ids[2 + i] = shard_model_first + i;
    return ids;
}();
