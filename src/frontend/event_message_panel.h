// The timed panel of event opcode 105: a three-minute countdown on screen, numbered message
// pictures, a time penalty for every hit taken, players kept alive, and after time is up a
// closing sequence that raises g_message_panel_done for the script. The task, its work area and
// its update are declared in frontend_services.h; the words it shares with the opcode in
// message_panel_control.h.
//
// Main thread only.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 message_panel_message_count = 18;     // message numbers 0..17 have a picture row
constexpr u32 message_panel_penalty_picture = 3341;   // event_message_pictures.h
constexpr u32 message_panel_tick_cue = 0xB00A9;
constexpr u32 message_panel_stop_voice = 0x20000197;

// Message pictures by message number (0 none); one table for game mode 7, one for the others.
extern const u16 message_panel_pictures[message_panel_message_count];
extern const u16 message_panel_pictures_mode7[message_panel_message_count];
// The picture of a message number in the current game mode; 0 for none or a number outside the table.
u32 message_panel_picture(u32 message);

void event_countdown_draw(task_header* task);
void event_hit_penalty_update(task_header* task);
// A 30-frame fade of scene light 0's or 1's tint colour to `target` (other lights: nothing).
void event_light_fade_set(u32 light, f32 target);
