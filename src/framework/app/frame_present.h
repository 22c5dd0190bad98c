// Frame presentation and pacing: the begin and end of the game's 3D frame around the scene's
// drawing, the present step that flips or skips and decides whether the next frame is drawn,
// the skip-flip request of scene changes, the hooks run after each present, the debug text of
// the draw library's console, and the gathering of packed model vertices.
//
// Pacing: the main loop does not wait; the flip waits for the display. A frame that ends 1 to
// 10 vblanks late is followed by one frame that is computed but not drawn, so the game logic
// keeps its fixed step; a longer stall is not caught up.
//
// Main thread only.
#pragma once

#include "wq_types.h"

using frame_hook_fn = void (*)();
constexpr u32 frame_post_present_hook_count = 13;   // only slot 0 is called

extern u32 g_frame_due;           // vblank count at which the next frame is due
extern u32 g_frame_last_vblank;   // vblank count read at the last present
extern u32 g_frame_drawn;         // 1: the frame being computed is rendered and presented
extern u32 g_skip_flip;           // 1: the next present does not flip

// The engine calls of the present step and the frame. The shell installs the engine's
// (frame_engine_device, frame_present_win32.cpp); tests install a fake with its own vblank
// count. Until one is installed there is no device: the count stays 0 and nothing is drawn
// or flipped.
struct frame_device {
    u32 (*vblank_count)();
    u32 (*flip)();
    s32 (*begin_scene)();
    void (*clear_screen)();
    s32 (*end_scene)();
    void (*set_projection)(f32 near_z, f32 far_z, f32 fov);
    void (*debug_text)(s32 column, s32 row, const char* text);
};
const frame_device* frame_set_device(const frame_device* device);   // null: no device; returns the previous one
const frame_device& frame_engine_device();                          // the draw library and the kernel

void frame_pacing_start();  // the translucent queue prepared; due and last count = now; drawn
u32 frame_present();        // 1 when it flipped or could have, 0 when a requested skip was consumed
void frame_skip_flip();     // the next present does not flip: scene changes hide their half-built frame
u32 frame_is_drawn();       // every draw of the game tests it and draws nothing when 0
void frame_3d_begin();      // projection, view, lights and fog of the frame; begins the scene
void frame_3d_end();        // draws the sprite queue and ends the scene
u32 frame_set_post_present_hook(u32 slot, frame_hook_fn hook);   // 0; a slot of 13 or more: nothing
void frame_clear_post_present_hooks();

// The Direct3D scene around the game's drawing; each does nothing when the frame is not drawn.
void render_begin_frame();          // begin, clear, the renderer's frame start
void render_end_frame();            // the translucent queue drawn (dropped when the flip is skipped), end
void render_end_scene_no_queue();   // the queue dropped, end (full-screen effects)
void render_release_textures();     // every texture of the texture table, at shutdown

// Debug text on the draw library's console, in 8 x 16 pixel cells.
void render_debug_locate(u32 column, u32 row);
s32 render_debug_print(const char* format, ...);   // 0; the next line goes 16 pixels lower

// Packed vertex streams of model data: an entry whose first byte has bit 0 set is a whole
// 32-byte vertex; otherwise it is an 8-byte reference {u32, i32 offset} to the 32 bytes at
// (the end of the reference + offset), a vertex stored earlier in the data.
constexpr u32 packed_vertex_size = 32;
constexpr u32 packed_reference_size = 8;
// Copies the n vertices of the entries that start at `position` in data[0, data_size) one
// after another into destination (room for destination_count vertices). Returns the position
// after the n entries, or -1 when an entry or a referenced vertex does not lie wholly inside
// the data or n exceeds the room (the vertices before the fault are copied).
s64 render_gather_vertices(void* destination, u32 destination_count, const void* data, u32 data_size, u32 position,
                           u32 n);
