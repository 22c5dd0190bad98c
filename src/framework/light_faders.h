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
