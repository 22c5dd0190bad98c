// The renderer's calls into the draw library, as one table of function pointers. The game's
// renderer (matrix stack, render states, lights, texture table, model parts, the translucent
// queue) reaches the device only through this table, so the whole drawing path runs natively
// against a recording of the calls, and under Windows against the draw library itself.
//
// The Windows build starts with the draw library's exports (render_calls_d3d8.cpp); the native
// build starts with a table that draws nothing (render_calls_native.cpp): every sphere is
// visible, the screen is 640 x 480, lights and chips are never made.
#pragma once

#include "wq_types.h"

struct WqBmrChip;
struct WqBmrImage;
struct WqDrawLight;
struct WqLightInit;
struct picture_record;

struct render_calls {
    // Render states and texture stages.
    u32 (*set_cap_state)(int cap, u32 value);
    u32 (*get_cap_state)(int cap);
    u32 (*disable)(int cap);
    void (*set_blend_mode)(u32 mode);
    void (*set_alpha_test)(int function, f32 reference);
    void (*set_depth_mask)(u32 on);
    void (*set_front_face)(u32 face);
    void (*set_cull_face)(u32 face);
    void (*set_material)(int face, u32 argb);
    s32 (*set_texture_stage_state)(u32 stage, int state, u32 value);
    s32 (*set_texture_parameter)(int state, u32 value);
    s32 (*set_texture_function)(u32 stage, u32 function);
    void (*set_texture_combiner)(u32 stage, int which, int combiner);
    void (*set_texture_operand)(u32 stage, int which, u32 argument, int source, int modifier);
    void (*set_texture_factor)(f32 r, f32 g, f32 b, f32 a);
    s32 (*set_reflection_parameter)(int kind, u32 value);
    void (*set_reflection_strength)(f32 strength);
    s32 (*set_shadow_color)(f32 r, f32 g, f32 b, f32 a);
    void (*set_clear_color)(f32 r, f32 g, f32 b, f32 a);
    // Matrices and view.
    void (*init_matrix)();
    void (*load_matrix)(const f32* m);
    void (*set_view_matrix)(const f32* m);
    int (*is_sphere_visible)(const f32* sphere);
    void (*get_screen_size)(u32* width, u32* height);
    // Lights and fog.
    WqDrawLight* (*get_default_light)();
    WqDrawLight* (*create_light)(const WqLightInit* init);
    s32 (*set_light_switch)(WqDrawLight* light, u32 on);
    s32 (*set_light_color)(WqDrawLight* light, f32 r, f32 g, f32 b);
    s32 (*set_light_position)(WqDrawLight* light, f32 x, f32 y, f32 z);
    s32 (*set_light_direction)(WqDrawLight* light, f32 x, f32 y, f32 z);
    void (*update_light)();
    s32 (*set_ambient_light)(f32 r, f32 g, f32 b);
    s32 (*set_fog_color)(f32 r, f32 g, f32 b, f32 a);
    s32 (*set_fog_range)(f32 start, f32 end);
    // Drawing and textures.
    s32 (*draw_primitive)(u32 type, u32 kind, const void* vertices, u32 count, u32 unused);
    s32 (*assign_chip_to_stage)(u32 stage, WqBmrChip* chip);
    void (*release_chip)(WqBmrChip* chip);
    s32 (*release_bmr)(WqBmrImage* image);
    s32 (*draw_flush)(u32 unused);
    // The picture converter (frame presentation's tex_chip_from_picture): a chip or null.
    WqBmrChip* (*chip_from_picture)(const picture_record* record, const void* data, u32 data_size);
    // Clears the target: bit 0 colour, 1 depth, 2 stencil. A table made without it (null) clears
    // nothing: callers test it.
    void (*clear)(u32 flags);
};

const render_calls& render_calls_engine();          // the build's own table (see above)
const render_calls& render_api();                    // the table in use
const render_calls* render_set_calls(const render_calls* calls);   // null: the engine's; returns the previous
