// Object type 0x15 lays a row of planks on the water: each floats on the moving surface, leans
// with it, sinks and tilts under the loads standing on it, bobs back when they leave, and can
// break away when an event flag is raised, one after another with a delay, every third one
// in a splash. A large enemy walking over the row writes its contact points and weights into
// the four load records.
#pragma once

#include <cstddef>

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 float_row_type = 0x15;
constexpr u32 float_load_count = 4;
constexpr s32 float_plank_max_turn = 96;     // angle units a plank reorients by per frame
constexpr f32 float_plank_lift = 2.5f;       // a plank lies this far above the surface

// Type data of object type 0x15 as it lies in the event data.
struct float_row_data {
    u16 model;
    u16 pad0;
    u32 mesh_id;
    s16 behaviour;       // only 0 is accepted
    s16 end_path;
    s16 end_frame;
    s16 spare[2];
    s16 break_flag;      // event flag that breaks the row; -1 never
    u32 pad1;
    f32 spacing[3];      // between planks
    s8 count;            // planks in the row
    s8 steady;           // planks whose index is at most this never break
    s16 break_step;      // frames between two planks' breaks
};
static_assert(sizeof(float_row_data) == 40);
static_assert(offsetof(float_row_data, break_flag) == 18);
static_assert(offsetof(float_row_data, spacing) == 24);
static_assert(offsetof(float_row_data, count) == 36);
static_assert(offsetof(float_row_data, break_step) == 38);

struct float_load {
    f32 weight;          // 0: no load
    f32 x, y, z;
};
extern float_load g_float_loads[float_load_count];

// A plank's work block (attached to its task).
struct float_plank_block {
    void (*behaviour)(task_header* task);
    s16 break_delay;     // -1 never
    s16 end_path;
    s16 end_frame;
    s16 spare[2];
    s16 break_flag;
    s32 tilt;            // angle16
    f32 tilt_axis[3];    // in the plank's frame
    f32 sink;
    s32 pressed;
    s32 bob_tilt;
    f32 bob_depth;
    u32 bob_phase;       // angle16 accumulator
    s32 index;           // k, its place in the row
    s32 count;           // N
    u32 model;
    f32 centre_height;
};

void float_row_init(task_header* task);    // first update of object type 0x15
void float_plank_run(task_header* task);
float_plank_block* float_plank_block_of(task_header* task);
