// The common zombie's deaths and falls through the air: the flung death that lands near the
// camera, the fall from a height, and the burst finish of kind 10.
#pragma once

#include "wq_types.h"

struct actor;

// The landing point of a flung body in view space, before it is turned into the world: x
// beside the camera by s x 0.5 / v, y below by (h + 3.0 + ((r mod 5) + 1) x 0.5) / v, z by
// depth / v.
void zombie_flung_point(const actor* a, f32 divisor, f32 lift, f32 depth, s32 side, u16 r, f32 world[3]);

void zombie_state_flung(actor* a);   // 9
void zombie_state_fall(actor* a);    // 11
void zombie_state_burst(actor* a);   // 25
