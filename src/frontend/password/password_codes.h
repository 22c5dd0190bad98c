// The unlock codes the game hands out and the player types in: 25 codes of seven capital
// letters, each known by its index, and the check of the password entry's line against them.
#pragma once

#include "wq_types.h"

constexpr u32 password_code_count = 25;
constexpr u32 password_code_length = 7;

// The codes by index, then a null pointer that ends the table.
extern const char* const unlock_code_table[password_code_count + 1];

// The index of the first code the text equals, byte for byte with its terminator, or -1. Shift
// with E or Z enters bytes 18 and 19 on the entry line (kana_input_key): a code also matches
// with those bytes in place of its E and Z. A null text matches nothing.
s32 password_check_text(const char* text);
// The same for the text of the entry line (g_name_input_line).
s32 password_check();
