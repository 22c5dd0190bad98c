// Lesson 3's free-practice settings: word level, numbers, symbols and the zombie count, a start
// row and a last row that leaves; and what a start sets: the drills' key filter, the word
// category and source, the zombie count. Pure but for tutorial_practice_apply, which sets the
// word source.
#pragma once

#include "wq_types.h"

struct practice_settings {   // four u32 values, as the object keeps them
    u32 level;         // word level 0..4
    u32 numbers;       // 0 off, 1 on
    u32 symbols;       // 0 off, 1 on
    u32 count_index;   // 0..4: 10, 20, 30, 50 or 99 zombies
};
static_assert(sizeof(practice_settings) == 16);

constexpr u32 practice_row_count = 6, practice_row_start = 4, practice_row_last = 5;
constexpr u32 practice_setting_sizes[4] = { 5, 2, 2, 5 };

enum class practice_choice : u8 { none, moved, changed, start, leave };
struct practice_keys {
    bool up, down, left, right, confirm, back;
};

// One frame of the settings rows: up and down move (down stops at the last row), back jumps to
// the last row or, there, confirms; left and right change the setting under the cursor with
// wrap-around; confirm on start or on the last row chooses.
practice_choice practice_step(practice_settings& s, u32& cursor, const practice_keys& k);
u32 practice_zombie_count(u32 count_index);   // 10 for an index out of range
// The key filter a start gives: the digits required (numbers on) or refused (off), and the
// symbols likewise ("ZE#$%&<>" with the kana keys, else the eighteen symbol keys).
const char* practice_symbol_keys(bool kana);
constexpr const char* practice_digit_keys = "0123456789";
// Clears the filter and fills it by the settings.
void practice_filter_apply(const practice_settings& s, bool kana);

// The word drill's word value by level (a random value in the level's range): level 0 200;
// 1 201..299; 2 300..399; 3 400..799; 4 800..1999 (levels above 4 as 4).
s32 drill_word_source_index(u32 level, u32 random);
// Chooses the word drill's source for a level (word_source_choose).
void drill_word_source_pick(u32 level);
