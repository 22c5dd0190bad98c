// Collision meshes: groups of flat quadrilaterals with their planes, each group behind an
// axis-aligned box, read in place from the collision files; and the two low-level queries
// (a segment and a sphere against one mesh) that leave their answer in g_collision_hit.
//
// A collision file is a mesh table: u32 mesh count, then one u32 byte offset (from the file
// start) per mesh. The layout is shared with the data-pack writer. A file is checked whole
// once, when it is loaded (collision_table_build); the queries then read its meshes through
// the checked table and check nothing again, so that a query far from every group box reads
// no polygon at all.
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

// A collision file that passed the check: its meshes are file + the table's offsets. Empty
// (no file, count 0) before a load and after a refused one.
struct collision_mesh_table {
    const u8* file;
    u32 size;
    u32 count;
};

// Checks every mesh of a file (the table, each mesh's offset and alignment, every group head
// and its polygons inside the file, every projection axis 0..2). 1 with the table filled, or
// 0 (traced) with the table emptied: a damaged file is refused whole.
u32 collision_table_build(collision_mesh_table* table, const u8* file, u32 size);
// The checked mesh of a table index; null past the count.
const u8* collision_table_mesh(const collision_mesh_table& table, u32 index);
// 1 when the whole file passes the check of collision_table_build (traced otherwise).
u32 collision_file_check(const u8* file, u32 size);

// Polygons read so far by the check and the queries (tests see the group boxes reject by it).
extern u64 g_collision_polygon_reads;

// The queries take meshes of a checked table.
u32 collide_segment_vs_mesh(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, const u8* mesh);
u32 collide_sphere_vs_mesh(f32 x, f32 y, f32 z, f32 radius, const u8* mesh);
f32 collide_closest_on_line(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz, f32 px, f32 py, f32 pz);
