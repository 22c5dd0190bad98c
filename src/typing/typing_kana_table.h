// Kana units: the code space of readings, the romaji spellings of every unit, the JIS kana-key
// pairs, the Shift-JIS glyph strings and the spelling presets, with the small lookups that the
// key matcher, the text-entry line and the word panels build on. Everything here is constant.
#pragma once

#include "wq_types.h"

// Unit codes: 0 ends a reading, 1..122 are two-glyph compounds, 123..302 single glyphs.
constexpr u16 kana_unit_count = 303;
constexpr u16 kana_compound_last = 122;
constexpr u16 kana_glyph_first = 123;
constexpr u16 kana_glyph_last = 302;
constexpr u16 kana_glyph_count = kana_glyph_last - kana_glyph_first + 1;   // 180
constexpr u16 kana_code_syllabic_n = 202;   // ん
constexpr u16 kana_code_sokuon = 203;       // っ
constexpr u16 kana_code_digit_first = 204;  // ０..９ run to 213
constexpr u16 kana_code_space = 302;        // the full-width space
constexpr u16 kana_not_found = 0xFFFF;

constexpr u8 kana_flag_count_mask = 0x0F;   // number of own spellings, 1..3
constexpr u8 kana_flag_compound = 0x80;
constexpr u8 kana_flag_sokuon = 0x40;
constexpr u8 kana_flag_syllabic_n = 0x20;

struct kana_unit_record {
    u8 flags;
    const char* spellings[3];   // upper-case ASCII, in order of preference; [0] is the default
    u16 parts[2];               // a compound's first and second glyph codes; 0 otherwise
};

struct typing_spelling_pair {
    u16 code;     // 0 ends a list
    u16 choice;
};

constexpr u32 typing_spelling_preset_count = 9;

// The data (typing_kana_table_data.cpp). Entry 0 of the unit table is an empty record.
extern const kana_unit_record kana_unit_table[kana_unit_count];
extern const u8 kana_key_pair_table[kana_unit_count][2];   // {key, mark}: '@' dakuten, '[' handakuten
extern const char kana_glyph_string_hiragana[];   // 180 two-byte glyphs, codes 123..302
extern const char kana_glyph_string_katakana[];   // the same with katakana for hiragana
extern const char kana_gojuon_hiragana[];         // 163 glyphs in alphabetical-grid order
extern const char kana_gojuon_katakana[];         // the katakana of the first 81 of them
extern const char kana_fullwidth_ascii[];         // full-width form of ASCII 0x21..0x7E, two bytes each
extern const typing_spelling_pair* const typing_spelling_presets[typing_spelling_preset_count];

// Unit records. Codes outside 1..302 read as a unit with no flags and no spellings.
u8 kana_unit_is_sokuon(u16 code);                          // the flag bit, or 0
u8 kana_unit_is_syllabic_n(u16 code);                      // the flag bit, or 0
u8 kana_unit_is_compound(u16 code);                        // the flag bit, or 0
u8 kana_unit_spelling_count(u16 code);                     // number of own spellings, 0 outside 1..302
const char* kana_unit_spelling(u16 code, u32 index);       // own spelling `index`; "" past the count
u16 kana_unit_part(u16 code, u32 which);                   // glyph 0 or 1 of a compound; 0 for others

// Spelling choices of the unit at a position in a reading (ended by 0). A compound's choices are
// its own spellings and then its first glyph's (the split forms); a small tsu's are LTU, XTU and
// the first letter of each choice of the unit after it. Choice numbers stay below
// typing_choice_limit, so that they fit the low bits of a key-step result.
constexpr u32 typing_choice_limit = 16;
u16 typing_sokuon_index(u16 index);                        // 0, 1, 2 -> 2, 0, 1; larger unchanged
u8 typing_unit_spelling_count(const u16* position);        // 0 at the end of a reading
const char* typing_unit_spelling(const u16* position, u32 choice);   // "" for a choice it lacks; constant text

// Conversions. Two-byte characters are Shift-JIS; a byte with bit 7 set starts one.
u16 kana_sjis_search(const char* string, const char* sjis_char);   // glyph index in a two-byte string, or kana_not_found
u16 kana_unit_find_by_romaji(u16 first, const char* text, u32 length, u16 last);   // code spelled exactly so, 203
                                                           // for a doubled letter, else kana_not_found
u16 kana_unit_from_romaji(const char* text, u32 length);   // the search over codes 1..203
u16 kana_glyph_from_ascii(char c);                         // glyph code 204..302 of a typed character, or kana_not_found
char* kana_key_chars(u16 code, char* out);                 // writes key (and mark); returns the end; nothing outside 0..302
char* kana_key_chars_alt(u16 code, char* out);             // the same, with a 0xFF key written as a backslash
u16 kana_glyph_from_key_pair(char key, char mark);         // first glyph 123..302 with that pair, or kana_not_found
u16 kana_glyph_from_key(char key);                         // the pair (key, no mark)
char* kana_glyph_to_sjis(u16 code, char* out);             // two hiragana-string bytes for 123..302; out + 2, else out
char* kana_glyph_to_sjis_script(u16 code, char* out, bool katakana);   // writes 0xFE 0xFE first; out + 2 for 123..302
u16 kana_glyph_from_sjis(const char* text, u8* katakana);  // glyph code of the character at text, or kana_not_found;
                                                           // *katakana (when given) 1 when found in the katakana string
u16 kana_gojuon_index(const char* text, u8* katakana);     // position in the gojuon strings, or kana_not_found

const typing_spelling_pair* typing_spelling_preset(u32 index);   // list for 1..5, 7, 8; null otherwise
