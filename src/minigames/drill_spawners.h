// The drills' pacing objects, spawned by the drill areas' scripts as compact actors:
//
// Object type 0x1a brings the enemies of two lists on one at a time in a shuffled order, each
// once the one before has come into view and the field is clear. Its type data is list A (full
// spawn records) and then list B (compact ones), each a run of pairs {record address, address
// of a model-group list ended by -1} ended by a word of all ones.
//
// Object type 0x1b brings on one wave: a random group of enemies at shuffled positions, with a
// time that shortens as the waves go on; enemies still up when the camera path reaches the
// record's spawn value lose the drill. Its type data is the number of groups less 1 and then
// the group addresses; a group is full records ended by all ones, then compact ones likewise.
//
// Every address is resolved through the event accessors at use; a list without its end, or
// longer than the caps below, ends the object with a trace and spawns nothing.
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 drill_spawner_type = 0x1a;
constexpr u32 drill_wave_type = 0x1b;
constexpr u32 drill_spawner_list_cap = 64;      // entries of one list
constexpr u32 drill_model_group_cap = 16;       // model groups of one entry
constexpr u32 drill_wave_group_cap = 32;        // groups of a wave
constexpr u32 drill_wave_actor_cap = 16;        // enemies of one group

enum : u32 {
    drill_spawner_waiting = 0,    // counting down to the next spawn
    drill_spawner_spawned = 1,    // waiting for the spawned enemy to report
    drill_spawner_watching = 2,   // the enemy is up: watch it and wait for a clear field
    drill_spawner_finishing = 3,  // all spawned: raise event flag 2 once the field is clear
    drill_spawner_lost = 4,       // an enemy came past: the drill is lost
};

// Type 0x1a's work block (task heap; it stays until the scene's task memory goes).
struct drill_spawner_state {
    s32 spawns_made;
    s32 b_in_row;
    s32 total_left;
    s32 b_left;
    s32 a_left;
    u32 a_count, b_count;
    u32 a_words, b_words;         // word index of each list's first pair in the actor's type data
    u16* order_a;
    u16* order_b;
    u32 state;
    s32 delay;
    actor_ref spawned;            // the enemy spawned last
    actor_ref reported;           // the enemy being watched
    u32 last_entry_words;         // word index of the pair spawned last, for its model groups
    u8 released;                  // the watched enemy's model groups were released
};

// An actor that has come on tells its spawner (each spawner call clears it). The enemy a
// spawner made reports itself after its first frame when its class does not.
void drill_spawner_report(actor* a);
extern actor* g_drill_reported_actor;

// The per-level tables by the spawn-group byte (the drill's level 0..4, clamped).
s16 drill_spawner_typing_level(s32 group);
s32 drill_spawner_delay(s32 group);

void drill_spawner_create(task_header* task);
void drill_spawner_step(task_header* task);
drill_spawner_state* drill_spawner_state_of(actor* a);

// Type 0x1b.
extern s32 g_drill_wave_counter;   // cleared by the intros of the wave drills
extern s32 g_drill_wave_time;      // frames of the current wave
struct drill_wave_timing {
    s32 time;                      // frames
    s32 word_index;                // the word source's index
};
drill_wave_timing drill_wave_timing_of(s32 wave, s32 group);
void drill_wave_create(task_header* task);
void drill_wave_step(task_header* task);

// Frames between the common zombie's attacks in the drills, by the active player's defeats.
s32 minigame_attack_interval();
