// The juggling ball: behaviour 9 of the prop behaviour table. The players keep it in the air by
// shooting it; its hit count is left in g_defeat_count when it lands.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

extern f32 g_juggle_speed;        // time scale, 0.3 at the start
extern f32 g_juggle_speed_step;   // 0.015 at the start
extern s32 g_juggle_hits;

void juggle_ball_run(task_header* task);
