/*
 * Maps characters to key positions, hands, fingers and hint timing. A table built at compile time
 * from the row strings turns a character into a position, key_row_column splits that into row and
 * column, and the other lookups go on from there. Typed keys pass through key_prompt_char before
 * key_prompt_matches compares them with the asked character. The row strings, their lengths and
 * the quarter strings must agree.
 */
#include "tutorial_keys.h"

#include <array>
#include <cstring>

#include "keyboard_input.h"

namespace {

// The character keys by row, unshifted, and what Shift gives on each (0: the same key's
// capital, or nothing of its own).
constexpr char rows[4][14] = { "1234567890-^\\", "QWERTYUIOP@[", "ASDFGHJKL;:]", "ZXCVBNM,./_" };
// Columns line up with rows, so the zeros are placeholders that keep later symbols over their
// keys.
constexpr char shifted[4][14] = { "!\"#$%&'()\x7f=~|", "\0\0\0\0\0\0\0\0\0\0`{", "\0\0\0\0\0\0\0\0\0+*}", "\0\0\0\0\0\0\0<>?" };
constexpr u32 row_lengths[4] = { 13, 12, 12, 11 };

using cap_table = std::array<s8, 256>;
constexpr cap_table make_caps() {
    cap_table t{};
    for (auto& v : t) v = -1;
    s32 position = 0;
    // The position runs on across rows: '_' is 13 + 12 + 12 + 10 = 47.
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < row_lengths[r]; ++c, ++position) {
            const u8 ch = u8(rows[r][c]);
            t[ch] = s8(position);
            if (ch >= 'A' && ch <= 'Z') t[ch + 32] = s8(position);
            if (shifted[r][c]) t[u8(shifted[r][c])] = s8(position);
        }
    return t;
}
constexpr cap_table caps = make_caps();
static_assert(caps['_'] == 47 && caps['1'] == 0 && caps['a'] == caps['A']);

// Only unshifted characters are listed, so a character must be reduced to its key's base before
// the search.
constexpr const char* quarters[4] = { "12345QWERT", "ASDFGZXCVB", "67890-^\\YUIOP@[", "_,:HJK]LMN./;" };

// strchr also finds the terminating zero, so without the first test character 0 would belong to
// every set.
bool in(const char* set, u8 ch) { return ch && std::strchr(set, ch) != nullptr; }

} // namespace

s32 key_cap_index(u8 ch) { return caps[ch]; }

bool key_row_column(s32 position, u32& row, u32& column) {
    if (position < 0) return false;
    u32 p = u32(position);
    // Takes off whole rows until the rest fits: 30 - 13 - 12 = 5, which is row 2, column 5, the H
    // key.
    for (u32 r = 0; r < 4; ++r) {
        if (p < row_lengths[r]) {
            row = r;
            column = p;
            return true;
        }
        p -= row_lengths[r];
    }
    return false;
}

u8 key_cap_legend(u32 position, bool shift) {
    u32 row = 0, column = 0;
    if (!key_row_column(s32(position), row, column)) return 0;
    const u8 ch = u8(shift ? shifted[row][column] : rows[row][column]);
    // Drops both the placeholder zeros and 0x7F, which has no printable form.
    return ch > 0x20 && ch < 0x7F ? ch : 0;
}

u8 key_shift_side(u8 ch) {
    if (in("!\"#$%ez", ch)) return 1;
    if (in("&'()=~|{+*}<>?`\x7f", ch)) return 0;
    return 2;
}

s32 key_quarter_of(u8 ch) {
    if (ch <= ' ') return -1;
    const s32 position = key_cap_index(ch);
    u32 row = 0, column = 0;
    if (!key_row_column(position, row, column)) return -1;
    // '!' sits at position 0, whose base is '1', so it lands in quarter 0.
    const u8 base = u8(rows[row][column]);
    for (u32 q = 0; q < 4; ++q)
        if (in(quarters[q], base)) return s32(q);
    return -1;
}

u32 key_finger_of(u8 ch) {
    u32 row = 0, column = 0;
    if (!key_row_column(key_cap_index(ch), row, column)) return 0;
    // Columns as the hands reach them: the index fingers take two columns each, the right
    // little finger everything right of the ring finger's column.
    constexpr u8 fingers[13] = { 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 7, 7 };
    return fingers[column];
}

u32 key_quarter_size(u32 quarter) { return quarter < 4 ? u32(std::strlen(quarters[quarter])) : 0; }

u8 key_quarter_key(u32 quarter, u32 index) {
    return index < key_quarter_size(quarter) ? u8(quarters[quarter][index]) : 0;
}

u8 key_asked_as_typed(u8 asked, bool kana) {
    if (!kana) return asked;
    switch (asked) {
    case '_': return key_typed_ro;
    case 'e': return 'E';
    case 'z': return 'Z';
    case key_char_wo: return key_typed_shift_zero;
    default: return asked;
    }
}

u8 key_prompt_char(u8 code, u8 modifiers) {
    if (code == 0 || code == key_code_left_shift || code == key_code_right_shift) return 0;
    const u8 ch = key_to_ascii(code, modifiers);
    // These codes are folded to capitals here just as key_asked_as_typed turns an asked 'e' or 'z'
    // into a capital with the kana keys; both sides must stay in step.
    if (ch == key_typed_shift_e) return 'E';
    if (ch == key_typed_shift_z) return 'Z';
    return ch;
}

bool key_prompt_matches(u8 asked, u8 typed, bool kana) {
    if (typed == 0 || typed == key_no_char) return false;
    const u8 want = key_asked_as_typed(asked, kana);
    if (typed == want) return true;
    // Adding 32 gives the small letter: an asked 'A' accepts 'a', but an asked 'a' fails the range
    // test and refuses 'A'.
    return want >= 'A' && want <= 'Z' && typed == want + 32;
}

key_hint_stage key_hint_stage_at(s32 t) {
    if (t < 90) return key_hint_stage::none;
    if (t < 180) return key_hint_stage::hand;
    if (t < 270) return key_hint_stage::quarter;
    if (t < 360) return key_hint_stage::narrowing;
    return key_hint_stage::key_only;
}

bool key_hint_narrow_due(s32 t, u32 quarter) {
    const u32 size = key_quarter_size(quarter);
    if (t <= 270 || t >= 360 || size == 0) return false;
    // Ten keys give an interval of 9, due at t = 279, 288 and so on to 351: nine times, leaving
    // one key. The integer division rounds down, and the test for 0 guards the remainder below.
    const s32 interval = 90 / s32(size);
    return interval > 0 && (360 - t) % interval == 0;
}
