// The collision manager: the bodies registered during a frame, moved once a frame into the
// list the next frame's queries read; the contacts of a query sorted stably by key; the two
// active mesh lists fed from the stage script; and the queries of the actors against the
// solid meshes.
//
// Mesh ids (bodies' collision_mesh_id and the active lists) name a mesh of one of the two
// loaded collision files (collision_meshes.h): an index into the stage file's table, or
// collide_common_mesh_base plus an index into the common file's. Like an address into one of
// the two buffers, an id names exactly one mesh, so neither file shadows the other. -1 ends
// a list or means no mesh.
#pragma once

#include "wq_types.h"

struct actor;
struct collision_polygon;

inline constexpr u32 collide_list_capacity = 255;
inline constexpr u32 collide_mesh_list_capacity = 8;
inline constexpr s32 collide_mesh_none = -1;
// Above every index a stage file can hold (a 69,632-byte buffer holds fewer than 0x10000).
inline constexpr s32 collide_common_mesh_base = 0x10000;

struct collide_entry {
    actor* object;
    f32 position[3];   // the collision position at registration
    u32 serial;        // the object's task serial at registration; 0: a record that is no live task
};

enum : u32 {
    collide_contact_polygon = 0x10,
    collide_contact_object = 0x40,
};

struct collide_contact {
    f32 point[3];
    f32 normal[3];
    void* object;       // the body, a body-part node, or null for stage geometry
    actor* owner;       // part contacts
    u32 flags;
    u32 hit_id;
    f32 distance_sq;
    f32 overlap;
};

struct collide_sort_entry {
    s32 key;
    s32 contact;
};

// Stage roots: the mesh-set manager task and the collision task, lists emptied. The
// collision task's frame ends with collide_end_frame.
void collide_create_task();
void collide_clear_lists();
// Appends the actor unless it has no collision, or is a sphere body behind the eye. A mesh
// body's matrix is turned into world space with the camera's world matrix first. A full
// list refuses the body (traced).
void collide_register_body(actor* object);
// End of the collision task's frame: the registrations become the bodies the queries read.
// A body whose task has ended since it registered (and been freed after its frame) is left
// out: its block may be free or another task's by now.
void collide_end_frame();
u32 collide_registration_count();
u32 collide_body_count();
const collide_entry* collide_body(u32 index);   // null past the count
const collide_entry* collide_registration(u32 index);   // this frame's, null past the count
// The camera's world matrix for mesh bodies (set by the camera each frame; identity at first).
void collide_set_camera_world(const f32 matrix[16]);

// Contacts of the current test.
void collide_contacts_clear();
// Adds a contact with key trunc(key_value x 10); -1 (traced) when 255 are held.
s32 collide_contact_add(const collide_contact& contact, f32 key_value);
u32 collide_contact_count();
// Sorts the contacts stably by their whole key as an unsigned number; returns the count.
u32 collide_sort_contacts();
const collide_contact* collide_contact_sorted(u32 position);   // null past the count
s32 collide_contact_sorted_key(u32 position);

// Active mesh lists A (0) and B (1), fed from a source list of mesh ids ended by -1.
void collide_clear_mesh_sets();
void collide_set_mesh_source(u32 list, const s32* source);
void collide_mesh_sets_update();   // the mesh-set manager's frame: copies a changed source
u32 collide_mesh_count(u32 list);
s32 collide_mesh_id(u32 list, u32 index);   // -1 past the count

// The mesh of an id from the checked tables of the loaded files (event_tables.h); null when
// the id names no mesh there or its file was refused at load. Queries ask every frame, so
// this does not trace: a refused file was traced at load, and a list's bad ids as it is copied.
const u8* collide_mesh_by_id(s32 mesh_id);

u32 collide_sphere_vs_meshes(const f32 centre[3], f32 radius);
u32 collide_segment_vs_meshes(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1);
// A sphere against the sphere bodies (the registered positions, each body's body radius,
// which a body without one takes from its collision radius): the nearest body it overlaps is
// pushed (hitter, depth, direction) and 1 returned. Spheres that only touch (centres exactly
// the sum of the radii apart) do not collide.
u32 collide_sphere_vs_bodies(const f32 centre[3], f32 radius);
void* collide_last_object();   // the object of the nearest contact of the last query

// 1 when a sphere (world centre, radius) may show in the displayed camera's 640 x 480 view,
// else 0.
u32 camera_is_sphere_visible(f32 x, f32 y, f32 z, f32 radius);
