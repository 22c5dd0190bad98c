// Special enemy A's body tables: the foot marks of its motions and the shutter schedule.
#pragma once

#include "enemy_a.h"
#include "wq_types.h"

constexpr s32 enemy_a_level_count = 16;
constexpr s32 enemy_a_marks_pairs = 6;

// Foot modes: 0 and 1 both feet planted, 2 and 4 foot A, 3 and 5 foot B, 6 none.
struct enemy_a_marks {
    s16 motion;
    s16 pairs[enemy_a_marks_pairs][2];   // (until frame, foot mode), closed by until frame -1
};
extern const enemy_a_marks enemy_a_motion_marks[enemy_a_marks_count];

struct enemy_a_shutter_row {
    s16 open_time[3];    // by shutter cycle; -1 open for good
    s16 shut_time[3];
    f32 opening_speed;   // model ids per frame
    f32 closing_speed;
};
extern const enemy_a_shutter_row enemy_a_shutter_timing[enemy_a_level_count];
