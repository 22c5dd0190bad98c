// Mini game 13's rules without a stage: which entries are still usable in a round (the theme's
// 79 words until their text has been shot once), how many zombies may stand, the turn's time
// and the computer's chances. minigame13_game.cpp runs them.
#pragma once

#include "wq_types.h"

constexpr s32 minigame13_theme_words = 80;     // entry 0 the theme, 1..79 its words
constexpr s32 minigame13_round_words = 30;     // valid words that end a round undecided
constexpr s32 minigame13_no_valid_frames = 9;  // frames of a turn without a valid zombie

// One byte per entry: 0 usable, 1 not. Entries from 80 up are never usable.
struct minigame13_used {
    u8* bytes;     // count bytes (task heap)
    s32 count;
};
void minigame13_used_reset(minigame13_used& u);
// Marks every entry 1..count-1 whose text equals the text of entry `shot` (byte-wise), by the
// list's text getter; returns how many entries were marked.
using minigame13_text_fn = const char* (*)(s32 entry);
s32 minigame13_used_mark(minigame13_used& u, s32 shot, minigame13_text_fn text_of);
u32 minigame13_usable(const minigame13_used& u, s32 entry);   // 0 outside the table
// A zombie's word counts when it has an entry (owner value not 0) that is still usable.
u32 minigame13_valid(const minigame13_used& u, s32 owner);
// The word-target hook: k valid zombies on the stage, and whether the asking actor carries
// the only one.
u32 minigame13_available(const minigame13_used& u, s32 entry, s32 valid_count, u32 asker_holds_the_valid_one);

s32 minigame13_wait_limit(s32 words_played);
f32 minigame13_perfect_round_chance(s32 rounds_played, s32 level);
f32 minigame13_valid_pick_chance(s32 words_played);
f32 minigame13_turn_frames(s32 level, s32 words_played);
