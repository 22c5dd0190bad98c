// Stand-ins for the zombie states still being built: each sends the zombie back to the
// approach (zombie_state_pending). Each section goes when its states arrive.
#include "zombie_states.h"

// --- followers, passengers, carried zombies -----------------------------------------------
void zombie_state_follow(actor* a) { zombie_state_pending(a); }
void zombie_state_act(actor* a) { zombie_state_pending(a); }
void zombie_state_act_flag(actor* a) { zombie_state_pending(a); }
void zombie_state_hold_prop(actor* a) { zombie_state_pending(a); }
void zombie_state_stand_by(actor* a) { zombie_state_pending(a); }
void zombie_state_passenger(actor* a) { zombie_state_pending(a); }
void zombie_state_walk_past(actor* a) { zombie_state_pending(a); }
void zombie_state_walk_near(actor* a) { zombie_state_pending(a); }
void zombie_state_wait_path(actor* a) { zombie_state_pending(a); }
void zombie_state_cling(actor* a) { zombie_state_pending(a); }
void zombie_state_tackle(actor* a) { zombie_state_pending(a); }
void zombie_state_pause(actor* a) { zombie_state_pending(a); }
void zombie_state_carrier_stand(actor* a) { zombie_state_pending(a); }
void zombie_state_carrier_leap(actor* a) { zombie_state_pending(a); }
void zombie_state_carrier_jump(actor* a) { zombie_state_pending(a); }
