/*
 * Answers per-frame questions about the running scene from the global scene, mode and pad state,
 * and keeps no state of its own.
 */
#include "scene_tests.h"

#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "stage_services.h"

namespace {
constexpr u32 start_bits[2] = { 0x8, 0x80000 };
constexpr u32 confirm_bits[2] = { 0xC, 0xC0000 };
constexpr u32 confirm_either = 0xC000C;
constexpr u32 stage_state_ending = 8;
} // namespace

u32 input_start_pressed(s32 player) {
    if (player != 0 && player != 1) return 0;
    if (g_scene != scene_mode_select) return g_pad_pressed & start_bits[player];
    // With both pair flags set, either player's bits confirm for both: a press of 0x40000 is
    // non-zero for player 0 too, while confirm_bits[0] = 0xC alone would mask it out.
    const u32 mask = g_pair_start_flags[0] && g_pair_start_flags[1] ? confirm_either : confirm_bits[player];
    return g_pad_pressed & mask;
}

u32 scene_is_autoplay() {
    switch (g_scene) {
    case scene_demo_play:
    case scene_timeline:
    case scene_attract:
    case scene_attract_2:
        return 1;
    case scene_stage_play:
        return g_scene_state == stage_state_ending ? 1 : 0;
    default:
        return 0;
    }
}

void frame_request_skip_flip() { frame_skip_flip(); }
