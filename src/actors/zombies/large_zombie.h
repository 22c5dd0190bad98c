// The large zombie (object type 0x31): kinds 22 to 25 in one class with one table of 36 states.
// It walks the ground, clings to the side walls and the ceiling, leaps between them and at the
// camera once a player's word timer has run out, and kinds 22 and 24 throw their own arms and
// grow them back. Its work fields are the record's `large` block (large_zombie_work.h).
//
// The class in files: large_zombie_life.cpp (constructor, update, hits, death and corpse),
// large_zombie_draw.cpp (draw hooks), large_zombie_moves.cpp and large_zombie_surfaces.cpp
// (movement, decision and surfaces), large_zombie_attacks.cpp, large_zombie_regrow.cpp and
// thrown_arm.cpp (attacks, arms), large_zombie_scripted.cpp (the scripted entries),
// large_zombie_states.cpp (the state table).
#pragma once

#include "actor_class.h"
#include "wq_types.h"

struct actor;
struct task_header;
struct bone_tree_node;

constexpr u32 large_zombie_object_type = 0x31;
constexpr s16 large_zombie_first_kind = 22;
constexpr s16 large_zombie_last_kind = 25;
constexpr s32 large_zombie_variant_count = 4;
constexpr s32 large_zombie_state_count = 36;
constexpr f32 large_zombie_gravity = 0.0544444f;

// behaviour_flags bits of the class.
enum : u32 {
    lz_second_lights = 0x1,
    lz_no_side_walls = 0x2,
    lz_translucent = 0x4,
    lz_regrow_from_zero = 0x8,       // kind 24
    lz_retreat_right = 0x10,
    lz_on_surface = 0x20,            // a wall or the ceiling
    lz_wall_a = 0x40,
    lz_wall_b = 0x80,
    lz_ceiling = 0x100,
    lz_surface_bits = 0x1e0,
    lz_leap_shot_proof = 0x200,
    lz_close_attack = 0x400,
    lz_hit_dealt = 0x800,
    lz_scripted_walk = 0x1000,
    lz_action_chosen = 0x2000,
    lz_landing_done = 0x4000,
    lz_offscreen_mark = 0x8000,
    lz_scripted_attack = 0x20000,
    lz_push_meshes = 0x80000,
    lz_push_bodies = 0x100000,
    lz_death_started = 0x200000,
    lz_hit_again = 0x400000,
    lz_uncounted_b = 0x800000,
    lz_uncounted = 0x1000000,
    lz_enraged = 0x2000000,
    lz_head_recover = 0x4000000,
    lz_arm_regrowing = 0x8000000,
    lz_mid_leap_cue = 0x10000000,
};

// flags bits with a meaning of this class (beside actor_record.h's).
enum : u32 {
    lz_flag_deflect = 0x100,         // shots give only the deflection feedback
    lz_flag_never_sever = 0x400,     // kind 24
    lz_flag_no_reaction = 0x2000,
    lz_flag_hold_frame = 0x4000,
    lz_flag_dead_body = 0x20000,
    lz_flag_vanish_after_hit = 0x2000000,
    lz_flag_dead = 0x4000000,
    lz_flag_retreating = 0x20000000,
};

// Class entry points.
void large_zombie_init(task_header* task);    // the constructor through the object type table
void large_zombie_update(task_header* task);
void large_zombie_apply_hits(actor* a);
void large_zombie_shot_feedback(actor* a, s32 player);
void large_zombie_draw(actor* a);
void large_zombie_draw_part(const bone_tree_node* node);
void large_zombie_draw_part_body(const bone_tree_node* node);
void large_zombie_draw_part_plain(const bone_tree_node* node);
void large_zombie_draw_hook();
void large_zombie_update_hit_position(actor* a);

extern const actor_state_fn large_zombie_state_table[large_zombie_state_count];
void large_zombie_run_state(actor* a);        // a state outside the table ends the zombie (traced)
void large_zombie_set_state(actor* a, s32 state);

// Ends and counts: each count falls once.
void large_zombie_release_victim(actor* a);
void large_zombie_mark_dead(actor* a);
void large_zombie_to_corpse(actor* a);
void large_zombie_remove(actor* a);           // leaves both counts and ends the actor
void large_zombie_uncount(actor* a);
void large_zombie_uncount_b(actor* a);

// Movement and decision.
void large_zombie_decide(actor* a);
u32 large_zombie_try_state(s32 state);        // the current large zombie; 1 when entered
u32 large_zombie_choose_victim(actor* a);
void large_zombie_stick_to_surface();
u32 large_zombie_snap_to_surface(f32 out[3]);
u32 large_zombie_probe_surface(f32 out[3]);
u32 large_zombie_find_side_wall(f32 side);
u32 large_zombie_find_ceiling(f32 side);
void large_zombie_step_effects(s32 kind);     // 70 landing, 80 end of a leap, 90 footsteps
s32 large_zombie_surface_index(const actor* a);   // 0 ground, 1 wall A, 2 wall B, 3 ceiling
s32 large_zombie_motion(const actor* a, u32 entry);   // the variant's motion row, entries 0..5

// Attacks and arms.
void large_zombie_attack_point(actor* a, f32 out[3]);
void large_zombie_attack_hit(actor* a);
void large_zombie_attack_record_set(actor* a);
u32 large_zombie_arm_regrowable(const actor* a);
s32 large_zombie_arm_to_throw(actor* a);
u32 large_zombie_arm_lost(const actor* a);
s32 large_zombie_knockoff_axis(const actor* a);

// States (0 and 35 do nothing).
void large_zombie_state_idle(actor* a);               // 0, 35
void large_zombie_state_stagger(actor* a);            // 1
void large_zombie_state_knockdown(actor* a);          // 2
void large_zombie_state_die(actor* a);                // 3
void large_zombie_state_corpse(actor* a);             // 4
void large_zombie_state_corpse_blink(actor* a);       // 5
void large_zombie_state_remove(actor* a);             // 6
void large_zombie_state_walk(actor* a);               // 7
void large_zombie_state_wait(actor* a);               // 8
void large_zombie_state_leap_attack(actor* a);        // 9, 12, 13
void large_zombie_state_retreat(actor* a);            // 10
void large_zombie_state_fall(actor* a);               // 11
void large_zombie_state_leap_to_surface(actor* a);    // 14, 15, 16
void large_zombie_state_head_recover(actor* a);       // 17
void large_zombie_state_scripted_walk(actor* a);      // 18
void large_zombie_state_scripted_motion(actor* a);    // 19
void large_zombie_state_scripted_leap(actor* a);      // 20
void large_zombie_state_path(actor* a);               // 21
void large_zombie_state_scripted_attack(actor* a);    // 22
void large_zombie_state_delayed_attack(actor* a);     // 23
void large_zombie_state_near_attack(actor* a);        // 24
void large_zombie_state_back_off(actor* a);           // 25
void large_zombie_state_leap_chain(actor* a);         // 26
void large_zombie_state_drop_attack(actor* a);        // 27
void large_zombie_state_wait_trigger(actor* a);       // 28
void large_zombie_state_regrow(actor* a);             // 29
void large_zombie_state_regrow_grow(actor* a);        // 30
void large_zombie_state_throw_arm(actor* a);          // 31
void large_zombie_state_climb_attack(actor* a);       // 32
void large_zombie_state_knockoff(actor* a);           // 33
void large_zombie_state_blink_in(actor* a);           // 34

// The thrown arm: an actor of its own with its own word; its trail copies fade behind it.
void thrown_arm_spawn(actor* thrower);
void thrown_arm_update(task_header* task);
void thrown_arm_state_fly(actor* arm);
void thrown_arm_state_shot(actor* arm);
void thrown_arm_hold_point(const actor* arm, f32 out[3]);
void thrown_arm_trail_spawn(actor* arm);
void thrown_arm_trail_update(task_header* task);
