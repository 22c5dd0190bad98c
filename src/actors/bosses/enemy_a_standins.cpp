// Stand-ins for special enemy A's modules not built yet: each does the least its callers need
// and goes when its module arrives. One section per module group.
#include "enemy_a.h"

#include <cstddef>

#include "actor_record.h"
#include "task_tree.h"

// ---- Record, update, hits, phases, level and fence; body, legs and shutter
// (enemy_a_life.cpp, enemy_a_body.cpp)

enemy_a_block* g_enemy_a_block = nullptr;
actor* g_enemy_a_actor = nullptr;
const f32 enemy_a_phase_thresholds[enemy_a_phase_count] = {};
// Ends its object at once: no enemy A is made yet.
void enemy_a_init(task_header*) { task_end_current(); }
void enemy_a_update(task_header*) { task_end_current(); }
void enemy_a_end(actor*) { task_end_current(); }
enemy_a_block* enemy_a_block_of(actor*) { return nullptr; }
void enemy_a_take_hits(actor*) {}
void enemy_a_apply_hit(actor*, s32, s32) {}
s32 enemy_a_keep_inside_edge(const f32*, const f32*, f32*, f32) { return 1; }
void enemy_a_phase_check(actor*) {}
void enemy_a_adjust_level() {}
s32 enemy_a_level() { return 0; }
u32 enemy_a_reached(const actor*) { return 0; }
void enemy_a_draw_body(actor*) {}
s32 enemy_a_cosine_angle(f32, f32, f32, f32, f32) { return 0; }
s32 enemy_a_angle_approach(s32, s32 angle, f32) { return angle; }
s32 enemy_a_foot_mode(s32, s32) { return 0; }
void enemy_a_set_marks(s32) {}
u32 enemy_a_shutter_is_open(const enemy_a_block*) { return 0; }
u32 enemy_a_shutter_is_shut(const enemy_a_block*) { return 1; }

// ---- Appearances, title, dive, withdrawal, re-entry, leap-in (enemy_a_appear.cpp)

void enemy_a_state_appear(actor*) {}
void enemy_a_state_appear_hidden(actor*) {}
void enemy_a_state_appear_late(actor*) {}
void enemy_a_state_title(actor*) {}
void enemy_a_state_withdraw(actor*) {}
void enemy_a_state_reenter(actor*) {}
void enemy_a_state_leap_in(actor*) {}
void enemy_a_state_dive(actor*) {}
void enemy_a_fight_start(actor*, u32) {}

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
