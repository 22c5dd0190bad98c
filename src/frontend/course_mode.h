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

#include "minigame_hub.h"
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
    s32 targets;              // course 2: the targets defeated when the run ended
    s32 value;
    s32 grade;
    s32 rank;
    s32 phase;                // result screen: 0 opening, 1 statistics, 2 ranking, 3 closing, 4 done
    s32 step;
    u32 entry;                // name entry: 0 none, 1 typing, 2 store marked, 3 retype marked
    u32 charset;
    u32 screen_loaded;
    u32 hit_taken;            // course 2: a hit since the run started
    task_header* stamp;       // the grade stamp, checked with its serial
    u32 stamp_serial;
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

// The run's time changes: the penalty popup, then the bonus popup; the seconds given back less
// those taken, and all those given back.
enum : u32 { course_popup_penalty = 0, course_popup_bonus = 1 };
struct course_time_changes {
    minigame_popup popups[2];
    s32 net_seconds;
    u32 bonus_seconds;
};
extern course_time_changes g_course_time;
void course_time_changes_clear();
// A trigger while the popup is idle starts it with the seconds; every call animates it, and
// once it fades moves one second every third frame into the current actor's elapsed frames
// (a bonus takes 60 off, a penalty adds 60). A penalty's trigger while it shows adds its
// seconds to those still to pay: every hit costs its time, however close to the one before.
void course_time_bonus(s32 seconds, u32 trigger);
void course_time_penalty(s32 seconds, u32 trigger);
// A hit since the last check costs 5 seconds; otherwise only the animation.
void course_penalty_check(actor* controller);
// The penalty seconds not yet paid go into the controller's elapsed frames at once (the
// run is over, and its time must hold them); the popup is idle afterwards.
void course_penalty_settle(actor* controller);
// The run's HUD: 0 the time so far, 4 a count left, 7 the time left (at the top, or lower
// with flag 1) with the cues of its last seconds, 8 the misses. Nothing while the HUD is off.
void course_hud_draw(u32 kind, s32 value_a, s32 value_b, u32 flag);

void course_object_create(task_header* task);
void course_start_reset();

// The states, in order (tests step them).
void course_select_step(task_header* task);
void course_select_draw(actor* controller);
void course_run_begin(actor* controller);
void course_intro_step(task_header* task);
// The intro's page: the course's framed tile, its grade limits, its name, description and keys.
void course_intro_draw(const course_mode_state& m);
void course_countdown_step(task_header* task);
void course_run_step(task_header* task);
void course_result_compute(task_header* task);
void course_result_prepare(task_header* task);
void course_result_enter(actor* controller);
void course_result_step(task_header* task);
// The result screen at a page position: below 1.5 the statistics, from 1.5 the ranking.
void course_result_draw(actor* controller, f32 position);

// The grade stamp: stamp entry 4 + course for grade 0, grade - 1 for grades 1..4, 3 for grade
// 5. It waits 60 frames, shrinks from three times its size to its own, shakes the screen and
// sounds, then shows with the result screen's alpha and ends once that is gone.
struct course_stamp_entry {
    u16 picture;
    f32 x, y;
    f32 scale;
};
extern const course_stamp_entry course_stamp_table[7];
u32 course_stamp_entry_of(s32 course, s32 grade);
struct course_stamp {
    task_header* task;
    u32 entry;
    f32 final_scale;
    f32 scale;
    s32 step;
    u32 phase;          // 0 wait, 1 shrink, 2 shown
    f32 alpha;
    f32 page_alpha;     // set by the result screen each frame
};
task_header* course_grade_stamp_create(u32 entry);
void course_grade_stamp_step(task_header* task);
