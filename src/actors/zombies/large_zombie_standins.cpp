// Stand-ins for the large zombie's modules not built yet: each does the least its callers need
// and goes when its module arrives. One section per module group.
#include "large_zombie.h"

#include "actor_record.h"
#include "task_tree.h"

// ---- Attacks, arms and the scripted entries (large_zombie_attacks/regrow/scripted.cpp, thrown_arm.cpp)

// Without the attack tables a leap attack keeps the record its slot holds.
void large_zombie_attack_point(actor*, f32* out) { out[0] = out[1] = out[2] = 0.0f; }
u32 large_zombie_arm_regrowable(const actor*) { return 0; }
s32 large_zombie_arm_to_throw(actor*) { return 0; }
u32 large_zombie_arm_lost(const actor*) { return 0; }
s32 large_zombie_knockoff_axis(const actor*) { return 0; }
void thrown_arm_update(task_header*) { task_end_current(); }
void thrown_arm_hold_point(const actor*, f32* out) { out[0] = out[1] = out[2] = 0.0f; }
void thrown_arm_trail_update(task_header*) { task_end_current(); }
void large_zombie_attack_hit(actor*) {}
void large_zombie_attack_record_set(actor*) {}
void large_zombie_state_leap_attack(actor*) {}
void large_zombie_state_retreat(actor*) {}
void large_zombie_state_near_attack(actor*) {}
void large_zombie_state_regrow(actor*) {}
void large_zombie_state_regrow_grow(actor*) {}
void large_zombie_state_throw_arm(actor*) {}
void large_zombie_state_climb_attack(actor*) {}
void large_zombie_state_knockoff(actor*) {}
void large_zombie_state_scripted_walk(actor*) {}
void large_zombie_state_scripted_motion(actor*) {}
void large_zombie_state_scripted_leap(actor*) {}
void large_zombie_state_path(actor*) {}
void large_zombie_state_scripted_attack(actor*) {}
void large_zombie_state_delayed_attack(actor*) {}
void large_zombie_state_leap_chain(actor*) {}
void large_zombie_state_drop_attack(actor*) {}
void large_zombie_state_wait_trigger(actor*) {}
void large_zombie_state_blink_in(actor*) {}
void thrown_arm_spawn(actor*) {}
void thrown_arm_state_fly(actor*) {}
void thrown_arm_state_shot(actor*) {}
void thrown_arm_trail_spawn(actor*) {}
