/*
 * Turns a zombie's state number into the one function that acts for it. The handlers share nothing
 * here but the actor: a handler moves the zombie on by writing a new number into its state, which
 * the next lookup uses.
 */
#include "zombie_states.h"

#include "actor_record.h"
#include "actor_services.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "zombie.h"
#include "zombie_split.h"
#include "zombie_falls.h"
#include "zombie_death.h"

namespace {
// Fills slots 0 and 49, so a zombie in either state stays there until other code changes its
// state.
void zombie_state_none(actor*) {}
} // namespace

void zombie_state_leave(actor* a) { zombie_remove(a); }


// Position is the state number, so order matters: zombie_state_throw writes 15 and 26 as plain
// numbers and relies on finding walk_distance and jump there. An entry inserted midway would shift
// all later states.
const actor_state_fn zombie_state_table[54] = {
    zombie_state_none,             zombie_state_approach,       zombie_state_close,          zombie_state_attack,
    zombie_state_step_back,        zombie_state_wait,           zombie_state_death,          zombie_state_sink,
    zombie_state_blink,            zombie_state_flung,          zombie_state_leave,          zombie_state_fall,
    zombie_state_drop,             zombie_state_rise,           zombie_state_walk_timed,     zombie_state_walk_distance,
    zombie_state_walk_to,          zombie_state_pose_timed,     zombie_state_pose_until,     zombie_state_hidden,
    zombie_state_wait_flag,        zombie_state_motion_then,    zombie_state_hold,           zombie_state_grab,
    zombie_state_staged_strike,    zombie_state_burst,          zombie_state_jump,           zombie_state_climb_out,
    zombie_state_pounce,           zombie_state_on_carrier,     zombie_state_triggered_jump, zombie_state_appear,
    zombie_state_carrier_strike,   zombie_state_throw,          zombie_state_follow,         zombie_state_act,
    zombie_state_act_flag,         zombie_state_hold_prop,      zombie_state_stand_by,       zombie_state_passenger,
    zombie_state_walk_past,        zombie_state_walk_near,      zombie_state_wait_path,      zombie_state_cling,
    zombie_state_tackle,           zombie_state_pause,          zombie_state_carrier_stand,  zombie_state_carrier_leap,
    zombie_state_carrier_jump,     zombie_state_none,           zombie_state_flung_half,     zombie_state_legs,
    zombie_state_leap_attack,      zombie_state_rise_crawling,
};

void zombie_run_state(actor* a) {
    // State numbers can come straight from spawn data, as when an emptied thrower leaves in game
    // mode 3, so a byte such as 60 is caught only here.
    actor_run_state(a, zombie_state_table, [](actor* z) { zombie_end_invalid(z, "state outside the state table"); });
}
