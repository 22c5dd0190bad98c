// Small screen services that stage, boss, front-end and mini-game code share: ASCII text in the
// game's picture font (centred, tinted, or in left-aligned lines), the bar that boss code fills
// and empties through one float, a task that repeats a sound cue, and the tiled backdrop shown
// while a stage starts.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr f32 hud_text_advance = 11.2f;     // pixels from one character to the next
constexpr f32 hud_text_scale = 0.7f;
constexpr f32 hud_text_line_height = 24.0f;
constexpr s32 hud_gauge_blink_frames = 120;

// The shared gauge: 1.0 full, 0.0 empty (the bar blinks, then goes), exactly -1.0 removes it.
extern f32 g_boss_gauge;

struct hud_gauge_task {
    task_header task;
    f32 x, y;
    f32 shown;
    f32 trail;      // the part just lost, falling slowly behind
    s32 blink;      // 0, or frames of the empty bar's blink + 1
};

struct hud_sound_repeat_task {
    task_header task;
    u32 cue;
    u16 remaining;
    u16 interval;
    u16 counter;
};

u32 hud_text_picture(char c);   // the picture of an ASCII character; 0 none (it only advances)
void hud_draw_text_centred(f32 x_offset, f32 y, const char* text);
void hud_draw_text_colored(f32 x_offset, f32 y, const char* text, f32 red, f32 green, f32 blue);
void hud_draw_text_lines(f32 x, f32 y, const char* text);   // a line feed returns to x, 24 pixels down

void hud_spawn_shared_gauge(f32 x, f32 y);   // centred on x, at y + 8; sets g_boss_gauge to 1.0
void hud_shared_gauge_run(task_header* task);

// Plays the cue now and count - 1 more times, one every interval frames (an interval of 0 is
// taken as 1); a count of 0 plays nothing and makes no task. A skip ends the pending plays.
void hud_sound_repeat(u32 cue, u16 count, u16 interval);
void hud_sound_repeat_run(task_header* task);

void hud_draw_tile_backdrop();   // 640 x 512 in 20 tiles of 128 x 128
