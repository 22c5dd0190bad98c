// An actor's skinned model drawn fixed in front of the camera, as a menu's presenter stands
// beside its screen whatever the camera does: the VS Boss select, the course menu and the
// mini-game name entry draw their characters with it.
#pragma once

#include "wq_types.h"

struct actor;

// The model at (-10, -22, -27) in camera space (left of and below the middle of the screen),
// turned to face the player, lit
// by the camera's light and then the scene light again; its motion advances one frame.
void actor_draw_camera_fixed(actor* a);
// The same at any place and turn in camera space.
void actor_draw_camera_at(actor* a, const f32 place[3], s32 turn_z, s32 turn_y);
// The same with the figure scaled about its place (1 draws it at its own size).
void actor_draw_camera_scaled(actor* a, const f32 place[3], s32 turn_z, s32 turn_y, f32 scale);
