// Stand-ins for the large zombie's modules not built yet: each does the least its callers need
// and goes when its module arrives. One section per module group.
#include "large_zombie.h"

#include "actor_record.h"
#include "task_tree.h"

// ---- Body, hits, death, movement and surfaces (large_zombie_life/draw/moves/surfaces.cpp)

// Ends its object at once: no large zombie is made yet.
void large_zombie_init(task_header*) { task_end_current(); }
void large_zombie_update(task_header*) { task_end_current(); }
void large_zombie_shot_feedback(actor*, s32) {}
void large_zombie_draw_part(const bone_tree_node*) {}
void large_zombie_draw_part_body(const bone_tree_node*) {}
void large_zombie_draw_part_plain(const bone_tree_node*) {}
void large_zombie_draw_hook() {}
void large_zombie_remove(actor*) { task_end_current(); }
u32 large_zombie_try_state(s32) { return 0; }
u32 large_zombie_choose_victim(actor*) { return 0; }
void large_zombie_stick_to_surface() {}
u32 large_zombie_snap_to_surface(f32*) { return 0; }
u32 large_zombie_probe_surface(f32*) { return 0; }
u32 large_zombie_find_side_wall(f32) { return 0; }
u32 large_zombie_find_ceiling(f32) { return 0; }
void large_zombie_step_effects(s32) {}
s32 large_zombie_surface_index(const actor*) { return 0; }
s32 large_zombie_motion(const actor*, u32) { return 0; }
void large_zombie_apply_hits(actor*) {}
void large_zombie_draw(actor*) {}
void large_zombie_update_hit_position(actor*) {}
void large_zombie_release_victim(actor*) {}
void large_zombie_mark_dead(actor*) {}
void large_zombie_to_corpse(actor*) {}
void large_zombie_uncount(actor*) {}
void large_zombie_uncount_b(actor*) {}
void large_zombie_decide(actor*) {}
void large_zombie_state_stagger(actor*) {}
void large_zombie_state_knockdown(actor*) {}
void large_zombie_state_die(actor*) {}
void large_zombie_state_corpse(actor*) {}
void large_zombie_state_corpse_blink(actor*) {}
void large_zombie_state_remove(actor*) {}
void large_zombie_state_head_recover(actor*) {}
void large_zombie_state_walk(actor*) {}
void large_zombie_state_wait(actor*) {}
void large_zombie_state_fall(actor*) {}
void large_zombie_state_leap_to_surface(actor*) {}
void large_zombie_state_back_off(actor*) {}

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
