// The hanging lantern (prop kind 48): it lights its surroundings through a lent point-light
// record, flickering, and shatters into 30 pieces when shot, its light flaring as they fall.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

void prop_create_lantern(actor* spawner);
void lantern_run(task_header* task);
