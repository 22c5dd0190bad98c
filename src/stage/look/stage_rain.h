// Rain: fifty streaks kept around the eye of the displayed camera, falling and turned with it,
// drawn while the event script has the rain on.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 rain_drop_count = 50;
constexpr u32 rain_model = 89;

extern u32 g_rain_on;   // 1: drawn
extern s16 g_rain_word;  // the event script's second rain word: kept, read by nothing

struct rain_work {
    f32 drop[rain_drop_count][3];   // relative to the eye, before the camera's yaw
};

void stage_rain_task_start();   // drops placed at random (three wqRand draws each), rain off
void stage_rain_run(task_header* task);
