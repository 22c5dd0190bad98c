// The common zombie's state table: 54 states by `state`. The states of the approach and attack
// live in zombie_approach.cpp and zombie_attack.cpp; the scripted entries, followers, riders
// and the weapon throw (12..21, 23, 24, 26..48 but not 22) are not built yet and go to one
// stand-in state that traces once and sends the zombie back to the approach.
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
void zombie_state_pending(actor* a);         // states not built yet
void zombie_attack_hit(actor* a);            // the chosen attack lands on the victim
