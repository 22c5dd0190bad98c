// Lookups over the kana tables of typing_kana_table_data.cpp.
#include "typing_kana_table.h"

#include <array>
#include <cstring>

#include "sjis_text.h"

namespace {

// Translates between romaji, Shift-JIS characters, key characters and the numeric codes of kana
// units, by indexing constant tables or searching them from one end to the other. A reading is a
// row of codes ended by 0, and the two typing_unit functions list the ways to type the unit at a
// position: its own spellings first, then those borrowed from a compound's first part or from the
// unit after a small tsu. Both must keep to the same numbering of choices. Failed searches give
// kana_not_found, and the functions that write characters return the next free position without
// ending the text. Nothing here changes shared state.
constexpr u32 gojuon_hiragana_count = 163;
constexpr u32 gojuon_katakana_count = 81;
constexpr u8 kana_sjis_placeholder = 0xFE;

// A code out of range reads as entry 0, so the flag and count functions below return 0 for it and
// need no range check of their own.
const kana_unit_record& unit_record(u16 code) {
    return kana_unit_table[code < kana_unit_count ? code : 0];   // entry 0 has no flags or spellings
}

// One-character strings for every byte, so that a doubled consonant can be handed out as
// constant text instead of through a buffer that the next call overwrites.
constexpr std::array<std::array<char, 2>, 256> make_single_chars() {
    std::array<std::array<char, 2>, 256> table{};
    for (u32 i = 0; i < 256; ++i) table[i] = { static_cast<char>(i), 0 };
    return table;
}
constexpr auto single_chars = make_single_chars();

char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Index of the two-byte character (lead, trail) among `count` glyphs, or kana_not_found.
u16 search_glyphs(const char* string, u32 count, u8 lead, u8 trail) {
    for (u32 i = 0; i < count; ++i) {
        if (static_cast<u8>(string[2 * i]) == lead && static_cast<u8>(string[2 * i + 1]) == trail) {
            return static_cast<u16>(i);
        }
    }
    return kana_not_found;
}

// The two-byte form under which a character of a text line is looked up: two-byte characters
// as they are, half-width katakana as their full-width kana, the Shift+E and Shift+Z key
// codes as Ｅ and Ｚ, other printable ASCII in full width.
bool lookup_form(const char* text, u8& lead, u8& trail) {
    const u8 first = static_cast<u8>(text[0]);
    // A result of 0 means that the byte is no half-width katakana, and the ASCII cases below get
    // their turn.
    const u16 code = sjis_char_size(text) == 2 ? sjis_code_at(text, 2) : sjis_halfwidth_kana_to_fullwidth(first);
    if (code != 0) {
        lead = static_cast<u8>(code >> 8);
        trail = static_cast<u8>(code);
        return true;
    }
    if (first & 0x80) return false;   // a lead byte at the end of the text, or no character at all
    const char* wide = nullptr;
    // The full-width string holds two bytes for each character from '!' (0x21) on. 'E' is 0x45, 36
    // places further, so its bytes are 72 and 73.
    if (first == 0x12) wide = kana_fullwidth_ascii + 2 * ('E' - 0x21);
    else if (first == 0x13) wide = kana_fullwidth_ascii + 2 * ('Z' - 0x21);
    else if (first >= 0x21 && first <= 0x7E) wide = kana_fullwidth_ascii + 2 * (first - 0x21);
    // Spaces and other control codes end up here, with lead and trail left unwritten.
    if (!wide) return false;
    lead = static_cast<u8>(wide[0]);
    trail = static_cast<u8>(wide[1]);
    return true;
}

// The text need not end in a zero, but `length` bytes of it must be readable. Only the text is put
// into upper case, so the table has to hold capitals. The lengths must agree, so K alone does not
// match KA.
bool spelled_as(const char* spelling, const char* text, u32 length) {
    if (std::strlen(spelling) != length) return false;
    for (u32 i = 0; i < length; ++i) {
        if (ascii_upper(text[i]) != spelling[i]) return false;
    }
    return true;
}

} // namespace

// This and the next two return the masked flag bit itself, which need not be 1: test the result
// against 0.
u8 kana_unit_is_sokuon(u16 code) { return unit_record(code).flags & kana_flag_sokuon; }
u8 kana_unit_is_syllabic_n(u16 code) { return unit_record(code).flags & kana_flag_syllabic_n; }
u8 kana_unit_is_compound(u16 code) { return unit_record(code).flags & kana_flag_compound; }

u8 kana_unit_spelling_count(u16 code) {
    return unit_record(code).flags & kana_flag_count_mask;
}

// An index past the last spelling gives an empty string and not null, so callers can look at the
// first character without a check.
const char* kana_unit_spelling(u16 code, u32 index) {
    if (index >= kana_unit_spelling_count(code)) return "";
    return unit_record(code).spellings[index];
}

// Returns 0 when there is no such part. Code 0 has no spellings, so the result can be passed on to
// the spelling functions as it is.
u16 kana_unit_part(u16 code, u32 which) {
    if (!kana_unit_is_compound(code) || which > 1) return 0;
    return unit_record(code).parts[which];
}

// Moves entry 2 to the front: choices 0, 1 and 2 become 2, 0 and 1, and higher ones stay. For a
// small tsu with two spellings of its own, choice 0 then lands just past them and means the
// doubled consonant of the next unit, while choices 1 and 2 are its own spellings.
u16 typing_sokuon_index(u16 index) {
    static const u16 remap[3] = { 2, 0, 1 };
    return index < 3 ? remap[index] : index;
}

// A small tsu can be typed by doubling the first letter of whatever follows, so it adds all the
// choices of the next unit, found by recursion. The reading must end in 0, which is where the
// recursion stops. The cap applies at each level, so the sum stays small enough for the return
// type.
u8 typing_unit_spelling_count(const u16* position) {
    const u16 code = *position;
    if (code == 0 || code >= kana_unit_count) return 0;
    u32 count = kana_unit_spelling_count(code);
    if (kana_unit_is_compound(code)) count += kana_unit_spelling_count(kana_unit_part(code, 0));
    // A small tsu is never last in a reading, but damaged data must not walk past the end.
    if (kana_unit_is_sokuon(code) && position[1] != 0) count += typing_unit_spelling_count(position + 1);
    return static_cast<u8>(count < typing_choice_limit ? count : typing_choice_limit);
}

const char* typing_unit_spelling(const u16* position, u32 choice) {
    const u16 code = *position;
    if (code == 0 || code >= kana_unit_count || choice >= typing_choice_limit) return "";
    const u8 own = kana_unit_spelling_count(code);
    if (kana_unit_is_sokuon(code)) {
        const u16 mapped = typing_sokuon_index(static_cast<u16>(choice));
        if (mapped < own) return kana_unit_spelling(code, mapped);
        if (position[1] == 0) return "";
        // The index into the next unit's choices starts after the small tsu's own spellings. Only
        // the first letter of the spelling found is handed out: KA gives K, and the rest is typed
        // with the next unit itself.
        const char* doubled = typing_unit_spelling(position + 1, mapped - own);
        return doubled[0] ? single_chars[static_cast<u8>(doubled[0])].data() : "";
    }
    if (choice < own) return kana_unit_spelling(code, choice);
    // Choices past a compound's own spellings continue with its first part: with two of its own,
    // choice 2 is spelling 0 of that part.
    if (kana_unit_is_compound(code)) return kana_unit_spelling(kana_unit_part(code, 0), choice - own);
    return "";
}

// Returns a position in characters, not bytes. The search stops at the first pair that contains a
// zero byte, so the string needs no separate count.
u16 kana_sjis_search(const char* string, const char* sjis_char) {
    if (!string || !sjis_char) return kana_not_found;
    const u8 lead = static_cast<u8>(sjis_char[0]);
    const u8 trail = static_cast<u8>(sjis_char[1]);
    for (u32 i = 0; string[2 * i] && string[2 * i + 1]; ++i) {
        if (static_cast<u8>(string[2 * i]) == lead && static_cast<u8>(string[2 * i + 1]) == trail) {
            return static_cast<u16>(i);
        }
    }
    return kana_not_found;
}

// Searches both ends of the range included, downwards when `first` is greater than `last`. The
// direction matters where units share a spelling, since the first one met is returned. Both ends
// are limited to 1..kana_glyph_last, which keeps entry 0 out of the search.
u16 kana_unit_find_by_romaji(u16 first, const char* text, u32 length, u16 last) {
    if (!text) return kana_not_found;
    auto clamp_code = [](u16 code) -> s32 { return code < 1 ? 1 : (code > kana_glyph_last ? kana_glyph_last : code); };
    const s32 from = clamp_code(first);
    const s32 to = clamp_code(last);
    const s32 step = from <= to ? 1 : -1;
    for (s32 code = from;; code += step) {
        const u16 unit = static_cast<u16>(code);
        // ん converts only as NN: a lone N may still start NA, NI ...
        const u8 count = unit == kana_code_syllabic_n ? 1 : kana_unit_spelling_count(unit);
        for (u8 i = 0; i < count; ++i) {
            if (spelled_as(kana_unit_spelling(unit, i), text, length)) return unit;
        }
        // Tested after the body, so that the last code is searched too and a range of a single
        // code works.
        if (code == to) break;
    }
    // Tried only when no unit in the range matched, so NN is found as ん first if the range
    // includes it. KK, or KKA, gives the small tsu.
    if (length >= 2) {
        const char a = ascii_upper(text[0]);
        if (a >= 'A' && a <= 'Z' && a == ascii_upper(text[1])) return kana_code_sokuon;
    }
    return kana_not_found;
}

u16 kana_unit_from_romaji(const char* text, u32 length) {
    return kana_unit_find_by_romaji(1, text, length, kana_code_sokuon);
}

// Capitals take codes 214 to 239 and small letters 240 to 265, so 'C' is 216 and 'c' is 242. Other
// characters are compared, case and all, with the first spelling of each code from the digits on,
// and only spellings of one character count.
u16 kana_glyph_from_ascii(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<u16>(214 + (c - 'A'));
    if (c >= 'a' && c <= 'z') return static_cast<u16>(240 + (c - 'a'));
    if (c == 0x12) return 218;   // Shift+E on the kana layout reads as Ｅ
    if (c == 0x13) return 239;   // Shift+Z reads as Ｚ
    for (u16 code = kana_code_digit_first; code <= kana_glyph_last; ++code) {
        const char* spelling = kana_unit_spelling(code, 0);
        if (spelling[0] == c && spelling[1] == 0 && c != 0) return code;
    }
    return kana_not_found;
}

// Writes one or two characters, the second only if the table has one, and nothing for a code out
// of range.
char* kana_key_chars(u16 code, char* out) {
    if (code >= kana_unit_count) return out;
    *out++ = static_cast<char>(kana_key_pair_table[code][0]);
    if (kana_key_pair_table[code][1]) *out++ = static_cast<char>(kana_key_pair_table[code][1]);
    return out;
}

// Differs from kana_key_chars in one value: a table byte of 0xFF is written as a backslash.
char* kana_key_chars_alt(u16 code, char* out) {
    if (code >= kana_unit_count) return out;
    for (u32 i = 0; i < 2; ++i) {
        const u8 c = kana_key_pair_table[code][i];
        if (i == 1 && c == 0) break;
        *out++ = c == 0xFF ? '\\' : static_cast<char>(c);
    }
    return out;
}

// Only the key is put into upper case; the mark must match the table byte exactly. If several
// glyphs share a pair, the lowest code is returned.
u16 kana_glyph_from_key_pair(char key, char mark) {
    const u8 k = static_cast<u8>(ascii_upper(key));
    const u8 m = static_cast<u8>(mark);
    for (u16 code = kana_glyph_first; code <= kana_glyph_last; ++code) {
        if (kana_key_pair_table[code][0] == k && kana_key_pair_table[code][1] == m) return code;
    }
    return kana_not_found;
}

// A mark of 0 matches only glyphs whose table entry has no second character.
u16 kana_glyph_from_key(char key) {
    return kana_glyph_from_key_pair(key, 0);
}

char* kana_glyph_to_sjis(u16 code, char* out) {
    if (code < kana_glyph_first || code > kana_glyph_last) return out;
    const char* glyph = kana_glyph_string_hiragana + 2 * (code - kana_glyph_first);
    out[0] = glyph[0];
    out[1] = glyph[1];
    return out + 2;
}

// The placeholder is written first, so `out` needs room for two bytes even when the code has no
// glyph. In that case the pointer returned has not moved, and the next character written replaces
// the placeholder.
char* kana_glyph_to_sjis_script(u16 code, char* out, bool katakana) {
    out[0] = static_cast<char>(kana_sjis_placeholder);
    out[1] = static_cast<char>(kana_sjis_placeholder);
    if (code < kana_glyph_first || code > kana_glyph_last) return out;
    const char* glyph = (katakana ? kana_glyph_string_katakana : kana_glyph_string_hiragana) + 2 * (code - kana_glyph_first);
    out[0] = glyph[0];
    out[1] = glyph[1];
    return out + 2;
}

u16 kana_glyph_from_sjis(const char* text, u8* katakana) {
    if (katakana) *katakana = 0;
    u8 lead = 0, trail = 0;
    if (!text || !lookup_form(text, lead, trail)) return kana_not_found;
    // Hiragana comes first, so a character found in both strings is reported with the katakana
    // mark at 0.
    u16 index = search_glyphs(kana_glyph_string_hiragana, kana_glyph_count, lead, trail);
    if (index == kana_not_found) {
        index = search_glyphs(kana_glyph_string_katakana, kana_glyph_count, lead, trail);
        if (index == kana_not_found) return kana_not_found;
        if (katakana) *katakana = 1;
    }
    return static_cast<u16>(kana_glyph_first + index);
}

u16 kana_gojuon_index(const char* text, u8* katakana) {
    if (katakana) *katakana = 0;
    u8 lead = 0, trail = 0;
    if (!text || text[0] == '~' || !lookup_form(text, lead, trail)) return kana_not_found;
    const u16 index = search_glyphs(kana_gojuon_hiragana, gojuon_hiragana_count, lead, trail);
    if (index != kana_not_found) return index;
    // The index counts from the start of the katakana string, so the same number can also stand
    // for a hiragana. Only the mark tells the two apart.
    const u16 kata = search_glyphs(kana_gojuon_katakana, gojuon_katakana_count, lead, trail);
    if (kata != kana_not_found && katakana) *katakana = 1;
    return kata;
}

const typing_spelling_pair* typing_spelling_preset(u32 index) {
    return index < typing_spelling_preset_count ? typing_spelling_presets[index] : nullptr;
}
