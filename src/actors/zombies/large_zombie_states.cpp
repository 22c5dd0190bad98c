// The large zombie's state table: 36 states by `state`.
#include "large_zombie.h"

#include "actor_record.h"
#include "wq_kernel.h"

// The position of a row is the state number, so rows can't be reordered or dropped without
// renumbering. Several states share a handler: 9, 12 and 13 the leap attack, 14 to 16 the leap to
// a surface. A raised large_zombie_state_count without a matching row would leave a null pointer
// at the end.
const actor_state_fn large_zombie_state_table[large_zombie_state_count] = {
    large_zombie_state_idle,               // 0
    large_zombie_state_stagger,            // 1
    large_zombie_state_knockdown,          // 2
    large_zombie_state_die,                // 3
    large_zombie_state_corpse,             // 4
    large_zombie_state_corpse_blink,       // 5
    large_zombie_state_remove,             // 6
    large_zombie_state_walk,               // 7
    large_zombie_state_wait,               // 8
    large_zombie_state_leap_attack,        // 9
    large_zombie_state_retreat,            // 10
    large_zombie_state_fall,               // 11
    large_zombie_state_leap_attack,        // 12
    large_zombie_state_leap_attack,        // 13
    large_zombie_state_leap_to_surface,    // 14
    large_zombie_state_leap_to_surface,    // 15
    large_zombie_state_leap_to_surface,    // 16
    large_zombie_state_head_recover,       // 17
    large_zombie_state_scripted_walk,      // 18
    large_zombie_state_scripted_motion,    // 19
    large_zombie_state_scripted_leap,      // 20
    large_zombie_state_path,               // 21
    large_zombie_state_scripted_attack,    // 22
    large_zombie_state_delayed_attack,     // 23
    large_zombie_state_near_attack,        // 24
    large_zombie_state_back_off,           // 25
    large_zombie_state_leap_chain,         // 26
    large_zombie_state_drop_attack,        // 27
    large_zombie_state_wait_trigger,       // 28
    large_zombie_state_regrow,             // 29
    large_zombie_state_regrow_grow,        // 30
    large_zombie_state_throw_arm,          // 31
    large_zombie_state_climb_attack,       // 32
    large_zombie_state_knockoff,           // 33
    large_zombie_state_blink_in,           // 34
    large_zombie_state_idle,               // 35
};

// Serves states 0 and 35. It does nothing, so a zombie in either stays there until something
// outside the handler changes its state.
void large_zombie_state_idle(actor*) {}

// The range check runs on the full s32 before the cast to s16; cast first, 65543 would wrap to 7
// and pass as a walk. A refused state leaves the current one running.
void large_zombie_set_state(actor* a, s32 state) {
    if (state < 0 || state >= large_zombie_state_count) {
        wqTrace("large zombie: state %d refused\n", state);
        return;
    }
    actor_set_state(a, s16(state));
}

namespace {
// Handed to actor_run_state for a state that has no row, since a->state can hold a value that did
// not pass through large_zombie_set_state.
void bad_state(actor* a) {
    wqTrace("large zombie: state %d outside the table; the zombie ends\n", a->state);
    large_zombie_remove(a);
}
} // namespace

void large_zombie_run_state(actor* a) { actor_run_state(a, large_zombie_state_table, bad_state); }
