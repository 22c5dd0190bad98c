// Small geometric tests of the thrown objects, the scripted sequences and a boss: whether an
// object's sphere shows on the 640x480 view, the point of a line closest to a point, and where
// a line crosses a sphere.
#pragma once

#include "wq_types.h"

struct actor;

// 1 when the sphere of the object's collision radius about its view-space position shows on
// the screen (through g_focal_scale); 0 behind the camera plane (view z at or above 0) or
// wholly beyond one screen edge.
s32 sphere_on_screen(const actor& object);

// q = the point of the line through a and b closest to c; returns |q - c|. A line of no length
// (a = b) has no closest point: q = a and the result is a huge distance, so that no sphere
// test meets it.
f32 math_line_closest_point(const f32 c[3], const f32 a[3], const f32 b[3], f32 q[3]);

// The crossings of the line through a and b with the sphere of radius r about c: 2 (p1 on a's
// side of the closest point, p2 on the other), 1 (a tangent: both are the touch point) or 0.
// Degenerate lines (a = b, or a reference point that coincides with the closest point) give 0.
s32 math_line_sphere_intersect(f32 r, const f32 c[3], const f32 a[3], const f32 b[3], f32 p1[3], f32 p2[3]);
