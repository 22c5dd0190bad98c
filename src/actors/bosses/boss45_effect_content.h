// Boss type 0x45's small effect models in a group of their own, loaded where the chain plays
// (the story's chain area): the tail of its side spray and its second form's ground bump and
// burst markers. The chain's other effect frames belong to groups that hold them for other
// users and are loaded with them: the spray's first twelve frames (the set pieces' dust), the
// charge's claw and glow (the orb boss's), the water splash (the prop trees') and the second
// form's splash (the crates' puff).
// Shared by the game (model_bank_tables.h) and the data-pack writer
// (tools/content/boss45_effect_pack.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 boss45_effect_group = 474;
inline constexpr const char* boss45_effect_pack_name = "polboss45fx.bin";   // in "POL.HAB"; no texture file

struct boss45_effect_run {
    u32 first;
    u32 count;
};
// What the chain draws, run by run: first id and frames (boss45_body.cpp, boss45_chain_effects.cpp).
inline constexpr boss45_effect_run boss45_side_spray = { 2309, 24 };
inline constexpr boss45_effect_run boss45_charge_claw = { 2481, 39 };
inline constexpr boss45_effect_run boss45_charge_glow = { 6769, 32 };
inline constexpr boss45_effect_run boss45_water_splash = { 5036, 29 };
inline constexpr boss45_effect_run boss45_ground_splash = { 154, 14 };
inline constexpr boss45_effect_run boss45_bump_places = { 6419, 10 };
inline constexpr boss45_effect_run boss45_bump_mound = { 6437, 1 };
// The ground bump draws its models at fixed (x, z) places at height 0, the mound at the first
// and the clods 6419.. at the others; our models carry their own place in the field in their
// vertices, so each is made at its spot less the place it is drawn at.
inline constexpr f32 boss45_bump_place_xz[10][2] = { { 7, -24.5f }, { 15, 2 }, { 0, 0 }, { 55, -0.5f }, { 0, 0 },
                                                     { 0, 0 },      { 0, 0 },  { -2.5f, -20 }, { -10, 10 }, { 0, 0 } };
// The model drawn at place k.
inline constexpr u32 boss45_bump_model_at(u32 k) { return k == 0 ? boss45_bump_mound.first : boss45_bump_places.first + k - 1; }
inline constexpr boss45_effect_run boss45_burst_frames = { 6748, 15 };
// The first form's runs, drawn in the story's chain area; the second form's.
inline constexpr boss45_effect_run boss45_form0_effects[] = { boss45_side_spray, boss45_charge_claw, boss45_charge_glow,
                                                              boss45_water_splash };
inline constexpr boss45_effect_run boss45_form1_effects[] = { boss45_charge_claw, boss45_charge_glow, boss45_ground_splash,
                                                              boss45_bump_places, boss45_bump_mound, boss45_burst_frames };

// This group's own runs: the ids no other group holds.
inline constexpr boss45_effect_run boss45_spray_tail = { 2321, 12 };
inline constexpr boss45_effect_run boss45_effect_own_runs[] = { boss45_spray_tail, boss45_bump_places, boss45_bump_mound,
                                                                boss45_burst_frames };

constexpr u32 boss45_effect_count_models() {
    u32 n = 0;
    for (const boss45_effect_run& r : boss45_effect_own_runs) n += r.count;
    return n;
}
inline constexpr u32 boss45_effect_model_count = boss45_effect_count_models();

constexpr std::array<u32, boss45_effect_model_count> boss45_effect_make_model_ids() {
    std::array<u32, boss45_effect_model_count> out{};
    u32 i = 0;
    for (const boss45_effect_run& r : boss45_effect_own_runs)
        for (u32 k = 0; k < r.count; ++k) out[i++] = r.first + k;
    return out;
}
inline constexpr auto boss45_effect_model_ids = boss45_effect_make_model_ids();
