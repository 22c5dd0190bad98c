// The contract between the giant (object type 0x23) and the mounted boss it fights beside.
// The mounted boss spawns the giant from its own type data and keeps it by a checked handle;
// the giant reaches its partner only through the functions below, which check the handle it
// was given, so either side may end first.
//
// What the boss reads of the giant, from the shared actor record:
// - `step`: the giant's phase word (giant_phase_*);
// - `flags`: actor_hit_reaction while it flinches, actor_attacking while it charges;
// - `pos` and `angle_y`: the frame the boss's flight paths are placed in.
// What the giant reads of the boss: `state` (it fights from mounted_boss_fight on, its death is
// mounted_boss_death), `hp` (the giant falls when it is down to the giant's own), `flags`
// (mounted_boss_flinching: the giant reels too) and the phase word below.
// What the giant tells the boss: its horizontal distance from the eye, each frame, and each
// attack it lands (a report: the boss becomes three levels harder and recoils).
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct actor;

constexpr u32 giant_object_type = 0x23;

// The giant's `step` as its partner reads it.
enum : s16 {
    giant_phase_entering = 0,
    giant_phase_fighting = 1,   // the boss's word may be on
    giant_phase_down = 2,       // the boss breaks off: it glides to rest or retreats
};

// Made by the boss after it spawns the giant, and again every frame (the spawn runs the giant's
// constructor later, and a call before it has no block to write): the giant keeps `boss` for the
// calls below. A giant with no block yet takes nothing.
void giant_partner_attach(actor* giant, actor_ref boss);

// The giant's side. A boss handle that has gone (or is not a mounted boss) takes nothing.
void mounted_boss_partner_distance(actor_ref boss, f32 distance);
void mounted_boss_partner_report(actor_ref boss);
// The boss's phase word: 1 once it is angry (the giant then swings with its second column of
// motions), 0 before and for a boss that has gone.
s32 mounted_boss_partner_phase(actor_ref boss);
