// The records that event script commands point at, as they lie in an event file (32-bit
// aligned, little-endian). Shared by the game's readers and the content assembler's writers.
#pragma once

#include "event_commands.h"
#include "spawn_record.h"
#include "wq_types.h"

// The placement, kind and short records are the spawn code's own (spawn_record.h); the event
// file's word counts of them must agree.
static_assert(sizeof(spawn_record) == spawn_record_words * 4);
static_assert(sizeof(spawn_kind_record) == kind_record_words * 4);
static_assert(sizeof(spawn_short_record) == short_record_words * 4);

// Opcode 114: one letter of the keyboard tutorial.
struct tutorial_letter_record {
    u16 letter;
    u16 pad;
    f32 position[3];
    u32 delay;
    u32 kind;            // 0 also counts in g_enemy_count
};
static_assert(sizeof(tutorial_letter_record) == letter_record_words * 4);
