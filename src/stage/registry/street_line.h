// The word carriers held at a line across our street. The street that the courses and the
// mini games play on runs along z towards the players' eye at z 0, and the common zombie stops
// to strike some 25 units from the eye: a carrier nearer than the line is set back on it,
// wherever it stands across the street. Course 0 holds its carriers short of their reach, so
// that it is typing against the clock alone; goal course 4 and mini game 27 hold them just
// inside it, so that they come up and strike (a hit costs seconds there) but none walks on
// past the players.
#pragma once

#include "wq_types.h"

constexpr f32 street_line_short_of_reach = -40.0f;
constexpr f32 street_line_in_reach = -22.0f;

// Every live carrier of target-table entries first_entry..15 whose word is on and that is
// neither attacking nor unranked.
void street_line_hold(f32 line_z, u32 first_entry);
