// The orb boss's effect models, shared by the game and the data-pack writer
// (tools/content/orb_boss_pack.h): each is a run of frames the boss, its orbs or its blast draw
// one after another; the boss's group carries them all.
#pragma once

#include <array>

#include "wq_types.h"

struct orb_boss_effect_run {
    u32 first;
    u32 frames;
};
inline constexpr orb_boss_effect_run orb_boss_spark = { 685, 25 };        // a body hit's spark
inline constexpr orb_boss_effect_run orb_boss_hit_spark = { 6277, 5 };    // an orb hit's spark
inline constexpr orb_boss_effect_run orb_boss_flash = { 5869, 17 };       // the introduction's flash
inline constexpr orb_boss_effect_run orb_boss_core_spin = { 1993, 30 };   // the core's spinning cage
inline constexpr orb_boss_effect_run orb_boss_glow = { 1932, 60 };        // the mouth's charge, by glow 0..59
inline constexpr orb_boss_effect_run orb_boss_link = { 1892, 39 };        // a linking orb, by timer 0..38 (39 is the
                                                                          // linked orb, 40 the glow's first)
inline constexpr u32 orb_boss_link_drawn = 41;
inline constexpr orb_boss_effect_run orb_boss_blast_core = { 2877, 1 };   // the exit blast's core
inline constexpr orb_boss_effect_run orb_boss_blast_shell = { 6027, 1 };  // its shell, faded through the draw
inline constexpr orb_boss_effect_run orb_boss_burst = { 6553, 2 };        // its burst: the flash, then the ring
inline constexpr u32 orb_boss_debris_base = 6626;                         // drawn at base + n, n 26..96
inline constexpr orb_boss_effect_run orb_boss_debris = { orb_boss_debris_base + 26, 71 };

inline constexpr std::array<orb_boss_effect_run, 10> orb_boss_effect_runs = {
    orb_boss_spark, orb_boss_hit_spark, orb_boss_flash,  orb_boss_core_spin, orb_boss_glow,
    orb_boss_link,  orb_boss_blast_core, orb_boss_blast_shell, orb_boss_burst, orb_boss_debris,
};
inline constexpr u32 orb_boss_effect_model_count() {
    u32 n = 0;
    for (const orb_boss_effect_run& r : orb_boss_effect_runs) n += r.frames;
    return n;
}
