// Stage lights (object type 0x2b): a flickering point light or one of two spot lights placed
// by the event script for a stretch of a stage. Each keeps one lent point-light record
// (point_lights.h) filled while the stage's point lights are on, and gives it back when its
// end condition holds; a light whose end already holds on its first frame takes no record.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct task_header;

// Object type 0x2b: the spawn value (parameter word) 0, 1 or 2 picks the variant and runs it
// at once; any other value leaves an actor that does nothing.
void stage_light_init(task_header* task);
void stage_light_flicker_run(task_header* task);
void stage_light_spot_a_run(task_header* task);
void stage_light_spot_b_run(task_header* task);
