// The mission banner (event opcode 98): "MISSION" spelt letter by letter across the top of the
// screen, then the picture set's caption pair fading in under it, held, and everything fading
// out. The wave controller draws the same seven letters over its result.
//
// Main thread only; the banner is a task of its own and ends itself after its fade.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 mission_banner_wait_frames = 20;    // before the first letter
constexpr u32 mission_banner_letter_frames = 10;  // between two letters
constexpr u32 mission_banner_tick_cue = 0x836A9;  // each letter
constexpr u32 mission_banner_done_cue = 0x20000199;   // the seventh
constexpr f32 mission_banner_y = 120.0f;

struct mission_banner_work {
    u32 state;            // 0 wait, 1 letters, 2 caption in and held, 3 fade out
    f32 letters_alpha;
    f32 pictures_alpha;
    u32 picture_set;      // 0..mission_set_count - 1, checked when the banner is made
    u32 hold;             // frames the caption stays once all letters are up
    u32 last_letter;      // letters 0..last_letter are shown outside state 0
    u32 counter;
};

extern s32 g_wave_counter_shown;   // the wave display's number; the banner sets its set's value

// The task for a picture set and hold frames; null (traced) for a set outside the table or
// when the task heap is full.
task_header* mission_banner_start(u32 picture_set, u32 hold_frames);
void mission_banner_update(task_header* task);
// Letters 0..last (at most the seventh) at their places on row y.
void mission_banner_draw_letters(u32 last, f32 y, f32 alpha);
