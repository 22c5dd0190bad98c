// The shared game-state words that every subsystem reads: which scene runs, its state, the
// game mode and the stage. Scene control owns the changes; everyone else reads them.
#pragma once

#include "wq_types.h"

// Scene ids.
enum : u32 {
    scene_title = 3,
    scene_mode_select = 4,
    scene_demo_play = 5,
    scene_stage_play = 6,
    scene_game_over = 7,
    scene_rankings = 8,
    scene_timeline = 9,
    scene_attract = 10,
    scene_attract_2 = 11,
    scene_options = 12,
    scene_keep_tree = 14,      // entered without freeing the task tree or the resources
    scene_splash = 15,
    scene_password = 16,
    scene_rank_screens = 17,
    scene_pass_through = 18,   // goes on to the route's next scene in the frame it is entered
    scene_id_count = 19,       // ids from here on run no scene function
};

extern u32 g_scene;         // current scene id
extern u32 g_scene_state;   // the scene's own state counter; 0 when a scene starts
extern u32 g_game_mode;     // 0..12, chosen on the mode-select screen
extern u32 g_stage;         // stage id; also selects the stage's event table
extern u16 g_area;          // area inside the stage
extern u32 g_frame_count;   // +1 every game frame
extern s16 g_typing_level;  // 0..15: word values, word time-outs and enemy behaviour follow it

// Frame counters: +1 at every game update. The system reset zeroes all three; the stage code
// also zeroes g_stage_frame_count (stage starts) and g_frame_count_b (stage resets).
extern u32 g_stage_frame_count;
extern u32 g_frame_count_b;
extern u32 g_scene_timer;    // per-scene frame counter, set by each scene at its entry
extern u32 g_stage_flags;    // presentation bits: 0x1 view ready, 0x2 players may join, 0x8 and 0x10
                             // hide the HUD, 0x4/0x8/0x10 stop the stage counting as playing
extern u16 g_area_resume;    // area that a stage resumes at
extern s16 g_player_count;   // players taking part in the stage; 0 in the attract scenes
extern s16 g_typist_count;   // players typing
extern s32 g_active_player;  // -1 none, 0 or 1 the one playing alone, 2 both
