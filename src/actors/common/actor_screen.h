// Where an actor shows on the 640 x 480 screen: its offset from the centre and whether its
// body overlaps the screen. The camera looks along -z in view space: a point with z at or
// above 0 is not in front of it.
#pragma once

#include "wq_types.h"

struct actor;

// Far outside the screen in every direction and small enough to add to without overflow:
// what actor_screen_x/y give for an actor that is not in front of the camera.
constexpr s32 actor_screen_off = 0x10000;

s32 actor_screen_x(const actor& a);   // view_pos x * g_focal_scale / view_pos z, truncated
s32 actor_screen_y(const actor& a);
// 1 while the square of half size `radius` around prev_view_pos overlaps the screen
// (x within -320..320, y within -240..240 after projection); 0 behind the camera.
u32 actor_in_view_margin(const actor& a);
