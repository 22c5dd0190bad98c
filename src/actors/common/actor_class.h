// The pattern every actor class follows, over the one actor record (actor_record.h):
// - a constructor, the object type's first update: stores g_current_actor (enemies also
//   g_current_enemy), checks what it reads from spawn_data before it indexes a table, sets the
//   model up with model_init (g_current_actor must already be the actor: model_init enters it
//   in g_target_table), sets radius, height, the draw hooks, state and step, counts an enemy
//   in g_enemy_count and g_enemy_count_b, and stores the class update;
// - a class update: current actor, the frame's hits, the state function of `state`, pos +=
//   vel, the model drawn and its clocks advanced, the view position and collision body, the
//   lists the class belongs to;
// - state functions: one per state, reading `step` for their sub-steps; a state that changes
//   `state` sets `step` to 0 in the same breath;
// - ending: counters subtracted once each (guarded by bits of aux_flags), claims and focus
//   entries freed, then actor_kill, which does not return.
#pragma once

#include "actor_record.h"
#include "task_tree.h"
#include "wq_types.h"

using actor_state_fn = void (*)(actor* a);

// Tasks run updates of task_header*; every actor record starts with its header.
inline actor* actor_of(task_header* task) { return reinterpret_cast<actor*>(task); }

// Sets a new state and restarts its sub-steps.
inline void actor_set_state(actor* a, s16 state) {
    a->state = state;
    a->step = 0;
}

// Runs the state function of a.state from a class's table; a state outside the table (damaged
// data) is reported through bad_state, which ends the actor, and 0 is returned.
template <u32 N>
u32 actor_run_state(actor* a, const actor_state_fn (&table)[N], void (*bad_state)(actor* a)) {
    if (a->state < 0 || u32(a->state) >= N || !table[a->state]) {
        bad_state(a);
        return 0;
    }
    table[a->state](a);
    return 1;
}

