// The extras screen of stage play: state 17 awards a cleared stage's new extras and, when
// there are any, opens the tally that state 18 runs: the stage's board with its marks (the new
// ones pulsing), then, when the tally reached a milestone, that milestone's bonus page. Each
// page waits for a confirm of its own.
#pragma once

#include "wq_types.h"

struct task_header;

// The tally task's own fields.
struct extra_tally_work {
    u32 frame;
    u32 stage;   // 0..5
    u32 phase;   // 0 board, 1 and 2 bonus page, 3 done
    u32 total;   // extras collected over all stages
};

extern task_header* g_extra_tally_root;

void extra_resources_load();
void extra_resources_release();

// The board of stage s (0..5; others draw nothing) with total t.
void extra_draw_stage_view(u32 stage, u32 total, u32 frame);
// Caption 0..3 with, when digit >= 0, that digit after it.
void extra_draw_caption(u32 caption, s32 digit);
// The bonus page of milestone 1..6; others draw nothing.
void extra_draw_bonus(u32 milestone);
void extra_draw_stage_title(u32 stage);
// The board, captions and title lie over the screen's menu panel, which is drawn nearest and
// opaque: between these two calls sprites go to a later layer without the depth test.
void extra_over_panel_begin();
void extra_over_panel_end();
// The screen's panel, behind the host who stands before it.
void extra_draw_panel(u32 panel);

void extra_tally_root_setup(task_header* task);
void extra_tally_update(task_header* task);
