/*
 * Storage for the shared game-state words; scene 0 is none of the listed scene ids.
 */
#include "game_state.h"

u32 g_scene = 0;
u32 g_scene_state = 0;
u32 g_game_mode = 0;
u32 g_stage = 0;
