// Stand-ins for stage-play modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_record.h"
#include "actor_registry.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "stage_services.h"

s8 g_course = 0;
u8 g_round_mark = 0;   // the modes that save on it are not built yet
u32 g_opponent_ids[7] = {};
u16 g_mode3_signal = 0;   // game mode 3's stage play is not built yet


u32 zombie_near_count() { return 0; }

void pause_debug_values_init() {}
void pause_debug_print(s32) {}


void stage_object_standin(task_header*) { task_end_current(); }


// The camera's view of the stage: no enemies, the first route.
u32 g_enemy_count = 0;
u32 g_enemy_count_b = 0;
u32 g_player_targeted[2] = {};

// ---------------------------------------------------------------------------------------
// No claims, no carrier.
u32 g_offscreen_attacker = 0;
actor* g_current_enemy = nullptr;
actor_ref g_carrier = {};
