// The common zombie's state table: 54 states by `state`. The approach and attack live in
// zombie_approach.cpp and zombie_attack.cpp, the deaths in zombie_death.cpp and zombie_falls.cpp,
// the scripted entries (12..32) in zombie_entry_*.cpp, the throw (33) with the held weapons and
// the followers, passengers and carried zombies (34..48) in zombie_follow*.cpp.
#pragma once

#include "actor_class.h"
#include "wq_types.h"

struct actor;

extern const actor_state_fn zombie_state_table[54];

// Runs the state of a->state; a state outside the table ends the zombie (traced).
void zombie_run_state(actor* a);

void zombie_state_approach(actor* a);        // 1
void zombie_state_close(actor* a);           // 2
void zombie_state_attack(actor* a);          // 3
void zombie_state_step_back(actor* a);       // 4
void zombie_state_wait(actor* a);            // 5
void zombie_state_leave(actor* a);           // 10
void zombie_state_hold(actor* a);            // 22
void zombie_state_leap_attack(actor* a);     // 52

// Scripted entries: a zombie's first seconds as its spawn data choreographs them.
void zombie_state_drop(actor* a);            // 12
void zombie_state_rise(actor* a);            // 13
void zombie_state_walk_timed(actor* a);      // 14
void zombie_state_walk_distance(actor* a);   // 15
void zombie_state_walk_to(actor* a);         // 16
void zombie_state_pose_timed(actor* a);      // 17
void zombie_state_pose_until(actor* a);      // 18
void zombie_state_hidden(actor* a);          // 19
void zombie_state_wait_flag(actor* a);       // 20
void zombie_state_motion_then(actor* a);     // 21
void zombie_state_grab(actor* a);            // 23
void zombie_state_staged_strike(actor* a);   // 24
void zombie_state_jump(actor* a);            // 26
void zombie_state_climb_out(actor* a);       // 27
void zombie_state_pounce(actor* a);          // 28
void zombie_state_on_carrier(actor* a);      // 29
void zombie_state_triggered_jump(actor* a);  // 30
void zombie_state_appear(actor* a);          // 31
void zombie_state_carrier_strike(actor* a);  // 32
// The weapon throw.
void zombie_state_throw(actor* a);           // 33
// Followers of a route character, passengers and zombies on a carrier.
void zombie_state_follow(actor* a);          // 34
void zombie_state_act(actor* a);             // 35
void zombie_state_act_flag(actor* a);        // 36
void zombie_state_hold_prop(actor* a);       // 37
void zombie_state_stand_by(actor* a);        // 38
void zombie_state_passenger(actor* a);       // 39
void zombie_state_walk_past(actor* a);       // 40
void zombie_state_walk_near(actor* a);       // 41
void zombie_state_wait_path(actor* a);       // 42
void zombie_state_cling(actor* a);           // 43
void zombie_state_tackle(actor* a);          // 44
void zombie_state_pause(actor* a);           // 45
void zombie_state_carrier_stand(actor* a);   // 46
void zombie_state_carrier_leap(actor* a);    // 47
void zombie_state_carrier_jump(actor* a);    // 48
void zombie_attack_hit(actor* a);            // the chosen attack lands on the victim
