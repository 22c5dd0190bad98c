// The records that event script commands point at, as they lie in an event file (32-bit
// aligned, little-endian). Shared by the game's readers and the content assembler's writers.
#pragma once

#include "event_commands.h"
#include "wq_types.h"

// A placement record; the type's own data follows it and is read by the type's constructor.
struct spawn_record {
    u32 type;            // object type id 0x10..0x7D
    u32 flags;           // the actor's flags word (bit 0 is forced on)
    f32 position[3];
    u32 angles[3];       // angle16 values about x, y (yaw) and z
    u16 spawn_value;
    u16 hit_points;
};
static_assert(sizeof(spawn_record) == spawn_record_words * 4);

// Opcodes 1, 5, 9: a placement with a kind and a class value instead of type data.
struct spawn_kind_record {
    spawn_record head;
    s8 kind;
    s8 class_value;
    u8 pad[2];
};
static_assert(sizeof(spawn_kind_record) == kind_record_words * 4);

// Opcodes 2, 6, 10: type and hit points only.
struct spawn_short_record {
    u32 type;
    u16 hit_points;
    u16 pad;
};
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
