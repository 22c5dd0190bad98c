// Where a stage goes when an area's sections run out: one row per area of each stage. Rows are
// program data that go with the stages' event tables; an area past its stage's rows goes on to
// the next area.
#pragma once

#include "wq_types.h"

enum : s16 {
    area_go_next_entry = 0,    // to `next`
    area_go_by_route = 1,      // to entry 1 + g_route_choice: next, alternative 1 or 2
    area_go_following = 2,     // to the area after this one
};

struct area_transition {
    s16 kind;
    s16 next;
    s16 alternative[2];
};

area_transition area_transition_row(u32 stage, u32 area);
// The area that follows `area` on leaving it, by the row's kind and the route choice (0..2;
// any other choice counts as 0), with the mode rules of stage 5's area 12.
u32 area_transition_next(u32 stage, u32 area, s32 route_choice, u32 game_mode);
