// What the framework calls in the typing, words and scoring subsystem: the players, their
// word targets and the demo typist. Until those modules exist, typing_standins.cpp answers.
#pragma once

#include "wq_types.h"

// Players (0 or 1).
u32 player_signal_take(u32 player);             // 1 and the signal cleared when it was raised, else 0
void player_set_input_device(u32 player, u8 index, u8 kind);   // the player record's device bytes
u8 player_input_device_index(u32 player);       // 255: no device
u8 player_input_device_kind(u32 player);

// Word targets.
s32 target_get_player_lock(u32 player);         // the enemy slot the player is locked on, -1 none
void target_word_timer_set(u32 mode);           // 0 clear, 1 count down, 2 reload, 3 at least 120

// Typing.
void typing_player_flags_clear(u32 player);
u32 typing_player_autoplay_step(u32 player);    // one step of demo typing; 1 after 61 frames unlocked
