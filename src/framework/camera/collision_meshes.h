// Collision meshes: groups of flat quadrilaterals with their planes, each group behind an
// axis-aligned box, read in place from the collision files; and the two low-level queries
// (a segment and a sphere against one mesh) that leave their answer in g_collision_hit.
//
// A collision file is a mesh table: u32 mesh count, then one u32 byte offset (from the file
// start) per mesh. A script's "mesh id" is an index into that table. The layout is shared
// with the data-pack writer; collision_mesh_find checks a mesh whole against the file before
// anything reads it.
#pragma once

#include "wq_types.h"

struct collision_polygon {
    f32 normal[3];
    f32 d;              // points X on the plane: n.X + d = 0; front: n.X + d > 0
    u32 axis;           // the coordinate dropped for the inside test: 0, 1 or 2
    f32 vertex[4][3];
    u32 attribute;      // the hit id; 0 reads as no hit
};
static_assert(sizeof(collision_polygon) == 72);

struct collision_group_head {
    u32 polygon_count;
    f32 box_max[3];
    f32 box_min[3];
};
static_assert(sizeof(collision_group_head) == 28);

// The shared query result: every query overwrites it, so callers read it right after.
struct collision_hit {
    u32 hit_id;
    f32 point[3];
    f32 normal[3];          // not normalised
    f32 distance_sq;
    f32 plane_offset;
    f32 side;               // sphere query: n.C + d of the polygon hit
    const collision_polygon* polygon;
    f32 edge_point[3];      // scratch of collide_closest_on_line
};
extern collision_hit g_collision_hit;

// The mesh of a table index inside a collision file, or null (traced) when the index or any
// count or offset of that mesh does not fit in the file or the mesh is not 4-byte aligned.
const u8* collision_mesh_find(const u8* file, u32 size, u32 mesh_id);
// 1 when every mesh of the file passes collision_mesh_find (traced otherwise).
u32 collision_file_check(const u8* file, u32 size);

// The queries take checked meshes (collision_mesh_find).
u32 collide_segment_vs_mesh(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, const u8* mesh);
u32 collide_sphere_vs_mesh(f32 x, f32 y, f32 z, f32 radius, const u8* mesh);
f32 collide_closest_on_line(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz, f32 px, f32 py, f32 pz);
