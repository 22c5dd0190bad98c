// The drills' grading and ranking rules: the measured value of a drill by its area, its grade
// 0 (best) to 4, the drill's level that only rises, and the place a result takes in the drill's
// five-row ranking. Pure rules over the values the drill's play kept.
#pragma once

#include "wq_types.h"

struct rank_record;

constexpr u32 drill_count = 13;          // drill ids 0..12 (13 is the rankings entry)
constexpr u32 drill_level_count = 14;    // level bytes, one per drill id
constexpr s32 drill_not_ranked = 5;
constexpr s32 drill_password_area3 = 20;

// What a drill's play kept.
struct drill_play {
    s32 d;                // the drill's own count (areas 1, 5, 7)
    s32 play_frames;
    s32 outcome;          // g_round_outcome: 0 ended normally, 1 lost
    u16 awards[4];        // awards[0..3] of the result record
};

struct drill_result {
    s32 value;            // the measured value, 999 when the area measures nothing
    s32 grade;            // 0..4
};

drill_result drill_grade(u32 area, const drill_play& play);
// Areas whose value is a time: a smaller one is better.
bool drill_smaller_is_better(u32 area, s32 outcome);
// The drill's level becomes 4 - grade when that is higher; levels only rise. 1 when drill 12
// (area 3) reached a new level above 0, which awards its password.
u32 drill_level_update(u8* levels, u32 drill, s32 grade);
// The first row the value beats takes it (the rows below move down, the fifth is dropped, the
// row's name is emptied); a value equal to a row's does not enter above it. For the time areas
// an empty row (value 0) takes any value. A lost area-3 drill is not ranked. Returns the row, or
// drill_not_ranked.
s32 drill_rank_insert(rank_record& record, u32 area, s32 outcome, s32 value);
