// What the route character's own files share: its block, a bone's world position and the
// shot step of its update.
#pragma once

#include "wq_types.h"

struct actor;
struct route_control;

// The block of a running route character (its update installed), else null.
route_control* route_block_of(actor* a);
// The world position of a bone of the character's last draw (camera space back to world).
void route_bone_world(const actor* a, s32 bone, f32 out[3]);
// The shot step of the update: a shot on the character, or its hit script after it died.
void route_char_take_shots(actor* a, route_control& c);
