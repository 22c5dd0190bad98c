// Hit effects: splashes at a body part, impacts, pools and the wake pair. The blood effects
// follow the Violence setting.
#pragma once

#include "wq_types.h"

struct actor;

void effect_spawn_bone_splash(actor* a, s32 part);
void effect_spawn_bone_splash_scaled(actor* a, s32 part, f32 factor);
void effect_spawn_bone_spray(actor* a, s32 part);
void effect_spawn_bone_spray_repeat(actor* a, s32 part);
void effect_spawn_bone_spray_flip_repeat(actor* a, s32 part);
void effect_spawn_pool_under_actor(actor* a);
// A place: position, then angle x, yaw and angle z (angle16).
struct effect_place {
    f32 position[3];
    s32 angle_x;
    s32 angle_y;
    s32 angle_z;
};
void effect_spawn_pool_at(const effect_place& place, f32 scale);
void effect_spawn_wake_pair(actor* source, f32 surface_height, s32 value);
