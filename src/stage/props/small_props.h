// The records of the prop kinds that need less than a prop record: the water ripples (kind
// 26), the world-placed model (kind 42) and the glow (kind 47). Each is a task with a small
// work area made by its kind's constructor; their behaviours run over these fields.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

struct water_ripples_work {
    s32 section_limit;          // the prop value
    u8 section;                 // g_script_section when made
    s8 section_changes;
    s32 ripple_phase;           // angle16, +512 a frame
};

struct world_model_work {
    u8 state;
};

struct glow_work {
    u8 state;
    f32 position[3];
};

void prop_create_water_ripples(actor* spawner);   // kind 26
void prop_create_world_model(actor* spawner);     // kind 42
void prop_create_glow(actor* spawner);            // kind 47

void water_ripples_run(task_header* task);
void prop_world_model_run(task_header* task);
void prop_glow_run(task_header* task);
