// The per-frame distance lists of the registries: up to 16 actors with a key each, sorted by
// key with a stable two-pass radix sort.
#pragma once

#include "wq_types.h"

struct actor;

constexpr u32 distance_list_capacity = 16;

struct distance_entry {
    u32 key;
    actor* who;
};

struct distance_list {
    distance_entry entries[distance_list_capacity];
    u32 count;
};

// A distance as a sort key: tenths of a unit, truncated. Keys saturate at 65,535 so that a far
// actor ranks far instead of wrapping to near; NaN ranks farthest too.
u32 distance_key(f32 distance);

bool distance_list_add(distance_list& list, actor* who, f32 distance);   // false when full
void distance_list_sort(distance_list& list);                            // by key, ties in listing order
