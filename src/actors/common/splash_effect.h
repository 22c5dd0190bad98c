// The splash that small creatures leave when they die: a flipbook of models 64..88 drawn at
// the camera-space point where the creature was, one model a frame. A blood effect: none
// while the Violence setting is 2 or more.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

constexpr u32 splash_first_model = 64;
constexpr u32 splash_last_model = 88;
constexpr f32 splash_scale = 0.3f;
constexpr f32 splash_scale_half = 0.15f;   // while the scene route word is 1

struct effect_splash {
    task_header task;
    f32 view_pos[3];   // camera space, kept from the actor at the spawn
    u32 model_id;      // drawn next
};

void effect_spawn_splash(const actor& a);
void effect_splash_run(task_header* task);   // the splash task's update
