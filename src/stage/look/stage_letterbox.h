// The letterbox bars and the stage phase. The phase is the stage's switch between scripted
// scenes and play: the bars leaving raise g_shot_allowed (the word targets take keys only
// while it is set) and the bars coming back clear it. The event script sets the phase; the
// letterbox task moves the bars and the phase on. Also the screen shade, a dark quad over the
// whole view.
#pragma once

#include "wq_types.h"

struct task_header;

// g_stage_phase values.
enum : u8 {
    stage_phase_bars_in_play = 0,   // bars in at once, shots on
    stage_phase_bars_leave = 1,     // bars slide out over 40 frames, shots on
    stage_phase_play = 2,           // no bars
    stage_phase_bars_come = 3,      // bars slide in over 40 frames, then shots off
    stage_phase_bars_shown = 4,     // bars in (hidden by stage flags 0x10 and 0x20)
    stage_phase_bars_scene = 5,     // bars in at once, shots off
    stage_phase_play_now = 6,       // no bars at once, shots on
    stage_phase_uncover = 7,        // back to the phase before the cover
    stage_phase_cover = 8,          // the whole view covered
};

constexpr u32 letterbox_model = 2421;
constexpr s32 letterbox_slide_frames = 40;
constexpr f32 letterbox_bar_y = 0.36f;        // view-space height of a bar that is in
constexpr f32 letterbox_slide_step = 0.0025f; // per slide frame
constexpr f32 screen_shade_depth = -0.5f;     // view-space z of the screen shade

extern u8 g_stage_phase_prev;   // the phase of the previous frame; kept across a cover

struct letterbox_work {
    s32 counter;   // slide frames out from the inner position
};

void stage_letterbox_task_start();
void stage_letterbox_run(task_header* task);
