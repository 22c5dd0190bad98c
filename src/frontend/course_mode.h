// The three-course mode on stage 9 (game mode 8): the course object (type 0x70) is the course
// carousel in area 0 (spawn parameter 0) and, in a course's area (1, 3, 5; parameter 1), the
// course's controller: intro, countdown, the timed run under the course's rule, its result and
// grade, the stage cleared, the two-page result screen with the course ranking and a name,
// and the carousel again. The rules without a screen are in course_rules.h.
//
// One carousel or one controller lives at a time, so their words are one global record. The
// controller's type data is the continuation of the mini games' controllers: where the area's
// script resumes once the run is over; its ending raises flag 0xF5.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 course_object_type = 0x70;

struct course_mode_state {
    // The carousel.
    s32 selected;             // the course last confirmed (kept while the game runs)
    s32 selection;
    s32 shown_selection;
    s32 level_value;
    s32 entry_counter;
    s32 turn_frames;          // frames left of a turn
    s32 turn_direction;
    u32 info_shown;
    s32 info_frames;
    // The run and its result.
    s32 course;
    s32 final_frames;
    s32 words[2];             // g_round_counters[0] and [1] at the end
    s32 value;
    s32 grade;
    s32 rank;
    s32 phase;                // result screen: 0 opening, 1 statistics, 2 ranking, 3 closing, 4 done
    s32 step;
    u32 entry;                // name entry: 0 none, 1 typing, 2 store marked, 3 retype marked
    u32 charset;
    u32 screen_loaded;
    u32 hit_taken;            // course 2: a hit since the run started
};
extern course_mode_state g_course_mode;

// The statistics of course 0's words, by speed class 0..10.
struct course_statistics {
    u32 speed_sum[11];
    u32 words[11];
    u32 speed_total;
    u32 char_total;
};
extern course_statistics g_course_stats;

void course_object_create(task_header* task);
void course_start_reset();

// The states, in order (tests step them).
void course_select_step(task_header* task);
void course_intro_step(task_header* task);
void course_countdown_step(task_header* task);
void course_run_step(task_header* task);
void course_result_compute(task_header* task);
void course_result_prepare(task_header* task);
void course_result_step(task_header* task);
