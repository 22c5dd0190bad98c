// The placement records of the event files, as they lie there (32-bit aligned, little-endian).
// One layout for the game's spawn code and the content tools' assembler, which writes them.
//
// A record list is a run of record addresses ended by spawn_list_end. A list of groups is one
// record list after the other, each followed by one more word: spawn_groups_end after the last
// group, a separator that nobody reads after the others.
#pragma once

#include <cstddef>

#include "wq_types.h"

constexpr u32 spawn_list_end = 0xFFFFFFFFu;
constexpr u32 spawn_groups_end = 0xFFFFFFFEu;
constexpr u32 spawn_type_count = 0x7E;   // object types 0..0x7D; a record outside them makes nothing

// An actor's placement; the type's own data follows it and is read by the type's constructor.
struct spawn_record {
    u32 type;            // object type id: its constructor and its word class
    u32 flags;           // the actor's flags word; bit 0 (alive) is forced on
    f32 position[3];
    u32 angles[3];       // angle16 values about x, y (yaw) and z
    u16 spawn_value;     // the full actor's spawn_param
    u16 hit_points;      // hp and hp_initial
};
static_assert(sizeof(spawn_record) == 36);
static_assert(offsetof(spawn_record, flags) == 4);
static_assert(offsetof(spawn_record, position) == 8);
static_assert(offsetof(spawn_record, angles) == 20);
static_assert(offsetof(spawn_record, spawn_value) == 32);
static_assert(offsetof(spawn_record, hit_points) == 34);
constexpr u32 spawn_type_data_offset = sizeof(spawn_record);   // the type data starts here

// A placement with the actor's kind and class word instead of type data.
struct spawn_kind_record {
    spawn_record head;
    s8 kind;             // the model type, sign-extended
    s8 class_value;      // the variant, sign-extended
    u8 pad[2];
};
static_assert(sizeof(spawn_kind_record) == 40);
static_assert(offsetof(spawn_kind_record, kind) == 36);
static_assert(offsetof(spawn_kind_record, class_value) == 37);

// Type and hit points only: the actor stands at the origin with zero angles.
struct spawn_short_record {
    u32 type;
    u16 hit_points;
    u16 pad;
};
static_assert(sizeof(spawn_short_record) == 8);
static_assert(offsetof(spawn_short_record, hit_points) == 4);
