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
void zombie_state_none(actor*) {}
constexpr s16 state_appear = 31;
} // namespace

void zombie_state_leave(actor* a) { zombie_remove(a); }

void zombie_state_pending(actor* a) {
    wqTrace("zombie: state %d is not built; back to the approach\n", s32(a->state));
    // A zombie that waited uncounted for its appearance is counted as it appears.
    if (a->state == state_appear && (a->aux_flags & zombie_aux_uncounted) && a->model.model_type != 9) {
        a->aux_flags &= ~zombie_aux_uncounted;
        ++g_enemy_count;
        ++g_enemy_count_b;
    }
    actor_set_state(a, 1);
}

#define P zombie_state_pending
const actor_state_fn zombie_state_table[54] = {
    zombie_state_none,         zombie_state_approach, zombie_state_close,     zombie_state_attack,
    zombie_state_step_back,    zombie_state_wait,     zombie_state_death,     zombie_state_sink,
    zombie_state_blink,        zombie_state_flung,    zombie_state_leave,     zombie_state_fall,
    P, P, P, P, P, P, P, P, P, P,                                                     // 12..21
    zombie_state_hold,                                                                // 22
    P, P,                                                                             // 23, 24
    zombie_state_burst,                                                               // 25
    P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P,             // 26..48
    zombie_state_none,         zombie_state_flung_half, zombie_state_legs,    zombie_state_leap_attack,
    zombie_state_rise_crawling,
};
#undef P

void zombie_run_state(actor* a) {
    actor_run_state(a, zombie_state_table, [](actor* z) { zombie_end_invalid(z, "state outside the state table"); });
}
