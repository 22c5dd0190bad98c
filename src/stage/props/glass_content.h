// The glass panes' models, whole and broken (the broken one at the whole one's id + 1), and
// variant 9's frames: one model group, shared by the game and the data-pack writer
// (tools/content/glass_model_pack.h). The shards are the lantern group's (lantern_content.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 glass_model_group = 267;
inline constexpr const char* glass_model_pack_name = "polglass.bin";   // in "POL.HAB"

inline constexpr u32 glass_whole_model_count = 10;
// house window, tall window, screen, bottle, lamp, globe lamp, door, shop window, monitor,
// variant 9's frame
inline constexpr std::array<u32, glass_whole_model_count> glass_whole_models = {
    4783, 6299, 6235, 514, 6021, 6293, 6291, 6446, 7693, 6449,
};
inline constexpr u32 glass_model_count = 2 * glass_whole_model_count;
inline constexpr auto glass_model_ids = [] {
    std::array<u32, glass_model_count> ids{};
    for (u32 i = 0; i < glass_whole_model_count; ++i) {
        ids[2 * i] = glass_whole_models[i];
        ids[2 * i + 1] = glass_whole_models[i] + 1;
    }
    return ids;
}();
