/*
 * Turns key and pad input into scene changes. An abort takes two steps: a poll or a direct request
 * raises g_abort_request through the latch, and scene_apply_abort later consumes it and switches
 * the scene. A start press has no such second step: scene_poll_start_skip switches in the same
 * call.
 */
#include "scene_abort.h"

#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_mode_select.h"
#include "stage_services.h"

u8 g_abort_allowed = 0;
u8 g_abort_latch = 1;
u32 g_title_skip = 0;
u32 g_mode_select_reset = 0;

namespace {
constexpr u32 start_bits = 0x80008;
constexpr u32 player0_start_bit = 0x8;
constexpr u32 start_cue = 0x121A9;

// The latch makes one held key combination raise one request: the first call spends it, and it is
// set again by a poll that finds the keys up or by a call while aborts are not allowed.
void abort_by_latch() {
    if (!g_abort_allowed) {
        g_abort_latch = 1;
    } else if (g_abort_latch) {
        g_abort_latch = 0;
        g_abort_request = 1;
    }
}
} // namespace

// Peeked, not taken: key_get_pressed reads 0 in the scenes that play themselves, and the
// abort must work there too.
u32 abort_keys_held(u32 player) {
    return (key_get_modifiers(player) & (key_mod_left_alt | key_mod_right_alt)) != 0 &&
                   key_peek_pressed(player) == abort_key_code
               ? 1
               : 0;
}

void scene_poll_abort_keys() {
    if (abort_keys_held(0) || abort_keys_held(1)) abort_by_latch();
    else g_abort_latch = 1;
}

void scene_request_abort() { abort_by_latch(); }

void scene_apply_abort() {
    if (!g_abort_request) return;
    g_abort_request = 0;
    game_request_reset();
    if (g_scene == scene_title) {
        scene_goto(scene_attract);
    } else {
        g_title_skip = 1;
        scene_goto(scene_title);
        g_mode_select_reset = 1;
    }
}

u32 start_pressed() {
    if ((g_pad_pressed & start_bits) == 0) return 0;
    // Player 0 wins when both press in the same frame: 0x80008 & 0x8 is non-zero, so the start
    // player is 0.
    g_start_player = (g_pad_pressed & player0_start_bit) ? 0 : 1;
    return 1;
}

void scene_poll_start_skip() {
    if (g_scene_timer <= 2) return;
    // Only the scenes it skips read the press, so that no other scene's start player changes.
    const bool skips = g_scene == scene_title || g_scene == scene_demo_play || g_scene == scene_timeline ||
                       g_scene == scene_attract || g_scene == scene_attract_2;
    if (!skips || !start_pressed()) return;
    sound_play_cue(start_cue);
    g_title_skip = 1;
    if (g_scene != scene_title) {
        game_request_reset();
        scene_goto(scene_title);
    }
}
