// The pack's water surface: where pack members swim in a pool (layout 2 of the pack), member 0
// makes a surface that lifts the pool mesh (model 0x1134) into a round swell around each
// swimming member every frame, recomputes the mesh's face and vertex normals and draws it.
//
// The mesh block names, for the pool model's data, its triangles and its vertex records:
//   header    u32 total size, u32 triangle offset, u32 triangle bytes, u32 vertex offset,
//             u32 vertex bytes, u16 face numbers per vertex (8), u16 targets per vertex (4)
//   triangle  f32 normal[3], i16 corner vertex numbers[3], 2 spare bytes   (20 bytes)
//   vertex    i16 face numbers[8] ended by -1, u32 target offsets[4] ended by 0xFFFFFFFF (32 bytes)
// A target offset is a byte offset into the model data where a vertex's position f32[3] and
// normal f32[3] lie. Every count, offset and number is checked when the channel is made.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr u32 pack_water_model = 0x1134;
constexpr u32 pack_water_faces_per_vertex = 8;
constexpr u32 pack_water_targets_per_vertex = 4;
constexpr f32 pack_water_swell_radius = 5.0f;
constexpr f32 pack_water_swell_height = 1.2f;
constexpr u32 pack_water_frozen = 0x4000000;     // flags: the surface no longer moves
constexpr u32 pack_member_flag_out = 0x8000000;  // a member with it does not stir the water

struct pack_water_header {
    u32 total_size;
    u32 triangle_offset;
    u32 triangle_bytes;
    u32 vertex_offset;
    u32 vertex_bytes;
    u16 faces_per_vertex;
    u16 targets_per_vertex;
};
static_assert(sizeof(pack_water_header) == 24);
struct pack_water_triangle {
    f32 normal[3];
    s16 corner[3];
    u16 spare;
};
static_assert(sizeof(pack_water_triangle) == 20);
struct pack_water_vertex {
    s16 face[pack_water_faces_per_vertex];
    u32 target[pack_water_targets_per_vertex];
};
static_assert(sizeof(pack_water_vertex) == 32);

// A channel made from a mesh block against the model's data: private copies of both tables,
// checked, with the targets resolved against the model at every read and write.
struct pack_water_channel {
    pack_water_triangle* triangles;
    u32 triangle_count;
    pack_water_vertex* vertices;
    u32 vertex_count;
    u8* model;
    u32 model_size;
};

// Null, with a trace, when the block is malformed: a size, offset or count outside the block,
// a face number outside the triangles, a corner outside the vertices, a target outside the
// model, or a vertex record without a target.
pack_water_channel* pack_water_channel_create(u8* model, u32 model_size, const u8* block, u32 block_size);
void pack_water_channel_free(pack_water_channel* channel);

// One frame of the swell: every vertex's height from the members (null entries are absent).
void pack_water_swell(pack_water_channel& channel, const f32 origin[3], const actor* const members[3]);
void pack_water_face_normals(pack_water_channel& channel);
void pack_water_vertex_normals(pack_water_channel& channel);
// A vertex's position or normal through its first target; 0 for a bad number.
u32 pack_water_vertex_position(const pack_water_channel& channel, u32 vertex, f32 out[3]);
u32 pack_water_vertex_normal(const pack_water_channel& channel, u32 vertex, f32 out[3]);

// The surface's task.
struct pack_water {
    actor head;                // flags and focus_index of the shared head
    f32 origin[3];             // member 0's start, y raised by 0.5
    s8 section;
    s8 section_changes;
    pack_water_channel* channel;
};

void pack_water_create(const actor& member0);
void pack_water_wait(task_header* task);
void pack_water_update(task_header* task);

// The pool model's mesh block (pack_water_mesh_content.h builds it; a refused block leaves the
// surface flat).
extern const u8* g_pack_water_mesh;
extern u32 g_pack_water_mesh_size;
