// The prop spawner and the prop kinds. The event script places a prop as a kind record of
// object type 0x41; that short-lived spawner's first update runs the constructor of the prop
// kind (its class value, 0..78) and ends. Most kinds are made by the generic constructor, a
// prop record running the kind's behaviour; some kinds have constructors of their own.
//
// What a constructor reads of the spawner: pos (the prop's place), angle_x/y/z (its angles;
// some kinds read the x or z angle as a number), hp as u16 (the prop value: a model id, a
// section limit, a set number or a count), model.model_type (the parameter: an item kind, a
// section limit, a variant or a word switch) and variant (the prop kind).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr s32 prop_kind_count = 79;

using prop_ctor_fn = void (*)(actor* spawner);

extern const prop_ctor_fn g_prop_ctor_table[prop_kind_count];
extern void (*const g_prop_update_table[prop_kind_count])(task_header*);
extern const u32 g_prop_word_class_table[prop_kind_count];

// Object type 0x41's constructor: runs the kind's constructor (a kind outside 0..78 makes
// nothing, traced) and ends the spawner.
void prop_spawn_run(task_header* task);
// The generic constructor.
void prop_create(actor* spawner);

// The spawner's fields as a constructor reads them.
inline u16 prop_spawn_value(const actor* s) { return u16(s->hp); }
inline s16 prop_spawn_parameter(const actor* s) { return s->model.model_type; }
inline s32 prop_spawn_kind(const actor* s) { return s->variant; }
