// The indexed word lists of mini games 7, 9 and 13. Their rules go by entry index (game 7's
// groups of 80, game 13's theme and its 79 words, game 9's chain of entries), so these lists
// are read by index over the themed deck's records, every index checked against the list.
#pragma once

#include "word_entry.h"
#include "wq_types.h"

constexpr s32 minigame_word_group_size = 80;    // a heading (or theme) and its 79 words
constexpr s32 minigame7_word_category = 17;     // groups of 80: heading, then the group's words
constexpr s32 minigame13_word_category = 19;    // entry 0 the theme, 1..79 its words, then others
constexpr s32 minigame9_first_category = 21;    // 21..24: every word of the deck, no titles
constexpr s32 minigame9_last_category = 24;

// Entries of the category's list; 0 for a category without a list of ours.
s32 minigame_word_list_count(s32 category);
// Entry index of the list; null outside 0..count-1 and for a category without a list.
const word_entry* minigame_word_list_get(s32 category, s32 index);
// Game 13's theme: the deck category (taken modulo their number) its list is built on.
void minigame_word_list_set_theme(u32 theme);
// Tests and tools: lists over another table (the deck's layout: categories led by the title
// words names[k], a record of value 0xFFFF after the last); null restores the deck.
void minigame_word_list_use(const word_entry* table, u32 capacity, const char* const* names);
