// The tutorial keyboard's key rules: the 48 character keys and where each character sits, the
// Shift a character needs, the hand and half a key belongs to, whether a typed character
// answers an asked one, and the hint stages of a graded prompt. Pure.
#pragma once

#include "wq_types.h"

constexpr u32 key_cap_count = 48;
constexpr u8 key_special_left_shift = 0, key_special_right_shift = 1, key_special_enter = 2, key_special_either_shift = 3;
constexpr u8 key_special_limit = 8;    // asked codes below this are special keys
constexpr u8 key_char_wo = 0x7F;       // the kana keys' wo (Shift+0)

// Typed characters the key tables give for the kana-only keys (keyboard_input.h).
constexpr u8 key_typed_shift_zero = 0x10, key_typed_ro = 0x11, key_typed_shift_e = 0x12, key_typed_shift_z = 0x13;

// The position 0..47 of a character's key (a letter and its small letter, a digit and its
// shifted symbol share one); -1 for a character without a key of its own.
s32 key_cap_index(u8 ch);
// Row 0 (digits) to 3 (bottom) and column of a key position; false for a bad position.
bool key_row_column(s32 position, u32& row, u32& column);
// What a key's cap shows: the character the key types without Shift, or with Shift (only where
// Shift gives a character of its own: not the letters' capitals, nor the kana keys' wo); 0 for
// none or a bad position.
u8 key_cap_legend(u32 position, bool shift);
// 0 left Shift, 1 right Shift, 2 none.
u8 key_shift_side(u8 ch);
// Hand and half 0..3 (left upper, left lower, right upper, right lower); -1 for none.
s32 key_quarter_of(u8 ch);
u32 key_quarter_size(u32 quarter);
// The finger that types a character: 0 the left little finger .. 7 the right little finger; 0
// for a character without a key.
u32 key_finger_of(u8 ch);
u8 key_quarter_key(u32 quarter, u32 index);   // the index-th key of a quarter, 0 past its end

// The asked character as the keys type it: with the kana keys "_" is the ro key, "e" and "z"
// Shift+E and Shift+Z, and the wo mark Shift+0.
u8 key_asked_as_typed(u8 asked, bool kana);
// The character a key gives with the modifiers, as the prompts compare it (Shift+E and Shift+Z
// read as E and Z); 0 for no key and for the Shift keys themselves.
u8 key_prompt_char(u8 code, u8 modifiers);
// A typed character answers the asked one in its own case; an asked capital letter is also
// answered by its small letter, never the other way.
bool key_prompt_matches(u8 asked, u8 typed, bool kana);

// Hints of a graded prompt by its frame counter: none, the key's hand, its quarter, the quarter
// narrowing, the key alone.
enum class key_hint_stage : u8 { none, hand, quarter, narrowing, key_only };
key_hint_stage key_hint_stage_at(s32 t);
// In the narrowing stage one more key of the quarter is marked whenever (360 - t) is a multiple
// of 90 / (keys in the quarter).
bool key_hint_narrow_due(s32 t, u32 quarter);
