// The skip prompt (object type 0x63): while the event script offers a skip, a blinking "SKIP"
// shows, and a player's start press cuts the running scripted sequence short: the stage
// camera's path ends where it is, the script's skippable waits pass, captions and sound
// repeats stop. It runs until the first skip.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 skip_prompt_picture = 676;
constexpr u32 skip_prompt_blink_period = 60;   // frames of g_frame_count
constexpr u32 skip_prompt_blink_shown = 45;    // the first 45 of every 60 show the prompt

extern u8 g_skip_request;       // a player asked to skip; set by the player tasks, cleared here
extern u32 g_skip_prompt_used;  // 1 from a skip to the prompt's last frame, the frame after it

void hud_skip_prompt_start(task_header* task);   // the object type's constructor
void hud_skip_prompt_run(task_header* task);
void hud_skip_prompt_done(task_header* task);
