/*
 * Holds the words the select's objects share, with the queries they make on stage states, keys and
 * the timer. Key queries test the pad words against the acting player's mask. The timer query also
 * writes: it pins the timer.
 */
#include "stage_select.h"

#include "game_state.h"
#include "keyboard_input.h"
#include "stage_services.h"

stage_select_words g_select = {};

namespace {

// Player 1's keys lie in the high half of the pad words.
u32 acting_mask(u32 pad_bit) {
    u32 mask = 0;
    if (g_active_player == 0 || g_active_player == 2) mask |= pad_bit;
    if (g_active_player == 1 || g_active_player == 2) mask |= pad_bit << 16;
    return mask;
}

} // namespace

u32 select_first_open_stage() {
    for (u32 s = 0; s < select_stage_count; ++s)
        if (g_stage_states[s] == select_stage_open) return s;
    return 0;
}

u32 select_any_played() {
    for (u32 s = 0; s < select_stage_count; ++s)
        if (g_stage_states[s] == select_stage_played) return 1;
    return 0;
}

u32 select_pressed(u32 pad_bit) { return (g_pad_pressed & acting_mask(pad_bit)) ? 1 : 0; }
u32 select_held(u32 pad_bit) { return (g_pad_held & acting_mask(pad_bit)) ? 1 : 0; }

u32 select_timer_hold_check() {
    if (g_select.timer >= select_timer_hold_below) return 0;
    g_select.timer = select_timer_hold;
    return 1;
}

void select_ring_set_angles() {
    const u32 front = g_stage < select_stage_count ? g_stage : 0;
    for (u32 j = 0; j < select_stage_count; ++j) {
        // With stage 2 in front, stage 3 gets 300 and stage 1, at j = 5, gets 60. A right turn
        // adds 24 steps of 2.5, bringing stage 3 to the front.
        const f32 a = -60.0f * f32(j);
        g_select.ring_angle[(front + j) % select_stage_count] = a < 0.0f ? a + 360.0f : a;
    }
}
