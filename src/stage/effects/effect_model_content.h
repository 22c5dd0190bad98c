// The hit effects' models: splash frames, the impact runs that shots on walls, water and the
// unknown kinds play, the blob shadow, the pool's disc and drops, the wake frames and the players'
// muzzle flashes, in the
// second resident model group (loaded at every stage start, never unloaded) with no texture
// file. Shared by the game (model_bank_tables.h) and the data-pack writer
// (tools/content/effect_model_pack.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 effect_model_group = 237;
inline constexpr const char* effect_model_pack_name = "poleffect.bin";   // in "POL.HAB"

// Runs of consecutive model ids, each one effect's frames.
struct effect_model_run {
    u32 first;
    u32 count;
};
inline constexpr effect_model_run effect_splash_run = { 64, 25 };         // splash at a body part
inline constexpr effect_model_run effect_water_run = { 2351, 12 };        // impact kinds 5, 55
inline constexpr effect_model_run effect_dust_run = { 2363, 22 };         // kinds 6, 56; 2363 the unknown kinds'
inline constexpr effect_model_run effect_spark_run = { 3590, 15 };        // kinds 2, 52: shots on walls
inline constexpr effect_model_run effect_ember_run = { 616, 15 };         // kind 80, tinted orange where drawn
inline constexpr effect_model_run effect_shadow_run = { 4405, 1 };
inline constexpr effect_model_run effect_pool_drop_run = { 5775, 30 };
inline constexpr effect_model_run effect_pool_disc_run = { 6925, 1 };
inline constexpr effect_model_run effect_wake_run = { 7600, 50 };
// The players' muzzle flashes, one frame an update for ten updates (player_avatar.cpp): a small
// and a large flash each, drawn scaled by 0.05 and 0.25 at one unit before the eye.
inline constexpr effect_model_run effect_flash_small_run = { 379, 20 };   // player 1 379.., player 2 389..
inline constexpr effect_model_run effect_flash_large_a_run = { 2995, 10 };
inline constexpr effect_model_run effect_flash_large_b_run = { 3009, 10 };
inline constexpr effect_model_run effect_model_runs[] = {
    effect_splash_run, effect_water_run, effect_dust_run, effect_spark_run, effect_ember_run,
    effect_shadow_run, effect_pool_drop_run, effect_pool_disc_run, effect_wake_run,
    effect_flash_small_run, effect_flash_large_a_run, effect_flash_large_b_run,
};

constexpr u32 effect_count_models() {
    u32 n = 0;
    for (const effect_model_run& r : effect_model_runs) n += r.count;
    return n;
}
inline constexpr u32 effect_model_count = effect_count_models();

constexpr std::array<u32, effect_model_count> effect_make_model_ids() {
    std::array<u32, effect_model_count> out{};
    u32 i = 0;
    for (const effect_model_run& r : effect_model_runs)
        for (u32 k = 0; k < r.count; ++k) out[i++] = r.first + k;
    return out;
}
inline constexpr auto effect_model_ids = effect_make_model_ids();
