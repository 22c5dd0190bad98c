// Frames of reference shared by actor classes and stage code: whether a point lies on the
// +z side of a frame (a zombie looks along its local -z, so for a zombie that point is behind
// it: it has walked past), and a rider's carrier-relative place turned into world values.
#pragma once

#include "wq_types.h"

struct actor;

// 1 when point - origin, turned into the frame of the angle16 angles (x, yaw, z), has z above 0.
u32 math_point_in_front(const s32 angles[3], const f32 origin[3], const f32 point[3]);

// The zombie's pos and angles are relative to the carrier: they become world values, as the
// carrier's frame (translate, turn x, z, y) and then the zombie's own place would draw it.
void zombie_local_to_world(actor& zombie, const actor& carrier);
