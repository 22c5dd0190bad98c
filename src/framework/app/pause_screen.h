// What a paused game shows. The scene does not run while paused, so the last frame it drew is
// drawn again (render_replay.h), dimmed, under the pausing player's panel: 一時停止 and the keys
// that resume (the Pause key, and Space for keyboards without one).
//
// Main thread only.
#pragma once

#include "wq_types.h"

constexpr u8 pause_resume_key_code = 0x2C;   // Space: resumes on keyboards without a Pause key
constexpr f32 pause_dim_alpha = 0.5f;

void pause_screen_open();            // the panel's picture group, loaded at once
void pause_screen_close();           // and unloaded
void pause_screen_draw(s16 player);  // the kept frame, the dim and player 1's panel for 1, player 0's for any other
