// Steering helpers shared by the actor classes: the angle from an actor's facing to a
// horizontal offset, and a bounded yaw turn toward it.
#pragma once

#include "wq_types.h"

struct actor;

// The angle16 (-32768..32767) of the horizontal offset (dx, dz) as the actor sees it: the
// offset carried into the actor's own frame (its yaw, roll and pitch undone), then
// atan2(x, z). 0 straight ahead along +z, 8192 at (1, 1), -32768 behind.
s32 actor_angle_to_point(const actor* a, f32 dx, f32 dz);

// Turns angle_y toward the offset by at most max_step and returns the whole difference before
// the turn.
s32 actor_turn_toward_point(actor* a, f32 dx, f32 dz, s32 max_step);
