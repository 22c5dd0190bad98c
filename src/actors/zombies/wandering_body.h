// The wandering body (object type 0x20): a word-less zombie body in the scenery that stands,
// turns on the spot or wanders inside a box; a shot that strikes it kills it at once; it goes
// by itself when the camera passes a given point of a path.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 wandering_body_type = 0x20;
// Type data: i8 kind, i8 variant (0 stand, 1 turn, 2 wander), i16 path id and i16 frame at
// which it leaves, i16 motion (0: a random one), f32 lowest and highest x, f32 lowest and
// highest z.
constexpr u32 wandering_body_type_data = 24;

void wandering_body_init(task_header* task);   // constructor through the object type table
