// What a paused game shows. The scene does not run while paused, so the last frame it drew is
// drawn again (render_replay.h), dimmed, under the pausing player's panel: 一時停止 and the keys
// that resume (the Pause key, and Space for keyboards without one).
//
// Main thread only.
#pragma once

#include "screen_rect.h"
#include "wq_types.h"

constexpr u8 pause_resume_key_code = 0x2C;   // Space: resumes on keyboards without a Pause key
constexpr f32 pause_dim_alpha = 0.5f;
constexpr f32 pause_panel_depth = 0.0006f;   // the panel's sprite depth; the dim lies just behind it

void pause_screen_open();            // the panel's picture group, loaded at once
void pause_screen_close();           // and unloaded
// The kept frame, the dim and player 1's panel for 1, player 0's for any other, placed clear of
// the word panels `words` (count of them) the kept frame shows.
void pause_screen_draw(s16 player, const screen_rect* words = nullptr, u32 count = 0);

// Where the pausing player's panel is centred. A word a player must type is never hidden, not
// even by the pause: the panel lies over its player's half of the screen, in the middle, unless
// that covers a word panel; then at the nearest height on that half, then anywhere across the
// screen, that covers none. Where every place covers one, in the middle of the player's half.
struct pause_panel_point {
    f32 x, y;
};
pause_panel_point pause_panel_place(s16 player, const screen_rect* words, u32 count);
