// The thrown object a zombie holds up for the players to type at (first update prop_path_init):
// a prop record followed by what its holder gives it. The object's own behaviour is not built
// yet; its constructor ends it at once.
#pragma once

#include "actor_ref.h"
#include "prop_record.h"
#include "wq_types.h"

constexpr u32 thrown_path_release = 4;    // word of the path block the holder writes at its release frame

struct thrown_object {
    prop_record prop;
    actor_ref holder;        // the zombie holding it
    u32 list;                // event address of the holder's command list
    s32 path_block[8];
    s8 victim;               // player it is thrown at, -1 none
};

void prop_path_init(task_header* task);

// The object's updates while held and in flight: behaviours 1..5 of the prop behaviour table.
void thrown_hold_two_hands(task_header* task);
void thrown_hold_one_hand(task_header* task);
void thrown_flight_head_run(task_header* task);
void thrown_flight_aimed_run(task_header* task);
void thrown_flight_bounce_run(task_header* task);
