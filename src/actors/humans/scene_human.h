// Scene humans (object type 0x24) and scripted humans (object type 0x25): people of the
// story's scripted moments. They carry no word, take no hits, score nothing and are not
// enemies; each ends at a point of the stage timeline or by an event flag. A scene human acts
// one of six fixed behaviours; a scripted human runs a small command script from the event
// data (scripted_human.h).
//
// In files: scene_human.cpp (models, end test, behaviours, drawing), scene_human_effects.cpp
// (bursts, ground blast, flare, flock and drop).
#pragma once

#include <cstddef>

#include "wq_types.h"

struct actor;
struct bone_tree_node;
struct model_state;
struct task_header;

constexpr u32 human_object_type = 0x24;
constexpr u32 human_type_data = 22;     // bytes of type data the class reads (the record pads to 24)
constexpr u32 human_spawn_flag_event_end = 0x2000000;   // the end is an event flag, not a path moment
constexpr s32 human_behaviour_count = 6;
constexpr u32 human_part_list_limit = 64;   // entries read of a part list before it must have ended

// The type data as it lies in the event table file.
struct human_type_record {
    u32 part_list;         // event address of the i16 part list (ended by a negative value); 0 none
    s8 character;
    s8 behaviour;          // 0..5
    s16 end_path;          // or the end event flag
    s16 end_frame;
    s16 first_motion;
    s16 delay;             // behaviour 0
    s16 hold_a;            // behaviour 0: the motion after the delay; 1, 2: the hold's path
    s16 hold_b;            // behaviour 0: its blend frames; 1, 2: the hold's frame
    s16 release_path;      // behaviour 2
    s16 release_frame;
};
static_assert(sizeof(human_type_record) == 24);
static_assert(offsetof(human_type_record, behaviour) == 5);
static_assert(offsetof(human_type_record, end_path) == 6);
static_assert(offsetof(human_type_record, first_motion) == 10);
static_assert(offsetof(human_type_record, release_frame) == 20);

// The class block (task heap), freed when the human ends.
struct human_block {
    human_type_record data;
    u32 spawn_flags;
    s32 wait_count;
    s32 frozen;            // 1: the pose holds
};

human_block* human_block_of(const actor* a);

// The model type a character is drawn as (substitutions of the special modes and the stage's
// mode flags); *out_substituted 1 when it changed.
s16 human_pick_model(s32 character, u32* out_substituted);
// The part list at an event address: null when the address does not resolve or the list does
// not end (a negative entry) within human_part_list_limit entries and the loaded data.
const s16* human_part_list_at(u32 address);

void human_init(task_header* task);
void human_update_play(task_header* task);
void human_update_delayed(task_header* task);
void human_update_hold(task_header* task);
void human_update_hold_release(task_header* task);
void human_update_drop(task_header* task);
void human_update_walk(task_header* task);
void human_update_fall(task_header* task);
void human_draw(actor* a);
void human_part_draw_hook(const bone_tree_node* node);
// 1 when the end moment has come (event flag, or the camera path's frame).
u32 human_end_reached(const actor* a, u32 path_only);
// Leaves the word-target table, frees the channels and the block, ends the running task.
void human_end(actor* a);

// Effects.
void human_burst_spawn(actor* a);
void human_blast_spawn(actor* a);
void human_flare_spawn();
void human_flock_spawn();
void human_drop_spawn();
constexpr u32 human_flock_size = 30;
extern const f32 human_flock_table[human_flock_size][3];
