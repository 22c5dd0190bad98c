// What the common zombie's reaction, death, split, drawing and ground modules share: the
// class's behaviour_flags and zombie_flags bits, its random draw and the camera's turn from
// view space into the world.
#pragma once

#include "wq_types.h"

// behaviour_flags of the common zombie.
constexpr u32 zb_death_shift_a = 0x1;        // 1042 -> 1044, 1043 -> 1045, 1047 -> 1046
constexpr u32 zb_death_shift_b = 0x2;        // 1044 -> 1042, 1045 -> 1043, 1046 -> 1047
constexpr u32 zb_side_to_back = 0x4;         // side deaths become back deaths
constexpr u32 zb_land_on_leap_end = 0x8;
constexpr u32 zb_ignore_leap_end = 0x10;
constexpr u32 zb_alt_lights = 0x20;
constexpr u32 zb_variant5_when_empty = 0x40;  // option: both held objects gone, the variant becomes 5
constexpr u32 zb_kind12_parts = 0x80;        // kind 12: parts 9 and above can be severed
constexpr u32 zb_reaction_option = 0x100;    // spawn option: the whole-row reaction motions
constexpr u32 zb_reaction_hold = 0x200;
constexpr u32 zb_stand_first = 0x400;        // no victim until the stand motion has run
constexpr u32 zb_stagger_always = 0x800;
constexpr u32 zb_react_upper = 0x1000;       // a reaction runs on track 1
constexpr u32 zb_react_whole = 0x2000;       // a reaction runs on track 0
constexpr u32 zb_keep_step = 0x4000;
constexpr u32 zb_locks_cleared = 0x8000;
constexpr u32 zb_effects_done = 0x10000;     // splash or landing effects done for this move
constexpr u32 zb_offscreen_claim = 0x20000;   // holds the off-screen attacker's mark
constexpr u32 zb_anchor_set = 0x40000;       // anchor holds the circling centre
constexpr u32 zb_attack_started = 0x80000;
constexpr u32 zb_scripted_move = 0x100000;
constexpr u32 zb_stand_alt = 0x200000;       // waits with the alternate stand motion
constexpr u32 zb_circle_ccw = 0x400000;
constexpr u32 zb_pushed = 0x800000;
constexpr u32 zb_special_pending = 0x1000000;
constexpr u32 zb_crawler = 0x2000000;
constexpr u32 zb_snap_close = 0x4000000;     // falls when more than 10 above the ground
constexpr u32 zb_not_listed = 0x8000000;
constexpr u32 zb_carried = 0x10000000;
constexpr u32 zb_walls_push = 0x20000000;
constexpr u32 zb_bodies_push = 0x40000000;
constexpr u32 zb_dying = 0x80000000;

// zombie_flags.
constexpr u32 zf_cooldown = 0x1;             // the attack cooldown (no_damage_timer) runs
constexpr u32 zf_in_water = 0x2;             // entered water: no footsteps, no second splash
constexpr u32 zf_death_467 = 0x8;
constexpr u32 zf_death_460 = 0x10;
constexpr u32 zf_fading = 0x20;
constexpr u32 zf_death_674 = 0x40;
constexpr u32 zf_death_594 = 0x80;

// Actor flags with the zombie's own meanings.
constexpr u32 zombie_flag_no_sever = 0x400;
constexpr u32 zombie_flag_no_stagger = 0x2000;       // no further flinch
constexpr u32 zombie_flag_motion_frozen = 0x4000;
constexpr u32 zombie_flag_no_ground_snap = 0x20000;
constexpr u32 zombie_flag_hanging = 0x1000000;
constexpr u32 zombie_flag_lit_scaled = 0x18000000;   // pushes and is pushed harder

// One draw of the process-wide generator, as the class takes it: 0..0x7fff as 16 bits.
u16 zombie_rand();
// A point of the displayed camera's view space in world space.
void zombie_view_to_world(const f32 view[3], f32 world[3]);
