// A word of the word lists: constant data that word targets copy what they need from. Kept
// apart from the other typing records so that the data-pack generator can read the word lists
// without the game's task and actor records.
#pragma once

#include "wq_types.h"

constexpr u32 word_reading_size = 32;   // units of a reading, the last one always 0

struct word_entry {
    u16 value;                          // typing weight: the grade divides the typing time by it
    u16 flags;                          // low byte added to the finished-word total
    const char* text;                   // display text, Shift-JIS, zero-terminated
    u16 reading[word_reading_size];     // kana-unit codes ended by 0
};

enum : u16 {
    word_flag_no_caption_glyphs = 0x100,   // romaji mode only; cleared when taken in kana mode
    word_flag_kunrei = 0x400,              // shown and typed with the Kunrei spellings
};
