// A prop that plays its model tree once (a wall box breaking on the ground turns into one):
// frames 1..72, then it drops its word and ends.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr s32 prop_anim_once_last_frame = 72;

void prop_anim_once_run(task_header* task);
