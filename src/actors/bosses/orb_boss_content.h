// The orb boss as the data pack holds it and the game poses it, shared by the game and the
// data-pack writer (tools/content/orb_boss_pack.h): its bone tree, its model group, its motion
// set, and the models of its orbs and effects that the pack carries.
//
// The body: a flying shell, wider than high, that looks along its local -z. Bone 1 is the core
// at its front (the orbs ring it), bones 3 and 4 the two hit zones on its flanks, 5 the mouth
// under the core; the other bones are the fins and plates round it.
#pragma once

#include <array>

#include "actor_services.h"
#include "orb_boss_effect_content.h"
#include "orb_boss_minion_content.h"
#include "wq_types.h"

inline constexpr s16 orb_boss_kind = 76;
inline constexpr u32 orb_boss_bones = 16;

// Part models by bone (0: the hull), and the translucent shell over each.
inline constexpr std::array<u32, 15> orb_boss_part_models = { 2025, 2042, 2026, 2032, 2033, 2047, 2034, 2035,
                                                              2036, 2039, 2040, 2041, 2046, 2048, 2049 };
inline constexpr std::array<u32, 16> orb_boss_shell_models = { 2052, 2053, 2059, 2060, 2061, 2062, 2063, 2066,
                                                               2067, 2068, 2069, 2073, 2074, 2075, 2076, 2077 };
inline constexpr u32 orb_boss_core_glow = 1992;
inline constexpr u32 orb_boss_orb_model = 1891, orb_boss_trail_model = 1890, orb_boss_linked_model = 1931;
inline constexpr u32 orb_boss_ring_first = 6769;   // 6769..6792: the portal and warning ring
inline constexpr u32 orb_boss_ring_frames = 24;

inline constexpr u32 orb_boss_group = 330;
inline constexpr const char* orb_boss_pack_name = "polorbb.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 orb_boss_model_count = 15 + 16 + 4 + orb_boss_ring_frames + u32(orb_boss_minion_part_models.size()) +
                                           orb_boss_strike_frames + (orb_boss_strike_ring_frames - orb_boss_ring_frames) +
                                           orb_boss_effect_model_count();
constexpr std::array<u32, orb_boss_model_count> orb_boss_make_model_ids() {
    std::array<u32, orb_boss_model_count> out{};
    u32 n = 0;
    for (u32 id : orb_boss_part_models) out[n++] = id;
    for (u32 id : orb_boss_shell_models) out[n++] = id;
    out[n++] = orb_boss_core_glow;
    out[n++] = orb_boss_orb_model;
    out[n++] = orb_boss_trail_model;
    out[n++] = orb_boss_linked_model;
    for (u32 i = 0; i < orb_boss_ring_frames; ++i) out[n++] = orb_boss_ring_first + i;
    for (u32 id : orb_boss_minion_part_models) out[n++] = id;
    for (u32 i = 0; i < orb_boss_strike_frames; ++i) out[n++] = orb_boss_strike_first + i;
    for (u32 i = orb_boss_ring_frames; i < orb_boss_strike_ring_frames; ++i) out[n++] = orb_boss_ring_first + i;
    for (const orb_boss_effect_run& r : orb_boss_effect_runs)
        for (u32 i = 0; i < r.frames; ++i) out[n++] = r.first + i;
    return out;
}
inline constexpr auto orb_boss_model_ids = orb_boss_make_model_ids();

// Its motions: motion set orb_boss_motion_set (model_bank_tables.h lists them with their frame
// counts, each at least as long as the frames its states read).
inline constexpr u16 orb_boss_motion_set = 37;
inline constexpr const char* orb_boss_motion_set_name = "morbb.bin";   // in "MOT.HAB"

// The bone tree: joints from the parent's origin.
namespace orb_boss_tree {
constexpr u32 m(u32 bone) { return bone < orb_boss_part_models.size() ? orb_boss_part_models[bone] : 0u; }
inline const bone_tree_node core = { m(1), { 0, 0, -11.0f }, 1, 0, nullptr };
inline const bone_tree_node crest = { m(2), { 0, 10.0f, 0 }, 2, 0, nullptr };
inline const bone_tree_node zone_right = { m(3), { 15.0f, 0, -2.0f }, 3, 0, nullptr };
inline const bone_tree_node zone_left = { m(4), { -15.0f, 0, -2.0f }, 4, 0, nullptr };
inline const bone_tree_node mouth = { m(5), { 0, -7.0f, -9.0f }, 5, 0, nullptr };
inline const bone_tree_node fin_a = { m(6), { 10.0f, 7.0f, 6.0f }, 6, 0, nullptr };
inline const bone_tree_node fin_b = { m(7), { -10.0f, 7.0f, 6.0f }, 7, 0, nullptr };
inline const bone_tree_node fin_c = { m(8), { 10.0f, -7.0f, 6.0f }, 8, 0, nullptr };
inline const bone_tree_node fin_d = { m(9), { -10.0f, -7.0f, 6.0f }, 9, 0, nullptr };
inline const bone_tree_node plate_a = { m(10), { 0, 0, 12.0f }, 10, 0, nullptr };
inline const bone_tree_node plate_b = { m(11), { 0, -10.0f, 2.0f }, 11, 0, nullptr };
inline const bone_tree_node spike_a = { m(12), { 18.0f, 0, 4.0f }, 12, 0, nullptr };
inline const bone_tree_node spike_b = { m(13), { -18.0f, 0, 4.0f }, 13, 0, nullptr };
inline const bone_tree_node tail = { m(14), { 0, 0, 18.0f }, 14, 0, nullptr };
inline const bone_tree_node* const root_children[] = { &core,   &crest,  &zone_right, &zone_left, &mouth,
                                                       &fin_a,  &fin_b,  &fin_c,      &fin_d,     &plate_a,
                                                       &plate_b, &spike_a, &spike_b,  &tail };
inline const bone_tree_node root = { m(0), { 0, 0, 0 }, 0, 14, root_children };
}  // namespace orb_boss_tree
