// Object type 0x44: the event-linked props. The spawning actor's parameter picks the variant
// (0..17); its variant data block (the spawn record's type data) gives the model, the collision
// mesh, the trigger and end flags and a variant's own values. The first update builds the
// variant's prop and ends the spawner. A linked prop waits for its trigger flag, plays its
// motion or move, and ends when its end flag rises.
//
// Prop fields beyond prop_record.h's: target_angle (the placement yaw), angles (the model
// angles x, y, z applied after it), counters[0] and [1] (the trigger and end flag numbers,
// checked at every read), counters[2] (a sound list's position), amplitude (the travel or the
// shake factor), scale2 (the lift speed), base[0] and base[2] (the shake offsets), base[1]
// (the travel limit), floor (the riser's target height), index (the variant).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct actor;
struct prop_record;
struct task_header;

inline constexpr u32 linked_variant_count = 18;
inline constexpr u32 linked_flags_solid_mesh = 0x51;   // alive, mesh body, solid

// Variant data offsets.
enum : u32 {
    linked_at_byte0 = 0,
    linked_at_model = 4,
    linked_at_mesh = 8,
    linked_at_swing = 12,
    linked_at_word16 = 16,
    linked_at_scale = 20,
    linked_at_flags32 = 32,
    linked_data_size = 34,
};

// The shutter (variant 0): its fixed trigger and end flags, and the frames its cue plays on with
// tree 2 (the motion that plays it stops there).
inline constexpr u32 linked_shutter_trigger_flag = 18, linked_shutter_end_flag = 19;
inline constexpr s32 linked_shutter_frames_tree2[] = { 28, 69, 86, 98, 118, 127, 144, 162, 175 };

void linked_prop_create(task_header* task);

// The variants' constructors, each from the spawning actor.
using linked_create_fn = void (*)(actor* spawner);
void linked_create_tree_shutter(actor* spawner);   // 0
void linked_create_gate(actor* spawner);           // 1 and 4 (the gates and doors module)
void linked_create_gate_pair(actor* spawner);      // 2
void linked_create_tree(actor* spawner);           // 3
void linked_create_door_frame(actor* spawner);     // 5
void linked_create_torn_door(actor* spawner);      // 6
void linked_create_tree_scaled(actor* spawner);    // 7
void linked_create_collapse(actor* spawner);       // 8
void linked_create_barrier(actor* spawner);        // 9
void linked_create_frame_cycle(actor* spawner);    // 10
void linked_create_lift(actor* spawner);           // 11
void linked_create_slider(actor* spawner);         // 12
void linked_create_riser(actor* spawner);          // 13
void linked_create_static(actor* spawner);         // 14
void linked_create_item_box(actor* spawner);       // 15
void linked_create_floating_crate(actor* spawner); // 16
void linked_create_solid(actor* spawner);          // 17

void linked_tree_shutter_run(task_header* task);
void linked_tree_run(task_header* task);
void linked_tree_scaled_run(task_header* task);
void linked_barrier_run(task_header* task);
void linked_lift_run(task_header* task);
void linked_slider_run(task_header* task);
void linked_riser_run(task_header* task);
void linked_static_run(task_header* task);
void linked_solid_run(task_header* task);

// The common rules: the end flag (true when the prop ended; outside a task walk the caller
// returns on true) and the flag-119 rule of stage 1.
bool linked_end_flag_rule(prop_record* p, bool always_prop_end);
bool linked_flag_119_rule(prop_record* p);
u8 linked_trigger(const prop_record* p);
// The collision matrix from the top of the stack, then the body registered (mesh props only
// unless `always`).
void linked_register(prop_record* p, bool always);

inline constexpr s32 linked_slider_end_path = 240, linked_slider_end_frame = 860;
