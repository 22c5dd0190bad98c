// The three-course mode's rules without a screen: the carousel's turn and the level it shows,
// the result value and grade of each course, where a result enters the course's five-row
// ranking and what every play adds to it, and the best grade kept per course. The course
// object (course_mode.cpp) draws and steps them; the tests drive them directly.
#pragma once

#include "wq_types.h"

struct rank_record;

constexpr u32 course_count = 3;
constexpr u32 course_stage = 9;
constexpr s32 course_not_ranked = 5;
constexpr u32 course_areas[course_count] = { 1, 3, 5 };
constexpr s32 course_time_limits[course_count] = { 5400, 7200, 0 };   // frames; 0 none
constexpr s16 course_typing_levels[course_count] = { 13, 10, 12 };
constexpr u32 course_targets = 13;    // course 2 ends when this many are defeated

s32 course_of_area(u32 area);   // 0..2, -1 for another area

// The carousel: a turn right (+1) or left (-1) from the selection, wrapping over the three.
s32 course_turn(s32 selection, s32 direction);
// The level a course shows: its best-grade byte, 5 read as 4.
u8 course_level_of(const u8* best_grades, s32 course);

// What a run counted, for its result.
struct course_run_counts {
    u32 speed_total;       // course 0: the statistics' speed and character totals
    u32 char_total;
    u32 correct_keys;      // course 1
    u32 keys;
    u32 words;             // the second round counter kept at the end
    u32 kana_input;        // the kana-key input method
    s32 frames;            // course 2: the final frames
    u32 hit;               // course 2: the player took a hit in the run
};
struct course_result {
    s32 value;
    s32 grade;             // 0 best..4; 5 in an area that is no course
};
course_result course_result_of(u32 area, const course_run_counts& c);

// The grade limits, grades 0 to 3 (a value past the last has grade 4): courses 0 and 1 in
// points at least, course 2 in frames at most (grade 0 also asks for a run without a hit).
constexpr s32 course_grade_limits[course_count][4] = {
    { 9500, 7500, 6000, 4000 }, { 10000, 8500, 6800, 4800 }, { 3600, 3900, 4200, 4800 } };

// The statistics page's figures that divide, each 0 over nothing (no time, no words, no
// targets): the typing rate in keys a second, in hundredths (count x 6000 / frames, at most
// 999); the average word time in frames; a count as a share of another in percent.
s32 course_typing_rate(u32 count, u32 frames);
s32 course_average_word_frames(u32 frame_sum, u32 words);
s32 course_share_percent(u32 count, u32 of);

// Course 0's speed classes as its statistics page lists them: classes 10 down to 4, then
// classes 0 to 3 together.
constexpr u32 course_speed_classes = 11;
constexpr u32 course_class_rows = 8;
struct course_class_row {
    u32 speed_sum;
    u32 words;
};
void course_class_rows_of(const u32 (&speed_sum)[course_speed_classes], const u32 (&words)[course_speed_classes],
                          course_class_row (&out)[course_class_rows]);

// The first row the result beats takes it: course 2 (a time) at the first empty row or one
// with a longer time, courses 0 and 1 at the first row with fewer points; an equal value goes
// below; a result of 0 never enters. Every play then moves the history, stores the grade at its
// head and counts up to 99. Returns the row taken or course_not_ranked.
s32 course_rank_play(rank_record& record, s32 course, s32 value, s32 grade);

// The best grade a course has reached, kept as 4 - grade; only a better one replaces it.
// Returns 1 when it changed.
u32 course_best_grade_store(u8* best_grades, s32 course, s32 grade);
