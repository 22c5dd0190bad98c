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
#include "prop_placement.h"
#include "wq_types.h"


struct prop_record;

using prop_ctor_fn = void (*)(actor* spawner);
// What the generic constructor does for a kind after the record's common fields are set.
using prop_setup_fn = void (*)(prop_record* p, s32 kind, const actor* spawner);

// A prop kind: its constructor (null makes nothing), the behaviour the generic constructor
// installs (null marks a kind the generic constructor does not make), its word class and the
// generic constructor's set-up of it (null: nothing more). Kind records carry no type data.
struct prop_kind_row {
    prop_ctor_fn create;
    void (*update)(task_header*);
    u32 word_class;
    prop_setup_fn set_up;
};
extern const prop_kind_row (&g_prop_kinds)[prop_kind_count];

// Object type 0x41's constructor: runs the kind's constructor (a kind outside 0..78 makes
// nothing, traced) and ends the spawner. In game mode 8, area 3, a kind-4 placement makes its
// box only 12 times in 100 (two wqRand draws when it does, one when it does not).
void prop_spawn_run(task_header* task);
// The generic constructor: a prop record running the kind's behaviour at the spawner's place,
// with the spawner's angles; model and section limit = the prop value. Kinds with a word
// class and a non-zero parameter take a word-target table entry (in every scene) and the
// parameter as their reward kind, and in scenes 5, 6 and 9 a word-target child. Nothing is
// made for a kind outside 0..78 or one the generic constructor does not make.
void prop_create(actor* spawner);

// The word step of the generic constructor, for every constructor of a kind that carries a
// word: with the kind's word class and a non-zero parameter the prop takes a word-target table
// entry (in every scene; none when the table is full) and the parameter as its reward kind,
// and in scenes 5, 6 and 9 a word-target child and the class as its word class.
void prop_give_word(prop_record* p, s32 kind, s16 parameter);
// The same whatever the parameter, for the kinds whose set-ups attach their word themselves;
// a prop that took its word already (a word target or a table entry) keeps it, nothing more.
void prop_give_word_once(prop_record* p, s32 kind, s16 parameter);

// The spawner's fields as a constructor reads them.
inline u16 prop_spawn_value(const actor* s) { return u16(s->hp); }
inline s16 prop_spawn_parameter(const actor* s) { return s->model.model_type; }
inline s32 prop_spawn_kind(const actor* s) { return s->variant; }

// The generic constructor's set-ups (prop_create.cpp), by the kinds that name them.
void prop_set_up_swing_parts(prop_record* p, s32 kind, const actor* spawner);     // 8
void prop_set_up_pair_anim(prop_record* p, s32 kind, const actor* spawner);       // 9
void prop_set_up_anim_on_flag(prop_record* p, s32 kind, const actor* spawner);    // 18
void prop_set_up_end_count(prop_record* p, s32 kind, const actor* spawner);       // 33
void prop_set_up_floating_crate(prop_record* p, s32 kind, const actor* spawner);  // 34
void prop_set_up_floating_box(prop_record* p, s32 kind, const actor* spawner);    // 43
void prop_set_up_drift(prop_record* p, s32 kind, const actor* spawner);           // 54
void prop_set_up_crowd(prop_record* p, s32 kind, const actor* spawner);           // 62
void prop_set_up_path_swing(prop_record* p, s32 kind, const actor* spawner);      // 67
void prop_set_up_event(prop_record* p, s32 kind, const actor* spawner);           // 13, 27, 28, 32, 73
void prop_set_up_small_stub(prop_record* p, s32 kind, const actor* spawner);      // 69, 76
void prop_set_up_drop_stub(prop_record* p, s32 kind, const actor* spawner);       // 70..72
void prop_set_up_flag_19(prop_record* p, s32 kind, const actor* spawner);         // 74
void prop_set_up_flag_20(prop_record* p, s32 kind, const actor* spawner);         // 75
void prop_set_up_stop_effects(prop_record* p, s32 kind, const actor* spawner);    // 77
void prop_set_up_falling(prop_record* p, s32 kind, const actor* spawner);         // 11, 49, 58, 60
void prop_set_up_swinging(prop_record* p, s32 kind, const actor* spawner);        // 7, 20, 41, 57, 59, 64

// Kind 24: ends the spawner (actor_kill) before anything is made; does not return.
void prop_create_chain(actor* spawner);

// The stub kinds' behaviours: each ends the prop (prop_end) at its first update, after its
// one effect: event flag 19 or 20 raised to 1, or every sound effect stopped.
void prop_end_at_once_run(task_header* task);       // kinds 69..72 and 76
void prop_raise_flag_19_run(task_header* task);     // kind 74
void prop_raise_flag_20_run(task_header* task);     // kind 75
void prop_stop_effects_run(task_header* task);      // kind 77
constexpr u32 prop_stop_effects_cue = 0x80000001u;

