// The item banners' turning models: one small shape of the project's own for each item kind, a
// colour apiece, in a model group of their own with no texture file, loaded one by one like
// the cut-scene cards. Shared by the game (model_bank_tables.h) and the data-pack writer
// (tools/content/banner_model_pack.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 banner_model_group = 242;
inline constexpr const char* banner_model_pack_name = "polbanner.bin";   // in "POL.HAB"

// The banner table's models are the run first..first + count - 1 (one of them, the twelfth,
// no kind shows now; it keeps the run whole for a kind to come).
inline constexpr u32 banner_model_first = 7123;
inline constexpr u32 banner_model_count = 21;

constexpr std::array<u32, banner_model_count> banner_make_model_ids() {
    std::array<u32, banner_model_count> out{};
    for (u32 k = 0; k < banner_model_count; ++k) out[k] = banner_model_first + k;
    return out;
}
inline constexpr auto banner_model_ids = banner_make_model_ids();

// A shape's extent in model units round its centre; the banner scales a model by 0.03 times
// its row's scale, which puts one of these some 40 pixels tall in front of the camera.
inline constexpr f32 banner_model_half_size = 2.5f;
