// The large zombie's attack tables: which attack a zombie chooses by the arms it has lost, the
// leap records and hit frames of its leap attacks by surface, its close attacks, its retreat
// leaps and its arms' models. Every lookup is bounded: an index from a damaged record gives a
// valid row, never a null record.
#pragma once

#include "wq_types.h"
#include "zombie_leap.h"

struct actor;

constexpr s32 large_zombie_choice_count = 7;     // choices 0..6 (2 is never chosen)
constexpr s32 large_zombie_attack_surfaces = 8;  // 4 surfaces, plain and scripted
constexpr u32 lz_mask_arm_a = 0x2;               // the arm of part 5
constexpr u32 lz_mask_arm_b = 0x4;               // the arm of part 8
constexpr u32 lz_mask_no_arm = 0x8;
constexpr s32 lz_hit_at_leap_end = -1;

struct large_zombie_leap_attack {
    const zombie_leap_record* record;
    s32 hit_frame;      // lz_hit_at_leap_end: once the leap is over (leap_phase 4)
    s32 hit_value;      // passed to player_take_hit
    u32 part_mask;
};

struct large_zombie_close_attack {
    s16 attack_motion;
    s16 approach_motion;
    f32 reach;
    s16 hit_frame;
    s16 hit_value;
    u16 part_mask;
};

// The choice by variant, lost_parts & 7 and a random draw (its column (r >> 4) mod 10).
s32 large_zombie_choice_of(s32 variant, u32 lost_parts, u16 r);
// The attack surface index of the zombie's behaviour_flags: 0..7.
s32 large_zombie_attack_surface(const actor* a);
// Entries by variant, choice and attack surface / by variant and choice, each clamped into
// the table.
const large_zombie_leap_attack& large_zombie_leap_attack_of(s32 variant, s32 choice, s32 surface);
const large_zombie_close_attack& large_zombie_close_attack_of(s32 variant, s32 choice);
// The retreat leap's record for the zombie (kind, attack choice, surface).
const zombie_leap_record& large_zombie_retreat_record(const actor* a);

// True when the arm the mask needs is still there (mask 0x8 always passes).
inline bool large_zombie_mask_passes(u32 lost_parts, u32 mask) { return (lost_parts & mask & 7u) != mask; }

// Arm models of kinds 22 and 24 (parts 5 and 8).
bool large_zombie_arm_whole(s32 kind, s32 part, u32 model);
u32 large_zombie_arm_stump(s32 kind, s32 part);        // 0 for another kind or part
u32 large_zombie_arm_thrown_model(s32 kind, s32 part, u32 model);   // 0: nothing to throw
// The whole arm that grows back (kind 22 draws for its look, kind 24 has one).
u32 large_zombie_arm_regrown(s32 kind, s32 part);
