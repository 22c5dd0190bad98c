// Awarded passwords: a result screen (a stage's end, the ending, the game over, the versus and
// mini-game results) records the code it awards, loads the board's pictures, and shows the
// code letter by letter on a board that fades in, holds until the player confirms, and fades
// out.
#pragma once

#include "wq_types.h"

constexpr s32 password_none = -1;
constexpr s32 password_fade_frames = 30;
constexpr u32 password_confirm_bits = 0xC000C;   // either player's confirm

extern s32 g_password_awarded;   // the awarded code's index, password_none when none
extern s32 g_password_fade;      // the board's frame counter

// Records the code as the awarded one unless what it opens is open already
// (password_content_unlocked); any other awarded code is replaced.
void password_award(s32 index);
u32 password_is_awarded(s32 index);   // 1 when the awarded code is this one
void password_sprites_load();         // loads the board's pictures (waits for them); the board starts from its first frame
void password_sprites_release();      // forgets the awarded code and queues the pictures' unload
// One frame of the board showing the awarded code; 1 once it has faded out (and at once when
// no code is awarded, so that a caller never waits on a board it cannot see), else 0. The
// callers pass 0 or the awarded index: the board always shows the awarded code.
u32 password_draw_awarded(u32 argument);
