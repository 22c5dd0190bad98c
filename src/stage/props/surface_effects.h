// Props that animate the vertices of loaded bank models in place every frame instead of moving
// the models: the water surface's ripples and shimmer (kind 26, water_ripples_run), the
// shimmering stage models (kind 1) and the scrolling textures of the players' car (handed over
// by kind 3's preparation, scenery_props.h). Every edit goes through the bounded vertex walk
// (model_vertex_walk.h), so a damaged or truncated model is left alone.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;
struct model_vertex;

// The water surface (model 6740, placed in world coordinates).
inline constexpr u32 water_model = 6740;
inline constexpr f32 water_centre_x = -472.516f, water_centre_z = -1230.69f;
inline constexpr f32 water_height = -4.80545f;
inline constexpr s32 water_phase_step = 512;
inline constexpr f32 water_alpha = 0.5f;
// One frame's ripple over a model's bytes: heights around the centre at the phase, the texture
// shimmer of frame count b, every part marked changed. Returns the vertices moved.
u32 water_ripple_model(u8* data, u32 size, s32 phase, u32 b);

// The shimmering models, by the spawner's value 0..9.
inline constexpr u32 shimmer_model_count = 10;
inline constexpr u32 shimmer_models[shimmer_model_count] = { 5143, 5136, 5157, 5159, 5149, 5150, 5152, 5154, 6417, 5140 };
inline constexpr f32 shimmer_far_z = -1870.0f;   // without the all-vertices switch: z <= this only

struct shimmer_work {
    u8 all_vertices;
    u8 section_limit;
    u8 section;
    s8 section_changes;
    u8 flag_index;              // stage 2: the event flag that ends it
    s32 model;
};
void shimmer_model_create(actor* spawner);   // kind 1
void shimmer_model_run(task_header* task);
// One frame's shimmer over a model's bytes (all vertices, or only the far ones). Returns the
// vertices moved.
u32 shimmer_model_edit(u8* data, u32 size, bool all_vertices, u32 b);

// The texture shimmer every effect shares: u and v move with the vertex's x and z and the frame
// count b; v keeps bit 0 of its bit pattern set.
void surface_shimmer_vertex(model_vertex& v, u32 b, f32 amount);
f32 surface_marked(f32 v);

// The car's scroll behaviour (kind 3 after its preparation): car_texture_scroll_run in
// scenery_props.h. Its four models in the order of its rules.
inline constexpr u32 car_scroll_models[4] = { 5673, 5672, 5670, 47 };
