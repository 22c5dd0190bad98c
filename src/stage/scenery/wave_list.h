// The moving water surface of a stage: a base height plus up to eight oscillation sources, each
// a travelling planar wave or a moving circular ripple. Object type 0x16 sets up the list with
// its own height as the base; each object of type 0x17 adds one source task. stage_wave_height
// (stage_services.h) sums them at a point; floating planks and swimming enemies follow it.
//
// The list and the sources live in the task heap and go with it at the end of the stage:
// stage_reset_play_state forgets the list, so a later stage never reads a freed one. With no
// list the height is the stage's ground height (g_ground_height).
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 wave_list_type = 0x16;
constexpr u32 wave_source_type = 0x17;
constexpr u32 wave_source_slots = 8;
constexpr u32 wave_source_type_data = 12;   // f32 amplitude, wavelength, speed
constexpr u32 wave_kind_count = 2;          // 0 planar wave, 1 moving ripple
constexpr f32 wave_ripple_reach = 100.0f;   // a ripple adds nothing this far from its centre

struct wave_source;
using wave_value_fn = f32 (*)(const wave_source& s, const f32 point[3]);

struct wave_list {
    s32 started;                            // sources that have run their first update
    u32 used;                               // bit i: slot i holds a source
    f32 base;
    wave_source* source[wave_source_slots];
};

struct wave_source {
    task_header task;
    wave_value_fn value;    // set on the first update
    s32 step;               // 0 on creation, 1 after the first update
    f32 pos[3];             // a planar wave's first float is its running phase
    s32 angle[3];           // the y angle is the wave's direction
    s32 slot;
    wave_list* list;        // the list it was added to (a later list does not count it)
    f32 params[3];          // its type data as added: amplitude, wavelength, speed
    f32 amplitude;
    f32 wavelength;
    f32 speed;
};

extern wave_list* g_wave_list;   // null: the stage has no water

void wave_list_init(task_header* task);    // first update of object type 0x16
void wave_source_add(task_header* task);   // first update of object type 0x17
void wave_planar_run(task_header* task);
void wave_ripple_run(task_header* task);
f32 wave_planar_value(const wave_source& s, const f32 point[3]);
f32 wave_ripple_value(const wave_source& s, const f32 point[3]);
