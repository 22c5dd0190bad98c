// Event opcode 105: the message the lessons' timed panel shows, and the panel's controls. A
// first operand other than 0 names the message (the script's opcode 106 waits for the panel to
// clear it); 0 takes a control word: 1 opens the panel, 0 closes it, 2 starts its countdown,
// 3 flips its digits. The panel itself (its task, drawing and countdown) belongs to the front
// end (frontend_services.h: event_message_panel_update); the words below are what the two
// share.
//
// Main thread only.
#pragma once

#include "wq_types.h"

constexpr u32 message_panel_group_a = 439;
constexpr u32 message_panel_group_b = 447;
constexpr u32 message_panel_group_mode7 = 466;   // game mode 7's own messages
constexpr s32 message_panel_countdown_start = 10800;   // three minutes
constexpr s32 message_panel_hold_start = 120;

enum : u32 {
    message_panel_close = 0,
    message_panel_open = 1,
    message_panel_signal = 2,    // the countdown runs
    message_panel_toggle = 3,    // the digits show or hide
};

extern u32 g_message_number;        // the message shown; 0 none
extern u32 g_message_panel_open;    // the panel is up (stage_services.h)
extern u32 g_message_panel_closing; // the script asked the panel to close
extern u32 g_message_panel_running; // the countdown runs (control 2)
extern u32 g_message_panel_digits;  // the countdown's digits show (control 3 flips it)
extern f32 g_message_panel_fade;    // the digits' alpha

// The control of opcode 105's second operand; values other than 0..3 do nothing.
void message_panel_control(u32 control);
