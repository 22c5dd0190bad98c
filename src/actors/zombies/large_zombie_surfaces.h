// How the large zombie asks the stage about surfaces: one segment query (the hit nearest the
// segment's second point) that tests replace, and the floor under a point built on it.
#pragma once

#include "wq_types.h"

struct actor;

struct large_zombie_hit {
    f32 point[3];
    f32 normal[3];
    u32 attribute;   // the surface's collision attribute (55 and 5 water, 53 kind 23's floor, 90 deadly)
};
// 1 and the hit nearest `to` when the segment from `from` to `to` crosses a surface.
using large_zombie_segment_fn = u32 (*)(const f32 from[3], const f32 to[3], large_zombie_hit* hit);
extern large_zombie_segment_fn g_large_zombie_segment;
u32 large_zombie_segment_stage(const f32 from[3], const f32 to[3], large_zombie_hit* hit);

// The first surface below (x, y, z) within 1000 units; none: g_ground_height, attribute 0.
struct large_zombie_floor {
    f32 height;
    u32 attribute;
};
large_zombie_floor large_zombie_floor_under(f32 x, f32 y, f32 z);
// The floor attribute under the actor's position lifted by `lift`.
u32 large_zombie_floor_attribute(const actor* a, f32 lift);
// The last surface a probe of the class hit (the landing effect tilts to its normal).
extern large_zombie_hit g_large_zombie_last_hit;

// The camera's horizontal distance from the actor.
f32 large_zombie_camera_distance(const actor* a);
// The direction of the actor's local x axis in the world (its yaw only).
void large_zombie_local_x(s32 yaw, f32 out[3]);
