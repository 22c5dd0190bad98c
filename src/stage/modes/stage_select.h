// The stage select between story stages: four objects the script spawns at the head of stage 0's
// fight section, sharing the words below. The question (0x68) asks whether to go on; the ring
// (0x69) shows the six story stages turning to the one chosen; the controller (0x6a) reads the
// keys, and once a stage is confirmed starts it (stage_start_chosen) and points the script at
// it; the tally host (0x6b) opens the collection tally in game modes 1 and 11.
//
// The objects run in that order in the task walk; the controller holds g_enemy_count at 1 for
// as long as the select lasts, so the script's enemy wait is the select's end.
#pragma once

#include "wq_types.h"

struct task_header;

struct stage_select_words {
    s32 timer;             // frames; 720 when the question or the ring starts, held at 10 from frame 60
    u32 answer;            // 1 go on, 0 stop (the ending)
    u32 question_done;
    u32 ring_active;       // 0 once a stage is confirmed or the time is up
    u32 ring_time_up;
    u32 rotation;          // 0 none, 1 right, 2 left
    f32 step;              // the turn's frames: -24..24, 0 when still
    u32 shown_stage;       // the stage whose name is shown
    s32 delay;             // frames of the fade-in from the shade
    u32 phase;             // 0, then 2 once the choice is being decided
    s32 choice;            // -1 pending, 0 decided
    s32 tally_countdown;   // 0 none, 1 open the collection tally, -1 closing
    f32 ring_angle[6];     // degrees 0..360 by stage; 0 is the front
};
extern stage_select_words g_select;

constexpr u32 select_stage_count = 6;        // the story stages 0..5
constexpr s32 select_timer_start = 720;
constexpr s32 select_timer_hold_below = 660; // from frame 60 on
constexpr s32 select_timer_hold = 10;
constexpr s32 select_turn_frames = 24;
constexpr u32 select_rotate_right = 1;
constexpr u32 select_rotate_left = 2;
constexpr u32 select_stage_open = 0;
constexpr u32 select_stage_played = 1;
constexpr u32 select_stage_locked = 2;
constexpr u32 select_ending_stage = 6;       // answering No leads there, area 0

// Picture groups: the ring's (441) and the question's (442).
constexpr u32 select_ring_group = 441;
constexpr u32 select_question_group = 442;
// Pictures.
constexpr u32 select_stage_picture0 = 4090;  // 4090..4095 by stage
constexpr u32 select_name_picture0 = 3363;   // 3363..3368 by stage
constexpr u32 select_overlay_played = 3373;
constexpr u32 select_overlay_locked = 3361;
constexpr u32 select_question_text = 3992;
constexpr u32 select_answer_no = 3993;
constexpr u32 select_answer_yes = 3995;
constexpr u32 select_cursor_frame = 3996;
constexpr u32 select_cursor_hand = 3997;
constexpr u32 select_tally_prompt = 4061;
constexpr u32 select_tally_prompt_pressed = 4062;
constexpr u32 select_ring_base = 4069;
constexpr u32 select_title = 3371;

// Sound cues.
constexpr u32 select_cue_move = 0x3E16A9;
constexpr u32 select_cue_decide = 0x3416A9;
constexpr u32 select_cue_refuse = 0x1316A9;
constexpr u32 select_cue_leave = 0x500A9;
constexpr u32 select_cue_tally = 0x3016A9;

// The first stage in state 0 (open), 0 when none is.
u32 select_first_open_stage();
// 1 when some story stage is played in this run.
u32 select_any_played();
// The acting player's press of a key bit (keyboard_input.h's pad bits): player 0's while
// g_active_player is 0 or 2, player 1's while it is 1 or 2.
u32 select_pressed(u32 pad_bit);
u32 select_held(u32 pad_bit);
// The shared timer held at 10 once it is below 660 (60 frames after it started at 720):
// 1 from then on, when the confirm key counts.
u32 select_timer_hold_check();

// Object type constructors.
void stage_question_init(task_header* task);      // 0x68
void stage_ring_init(task_header* task);          // 0x69
void stage_ring_control_init(task_header* task);  // 0x6a
void stage_tally_host_init(task_header* task);    // 0x6b
void stage_tally_host_reset(task_header* task);   // its first state; the extras view returns there

// The ring's angles with g_stage at the front, set exactly (the ring's start, a turn's end).
void select_ring_set_angles();

// The chosen stage's start: flags, typing level, per-stage counts, the stage's sound bank,
// camera paths, motion sets and collision, with g_stage (and g_area) set.
void stage_start_chosen();
// A start of stage 4: its play counters in the user data and the passwords they award.
void stage_count_stage4_play();

// The play counters of stage 4 in the user data (bytes, saturating at 255).
constexpr u32 user_data_stage4_plays_arcade = 0x3A2A;   // game mode 0
constexpr u32 user_data_stage4_plays_story = 0x3A2B;    // game modes 1, 7 and 11
