// What the stage's set pieces share: the event flags read and written by a number that comes
// from data, type data read inside the bytes the spawn found loaded, placing an actor on a
// camera path, drawing a model in actor order and turning toward the camera.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include <cstring>

#include "wq_types.h"

struct actor;
struct task_header;

// Event flags by a number from data: reads outside 0..255 give 0, writes there change nothing.
u8 set_piece_flag(s32 number);
void set_piece_flag_set(s32 number, u8 value);

// Reads `size` bytes of the actor's type data at `offset`: false (out zeroed) when they do not
// lie whole inside what the spawn found loaded.
bool set_piece_data(const actor& a, u32 offset, void* out, u32 size);
template <typename T> T set_piece_data_as(const actor& a, u32 offset, T fallback) {
    T v;
    return set_piece_data(a, offset, &v, sizeof v) ? v : fallback;
}

// Position and the three angles of the path's sample at time t; false (nothing moved) when the
// path is not loaded.
bool set_piece_place_on_path(actor& a, u32 path_id, f32 t);

// Push, translate to the position, rotate about z, y, x by the actor's angles, scale, draw, pop.
void set_piece_draw_actor_order(const actor& a, u32 model, f32 scale);

// The yaw that points a model's local +Z from (x, z) horizontally at the current camera's eye.
s32 set_piece_yaw_to_camera(f32 x, f32 z);

// View-space position from the displayed camera, then the body registered for this frame's
// collision tests at its hit point.
void set_piece_register_body(actor& a);

actor& set_piece_actor(task_header* task);
