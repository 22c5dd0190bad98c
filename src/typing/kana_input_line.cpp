// The kana text-entry line. Every insertion checks the room left in the text; a key whose
// character (or the kana it converts into) would not fit changes nothing.
#include "kana_input_line.h"

#include <cstring>
#include <iterator>

#include "keyboard_input.h"
#include "sjis_text.h"
#include "typing_kana_table.h"

namespace {

constexpr u32 text_room = kana_input_text_size - 1;
constexpr u16 glyph_at_sign = 287;        // ＠: '@' with nothing to voice
constexpr u16 glyph_open_bracket = 288;   // 「: '[' on the kana layout
constexpr u16 digit_first = 204, digit_last = 213;

// Glyphs a line refuses, by kind: symbols a name may not hold.
const u16 refused_romaji[] = { 267, 271, 272, 273, 274, 275, 277, 280, 282, 283, 288, 289, 293, 294, 295, 299, 301 };
const u16 refused_kana_keys[] = { 267, 271, 272, 273, 274, 275, 277, 278, 279, 280, 282, 283, 289, 293, 294, 295, 299, 301 };

// The romaji pairs that are about to become one kana: the line is not cut between them.
const char* const held_pairs[] = { "SH", "CH", "TS", "LY", "XY", "LT", "XT" };

enum class step { no_room, nothing, done };

// The terminator counts as a byte here: callers stop at it themselves.
u32 char_size(const char* text, u32 byte) {
    const u32 size = sjis_char_size(text + byte);
    return size ? size : 1;
}

u32 text_bytes(const kana_input_line& line) {
    u32 n = 0;
    while (n < text_room && line.text[n]) ++n;
    return n;
}

u32 byte_of_char(const kana_input_line& line, u32 chars) {
    u32 byte = 0;
    for (u32 c = 0; c < chars && line.text[byte]; ++c) byte += char_size(line.text, byte);
    return byte;
}

u32 char_of_byte(const kana_input_line& line, u32 target) {
    u32 byte = 0, chars = 0;
    while (byte < target && line.text[byte]) {
        byte += char_size(line.text, byte);
        ++chars;
    }
    return chars;
}

void recount(kana_input_line& line) {
    line.length = static_cast<u8>(char_of_byte(line, text_room + 1));
}

void set_cursor(kana_input_line& line, s32 chars) {
    if (chars < 0) chars = 0;
    if (chars > line.length) chars = line.length;
    line.cursor = static_cast<u8>(chars);
    line.cursor_byte = static_cast<u8>(byte_of_char(line, line.cursor));
}

// Deletes n characters from character `at`; the freed bytes are zero-filled. The cursor keeps
// its character index (clamped to the new length).
void delete_chars(kana_input_line& line, u32 at, u32 n) {
    const u32 from = byte_of_char(line, at);
    const u32 to = byte_of_char(line, at + n);
    const u32 end = text_bytes(line);
    std::memmove(line.text + from, line.text + to, end - to);
    std::memset(line.text + end - (to - from), 0, to - from);
    recount(line);
    set_cursor(line, line.cursor);
}

bool insert_bytes(kana_input_line& line, u32 at_byte, const char* bytes, u32 count) {
    const u32 end = text_bytes(line);
    if (end + count > text_room) return false;
    std::memmove(line.text + at_byte + count, line.text + at_byte, end - at_byte + 1);
    std::memcpy(line.text + at_byte, bytes, count);
    recount(line);
    return true;
}

// Inserts at the cursor and moves the cursor past the new character.
bool insert_char(kana_input_line& line, const char* bytes, u32 count) {
    if (!insert_bytes(line, line.cursor_byte, bytes, count)) return false;
    set_cursor(line, line.cursor + 1);
    return true;
}

bool insert_glyph(kana_input_line& line, u16 glyph, bool katakana) {
    char sjis[2];
    return kana_glyph_to_sjis_script(glyph, sjis, katakana) != sjis && insert_char(line, sjis, 2);
}

bool char_excluded(u8 kind, u16 glyph) {
    const u16* begin = kind == 1 ? refused_kana_keys : refused_romaji;
    const u16* end = kind == 1 ? std::end(refused_kana_keys) : std::end(refused_romaji);
    for (const u16* g = begin; g != end; ++g) {
        if (*g == glyph) return true;
    }
    return false;
}

// Applies the voicing mark just typed before the cursor to the kana before it (か to が, は to
// ぱ, う to ヴ). The mark itself is removed either way.
step apply_voicing(kana_input_line& line, char mark) {
    if (line.cursor == 0) return step::nothing;
    set_cursor(line, line.cursor - 1);
    delete_chars(line, line.cursor, 1);
    if (line.cursor == 0) return step::nothing;
    const u32 kana = line.cursor - 1;
    u8 katakana = 0;
    const u16 glyph = kana_glyph_from_sjis(line.text + byte_of_char(line, kana), &katakana);
    char keys[2] = { 0, 0 };
    if (glyph == kana_not_found || kana_key_chars(glyph, keys) == keys) return step::nothing;
    const u16 voiced = kana_glyph_from_key_pair(keys[0], mark);
    if (voiced == kana_not_found) return step::nothing;
    delete_chars(line, kana, 1);
    set_cursor(line, kana);
    return insert_glyph(line, voiced, katakana != 0) ? step::done : step::no_room;
}

// Converts the pending text up to the cursor: romaji into kana (kind 0) or a kana key into its
// kana and a voicing mark onto the kana before it (kind 1).
step convert_pending(kana_input_line& line) {
    if (!line.has_pending || line.pending_byte >= line.cursor_byte) return step::nothing;
    const bool katakana = line.charset != 0;
    if (line.kind == 1) {
        const char c = line.text[line.pending_byte];
        if (c == '@' || c == '[') {
            const step voiced = apply_voicing(line, c);
            if (voiced != step::nothing) return voiced;
            // Nothing to voice: the mark stands for the character its key gives alone.
            return insert_glyph(line, c == '@' ? glyph_at_sign : glyph_open_bracket, false) ? step::done : step::no_room;
        }
        const u16 glyph = kana_glyph_from_key(c);
        if (glyph == kana_not_found) return step::nothing;
        set_cursor(line, char_of_byte(line, line.pending_byte));
        delete_chars(line, line.cursor, 1);
        return insert_glyph(line, glyph, katakana) ? step::done : step::no_room;
    }

    for (u32 s = line.pending_byte; s < line.cursor_byte; ++s) {
        const u32 length = line.cursor_byte - s;
        const u16 code = kana_unit_from_romaji(line.text + s, length);
        if (code > kana_code_sokuon) continue;   // letters that spell no kana stay as they are
        // A doubled letter makes っ of the first letter only; the second starts the next kana.
        const bool doubled = code == kana_code_sokuon && length < 3;
        const u32 replaced = doubled ? 1 : length;
        const u32 at = char_of_byte(line, s);
        set_cursor(line, at);
        delete_chars(line, at, replaced);
        const bool ok = kana_unit_is_compound(code)
            ? insert_glyph(line, kana_unit_part(code, 0), katakana) && insert_glyph(line, kana_unit_part(code, 1), katakana)
            : insert_glyph(line, code, katakana);
        if (!ok) return step::no_room;
        line.has_pending = doubled ? 1 : 0;
        line.pending_byte = doubled ? line.cursor_byte : 0;
        set_cursor(line, line.cursor + (length - replaced));
        return step::done;
    }
    return step::nothing;
}

// Enters one typed character. The work is done on a copy that replaces the line only when
// everything fitted, so a full line refuses the key instead of writing past its text.
// `as_typed`: the character stays as it is, as on an alphanumeric line.
u8 enter_char(kana_input_line* line, char c, bool as_typed) {
    kana_input_line trial = *line;
    if (!trial.has_pending) {
        trial.has_pending = 1;
        trial.pending_byte = trial.cursor_byte;
    }
    if (!insert_char(trial, &c, 1)) return kana_input_unchanged;
    u8 result = kana_input_entered;
    if (trial.charset == 2 || as_typed) {
        trial.has_pending = 0;
    } else {
        const step converted = convert_pending(trial);
        if (converted == step::no_room) return kana_input_unchanged;
        if (converted == step::done) result = kana_input_converted;
        if (trial.kind == 1) trial.has_pending = 0;
    }
    *line = trial;
    return result;
}

u8 edit_key(kana_input_line* line, u8 key) {
    switch (key) {
    case key_code_backspace:
        if (line->cursor == 0) return kana_input_unchanged;
        set_cursor(*line, line->cursor - 1);
        delete_chars(*line, line->cursor, 1);
        return kana_input_deleted;
    case key_code_delete:
        if (line->cursor >= line->length) return kana_input_unchanged;
        delete_chars(*line, line->cursor, 1);
        return kana_input_deleted;
    case key_code_home: set_cursor(*line, 0); return kana_input_moved;
    case key_code_end: set_cursor(*line, line->length); return kana_input_moved;
    case key_code_right: set_cursor(*line, line->cursor + 1); return kana_input_moved;
    case key_code_left: set_cursor(*line, line->cursor - 1); return kana_input_moved;
    default: return kana_input_unchanged;
    }
}

} // namespace

void kana_input_reset(kana_input_line* line) {
    if (line) *line = kana_input_line{};
}

u8 kana_input_key(kana_input_line* line, u32 player, u32 mode) {
    if (!line) return kana_input_no_key;
    const u8 key = key_get_pressed(player);
    if (key == 0) return kana_input_no_key;
    const char c = static_cast<char>(key_to_ascii(key, key_get_modifiers(player)));
    if (key == key_code_escape) return kana_input_escape;
    u8 result = edit_key(line, key);

    if (mode != kana_input_mode_edit && c != 0 && static_cast<u8>(c) != key_no_char) {
        u16 glyph;
        if (line->kind == 1 && line->charset != 2 && mode != kana_input_mode_digits) {
            glyph = c == '[' ? glyph_open_bracket : kana_glyph_from_key(c);
        } else {
            glyph = kana_glyph_from_ascii(c);
        }
        const bool refused = char_excluded(line->kind, glyph) || glyph == kana_not_found ||
                             (mode == kana_input_mode_any && glyph == 0) ||
                             (mode == kana_input_mode_digits && (glyph < digit_first || glyph > digit_last));
        // A digit asked for is entered as a digit: on the kana layout its key would otherwise
        // turn into the kana printed on it (1 into ぬ).
        if (!refused) result = enter_char(line, c, mode == kana_input_mode_digits);
    }
    if (result & 0x20) line->has_pending = 0;   // a cursor or editing key ends the romaji being typed
    return result;
}

u8 kana_input_fold_n(kana_input_line* line, char next) {
    if (!line || line->kind != 0 || line->charset > 1 || !line->has_pending || line->cursor_byte == 0) return kana_input_no_key;
    const char last = line->text[line->cursor_byte - 1];
    if (last != 'n' && last != 'N') return kana_input_no_key;
    if (next != 0 && std::strchr("aiueonyAIUEONY", next)) return kana_input_no_key;
    return enter_char(line, last, false);   // NN spells ん
}

void kana_input_truncate(kana_input_line* line, s32 n) {
    if (!line || n < 0 || n >= 64 || line->length <= n) return;
    if (line->kind == 0 && line->charset <= 1 && line->cursor >= 2) {
        const u32 first = byte_of_char(*line, line->cursor - 2);
        // Both characters before the cursor must be one-byte for them to be romaji.
        if (first + 2 == line->cursor_byte) {
            char pair[3] = { line->text[first], line->text[first + 1], 0 };
            for (char& p : pair) {
                if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
            }
            for (const char* held : held_pairs) {
                if (std::strcmp(pair, held) == 0) return;
            }
        }
    }
    const u32 cursor = line->cursor;
    delete_chars(*line, static_cast<u32>(n), line->length - static_cast<u32>(n));
    set_cursor(*line, cursor < static_cast<u32>(n) ? cursor : static_cast<u32>(n));
    // Romaji that was cut away is no longer pending; leaving the mark past the end would stop
    // every later conversion.
    if (line->has_pending && line->pending_byte > text_bytes(*line)) line->has_pending = 0;
}

void kana_copy_chars(char* destination, u32 destination_size, const char* source, s32 n) {
    const u64 source_size = source ? std::strlen(source) : 0;
    sjis_copy_chars(destination, destination_size, source, source_size, n > 0 ? static_cast<u64>(n) : 0);
}
