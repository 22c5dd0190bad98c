// Directional lights and light presets. The two scene light records (light_faders.h) carry
// their direction as two angle16 angles; this module turns them into directions (the local
// vector (0, 0, -1) turned by rotate_y, then rotate_x), keeps light 0's view direction current
// as the camera moves, turns light 0 smoothly to new angles, and fills the renderer's light
// slots (render_lights.h): the scene set-up every frame starts with (slot 0 = light 0), and the
// presets with which scenes draw a group of models under light 1 or a light of their own
// (light_apply_scene_light1 or light_apply_custom before the group, light_apply_scene_light0
// after it).
//
// Main thread only.
#pragma once

#include "wq_types.h"

struct light_params;
struct task_header;

// Directions and angles.
// A direction from two angles: world = (0, 0, -1) turned by rotate_y(y), rotate_x(x); view =
// the same, then through the displayed camera's view matrix. Either output may be null. Uses
// one entry of the game's matrix stack; with the stack full the outputs are left as they are
// (traced).
void light_compute_direction(s32 x_angle, s32 y_angle, f32* out_world, f32* out_view);
void light_set_angles(light_params* light, s32 x_angle, s32 y_angle);   // as given
// The event script's form: the x angle kept within a quarter turn of level (0..8192 and
// 57344..65535 kept, 8193..32768 become 8192, 32769..57343 become 57343, anything outside
// 0..65535 becomes 0). On stage 0 in areas 14 and 16, light 1 takes 0 and 0 instead.
void light_set_angles_clamped(light_params* light, s32 x_angle, s32 y_angle);
// The record's world and view directions from its angles; the camera task runs it on light 0
// every frame. Null: nothing.
void light_update_direction(light_params* light);

// Turns light 0 from its present angles to the given ones over `frames` frames, in a task
// under the current task (a rotation blend, so the angles pass through -32768..32767; the last
// frame stores the target angles as given). A turn of 0 frames or fewer ends at once: the
// target angles are stored and no task is made.
void light_start_turn(s32 x_angle, s32 y_angle, s32 frames);
void light_turn_update(task_header* task);

struct light_turn_work {
    s32 frames;
    s32 counter;
    s32 start_x, start_y;
    s32 target_x, target_y;
};

// The scene set-up: slot 0 from light 0 (on, white), slot 1 from light 1 (off), slots 2 and 3
// off, the tint and the ambient from light 0, then the slots handed to the draw library.
void light_apply_scene_lights();

// Presets: the renderer state changes at once; the draw library gets the slots at the next
// light_apply_slots or model draw.
void light_apply_scene_light0();   // light 0 on slot 0, slot 1 off, light 0's tint and alpha
void light_apply_scene_light1();   // light 1 on slot 1, slot 0 off, light 1's tint and alpha
// A light of the caller's own on slot 1 (slot 0 off), changing no light record.
void light_apply_custom(f32 alpha, s32 x_angle, s32 y_angle, f32 red, f32 green, f32 blue);
void light_restore_scene_tint();   // light 0's tint to the renderer
// The renderer's ambient colour from four values: b, c, d are red, green, blue (a is unread).
void light_set_ambient4(f32 a, f32 b, f32 c, f32 d);
// The ambient colour at light 0's tint alpha on every channel.
void light_set_ambient_from_scene();
