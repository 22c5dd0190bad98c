// The route-driven character (object type 0x10): a scripted character that acts out a route
// script while its companions (common zombies spawned with it) follow it and may kill it.
// Players must not shoot it: a shot that strikes it costs the shooter a life.
#pragma once

#include "wq_types.h"

struct task_header;

void route_char_init(task_header* task);   // constructor through the object type table
