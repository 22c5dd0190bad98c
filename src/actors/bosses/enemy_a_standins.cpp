// Stand-ins for special enemy A's modules not built yet: each does the least its callers need
// and goes when its module arrives. One section per module group.
#include "enemy_a.h"

#include <cstddef>

#include "actor_record.h"
#include "task_tree.h"

// ---- Stalking, strike and leaps; reactions and defeats (enemy_a_fight.cpp, enemy_a_reactions.cpp)

s32 g_enemy_a_roll = 0;
const s8 enemy_a_advance_chance[16] = {};
const f32 enemy_a_leap_factor[16] = {};
void enemy_a_state_stalk(actor*) {}
void enemy_a_state_return(actor*) {}
void enemy_a_state_roar(actor*) {}
void enemy_a_state_strike(actor*) {}
void enemy_a_state_leap(actor*) {}
void enemy_a_state_leap_wide(actor*) {}
void enemy_a_state_flinch(actor*) {}
void enemy_a_state_knockdown(actor*) {}
void enemy_a_state_defeat_first(actor*) {}
void enemy_a_state_defeat_second(actor*) {}
void enemy_a_state_defeat_last(actor*) {}
void enemy_a_defeat_of_phase(actor*) {}
