// The debris burst of a breaking wall box (model trees 0 and 6): its 15 pieces fly out from
// where they stood, tumble, bounce on the ground and are gone after debris_frames frames.
// debris_spawn is declared in prop_services.h; the task is here for the tests.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 debris_piece_count = 15;
constexpr f32 debris_gravity = 0.06805f;
constexpr f32 debris_bounce = -0.8f;       // a piece leaves the ground at this times its speed
constexpr f32 debris_ground_lift = 1.0f;   // the pieces rest this far above the ground height

struct debris_task {
    task_header task;
    s32 counter;                                 // frames shown so far
    s8 variant;                                  // the prop's variant; 99: the pieces never bounce
    u8 model_set;                                // 0 piece set A (tree 0's models), else set B (tree 6's)
    f32 positions[debris_piece_count][3];
    s16 angles[debris_piece_count][3];           // x, y, z angle16
    f32 velocities[debris_piece_count][3];
    s32 spins[3][debris_piece_count];            // per axis, per piece; the low 16 bits turn the angles
};

void debris_run(task_header* task);

// Where each piece stands in the box (thousandths of a unit, angle16 x, y, z) and which
// model it is in either set. The box's pieces are authored in these frames.
struct debris_piece {
    s16 offset[3];
    u16 angles[3];
    u16 model_a;
    u16 model_b;
};
extern const debris_piece g_debris_pieces[debris_piece_count];
