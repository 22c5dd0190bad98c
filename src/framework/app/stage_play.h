// The stage-play scene (scene 6): a state machine over g_scene_state whose 19 states are the
// entries of stage_state_table. The framework's own states are set-up (0), restart (1),
// running (2), the continue start and countdown (3, 4), the stage clear and what follows it
// (5, 6), and the game-over look and the way to the results (9, 10); the others belong to
// the stage play, the typing results and the front end. Here too: the stage start, one stage
// frame, the stage tree's set-up and the typing-level step.
//
// Main thread only.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 stage_state_count = 19;
constexpr u32 stage_setup_wait_frames = 30;
constexpr s32 continue_counter_start = 0x9FFF;   // digit 9; the digit is the counter / 4096
constexpr s32 continue_counter_step = 45;        // per frame while both players are out
constexpr u32 typing_level_period = 1800;        // frames between two raises of the level
constexpr s16 typing_level_max = 15;
constexpr u32 course_step_count = 10;            // the continue-mode course table

// Stage-play states the framework enters by number.
enum : u32 {
    stage_state_setup = 0,
    stage_state_restart = 1,
    stage_state_running = 2,
    stage_state_continue_start = 3,
    stage_state_continue_countdown = 4,
    stage_state_cleared = 5,
    stage_state_after_clear = 6,
    stage_state_ending = 7,
    stage_state_game_over_look = 9,
    stage_state_leave = 10,
    stage_state_results = 11,
    stage_state_course_final = 15,
    stage_state_extras = 17,
};

extern task_header* g_stage_root;        // the stage tree's root
extern s32 g_continue_counter;
extern u32 g_continue_change[2];         // raised by whoever changes a player's credits mid-countdown
extern s32 g_typing_level_delta;         // pending change of the typing level
extern u32 g_play_timer_on;
extern u32 g_play_time;                  // frames of the run while the clock is on
extern u8 g_player_countdown[2];         // per-player frame counters, counted down each stage frame
extern u32 g_next_stage;                 // story play: the stage that follows the cleared one
extern u16 g_next_area;                  // the area that stage starts at when chosen; 0 (its first) after a clear
extern u32 g_run_stage_count;           // 1-based: the stage at which the last versus run ended
extern s16 g_player_count_seen;          // the counts the level step last saw: a change is a join or a leave
extern s16 g_typist_count_seen;

void stage_play_scene_step();            // the entry of stage_state_table for g_scene_state
void game_start_stage(task_header** root, u32 mode);   // mode 1 shows the loading backdrop first
void game_run_stage_frame(task_header* root);
void game_set_stage_counters();          // every run start
void stage_root_init(task_header* root); // the set-up function of a stage tree
// Queues the model groups the mini games' areas draw: the shot and hit effects, the props and
// sparks, the large zombies and the crates (not resident in the hub's mode).
void stage_request_minigame_models();
void game_typing_level_step();

// Stage picture group by stage id, -1 none; the course table's stage and area (false outside it).
s32 stage_picture_group(u32 stage);
bool course_step(u32 course, u16* stage, u16* area);
