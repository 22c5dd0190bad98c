// The set pieces a type-0x13 scripted prop runs after behaviour 8 selected one by the
// sequence number of its data: each is the prop's behaviour from then on, run once a frame
// before the prop draws its own model. Sequences 2 and 9, 4 and 7, 5 and 8 share a function;
// the higher number places the prop at its final place from the start.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 prop_sequence_count = 10;

void prop_seq_flight_blast(task_header* task);     // 0
void prop_seq_escape_or_crash_1(task_header* task); // 1
void prop_seq_swing_doors(task_header* task);      // 2, 9
void prop_seq_fade_cycle(task_header* task);       // 3
void prop_seq_dust_column_1(task_header* task);    // 4, 7
void prop_seq_dust_column_2(task_header* task);    // 5, 8
void prop_seq_escape_or_crash_2(task_header* task); // 6

// The door angles of the swing, one a frame: a swing that overshoots and settles.
constexpr u32 prop_door_curve_length = 59;
extern const s16 prop_door_curve[prop_door_curve_length];

struct actor;
// The flame pair m and m + 22 on the ground under the prop, d along its heading, scaled (1, s, s).
void prop_ground_flames_draw(const actor& prop, s32 model, f32 scale, f32 forward);
// The dust column's height at a camera frame of a path ending at `end`.
f32 prop_dust_height(s32 frame, s32 end);
