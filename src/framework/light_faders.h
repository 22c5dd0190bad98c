// The scene's two light records: direction, fog colour and range, tint. Light 0 is the
// light of the scene; light 1 is the one scenes switch to for some of their models.
#pragma once

#include "wq_types.h"

struct light_params {
    f32 world_direction[3];
    f32 view_direction[3];
    s32 x_angle;                // angle16 units
    s32 y_angle;
    s32 fog_red;                // 0..255
    s32 fog_green;
    s32 fog_blue;
    f32 fog_start;
    f32 fog_end;
    u16 fog_enabled;
    u16 fog_packed;             // low byte e, high byte m: the fog reaches m * 2^(e - 7)
    f32 tint_red;
    f32 tint_green;
    f32 tint_blue;
    f32 tint_alpha;
};

extern light_params g_light_state;     // light 0
extern light_params g_light_state_b;   // light 1

// A value that moves toward a target by step each frame while active.
struct light_fader {
    u32 active;
    f32 current;
    f32 target;
    f32 step;
};

// Faders by parameter, one set per light.
enum : u32 {
    light_fader_fog_start = 0,
    light_fader_fog_end = 1,
    light_fader_fog_red = 2,     // 3, 4: green, blue
    light_fader_tint_red = 5,    // 6, 7: green, blue
    light_fader_tint_alpha = 8,
    light_fader_count = 9,
};
extern light_fader g_light_faders[light_fader_count];
extern light_fader g_light_faders_b[light_fader_count];

void light_params_init(light_params* light);   // the defaults: no fog colour, fog far away, white tint at 0.7
void light_create_task();                      // the light and fog task of a scene tree
void light_apply_fog(const light_params* light); // its fog range to the renderer when its fog is enabled
