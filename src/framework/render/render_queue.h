// Draw records and the translucent queue. Every 3D model and every screen sprite of the game is
// drawn through here. A model draw takes the top of the game's matrix stack, the tint and the
// four renderer light slots into a self-contained record and submits it: the parts of the
// direct pass are drawn at once, and a record with anything left over (translucent parts or
// models, parts outside the view) is copied into the queue. Opaque sprites are drawn at once,
// translucent ones queued. At the end of a drawn frame the queue is sorted by layer, then far
// to near, and drawn, each draw with the states, overrides and lights of the moment it was made.
//
// The queue's block holds the pointer array and the record pool, sized from the records so that
// every slot of the array can hold a model record. A draw that finds no room is refused and
// counted. Main thread only; nothing draws while the frame is not drawn (frame_is_drawn).
#pragma once

#include "render_lights.h"
#include "render_states.h"
#include "wq_types.h"

// Record kinds (the first word of every record).
enum : u32 {
    render_kind_translucent = 0x80000000u,
    render_kind_3d = 0x40000000u,          // set when queued
    render_kind_alpha_model = 0x20000000u, // queued by the translucent path
    render_kind_dropped = 0x10000000u,     // its model was released while it waited
    render_kind_lights_01 = 0x8000000u,    // lit by renderer slots 0 and 1
    render_kind_lights_23 = 0x4000000u,    // lit by renderer slots 2 and 3
    render_kind_overrides = 0x2000000u,    // overrides were active when it was queued
    render_kind_layer_mask = 0xFu,
};

// What every queued record starts with.
struct render_queue_head {
    u32 kind;
    f32 depth;                              // the sort depth; made non-negative by the flush
    render_override_snapshot overrides;     // when queued
    pass_state pass;                        // current when queued
};

struct model_draw_record {
    render_queue_head head;
    u8* model;                              // model data (model_data.h), validated when registered
    f32 alpha;
    f32 matrix[16];                         // the top of the matrix stack
    u32 light_on[light_slot_count];
    light_slot lights[light_slot_count];
    f32 tint[4];
    u32 material;                           // current when queued
};

struct sprite_draw_record {
    render_queue_head head;                 // kind: bit 31 translucent; depth
    u32 texture_slot;                       // texture-table entry (bit 31 ignored)
    f32 red, green, blue, alpha;
    s32 rotation;                           // angle16
    u32 sprite_flags;                       // bits 0-3 anchor (x 0-1, y 2-3; 0 = 1), 8-10 depth-function index (0 = 4), 0x800 fog on
    f32 x, y;                               // screen position in 640 x 480 units
    f32 scale_x, scale_y;
    f32 u0, v0, u1, v1;
};

constexpr u64 render_round16(u64 n) { return (n + 15) & ~u64(15); }
constexpr u32 render_queue_capacity = 2048;   // records a frame: the fountain of 800 translucent shards and the
                                              // 300 falling pieces with a stage's own (prop_showers.h)
constexpr u64 render_queue_block_size_for(u32 capacity) {
    return 16 + render_round16(u64(capacity) * sizeof(void*)) + u64(capacity) * render_round16(sizeof(model_draw_record));
}
constexpr u64 render_queue_block_size = render_queue_block_size_for(render_queue_capacity);

// Start-up, from render_init: the pointer array at the block rounded up to 16, the pool after
// it. The capacity is what the block holds, at most the asked one.
void render_queue_setup(u32 capacity, void* block, u64 block_size);
void render_queue_rewind();        // the frame start: the pool from its start again
u32 render_queue_count();          // records queued
u32 render_queue_refused();        // draws refused for want of room, since start-up

// Model draws: a record from the top of the matrix stack, the tint and the light slots.
void render_draw_model(u8* model);                       // kind lights 0-1
void render_draw_model_alt(u8* model);                   // kind lights 2-3
void render_draw_model_alpha(u8* model, f32 alpha);      // translucent, lights 0-1
void render_draw_model_alt_alpha(u8* model, f32 alpha);  // translucent, lights 2-3
void render_build_model_record(model_draw_record& record, u32 kind, u8* model, f32 alpha);
void render_submit_model(const model_draw_record& record);
void render_submit_model_alpha(const model_draw_record& record, f32 alpha);

void render_submit_sprite(const sprite_draw_record& record);   // opaque (or immediate): at once
void render_draw_sprite(const sprite_draw_record& record);

void render_flush_queue();               // end of a drawn frame: sorts and draws the queue, then empties it
void render_queue_clear();               // empties the queue without drawing it
void render_queue_drop_model(const u8* model);   // its queued 3D records are not drawn; null marks nothing

// The flush's order: lower layer first, then larger absolute depth (NaN as 0); true when a
// goes before b. Equal keys keep their submission order.
bool render_queue_before(const render_queue_head* a, const render_queue_head* b);

// Sprite maths: the quad's four corners (kind-3 vertices) for the record, on a screen of the
// given size, with the entry's texture width and height.
struct render_screen_vertex {
    f32 x, y, z, rhw;
    u32 colour, second;
    f32 u, v;
};
static_assert(sizeof(render_screen_vertex) == 32);
void render_sprite_quad(const sprite_draw_record& record, u32 texture_width, u32 texture_height, u32 screen_width,
                        u32 screen_height, render_screen_vertex* out4);
f32 render_sprite_z(f32 depth);
