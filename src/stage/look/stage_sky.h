// The stage's sky: a dome or backdrop model drawn around the eye of the displayed camera every
// frame, chosen by the event script (sky kind and mode) and optionally lit by a light of its
// own. The stage, attract, ending and title roots start it; it lives with their task tree.
#pragma once

#include "wq_types.h"

struct task_header;

// One row per sky kind.
struct sky_row {
    s16 model;
    s16 second_model;   // drawn at the eye without turn or scale; 0 none
    f32 height;         // added to the eye's height
    s32 turn_step;      // angle16 per frame
    s32 start_angle;
};
constexpr u32 sky_kind_count = 12;
extern const sky_row sky_table[sky_kind_count];

enum : u32 {
    sky_mode_off = 0,
    sky_mode_turning = 1,
    sky_mode_still = 2,   // drawn, but neither turned nor scrolled
};

extern u32 g_sky_kind;           // row of sky_table; a kind past the table draws nothing
extern u32 g_sky_mode;
extern u32 g_sky_kind_prev;      // the kind of the previous frame
extern u32 g_sky_light_on;       // 1: kind 8 is drawn under the sky light
extern f32 g_sky_light_colour[3];
extern f32 g_sky_light_alpha;

struct sky_work {
    s32 angle;
    u32 raise_pending;   // a scrolled v reached the bottom: every v goes up by 3 before the next step
};

void stage_sky_task_start();     // angle 0, kind 0, mode turning
void stage_sky_run(task_header* task);

// One step of a view-fixed sky's texture scroll on checked model data of `size` bytes: every
// whole vertex's v goes down by 0.005, after a raise of 3.0 when asked. Returns 1 when some v
// has reached -2.995 or below.
u32 sky_scroll_texture(u8* model, u32 size, u32 raise);
