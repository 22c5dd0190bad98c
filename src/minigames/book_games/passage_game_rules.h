// The rules of the passage typing game without a screen: the page targets and grade limits of
// its ten levels, the time of a play in centiseconds, the page splits and the stored best page
// times, and the recording of a finished play (grade, ranking row, history, unlocks).
#pragma once

#include "rank_layout.h"
#include "wq_types.h"

constexpr s32 passage_levels = 10;
constexpr s32 passage_time_cap_frames = 2160000;                 // ten hours
constexpr u32 user_data_minigame3_best_pages = rank_area_offset + sizeof(rank_area);   // i32[10][16]
static_assert(user_data_minigame3_best_pages == 0x3770);
constexpr u16 passage_game5_unlock_bit = 1u << 2;               // menu index 2

// Centiseconds of a frame count: frames x 100 / 60 rounded; 3,599,999 from the ten-hour cap on.
s32 minigame_time_cs(s32 frames);

s32 passage_level_pages(s32 level);                      // 0 outside 0..9
s32 passage_grade_limit(s32 level, s32 limit);           // seconds; limit 0..4; 0 outside
// A page's pace in seconds for column 0..3 (fastest first); 0 for pages past the level's count.
s32 passage_page_target_seconds(s32 level, s32 page, s32 column);

// The stored best split of a page (frames), when the level's ranking list has a row above 0 in
// its first five rows and the page has a best above 0; else the ten-hour cap, so that every
// split becomes the best.
s32 passage_best_page_time(s32 level, s32 page);
// Target of a page in frames: mode 0 the best split, modes 1..4 column 4 - mode.
s32 passage_page_target_frames(s32 level, s32 page, s32 mode);

rank_record* passage_rank_list(s32 level);               // null outside 0..9

struct passage_splits {
    s32 splits[16];
    s32 targets[16];
    s32 last_split_time;
    s32 difference;          // splits through the page minus targets through it; negative = ahead
};
// A finished page: its split, the running difference, and a new best when strictly faster.
void passage_page_split(passage_splits& s, s32 level, s32 page, s32 total_frames);

struct passage_result {
    s32 result_time;         // frames; 0 when not finished
    s32 grade;               // 0..4
    s32 rank_position;       // 0..4, 5 none
    s32 unlocked_level;      // the level itself when nothing was unlocked
};
// Records a play in the user data: finished is g_round_outcome == 0.
passage_result passage_record_result(s32 level, bool finished, s32 total_frames);
