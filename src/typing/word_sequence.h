// Word targets that carry more than one prompt: a word chain (up to 16 words typed one after the
// other under one combined caption) and a shared word (one word split into parts that the two
// players type in turn). Both keep their prompts in a block the target points to.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

constexpr s32 word_sequence_countdown_start = 270;   // frames of key steps after the last word

// Word chains.
s32 target_sequence_choose(word_target* target);            // fills the chain; the marked word's index, -1 none
void target_sequence_prepare_glyphs(word_target* target);
u32 target_sequence_step(word_target* target, u32 player);   // the chain's typing step; the hit signal
u32 target_sequence_counting(const word_target* target);     // 1 while the chain counts down
void target_sequence_restart(word_target* target);           // Escape or release: back to the first word
u8 target_sequence_word_done(word_target* target, u32 player, u8 result);   // a finished word of the chain:
                                                             // a unit done and the next word, or the countdown

// Shared words.
void target_shared_split(word_target* target);
void target_shared_prepare_glyphs(word_target* target);
u32 target_shared_turn(word_target* target);
void target_shared_advance(word_target* target, u32 player);   // a finished part that is not the last
