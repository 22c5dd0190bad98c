/*
 * Gives the shared game-state words their storage and the values they hold until game_system_reset
 * runs.
 */
#include "game_state.h"

u32 g_scene = 0;
u32 g_scene_state = 0;
u32 g_game_mode = 0;
u32 g_stage = 0;
u16 g_area = 0;
u32 g_frame_count = 0;
s16 g_typing_level = 0;
u32 g_stage_frame_count = 0;
u32 g_frame_count_b = 0;
u32 g_scene_timer = 0;
// Zero only until the system reset sets 3.
u32 g_stage_flags = 0;
u16 g_area_resume = 0;
s16 g_player_count = 0;
s16 g_typist_count = 0;
s32 g_active_player = -1;
