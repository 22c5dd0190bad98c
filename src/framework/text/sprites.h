// Sprites: pictures drawn as screen quads with position, depth, scale, colour, alpha and
// flags, either at once or through a small deferred queue of four layers that the frame's
// 2D pass empties at its start and draws at its end. Only pictures of loaded groups appear.
#pragma once

#include "texture_table.h"
#include "wq_types.h"

constexpr u32 sprite_queue_size = 28;          // queued sprites a frame; more are dropped
constexpr u32 sprite_queue_layers = 4;
constexpr u32 sprite_slot_entry_base = 7063;   // the slot calls draw texture-table entry 7063 + index
constexpr u32 sprite_queue_flags = 0x700;      // ORed into every queued sprite's flags

// Drawing a record.
void sprite_draw_uv(const sprite_params& params);        // the record's own rectangle; ids >= 4446 nothing
void sprite_draw_params(const sprite_params& params);    // the whole texture; ids outside 0..4445 nothing
void sprite_draw_slot_params(const sprite_params& params);   // entry 7063 + id, no group check

void sprite_draw(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags);
void sprite_draw_slot(u32 index, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags);
void sprite_draw_alpha(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, f32 alpha, u32 flags);

// The last `digits` (1..5; others draw nothing) decimal digits of value, highest first, as
// pictures first_picture + digit, x moving by x_step; the highest digit takes the rest of the
// value and is drawn as 9 when it is above 9. Leading zeros are drawn.
void sprite_draw_number(u32 value, s32 digits, s32 x_step, u32 first_picture, f32 x, f32 y, f32 depth, f32 scale_x,
                        f32 scale_y, f32 alpha, u32 flags);
// The same, with zeros before the first non-zero digit left out (their places kept); 0 draws nothing.
void sprite_draw_number_trim(u32 value, s32 digits, s32 x_step, u32 first_picture, f32 x, f32 y, f32 depth,
                             f32 scale_x, f32 scale_y, f32 alpha, u32 flags);

// The queue: layers draw 0..3, and within a layer the sprite queued last comes first.
void sprite_queue(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags, s16 layer);
void sprite_queue_reset();
void sprite_queue_draw();
u32 sprite_queue_dropped();   // sprites dropped for want of room since the last reset

void sprite_reset_draw_options();   // clears the force-opaque option of the sprite draw
