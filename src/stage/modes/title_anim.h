// The stage title's animation: eight pictures (two lines of a title, each with a flash, a glow
// and a plate) fly in, flicker, settle and stretch away over 171 frames around two anchor
// points. Its state is static, so one title runs at a time; the title card resets it when it
// starts and draws one frame of it every update.
#pragma once

#include "wq_types.h"

constexpr u32 title_anim_piece_count = 8;
constexpr u16 title_anim_last_frame = 170;   // later frames draw nothing

struct title_anim_slot {
    f32 x, y;
    f32 scale_x, scale_y;
    u16 frame;        // slot 0's drives the whole animation
    u16 spare[2];
    f32 alpha;
    u16 phase;        // slot 0's: 1 after the fly-in, 2 after the fade, 3 after the flicker, 4 settled
};

struct title_anim_state {
    u16 pictures[title_anim_piece_count];   // P0..P7
    title_anim_slot slots[title_anim_piece_count];
};

extern title_anim_state g_title_anim;

// Every slot to x = y = 0, scale 1, alpha 1, frame and phase 0; then the fly-in's start
// scales (slot 0 1.5, 1 4.5, 2 2.0, 3 6.0) and the two plates hidden (alphas of 4 and 5 at 0).
void hud_stage_title_reset();
// One frame of the animation with the upper line anchored at (x1, y1) and the lower at
// (x2, y2), then the frame + 1 (held at its top, so a title left running stays empty).
void hud_stage_title_draw(f32 x1, f32 y1, f32 x2, f32 y2);
