// Render states, pass-state words and overrides: the renderer's state layer under every draw
// of the game. Every model part and every queued draw carries four pass-state words that say
// how it is drawn; the layer turns them into draw-library calls. Scene code can force a state
// for a stretch of drawing with an override: called with a value it starts and keeps what it
// replaced, called with -1 it ends and puts that back. An override wins over the words of
// everything drawn meanwhile, and queued draws carry a snapshot of it into the deferred pass.
//
// Main thread only. The draw-library calls go through render_calls.h.
#pragma once

#include "wq_types.h"

// Four 32-bit words. Word 1 bits 29-31: depth-function index. Word 2 bits 29-31: source-blend
// index; 26-28: destination-blend index; 23: fog off; 19-20: draw class (1 direct pass, else
// translucent pass); 15-18: texture addressing. Words 0 and 3 are carried, not read.
struct pass_state {
    u32 word[4];
};

constexpr u32 pass_word2_fog_off = 0x800000;
constexpr u32 pass_word2_class_shift = 19;
constexpr u32 pass_word2_dst_blend_mask = 0x1C000000;

// Keys of render_set_state / render_get_state.
enum : u32 {
    render_key_cull = 2,             // 1 no culling; 2, 3 the two cull faces
    render_key_src_blend = 3,
    render_key_dst_blend = 4,
    render_key_depth_func = 0x5A466E63,   // "ZFnc": 1..7 the test on with that function; 8 off
};

// The overrides, in the order a queued draw replays them.
enum : u32 {
    render_override_slot_depth_func = 0,
    render_override_slot_depth_write = 1,
    render_override_slot_src_blend = 2,
    render_override_slot_dst_blend = 3,
    render_override_slot_fog = 4,
    render_override_slot_cull = 5,
    render_override_slots = 6,
};

// What a queued draw copies: the six override values (-1 none) and the lights-off switch.
struct render_override_snapshot {
    s32 value[render_override_slots];
    s32 lights_off;
};

// The layer's global state.
struct render_layer_state {
    pass_state pass;                               // the last words applied
    s32 override_value[render_override_slots];     // -1 when not active
    u32 override_saved[render_override_slots];     // what each active override replaced
    s32 override_count;                            // active overrides, the lights-off switch included
    s32 lights_off;                                // non-zero: draws switch every renderer light off
    s32 immediate;                                 // non-zero: translucent draws drawn at once
    f32 sort_bias;                                 // added to the depth of every queued model draw
    u32 model_layer;                               // 0..15: first sort key of queued 3D draws
    u32 sprite_layer;                              // 0..15: of queued sprites
    f32 tint[4];                                   // r, g, b, alpha
    u32 material;                                  // ARGB last given to the draw library
    u32 cull, src_blend, dst_blend, depth_func;    // kept values of the state keys
};
extern render_layer_state g_render;

// Start-up (from the frame pacing start): the translucent queue's capacity and block (see
// render_queue.h for its size), then every state back to its reset values.
void render_init(u32 capacity, void* buffer, u64 buffer_size = 0);
// The reset values: the device states the game draws with, the view matrix a Z flip.
void render_reset_states();
// The start of every drawn frame: overrides dropped (not restored), the draw-record pool rewound.
void render_frame_reset();

void render_set_state(u32 key, u32 value);   // unknown keys ignored
u32 render_get_state(u32 key);               // 0 for an unknown key
void render_apply_blend();                   // one blend mode from the kept source and destination
void render_apply_pass_state(const pass_state& words);
void render_apply_tint_factor(f32 r, f32 g, f32 b, u32 textured);

// The table values behind the pass-state indexes.
u32 render_depth_func_value(u32 index);   // index 0..7
u32 render_src_blend_value(u32 index);    // index 0..7
u32 render_blend_mode(u32 src, u32 dst);  // the blend mode render_apply_blend sends

// Overrides: a value from the accepted set starts one, -1 ends it; anything else is ignored.
void render_override_depth_write(s32 value);   // -1, 0, 1
void render_override_depth_func(s32 value);    // -1, 1..8
void render_override_src_blend(s32 value);     // -1, 0, 0x100000, 0x400000..0x900000
void render_override_dst_blend(s32 value);     // -1, 0, 0x1000000, 0x4000000..0x9000000
void render_override_fog(s32 value);           // -1, 0, 1
void render_override_cull(s32 value);          // -1, 1, 2, 3
render_override_snapshot render_override_take_snapshot();

u32 render_set_lights_off(u32 flag);           // the previous flag
void render_set_immediate(u32 flag);
void render_set_sort_bias(f32 bias);
void render_set_model_layer(u32 layer);        // layer & 15
void render_set_sprite_layer(u32 layer);       // layer & 15
void render_set_tint(f32 r, f32 g, f32 b);     // each at most 1.0
void render_set_tint_alpha(f32 a);             // at most 1.0
void render_reset_tint();
void render_set_material(u32 argb);
u32 render_get_material();
