// Props the stage scripts place that animate by model-id flipbooks, follow camera paths or run a
// scripted sequence. Object type 0x12 is a flipbook prop with a start delay, an event-flag gate
// and a final frame; object type 0x13 runs a behaviour of the prop behaviour table; a flipbook
// effect (prop_spawn_flipbook, stage_services.h) is a short-lived prop for explosions and
// splashes. The behaviour table is shared with the thrown objects and the floating planks.
//
// Every block lives in the task heap and goes with it at the end of the scene.
#pragma once

#include <cstddef>

#include "actor_ref.h"
#include "task_tree.h"
#include "wq_types.h"

struct actor;

constexpr u32 scripted_flip_type = 0x12;
constexpr u32 scripted_prop_type = 0x13;

// Behaviours run once a frame with the prop (or the thrown object) as their task.
using prop_behaviour_fn = void (*)(task_header* task);
constexpr u32 scripted_prop_behaviour_count = 10;
enum : u32 {
    prop_behaviour_none = 0,
    prop_behaviour_thrown_first = 1,    // 1..5: the thrown objects' holds and flights
    prop_behaviour_thrown_last = 5,
    prop_behaviour_ballistic_index = 6,
    prop_behaviour_follow_path_index = 7,
    prop_behaviour_select_index = 8,
    prop_behaviour_juggle_index = 9,
};
extern const prop_behaviour_fn scripted_prop_table[scripted_prop_behaviour_count];

// Type data of object type 0x12 as it lies in the event data.
struct scripted_flip_data {
    s16 first_frame;     // model id
    s16 delay;           // -1 a still prop
    u32 mesh_id;
    s16 behaviour;       // only 0 is accepted
    s16 end_path;
    s16 end_frame;
    s16 final_frame;
    s16 frame_limit;
    s16 gate_flag;       // -1 none
    f32 frame_step;
    f32 scale;
};
static_assert(sizeof(scripted_flip_data) == 28);
static_assert(offsetof(scripted_flip_data, gate_flag) == 18);
static_assert(offsetof(scripted_flip_data, frame_step) == 20);

// Type data of object type 0x13; the behaviour's own data follows at byte 20.
struct scripted_prop_data {
    u16 model;
    u16 pad;
    u32 mesh_id;
    s16 end_path;
    s16 end_frame;
    f32 scale;
    u32 behaviour;       // 0 or 6..9
};
static_assert(sizeof(scripted_prop_data) == 20);
static_assert(offsetof(scripted_prop_data, behaviour) == 16);

// The prop's work block (class_block). The type-0x12 fields and the flipbook effect's share it.
struct scripted_prop_block {
    prop_behaviour_fn behaviour;
    void* sub_block;         // a behaviour's own block, taken on its first run
    const u8* data;          // the behaviour's data in the event data
    u32 data_size;           // bytes of it that lie in the loaded data
    u16 step;
    s16 delay;
    s16 end_path;
    s16 end_frame;
    s16 first_frame;
    s16 final_frame;         // also the flipbook effect's last frame
    s16 frame_limit;
    s16 gate_flag;
    s32 model;               // the model drawn
    f32 scale;
    f32 alpha;
    f32 frame;
    f32 frame_step;
};

// The type-0x13 prop that last selected a sequence; riders made for it take it. Checked.
extern actor_ref g_scripted_prop_anchor;

void scripted_prop_flip_init(task_header* task);   // object type 0x12
void scripted_prop_flip_run(task_header* task);
void scripted_prop_init(task_header* task);        // object type 0x13
void scripted_prop_run(task_header* task);
void prop_flipbook_effect_run(task_header* task);

// Bytes of type data a type-0x13 placement needs: 20 and its behaviour's data.
u32 scripted_prop_type_data_bytes(const u8* data, u32 available);
constexpr u32 scripted_flip_type_data = sizeof(scripted_flip_data);

// Places the running prop on a camera path at a frame: position and the three angles.
void prop_place_on_path(actor& prop, u32 path_id, f32 frame);
// The end frame of a camera path (frame_mark_table); 0 for an id outside the table.
s32 prop_path_end_frame(u32 path_id);
// The prop's placement: translate to its position, rotate X, Z, Y by its angles.
void prop_push_frame(const actor& prop);

// The table's behaviours of the scripted props.
void prop_behaviour_ballistic(task_header* task);
void prop_behaviour_follow_path(task_header* task);
void prop_behaviour_select(task_header* task);

// The block of a prop (null for an actor without one).
scripted_prop_block* scripted_block_of(actor& a);
