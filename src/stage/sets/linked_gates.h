// The linked gates and doors (type 0x44 variants 1, 2, 4 and 5), the torn door (6) and the
// collapsing structure (8). Gate fields beyond linked_props.h's: variant (the curve, 0..4), counters[2]
// (the open counter), counters[3] (the cue-once word), counters[4] (the swing: its sign the
// opening direction, its size the wobble's), amplitude (the yaw factor), phase and light_phase
// (the wobble's phase and base yaw).
#pragma once

#include "prop_record.h"
#include "wq_types.h"

struct prop_record;
struct task_header;

enum : u32 {
    gate_wobbling = 0x40000000,
    gate_second_stage = 0x4000000,
};
inline constexpr s32 gate_wobble_step = 4096;   // 16 frames to a turn of the phase
// The event flags the door frame (variant 5) and the torn door (variant 6) play on: the frame
// lets its door loose on 98; the door is torn off on 99 and left as one board on 100.
inline constexpr u32 linked_door_frame_flag = 98, linked_torn_flag = 99, linked_torn_second_flag = 100;
inline constexpr s32 collapse_end_frame = 80;
inline constexpr u32 collapse_piece_count = 72;

// The collapse's task: its prop, then its pieces.
struct collapse_piece {
    f32 position[3];
    s16 rotation[3];
    f32 velocity[3];
    s16 spin[3];
    s16 model;      // the model its channel drew last; 0 none
};
struct collapse_work {
    prop_record prop;
    collapse_piece pieces[collapse_piece_count];
};

void linked_gate_run(task_header* task);
void linked_door_frame_run(task_header* task);
void linked_torn_door_run(task_header* task);
void linked_collapse_run(task_header* task);

// The curve's row n: x offset, yaw and z offset; false past the curve's rows or for a curve
// outside 0..4.
bool gate_curve_row(s32 curve, s32 n, s32* x, s32* yaw, s32* z);
