// What the common zombie's scripted entry states share: the bounded reader of their parameter
// words (the spawn data from byte 4; a value past the data's end reads as 0), the cue tests of
// the camera path and the event flags, and the small moves several entries make.
#pragma once

#include "wq_types.h"

struct actor;

// Parameters at byte offsets into spawn_data. Anything that does not lie wholly inside
// spawn_data_size reads as 0; a float that is not finite reads as 0.0 so that no position,
// speed or gravity from data becomes NaN.
s32 zombie_data_word(const actor* a, u32 at);
// The same word with a fallback of the caller's for a read past the end.
u32 zombie_data_word_or(const actor* a, u32 at, u32 fallback);
u32 zombie_data_uword(const actor* a, u32 at);
f32 zombie_data_f32(const actor* a, u32 at);
s16 zombie_data_half(const actor* a, u32 at);
u16 zombie_data_uhalf(const actor* a, u32 at);
s8 zombie_data_byte(const actor* a, u32 at);
u8 zombie_data_ubyte(const actor* a, u32 at);
// The state to continue with (data byte 3); the state table checks it when it runs.
s16 zombie_next_state(const actor* a);

// One frame off a count that may come from data: it stays at the lowest value instead of
// wrapping. Gives the new count.
s32 zombie_tick(s32& count);
// The next state, except that a next state of 15 walks the distance the unsigned word at
// distance_at gives, from its second step.
void zombie_next_or_walk(actor* a, u32 distance_at);

// The camera path has reached frame f: slot 0's frame or slot 2's equals it.
bool zombie_path_reached(s32 f);
// Event flag n is 1. A flag number outside g_event_flags is never read: -1.
s32 zombie_event_flag(s64 n);

// r mod the motion's frame count; 0 for a motion without frames.
s32 zombie_frame_in(s32 motion, u32 r);
// The motion's last frame has been reached on track 0.
bool zombie_at_motion_end(const actor* a);
// Holds a pose motion: set unless a reaction runs or it already plays.
void zombie_pose(actor* a, s32 motion);
// The walk of the entries: the walk motion (the crawl while flags 0x8000000, the side step
// when side_step), from a random frame, blended over 5.
void zombie_entry_walk(actor* a, bool side_step);
// Hidden: no bones, not drawn, and the given flags set (no focus, no shadow, and for some
// entries no part damage); shown undoes it and clears 0x90100.
void zombie_hide(actor* a, u32 flags);
void zombie_show(actor* a);
// A victim for a staged strike: the data's player (-1: one at random) if its view is on and
// nobody holds it, else the other player under the same test, else none (-1). The chosen
// player is claimed.
s32 zombie_pick_staged_victim(actor* a, s32 wanted);
// A camera-facing impact of the given kind at a point.
void zombie_entry_impact(const f32 at[3], u32 kind);
// The rise's effects (motion 186): an impact 0x62 on the ground 1.5 in front of the zombie at
// frames 21 and 27, and two ripples under it at 27. Nothing at other motions or frames.
void zombie_rise_effects(const actor* a);
