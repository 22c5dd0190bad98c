// Props that only dress the stage: static models alone, in pairs or from the built-in sets
// (scenery_sets.h), model-id flipbooks, turning wheels, flickering flames and a fire, a group of
// flags whose cloth waves, and the preparation of the car's scrolling textures. None is
// shootable. Most end by the section rule (prop_check_section_limit), some at scripted moments.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "prop_record.h"
#include "task_tree.h"
#include "wq_types.h"

struct actor;

// Constructors of their own.
void prop_create_uv_prep(actor* spawner);       // 3
void prop_create_wheel_set(actor* spawner);     // 29
void prop_create_static_set(actor* spawner);    // 50: parameter = variant 0..5; another makes nothing
void prop_create_static_pair(actor* spawner);   // 52

// Behaviours.
void prop_uv_prep_run(task_header* task);       // 3, until it hands over to the scroll
void prop_flipbook_loop_run(task_header* task); // 6, 10
void prop_static_run(task_header* task);        // 12, 50, 52
void prop_loop_model_run(task_header* task);    // 21
void prop_wheel_run(task_header* task);         // 29
void prop_frame_cycle_run(task_header* task);   // 31
void prop_flames_run(task_header* task);        // 36
void prop_flag_wave_run(task_header* task);     // 45
void prop_static_offset_run(task_header* task); // 51
void prop_fire_run(task_header* task);          // 53

// The generic constructor's set-ups of these kinds (kinds 6, 10, 12, 31, 36, 51, 53).
void scenery_prop_set_up(prop_record* p, s32 kind, const actor* spawner);

// Kind 36's three flames: slot k keeps its place and height in segment position k and its
// timer in counter k.
inline constexpr u32 flame_slot_count = 3;
inline constexpr s32 flame_burn_end = -11;
// Kind 45's show-all counter.
inline s32& flag_wave_show_all(prop_record* p) { return p->counters[0]; }
// Kind 45's wave of one cloth model (6150 + k) at the phase; returns the vertices moved.
u32 flag_wave_cloth(u32 model_id, u32 k, s32 phase);

// ---- Kind 3: the car's texture preparation and what it hands the scroll behaviour ----

inline constexpr u32 uv_prep_model_count = 4;
inline constexpr u32 uv_prep_models[uv_prep_model_count] = { 5673, 5672, 5670, 47 };
inline constexpr u32 uv_prep_enough = 3;
inline constexpr u32 uv_prep_stage = 14;          // the stage whose texture values are finer
inline constexpr u32 uv_prep_part_colour = 0x3F000000u;   // the parts' second colour word
inline constexpr u32 uv_prep_part_mark = 0x2000u;        // pass word 2: the geometry was changed

// The scroll task's work as the preparation hands it over (the task keeps its block).
struct car_scroll_work {
    f32 previous_eye[3];
    f32 reference[3];          // x and z of path 287 at time 0, the eye height
    u8 second_phase;
    s32 previous_angle;
    s32 current_angle;
    u32 first_time;
    f32 base_rate[2];
};
struct uv_prep_work {
    f32 position[3];           // the displayed camera's eye
    s32 prepared_count;
    u8 prepared[uv_prep_model_count];
    car_scroll_work scroll;
};
inline constexpr u32 uv_prep_reference_path = 287;
inline constexpr f32 uv_prep_eye_height = 196.7726f;

// Prepares one of the four models for the scroll (a loaded model's parts and vertices); the
// model's place in uv_prep_models decides the rule. Returns the vertices changed.
u32 uv_prep_model(u32 slot, u8* data, u32 size);

// The scroll behaviour the preparation hands over to.
void car_texture_scroll_run(task_header* task);
