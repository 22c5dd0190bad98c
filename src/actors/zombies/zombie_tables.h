// The common zombie's class tables: one row per body kind (0..20) and variant (0..8). Every
// index into them comes from spawn data, so the accessors check it and give null (or 0)
// outside the tables; the constructor refuses a zombie whose kind or variant has no row.
#pragma once

#include "actor_services.h"   // the row lengths, shared with the modules that read the rows
#include "wq_types.h"

constexpr s32 zombie_kind_count = 21;
constexpr s32 zombie_variant_count = 9;
constexpr u32 zombie_radius_kinds = 26;        // the radius table also serves kinds 21..25
constexpr u32 zombie_attack_rows = 4;          // per kind and variant
constexpr u32 zombie_attack_choices = 80;      // ten per loss combination of head and arms
constexpr u32 zombie_react_classes = 8;
constexpr u32 zombie_part_count = 16;

// A motion row: stand, alternate stand, walk, alternate walk (crawler), side step, then the
// reactions to an arm hit and to a head hit.
enum : u32 {
    zombie_motion_stand = 0,
    zombie_motion_stand_alt = 1,
    zombie_motion_walk = 2,
    zombie_motion_walk_alt = 3,
    zombie_motion_side_step = 4,
};

// Needed-parts mask of an attack row: the attack lands only while the zombie still has one of
// them; the "none" bit is never lost, so an attack that names it always lands.
enum : u16 {
    zombie_needs_head = 0x1,
    zombie_needs_arm_a = 0x2,
    zombie_needs_arm_b = 0x4,
    zombie_needs_none = 0x8,
};

struct zombie_attack_row {
    s16 attack_motion;
    s16 approach_motion;
    f32 reach;          // horizontal distance to the aim point from which the attack starts
    s16 hit_frame;      // motion frame on which the hit lands
    s16 hit_kind;       // the hit display player_take_hit shows
    u16 parts_mask;     // zombie_needs_*
    s16 spare;
};
static_assert(sizeof(zombie_attack_row) == 16);

u32 zombie_kind_variant_valid(s32 kind, s32 variant);
f32 zombie_radius(s32 kind);                                            // 0 outside the table
const s32* zombie_motion_row(s32 kind, s32 variant);                    // zombie_motion_row_length ids, or null
const s32* zombie_react_row(s32 kind, s32 variant);                     // flinch motions by react class, or null
extern const u16 part_react_class[16];                                  // react class of each body part
// The attack row a choice names: rows 0..3 are the variant's own; a choice may name 4..7, the
// next variant's rows, as the tables lie one after the other. Null past the kind's rows.
const zombie_attack_row* zombie_attack_row_of(s32 kind, s32 variant, s32 row);
// The choice for a draw r (16 bits) and the lost head and arms: entry ((r >> 4) mod 10) +
// (lost & 7) x 10; its low byte is the attack row. -1 outside the tables.
s32 zombie_attack_choice(s32 kind, s32 variant, u32 lost_parts, u32 r);
s32 zombie_react_motion(s32 kind, s32 variant, s32 part);              // flinch motion of a part, 0 outside
s32 zombie_part_react_class(s32 part);                                  // -1 outside 0..15
// 1 for 7 of the 10 draws: the waiting zombie stands with the alternate motion.
u32 zombie_stand_alt_chance(u32 r);
