// The extras board as a view between story stages: the stage select's tally host (0x6b) hands
// its task over, the board of the stage in front of the ring shows its marks and conditions,
// and a confirm or Esc of an active player hands the task back to the host.
#pragma once

#include "wq_types.h"

struct task_header;

// The host's task becomes the view: resources loaded, area models hidden, no mark pulsing.
void extra_tally_task_start(task_header* task);
void extra_view_update(task_header* task);
