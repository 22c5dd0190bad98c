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
    scene_splash = 15,
};

extern u32 g_scene;         // current scene id
extern u32 g_scene_state;   // the scene's own state counter; 0 when a scene starts
extern u32 g_game_mode;     // 0..12, chosen on the mode-select screen
extern u32 g_stage;         // stage id; also selects the stage's event table
