// Special enemy A's state table: 21 states by the block's cur_state.
#include "enemy_a.h"

// Position is the contract here, because the reaction code writes bare state numbers into
// cur_state: a flinch that interrupted 8, the strike, resumes at 6, the return, and defeat state
// 20 picks event flag 31 instead of 17. Reordering rows would therefore redirect those jumps. Rows
// 0 and 3 share one function, as do 1 and 4.
const actor_state_fn enemy_a_state_table[enemy_a_state_count] = {
    enemy_a_state_appear,          // 0
    enemy_a_state_appear_hidden,   // 1
    enemy_a_state_appear_late,     // 2
    enemy_a_state_appear,          // 3
    enemy_a_state_appear_hidden,   // 4
    enemy_a_state_stalk,           // 5
    enemy_a_state_return,          // 6
    enemy_a_state_roar,            // 7
    enemy_a_state_strike,          // 8
    enemy_a_state_leap,            // 9
    enemy_a_state_title,           // 10
    enemy_a_state_withdraw,        // 11
    enemy_a_state_leap_wide,       // 12
    enemy_a_state_reenter,         // 13
    enemy_a_state_leap_in,         // 14
    enemy_a_state_dive,            // 15
    enemy_a_state_flinch,          // 16
    enemy_a_state_knockdown,       // 17
    enemy_a_state_defeat_first,    // 18
    enemy_a_state_defeat_second,   // 19
    enemy_a_state_defeat_last,     // 20
};
