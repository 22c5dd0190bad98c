// Object types that the event script spawns to trigger something rather than to show an actor.
// Each is the update of its object's task from the spawn frame on.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 model_row_count = 15;
extern const u16 model_row_models[model_row_count];   // 0: a gap

void stage_tally_actor_run(task_header* task);     // 0x61: starts the stage-clear tally, then ends
void stage_null_actor_run(task_header* task);      // 0x62: ends at once
void stage_route_clear_run(task_header* task);     // 0x64: route choice 0, then ends
void stage_route_choice_run(task_header* task);    // 0x65: route choice from the finished words' flags, every frame
void stage_model_row_run(task_header* task);       // 0x66: a row of models across the view, every frame
