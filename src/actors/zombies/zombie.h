// The common zombie (object type 0x30): the enemy of every stage. One class serves body kinds
// 0..20 and variants 0..8; the kind picks the model and the per-kind rows, the variant the
// motions, the attacks and some behaviour. This header is the class's own surface: its flag
// bits, its constructor and update, its end paths and the shared loop cue.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 zombie_object_type = 0x30;
constexpr s32 zombie_state_count = 54;

// Bits of aux_flags the zombie keeps.
enum : u32 {
    zombie_aux_uncounted = 0x1,       // never entered the enemy counts
    zombie_aux_out_of_b = 0x2,        // already subtracted from g_enemy_count_b
    zombie_aux_out_of_count = 0x4,    // already subtracted from g_enemy_count
    zombie_aux_second_lights = 0x8,
    zombie_aux_option_a = 0x10,       // spawn flag 0x2
    zombie_aux_option_b = 0x20,       // spawn flag 0x4
};

// zombie_flags.
enum : u32 {
    zombie_flag_cooldown = 0x1,       // the attack cooldown (no_damage_timer) runs
    zombie_flag_in_water = 0x2,
    zombie_flag_rider_fades = 0x20,
};

// behaviour_flags.
enum : u32 {
    zombie_b_death_shift_a = 0x1,
    zombie_b_death_shift_b = 0x2,
    zombie_b_back_deaths = 0x4,
    zombie_b_lands_on_leap_end = 0x8,
    zombie_b_ignore_leap_end = 0x10,
    zombie_b_second_lights = 0x20,
    zombie_b_variant5_when_empty = 0x40,
    zombie_b_kind12_parts = 0x80,
    zombie_b_reaction_a = 0x100,
    zombie_b_reaction_b = 0x200,
    zombie_b_stand_first = 0x400,     // no victim until the stand motion has run
    zombie_b_react_track1 = 0x1000,   // reaction still running on track 1 (the update clears it by track 1)
    zombie_b_react_track0 = 0x2000,   // on track 0 (the walk waits for it)
    zombie_b_keep_step_on_death = 0x4000,
    zombie_b_word_lock_cleared = 0x8000,
    zombie_b_effects_done = 0x10000,
    zombie_b_offscreen_claim = 0x20000,
    zombie_b_anchor_set = 0x40000,
    zombie_b_attack_started = 0x80000,
    zombie_b_scripted_move = 0x100000,
    zombie_b_stand_alt = 0x200000,
    zombie_b_circle_ccw = 0x400000,
    zombie_b_pushed = 0x800000,
    zombie_b_special_pending = 0x1000000,
    zombie_b_crawler = 0x2000000,
    zombie_b_snap_close = 0x4000000,
    zombie_b_not_listed = 0x8000000,
    zombie_b_carried = 0x10000000,
    zombie_b_walls_push = 0x20000000,
    zombie_b_bodies_push = 0x40000000,
    zombie_b_dying = 0x80000000,
};

// Holders of the shared loop cue of kinds 2 and 3; the cue starts with the first and stops
// with the last.
extern u32 g_loop_sound_holders;

// Class entry points.
void zombie_init(task_header* task);     // constructor through the object type table
void zombie_update(task_header* task);   // class update of every kind but 9
void zombie_setup(actor* a);             // spawn options, then the kind's set-up
void zombie_apply_hits(actor* a);        // the frame's hits, only while flags has 0x8
void zombie_model_step(actor* a);        // draws the model and advances its clocks

// End paths. Each counter falls once: the uncounts are guarded by aux_flags.
void zombie_uncount_b(actor* a);
void zombie_uncount(actor* a);
void zombie_release_victim(actor* a);
void zombie_mark_dead(actor* a);
void zombie_remove(actor* a);            // state 10: leaves play; does not return in a walk
void zombie_end_invalid(actor* a, const char* why);   // damaged data: traced and removed (counts as it was counted)
void zombie_loop_sound_release(actor* a);

// Motions on the zombie's own model: plays a track-0 motion unless it already plays or a
// track-0 reaction runs.
void zombie_motion_play(actor* a, s32 motion, s32 start_frame, s32 blend);
s32 zombie_motion_of(const actor* a, u32 entry);   // entry of the kind's motion row, 0 outside
