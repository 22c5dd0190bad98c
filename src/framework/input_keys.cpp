// Player key records and the key-code character tables.
#include "input_keys.h"

#include <array>
#include <initializer_list>

namespace {

struct key_char {
    u8 code;
    u8 ch;
};

constexpr u8 scene_demo_play = 5;
constexpr u8 scene_timeline = 9;

using char_table = std::array<u8, 256>;

// Every slot starts as key_no_char, so a code that is not listed reads as a key without a
// character; slot 0 is then cleared so that no key gives 0. With 256 slots, every u8 code is a
// valid index.
constexpr char_table make_table(std::initializer_list<key_char> entries) {
    char_table table{};
    for (auto& c : table) c = key_no_char;
    table[0] = 0;
    for (const key_char& e : entries) table[e.code] = e.ch;
    return table;
}

// Letters and digit rows are filled in ranges; the rest is listed key by key.
constexpr char_table with_ranges(char_table table, char letter_a, bool shifted) {
    for (u8 i = 0; i < 26; ++i) table[0x04 + i] = static_cast<u8>(letter_a + i);
    // The shifted table lists punctuation for the digit row, and filling in digits here would
    // overwrite it. The keypad digits below go into both tables, so Shift does not change them.
    if (!shifted) {
        for (u8 i = 0; i < 9; ++i) table[0x1E + i] = static_cast<u8>('1' + i);
        table[0x27] = '0';
    }
    for (u8 i = 0; i < 9; ++i) table[0x70 + i] = static_cast<u8>('1' + i);   // keypad 1..9, 0
    table[0x79] = '0';
    return table;
}

constexpr char_table key_ascii_table = with_ranges(make_table({
    { 0x2C, ' ' }, { 0x2D, '-' }, { 0x2E, '^' }, { 0x2F, '@' }, { 0x30, '[' }, { 0x32, ']' },
    { 0x33, ';' }, { 0x34, ':' }, { 0x36, ',' }, { 0x37, '.' }, { 0x38, '/' },
    { 0x7A, '+' }, { 0x7B, '-' }, { 0x7C, '*' }, { 0x7D, '/' }, { 0x7E, '.' },
    { 0x87, 0x11 }, { 0x89, '\\' }, { 0x8C, '*' }, { 0x8D, '+' },
}), 'a', false);

constexpr char_table shifted_table() {
    char_table table = with_ranges(make_table({
        { 0x1E, '!' }, { 0x1F, '"' }, { 0x20, '#' }, { 0x21, '$' }, { 0x22, '%' }, { 0x23, '&' },
        { 0x24, '\'' }, { 0x25, '(' }, { 0x26, ')' }, { 0x27, 0x10 },
        { 0x2C, ' ' }, { 0x2D, '=' }, { 0x2E, '~' }, { 0x2F, '`' }, { 0x30, '{' }, { 0x31, '1' },
        { 0x32, '}' }, { 0x33, '+' }, { 0x34, '*' }, { 0x36, '<' }, { 0x37, '>' }, { 0x38, '?' },
        { 0x7A, '+' }, { 0x7B, '-' }, { 0x7C, '*' }, { 0x7D, '/' }, { 0x7E, '.' },
        { 0x87, '_' }, { 0x89, '|' }, { 0x8C, '*' }, { 0x8D, '+' },
    }), 'A', true);
    // These two must come after with_ranges, whose letter loop has already put 'E' at 0x08 (0x04 +
    // 4) and 'Z' at 0x1D (0x04 + 25).
    table[0x08] = 0x12;   // Shift+E: small ぃ on the kana layout
    table[0x1D] = 0x13;   // Shift+Z: small っ
    return table;
}
constexpr char_table key_ascii_shift_table = shifted_table();

// The accessors below go through this bounds check, so a player above 1 reads as 0 and writes
// nothing.
key_record* record_of(u32 player) {
    return player < 2 ? &g_key_records[player] : nullptr;
}

} // namespace

key_record g_key_records[2];
const u32* g_key_scene = nullptr;

u8 key_get_pressed(u32 player) {
    // Only this read is silenced: the record keeps its pressed code, and key_peek_pressed still
    // returns it.
    if (g_key_scene && (*g_key_scene == scene_demo_play || *g_key_scene == scene_timeline)) return 0;
    return key_peek_pressed(player);
}

u8 key_peek_pressed(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->pressed : 0;
}

void key_set_pressed(u32 player, u8 code) {
    if (key_record* r = record_of(player)) r->pressed = code;
}

void key_set_pressed_flag(u32 player, u32 flag) {
    key_record* r = record_of(player);
    if (!r) return;
    // A nonzero flag is stored as given and leaves the pressed code alone.
    r->pressed_flag = flag;
    if (!flag) r->pressed = 0;
}

u8 key_get_modifiers(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->modifiers : 0;
}

void key_set_modifiers(u32 player, u8 bits) {
    if (key_record* r = record_of(player)) r->modifiers = bits;
}

u8 key_to_ascii(u8 code, u8 modifiers) {
    // Either Shift bit is enough: code 0x1E gives '1' with modifiers 0 and '!' with 0x02 or 0x20.
    return (modifiers & key_mod_shift) ? key_ascii_shift_table[code] : key_ascii_table[code];
}
