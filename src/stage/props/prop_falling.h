// Props a shot sets moving under gravity: the circling flier (kind 11), the water posts whose
// tops are knocked into the water (16), the three small fallers (17), the knock-over set (38),
// the stacks that collapse into a row (39), the rocking drum (49), the tumbler (58) and the
// popper (60). The hanging parts of the swinging prop are in prop_swing_part.h.
//
// Fields each kind keeps beyond the prop record's plain ones:
//   11  amplitude the circle's radius, scale2 the height offset, velocity[1] the fall speed
//   16  value 0 once floating, byte_limit the section limit, base the landing place,
//       spins[0]/[2] the x and z swing steps, counters[0] the bob speed
//   17  index 0..2, velocity[1] the vertical speed
//   38  index, base[1] the base height, velocity[1] the vertical speed, spins[1]/[2] yaw and z
//       spins, scale the pivot, counters[0] the settle count
//   39  index k, segment_positions/segment_angles (x offset, yaw offset) per segment,
//       counters[0] the collapse count, counters[1] the end count (0: not started)
//   49  scale the pivot, spins[0]/[2] the x and z spring velocities, spins[1] the yaw spin
//   58  counters[0] the frames since the shot, velocity[1] the fall speed
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;
struct prop_record;

// Models.
constexpr u32 flier_model_first = 509;        // two frames, by the frame count's low bit
constexpr u32 water_post_model = 2695;
constexpr u32 water_post_top_model = 2701;    // the knocked-off top
constexpr u32 water_post_stump_model = 2700;  // what stays standing in the water
constexpr u32 faller_model_first = 2169;      // + index
constexpr u32 knockover_model = 4776;         // standing, and each stack segment
constexpr u32 knockover_down_model = 4775;    // once knocked
constexpr u32 rocker_model = 512;
constexpr u32 rocker_shadow_model = 4405;
constexpr u32 tumbler_model = 511;
constexpr u32 popper_model = 518;

constexpr u32 fall_cue_knock = 0x1D16A9;
constexpr u32 fall_cue_hit = 0xE16A9;
constexpr u32 fall_cue_post = 0x1616A9;
constexpr u32 fall_cue_splash = 0x4616A9;
constexpr u32 fall_cue_rock = 0x1516A9;
constexpr u32 fall_cue_pop = 0x1116A9;

constexpr u32 faller_count = 3;
constexpr f32 stack_segment_height = 0.926f;

// The generic constructor's set-ups of kinds 11, 49, 58 and 60 (others: nothing).
void prop_falling_set_up(prop_record* p, s32 kind);

void prop_create_water_posts(actor* spawner);    // 16: six posts
void prop_create_fallers(actor* spawner);        // 17: three pieces
void prop_create_knockover_set(actor* spawner);  // 38: nine, from knockover_rows
void prop_create_stack_set(actor* spawner);      // 39: eight, from stack_rows

void prop_flier_run(task_header* task);
void prop_water_post_run(task_header* task);
void prop_faller_run(task_header* task);
void prop_knockover_run(task_header* task);
void prop_stack_run(task_header* task);
void prop_rocker_run(task_header* task);
void prop_tumbler_run(task_header* task);
void prop_popper_run(task_header* task);
