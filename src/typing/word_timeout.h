// The stage's one word time-out, and the players' one-shot shot signals. The time-out is
// reloaded whenever a word is put up or finished or a player is hit, runs down once a frame,
// and the enemies attack while it is out.
#pragma once

#include "wq_types.h"

constexpr s32 word_timeout_start = 600;          // frames, at program start
constexpr s32 word_timeout_floor = 120;          // mode 3 raises the time-out to this
constexpr u32 word_timeout_levels = 16;
constexpr u32 word_timeout_difficulties = 5;

extern s32 g_word_timeout;                       // frames left
extern f32 g_word_timeout_mode7_factor;          // game mode 7 plays with twice the time
extern u32 g_player_signal[2];

// Modes: 0 clear, 1 one frame down (not below 0), 2 reload from the difficulty and level,
// 3 at least 120; any other mode does nothing.
void target_word_timer_set(u32 mode);
u32 target_word_timer_expired();                 // 1 when the time-out is 0
s32 word_timeout_frames(u32 difficulty, s32 level);   // the table; out-of-range rows and levels are clamped

void player_signal_set(u32 player);
u32 player_signal_take(u32 player);              // 1 and cleared when raised, else 0; other players 0
