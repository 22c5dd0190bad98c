// The props' short flipbook effects: a spark or a flash where a player's shot struck a prop,
// a smoky blast at a prop and an explosion facing the camera. Each is a small task that shows
// one model a frame and ends after its last. The spawns are declared in prop_services.h; the
// task is here for the tests.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

enum : u8 {
    flipbook_spark = 0,       // billboard
    flipbook_flash = 1,       // billboard
    flipbook_blast = 2,       // turned by its yaw
    flipbook_explosion = 3,   // turned by the camera's yaw; draws its model, then advances
};

struct flipbook_task {
    task_header task;
    f32 position[3];
    s32 angle;           // yaw of the blast and the explosion (angle16)
    s32 model;           // the model shown (advanced before the draw, but after it for the explosion)
    s32 last_model;
    f32 scale;
    u8 kind;
};

void flipbook_run(task_header* task);

// The aim point of `player` at view depth `depth`, in world space, its z replaced by world_z.
// False (out untouched) for a player other than 0 or 1.
bool flipbook_aim_point(u32 player, f32 depth, f32 world_z, f32 out[3]);
