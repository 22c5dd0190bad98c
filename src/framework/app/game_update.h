// Scene control and the game's part of every frame. The game runs one scene at a time; each
// frame game_update counts frames, reads the input, handles the pause key, runs the current
// scene's function (which walks that scene's task tree) and at its end applies a scene change
// requested during the frame. Also here: the game's start-up and shutdown, the system reset,
// the deferred full reset, the object-type handler table that spawn commands use, and the
// backup of option bytes around game mode 7.
//
// Main thread only.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 scene_route_rows = 6;
constexpr u32 object_type_count = 126;   // object type ids 0..0x7D
constexpr u32 game_option_backup_size = 9;
constexpr u16 pause_key_code = 72;       // the Pause key

extern s32 g_scene_request;              // scene to enter at the end of the frame, -1 none
extern u32 g_scene_change_held;          // 1 while a save message holds the change back
extern u16 g_paused;
extern s16 g_pause_player;               // the player whose key paused the game
extern u8 g_abort_request;               // set by the abort poll, served before the scene change
extern u16 g_route;                      // row of the scene route table
extern u16 g_route_b;                    // the word beside it, set with it
extern u32 g_full_reset_request;         // 1: the full reset runs at the next scene change
extern u32 g_stage_play_word;            // cleared at every scene change; 1 entering stage play in game mode 11
extern u8 g_start_with_demo;             // the start switch -demo: the boot splash goes on to the demo, once

// Working settings, applied from the system data by game_apply_settings.
extern u16 g_difficulty;
extern s32 g_start_lives;                // 1..5
extern s32 g_max_lives;
extern u8 g_drill_levels[14];            // working copy of the first option block
extern u8 g_boss_levels[14];             // working copy of the second

// The frame.
void game_init();                        // font, system data defaults, system reset; the splash first
void game_term();                        // mode-7 options back, then the system data saved when saving is on
void game_update();

// Scenes.
void scene_dispatch();                   // the current scene's function, then the credit prompt
void scene_request(s32 scene);           // the later request of a frame wins; 4 saves the system data at once
void scene_goto(s32 scene);              // the same, as the other subsystems call it
void scene_goto_next();                  // the route's next scene after the current one
void scene_request_reset();              // no request, no held change
void scene_apply_request();              // end of the frame: full reset, then the requested change
void game_request_reset();               // the full reset at the next scene change
u32 game_is_stage_playing();             // scene 6, state 2 and none of stage flags 0x1C
s32 scene_route_next(u32 route, u32 scene);   // the route table's entry; -1 outside the table

// Pause.
u32 game_pause_key_pressed();
void game_pause_step();
void game_pause_clear();

// Resets and settings.
void game_system_reset();                // start-up state of every framework layer
void game_apply_settings();              // working settings from the system data

// Object types. A spawn command takes its constructor through object_type_handler, which
// gives game_nop for an id outside the table, whatever the event data says.
struct object_type_entry {
    s32 id;                              // -1 ends a table
    task_update_fn constructor;
};
extern task_update_fn g_object_type_handlers[object_type_count];
extern const object_type_entry object_type_table[];
void object_type_handlers_fill(const object_type_entry* table);   // all game_nop, then the table's pairs
task_update_fn object_type_handler(u32 id);

// Option bytes around game mode 7: a stage of that mode plays with options of its own.
void game_options_backup();
void game_options_override();
void game_options_restore();
void game_override_options_mode7();      // backup and override, only in game mode 7
void game_restore_options_mode7();       // restore, only in game mode 7
u32 game_options_backup_held();

// Small helpers.
void game_nop(task_header* task);        // the default entry of handler tables
u32 app_return_zero();
// The point at t of a cubic Bezier curve over four 4-float control points (de Casteljau).
void math_bezier_point4(f32 out[4], const f32 control[16], f32 t);

// The platform status block: its ready word (1 after app_status_init) gates the mode-select
// menu; its mode word is 0 while the resource queue runs jobs to completion, 1 otherwise.
void app_status_init();
u32 app_is_ready();
void app_status_set_mode(u32 value);
u32 app_status_mode();
