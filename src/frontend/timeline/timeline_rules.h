// The timeline scene's clock without a stage: the eleven marks, the ten instruction pictures,
// and what the clock does at each value (pictures, the pause, the camera hold, the gauge, the
// lives shown and the end).
#pragma once

#include "wq_types.h"

constexpr u32 timeline_mark_count = 11;
extern const s32 timeline_marks[timeline_mark_count];   // mark 5 is not used
constexpr s32 timeline_end_clock = 2280;                // mark 10
constexpr s32 timeline_camera_hold_clock = 60;

struct timeline_sprite_row {
    u32 picture;
    s32 frames;
    f32 x, y;
    u8 y_offset_mode;   // 1: the HUD's offset byte 10 added to y, 2: byte 11
};
constexpr u32 timeline_sprite_count = 10;
extern const timeline_sprite_row timeline_sprites[timeline_sprite_count];

enum : s8 { timeline_pause_keep = -1, timeline_pause_off = 0, timeline_pause_on = 1 };

// What one clock value does.
struct timeline_step {
    s32 sprite;          // the picture row to pop up, -1 none
    s8 pause;            // timeline_pause_*
    u8 hold_camera;
    u8 end;
    f32 gauge;           // percent, -1 not drawn
    s32 lives;           // lives shown from this value on, 0 unchanged
};
timeline_step timeline_step_at(s32 clock);
