// Props the event script moves by raising event flags, props posed on a camera path, and the
// word-carrying cargo boxes the kind-67 carrier carries: the falling sign (kind 13), the model
// tree played on a flag (27), the panel that topples (28), the part that flies off (30), the
// folding gate (32), the swing at a fixed place (35), the set of props animated once when shot
// (44), the model posed on path 411 (73).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_ref.h"
#include "task_tree.h"
#include "wq_types.h"

struct actor;
struct prop_record;

constexpr u32 cargo_variant_count = 4;
extern actor_ref g_cargo_carriers[cargo_variant_count];   // checked: null once the carrier has ended

void prop_falling_sign_run(task_header* task);   // 13
void prop_flag_anim_run(task_header* task);      // 27
void prop_topple_on_flag_run(task_header* task); // 28
void prop_fly_off_run(task_header* task);        // 30
void prop_gate_run(task_header* task);           // 32
void prop_fixed_swing_run(task_header* task);    // 35
void prop_anim_on_hit_run(task_header* task);    // 44's props
void prop_path_pose_run(task_header* task);      // 73
void prop_cargo_run(task_header* task);

// The set-ups of the generic constructor for these kinds.
void event_prop_set_up(prop_record* p, s32 kind);
// Kind 44: seven props from the built-in rows, placed from the spawner's place.
void prop_create_anim_set(actor* spawner);
// Kind 67: the carrier's cargo boxes for its variant; it becomes the variant's carrier and
// counts one enemy; its count (which sets its speed) is the enemy count, 1..25.
void prop_cargo_load(prop_record* carrier, s16 variant);

// The windows on the box's view x in which a cargo box can be typed, and the end point.
struct cargo_window {
    f32 lower, upper, end;
};
cargo_window cargo_window_of(s32 variant);
