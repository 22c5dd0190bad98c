// The pool that spreads under a small creature dying on the ground: a ring that grows over 120
// frames while a splash loop shrinks into it, then holds 29 frames and fades over 29. Only while
// blood is shown (the Violence setting below 2).
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

constexpr s32 blood_pool_grow_frames = 120;
constexpr s32 blood_pool_hold_frames = 29;
constexpr s32 blood_pool_fade_frames = 29;
constexpr u32 blood_pool_ring_model = 0x1b0d;
constexpr u32 blood_pool_splash_first = 5775;   // 30 models of the splash loop
constexpr u32 blood_pool_splash_frames = 30;

struct blood_pool_task {
    task_header task;
    f32 pos[3];
    u32 angle_y;
    s32 timer;         // grow: 120 down to 0; hold and fade: frames since the growth
    s32 pool_fade;     // fade frames counted
    f32 pool_scale;
};

// Makes the pool at (x, y, z) turned by the actor's yaw, and plays its cue; nothing with the
// Violence setting at 2 or more. A null actor gives yaw 0.
void blood_pool_spawn(const actor* a, f32 x, f32 y, f32 z, f32 scale);
void blood_pool_grow(task_header* task);
void blood_pool_fade(task_header* task);
