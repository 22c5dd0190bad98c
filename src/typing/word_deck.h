// The themed word deck that the mini games deal their words from and that feeds the word
// targets of stage play: 317 words in five categories, each category beginning with its title
// word, whose text is also the category's name. The game and the data-pack generator both
// read this one table.
#pragma once

#include "word_entry.h"

constexpr u32 word_deck_record_count = 317;
constexpr u32 word_deck_category_count = 5;
constexpr u16 word_deck_end_value = 0xFFFF;   // value of the record after the last word

// word_deck_record_count words, then a record whose value is word_deck_end_value.
extern const word_entry minigame_word_deck[word_deck_record_count + 1];

// The categories' names (their title words' texts), then a null pointer.
extern const char* const minigame_deck_category_names[word_deck_category_count + 1];
