// Shift-JIS (code page 932) text as every part of the game walks it: the message window, the
// kana tables, the text-entry line. One rule everywhere: a byte 0x81-0x9F or 0xE0-0xFC starts
// a two-byte character when a trail byte (not NUL) follows it; half-width katakana 0xA1-0xDF
// and every other byte stand alone. A lead byte at the end of a text or of its buffer is a
// byte of its own, so no walk ever reads past the text it was given.
#pragma once

#include "wq_types.h"

constexpr bool sjis_is_lead_byte(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool sjis_is_halfwidth_kana(u8 b) { return b >= 0xA1 && b <= 0xDF; }

// Bytes of the character at text within `available` bytes: 0 at a NUL or with no bytes left,
// 2 for a lead byte whose trail byte is inside them and not NUL, else 1.
u32 sjis_char_size(const char* text, u64 available);
// The same in a NUL-terminated text.
u32 sjis_char_size(const char* text);

// The code of the two-byte character at text (lead << 8 | trail), 0 when there is none.
u16 sjis_code_at(const char* text, u64 available);

// The full-width code of a half-width katakana byte (ｱ 0xB1 -> ア 0x8341, ﾞ -> ゛), 0 for
// other bytes.
u16 sjis_halfwidth_kana_to_fullwidth(u8 b);

// Copies at most max_chars whole characters of source (up to its NUL or source_size bytes)
// into destination and terminates it; a character that would not fit with the terminator is
// left out. Returns the bytes copied (without the terminator); nothing for a destination of
// size 0.
u64 sjis_copy_chars(char* destination, u64 destination_size, const char* source, u64 source_size, u64 max_chars);
