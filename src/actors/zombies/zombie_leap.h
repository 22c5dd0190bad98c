// The leaps, jumps and knock-backs of the common and the large zombie: a parabolic arc
// between two points, stepped frame by frame or turned into a velocity, and a three-phase
// leap record (take-off, flight, landing motions) fitted to the arc's length.
//
// The arc lives in the leap fields of the actor record (leap_start, leap_end, the length T in
// timer2, the frames done in timer). T is at least 1 whatever the caller gives, so no step
// divides by zero. Routines without an actor argument work on g_current_actor.
#pragma once

#include "wq_types.h"

struct actor;

constexpr f32 zombie_leap_gravity = 0.027222222f;   // per frame squared
constexpr u32 zombie_leap_record_slots = 16;         // one per word-target entry

// A leap record, 12 words: phase A motion, start frame, blend frames, the phase-A frame at
// which B begins; the same for B (its last word: where C begins) and C (its last word: where
// the leap ends).
constexpr u32 zombie_leap_record_words = 12;
struct zombie_leap_record {
    s32 w[zombie_leap_record_words];
};
extern zombie_leap_record g_zombie_leap_records[zombie_leap_record_slots];
// The actor's record: its word-target entry's slot, or, without an entry, its own.
s32* zombie_leap_record_of(actor* a);

s32 zombie_leap_frames_for(const actor* a, f32 distance);   // max(m, distance * m / 30), m 10 enraged else 15
void zombie_leap_setup(f32 sx, f32 sy, f32 sz, f32 ex, f32 ey, f32 ez);
void zombie_leap_setup_frames(const f32 start[3], const f32 end[3], s32 frames);
s32 zombie_leap_setup_stepped(const f32 start[3], const f32 end[3], s32 k);   // T a multiple of k; returns the steps
u32 zombie_leap_step(s32 step);                 // moves pos along the arc; 1 while running
u32 zombie_leap_velocity();                      // sets vel for this frame; 1 while running
u32 zombie_leap_velocity_axis(s32 axis);         // gravity along 0 y, 1 -y, 2 -x, 3 x, 4 -z, 5 z
void zombie_leap_record_set(const s32 record[zombie_leap_record_words]);
void zombie_leap_fit_frames(actor* a);
void zombie_leap_fit_frames_alt(actor* a);
// record: 12 words, or null for the large zombie's random attack (its attack table chooses).
void zombie_leap_begin(actor* a, const f32 end[3], const s32* record, s32 k);
u32 zombie_leap_run(actor* a, s32 step);         // 1 while running
void zombie_knockback_leap(actor* a);
void zombie_stop_motion();
void zombie_motion_start_at(s32 motion, s32 start_frame, s32 blend_frames);
