// The one-line editor of name and password entry: romaji typed on the line turns into kana as
// soon as it spells one, or kana come straight from a JIS kana keyboard, with a cursor and the
// usual editing keys. Text is Shift-JIS (one-byte ASCII and two-byte characters mixed).
#pragma once

#include "wq_types.h"

constexpr u32 kana_input_text_size = 128;   // 127 bytes of text and the end

struct kana_input_line {
    u8 kind;        // 0 romaji converted to kana, 1 JIS kana keys
    u8 charset;     // 0 hiragana, 1 katakana, 2 alphanumeric (nothing converted)
    u8 cursor;      // in characters
    u8 length;      // in characters
    char text[kana_input_text_size];   // zero-terminated; a byte with bit 7 set starts a two-byte character
    u8 cursor_byte;                    // byte position of the cursor in text
    u8 has_pending;                    // romaji not yet converted starts at pending_byte
    u8 pending_byte;
};

// Modes of kana_input_key.
constexpr u32 kana_input_mode_edit = 0;     // editing keys only
constexpr u32 kana_input_mode_any = 1;      // any character
constexpr u32 kana_input_mode_digits = 2;   // digits only

// Results of kana_input_key.
constexpr u8 kana_input_no_key = 0;
constexpr u8 kana_input_unchanged = 1;      // a key that changed nothing (also a character refused for want of room)
constexpr u8 kana_input_escape = 3;
constexpr u8 kana_input_moved = 0x21;       // Home, End, Left, Right
constexpr u8 kana_input_deleted = 0xA1;     // Backspace, Delete
constexpr u8 kana_input_entered = 0x82;
constexpr u8 kana_input_converted = 0xC2;   // entered, and romaji or a voicing mark was converted

void kana_input_reset(kana_input_line* line);                   // all zero; the owner then sets kind and charset
u8 kana_input_key(kana_input_line* line, u32 player, u32 mode); // applies the player's key of this frame; a result above
// A pending romaji n that nothing can join any more becomes ん (ン): the line is finished
// (next 0) or the next letter is not a vowel, n or y. Romaji lines in kana only; the result is
// that of the entered n, or kana_input_no_key when nothing was folded.
u8 kana_input_fold_n(kana_input_line* line, char next);
void kana_input_truncate(kana_input_line* line, s32 n);          // cuts the text to n characters unless romaji is half typed
void kana_copy_chars(char* destination, u32 destination_size, const char* source, s32 n);   // n characters, whole ones
                                                                 // only, always terminated; empty for n <= 0
