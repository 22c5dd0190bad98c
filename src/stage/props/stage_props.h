// The behaviours of the stage props that only stand, swing or play an animation: fixed models
// that go at a scripted moment, swinging hanging objects (alone or carried along a camera
// path), model trees played on an event flag, a row of figures that turn toward the camera,
// drifting wreckage, a flipbook and a model preload. The generic constructor installs them
// from the update table by kind; the world-placed model (42), the glow (47) and the posed
// figures (61) have constructors of their own (small_props.h, prop_figures.h).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "prop_record.h"
#include "task_tree.h"
#include "wq_types.h"

void prop_static_until_flag_run(task_header* task);   // 5
void prop_swing_run(task_header* task);               // 8
void prop_pair_anim_run(task_header* task);           // 9
void prop_anim_on_flag_run(task_header* task);        // 18
void prop_flipbook_run(task_header* task);            // 33
void prop_drift_on_flag_run(task_header* task);       // 54
void crowd_figures_run(task_header* task);            // 62
void prop_path_swing_run(task_header* task);          // 67
void prop_preload_run(task_header* task);             // 78

// The set-ups the generic constructor makes for these kinds.
void crowd_figures_set_up(prop_record* p);            // 62: every figure's counter from the draws
void prop_path_swing_set_up(prop_record* p, s16 parameter);   // 67: the carrier's own fields

// Limits and places the tests read.
inline constexpr s32 prop_swing_section_limit = 11;
inline constexpr s32 prop_pair_anim_section_limit = 5;
inline constexpr s32 prop_pair_anim_last_frame = 78;
// Kind 9 draws from the world's origin: its closed or open model at prop_pair_body_at, its two
// trees that far again plus prop_pair_trees_at.
inline constexpr f32 prop_pair_body_at[3] = { 0.0f, 0.0f, -5.0f };
inline constexpr f32 prop_pair_trees_at[3] = { -0.7741f, -0.0591f, -171.08f };
inline constexpr s32 prop_anim_on_flag_end_frame = 108;
inline constexpr s32 prop_drift_frames = 300;
inline constexpr u32 crowd_figure_count = 8;
inline constexpr s32 crowd_counter_wrap = 100;        // a figure's counter runs 0..100
inline constexpr u32 path_swing_variants = 3;
inline constexpr s16 prop_swing_model = 6923;         // less the index

// Figure i's frame counter (kept in the segment table, which this kind does not otherwise use).
inline s16& crowd_figure_counter(prop_record* p, u32 i) { return p->segment_angles[i][0]; }
static_assert(crowd_figure_count == prop_segment_count);
// The figure's place on the terrace.
void crowd_figure_place(u32 i, f32* x, f32* z);
inline constexpr f32 crowd_figure_height = 2510.0f;
