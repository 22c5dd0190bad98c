// Props that stay in place and answer a shot with motion about a fixed point: the pendulum
// (kind 7), the spinner (20), the two hinged planks (41), the shaking pair (57), the invisible
// hit zone (59), the sign that swings by itself (64) and the scenery set (66), three of whose
// models swing when shot or when the screen shakes.
//
// Fields each kind keeps beyond the prop record's plain ones:
//   7   spins[0]/[2] the x and z spring velocities
//   20  spins[1] the spin speed, head.angle_y the turn
//   41  segment_positions[0]/[1] the planks' hinges, segment_angles[0]/[1][2] their angles,
//       spins[0]/[1] their speeds, counters[0] 1 once plank 2 has started
//   57  amplitude the shake
//   64  spins[2] the swing speed, spins[0] its acceleration
//   66  amplitude the shot height, spins[0] the x spring velocity, velocity[2] a z shift
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;
struct prop_record;

constexpr u32 pendulum_model = 6155;
constexpr u32 spinner_model = 528;
constexpr u32 plank_model = 2407;
constexpr u32 shaker_model_base = 3461;
constexpr u32 shaker_model_top = 3462;
constexpr u32 swing_sign_post_model = 7536;
constexpr u32 swing_sign_board_model = 3172;

constexpr u32 swing_cue_hit = 0xE16A9;
constexpr u32 swing_cue_plank_down = 0x1416A9;
constexpr u32 swing_cue_shake = 0x1516A9;
constexpr u32 swing_cue_scenery = 0x1116A9;

constexpr s32 plank_1_rest = 0x3800, plank_2_rest = 0x3F00;
constexpr s32 plank_2_after = 0x800;   // plank 1's angle past which plank 2 starts

// Where the shaking pair stands (its shot point).
constexpr f32 shaker_place[3] = { -697.042f, -9.861f, -529.244f };

// The generic constructor's set-ups of kinds 7, 20, 41, 57, 59 and 64 (others: nothing).
void prop_swinging_set_up(prop_record* p, s32 kind, s16 parameter);

void prop_create_scenery_set(actor* spawner);   // 66: one prop per row of its table

void prop_pendulum_run(task_header* task);
void prop_spinner_run(task_header* task);
void prop_planks_run(task_header* task);
void prop_shaker_run(task_header* task);
void prop_hit_zone_run(task_header* task);
void prop_swing_sign_run(task_header* task);
void prop_scenery_run(task_header* task);
