// What other subsystems read of the stage actors before their modules exist.
// actor_standins.cpp answers until the actor modules arrive.
#pragma once

#include "wq_types.h"

constexpr u32 stage_id_count = 17;   // stage ids 0..16

extern s16 g_stage_bonus_count[stage_id_count];   // people rescued per stage id; 150 points each

// Constructor of the actors' object types until their modules arrive: ends the object.
struct task_header;
void actor_object_standin(task_header* task);

// Counts of the run that the evaluation reads: actors spawned and people rescued.
extern u16 g_spawned_count;
extern u16 g_rescue_count;
