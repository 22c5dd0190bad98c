// The common zombie's body in the world, once per model update: other bodies and walls push it,
// the ground holds it (or it falls from a height), and its collision point follows it.
#pragma once

#include "wq_types.h"

struct actor;

void zombie_body_hook();                 // the model's root hook, for g_current_actor
void zombie_body_step(actor* a);         // the same for a given zombie
void zombie_update_hit_pos(actor* a);
void zombie_snap_to_ground(actor* a);
