// The goal controller (object type 0x71): a small course mode inside one stage. Its spawn
// record's hit points choose the mode: 0 the course menu (a carousel of five course cards and
// a guide), 1 the run of the course the menu chose, in that course's area, with its goal rule
// (a count to reach or a time limit), its panels, the bonus and penalty display, the abort key,
// the clear phase and the stage-clear tally; stage play then starts again at area 0.
//
// In files: goal_menu.cpp (constructor, carousel, guide, course set-up), goal_run.cpp (the run's
// phases), goal_panels.cpp (acting record, panels, time changes). One controller runs at a time,
// so its work lives in g_goal.
#pragma once

#include "wq_types.h"

struct actor;
struct player_record;
struct task_header;

constexpr u32 goal_object_type = 0x71;
constexpr u32 goal_card_count = 5;
constexpr f32 goal_card_step = 210.0f;
constexpr s32 goal_menu_ready_frame = 5;        // confirm and cancel count from here
constexpr u32 goal_repeat_frames = 60;          // a held arrow latches the repeat after this
constexpr s32 goal_timer_cap = 215999;
constexpr u32 goal_counter_cap = 999;
constexpr s32 goal_intro_frames = 160;
constexpr s32 goal_end_frames = 5;
constexpr s32 goal_clear_min_frames = 180;      // the clear phase shows at least this, then waits for 0xF5
constexpr u32 goal_default_limit = 7200;        // a frame limit of 0 from damaged settings reads as this

// Round flags of the course run in g_event_flags.
enum : u32 {
    goal_flag_setup = 0xF0,
    goal_flag_intro_done = 0xF1,
    goal_flag_ended = 0xF2,
    goal_flag_content = 0xF4,     // the stage's script does its ending, then raises goal_flag_clear
    goal_flag_clear = 0xF5,
    goal_flag_tally_done = 0xF6,
};

// Course tables, by course 0..4.
extern const u16 goal_course_areas[goal_card_count];        // 1, 3, 5, 7, 9
extern const u16 goal_title_pictures[goal_card_count];
extern const u16 goal_course_pictures[goal_card_count];
extern const u16 goal_help_pictures[goal_card_count];

struct goal_card {
    f32 x;          // offset in the carousel, 0 for the centred card
    f32 scale;      // brightness, 0.3 .. 1.0
    s32 course;
};

struct goal_carousel {
    u8 repeat_dir;       // 0 none, 1 right, 2 left
    u8 repeat_count;
    s16 prev_card;
    s16 cur_card;
    s16 anim_frame;      // 0..10
    s16 anim_dir;        // 0 still, 1 to the right card, 2 to the left card
};

// A time change of course 4: the bonus of an extra life or the penalty of a hit.
struct goal_time_change {
    u32 state;           // 0 idle, 1 hold, 2 pay out
    f32 alpha;
    s32 counter;
    s32 pending;         // seconds still to pay
    s32 digit_picture;
};
enum : u32 { goal_change_idle = 0, goal_change_hold = 1, goal_change_pay = 2 };

struct goal_work {
    s16 menu_frame;      // 0..5
    u32 guide_done;
    s32 timer;           // frames of the run, at most goal_timer_cap
    s32 guide_timer;
    s32 step_timer;      // frames of the end, clear and tally phases
    s32 card;            // 0..4
    s32 variant;         // course variant of the selected card, 0..4
    u32 clear_stage;
    s32 tally_state;
    s32 prev_card;
    u32 continuation;    // event address where the script goes on after a course
    s16 continuation_section;
    u32 has_continuation;
};

extern goal_work g_goal;
extern goal_card g_goal_cards[goal_card_count];
extern s32 g_goal_card_count;                   // 5 in the menu, 0 in a run
extern goal_carousel g_goal_state;
extern s8 g_goal_last_card;                     // kept across the stage restart after a course
extern goal_time_change g_goal_bonus;
extern goal_time_change g_goal_penalty;

// Settings. Each reads the saved value as it is and keeps it to a value its tables can take.
u32 goal_limit(u32 course);                     // the course limit; 0 reads as goal_default_limit (courses 1..4)
s32 goal_variant_setting(u32 course);           // 0..4 (a stored 5, or anything above, reads as 4)
constexpr u32 goal_variant_setting_first = 0;   // g_drill_levels[first + course]

// The constructor and the menu.
void goal_controller_init(task_header* task);
void goal_menu_run(task_header* task);
void goal_carousel_reset(s32 last_card);
void goal_carousel_draw();
void goal_course_setup();

// The run.
void goal_run_setup(actor* controller);
void goal_intro_run(task_header* task);
void goal_course_run(task_header* task);
void goal_end_run(task_header* task);
void goal_clear_run(task_header* task);
void goal_tally_start(task_header* task);
void goal_tally_run(task_header* task);
void goal_calm_targets(s32 step_timer);

// Panels and time changes.
player_record* goal_acting_record();
void goal_score_panels_draw();
void goal_panel_draw(u32 kind, s32 value);
void goal_bonus_step(s32 amount, u32 start);
void goal_penalty_step(s32 amount, u32 start);
void goal_penalty_check();
void goal_time_changes_reset();
