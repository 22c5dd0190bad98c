// Four object types that dress particular stages: static model lists (0x29), a burning wreck
// that rolls along a camera-synchronised path (0x28), a car that turns into a burning wreck
// (0x27) and the route switch the players shoot to choose a branch (0x2c). None carries a word.
//
// Actor fields: spawn_param (the variant or list, checked), step (sub-step), variant (the body
// model), timer (the wreck's moving flag, the car's burning-frame counter), timer2 (the car's
// burning flag), state (the switch's 0 or 1), path_value (the area the switch stands in).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct task_header;

inline constexpr u32 stage_prop_list_count = 3;
inline constexpr u32 wreck_body_model = 57;
inline constexpr u32 car_body_model = 49;
inline constexpr s32 car_burn_frame = 190;
inline constexpr u32 car_end_flag = 0;          // the burnt-out car stands until this event flag
inline constexpr u32 wreck_wait_path = 63;       // the wreck starts when this camera path plays
inline constexpr u32 wreck_attract_end_path = 8;
inline constexpr u32 route_switch_model = 143;
inline constexpr u32 route_switch_mark_model = 6283;

struct wreck_path { u32 path; s32 start_frame; s32 end_frame; };
inline constexpr wreck_path wreck_paths[2] = { { 359, 671, 725 }, { 360, 667, 765 } };
inline constexpr u32 car_paths[2] = { 363, 364 };

void stage_prop_list_run(task_header* task);     // 0x29
void wreck_prop_init(task_header* task);         // 0x28
void wreck_prop_attract_run(task_header* task);
void car_prop_run(task_header* task);            // 0x27
void car_prop_burning_run(task_header* task);
void route_switch_init(task_header* task);       // 0x2c
void route_switch_run(task_header* task);
