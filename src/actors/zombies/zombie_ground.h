// What the common zombie does with the ground under it: footstep cues, the dust, splash and
// ripple effects that its states raise through five ground-effect hooks, and the ripple task.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

// The height of the first surface below a point and its surface kind (5 and 0x37 water).
// The stage's ground query by default; the zombie asks the ground only through this.
struct zombie_ground {
    f32 height;
    u32 kind;
};
using zombie_ground_probe_fn = zombie_ground (*)(f32 x, f32 y, f32 z);
extern zombie_ground_probe_fn g_zombie_ground_probe;
zombie_ground zombie_ground_stage(f32 x, f32 y, f32 z);
inline bool zombie_ground_is_water(u32 kind) { return kind == 5 || kind == 0x37; }

// Footstep cues of the walk motions: once each time track 0 arrives at a listed frame.
void zombie_step_sounds(actor* a);

// The ground-effect hooks, by the point that calls them.
void zombie_ground_hook_water_entry(actor* a);      // 0: every frame, from the update
void zombie_ground_hook_death_dust(actor* a);       // 1: state 6
void zombie_ground_hook_landing(actor* a);          // 2: landings
void zombie_ground_hook_attack_start(actor* a);     // 3: states 3 and 23
void zombie_ground_hook_follow_through(actor* a);   // 4: state 3
using zombie_ground_hook_fn = void (*)(actor* a);
extern const zombie_ground_hook_fn zombie_ground_hooks[5];

// A ring on the water that grows and fades over 60 frames.
struct ripple_place {
    f32 pos[3];
    s32 angle_x;
    s32 angle_y;
    s32 angle_z;
    f32 scale;
};
constexpr u32 ripple_model = 3686;
task_header* ripple_spawn(const ripple_place& place);   // null when the task heap is full
void ripple_update(task_header* task);
