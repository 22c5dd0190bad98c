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

// The behaviour_flags and zombie_flags bits are in zombie_bits.h.

// Class entry points.
void zombie_init(task_header* task);     // constructor through the object type table
void zombie_rider_init(task_header* task);   // object type 0x18: a zombie carried by g_rider_carrier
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
// The shared loop cue (its count is in actor_services.h): taking it starts the cue for the
// first holder; giving it back stops the cue that plays with the last.
void zombie_loop_sound_take(actor* a);
void zombie_loop_sound_release(actor* a);

// Motions on the zombie's own model: plays a track-0 motion unless it already plays or a
// track-0 reaction runs.
void zombie_motion_play(actor* a, s32 motion, s32 start_frame, s32 blend);
s32 zombie_motion_of(const actor* a, u32 entry);   // entry of the kind's motion row, 0 outside
