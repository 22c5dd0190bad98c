/*
 * Turns one frame of menu keys into a change of the free-practice settings, and turns those
 * settings into word-filter keys, a zombie count and a word source. The step handles one action a
 * frame, tested in the order up, down, back, left or right, confirm, and the returned choice tells
 * the caller what happened.
 */
#include "tutorial_practice.h"

#include "word_source.h"
#include "wq_math.h"

namespace {
constexpr u32 zombie_counts[5] = { 10, 20, 30, 50, 99 };
constexpr u32 filter_required = 1, filter_refused = 2;

u32& setting(practice_settings& s, u32 row) {
    // Indexes four pointers unchecked, so row must be below 4; practice_step ensures it by testing
    // the cursor against practice_row_start.
    u32* rows[4] = { &s.level, &s.numbers, &s.symbols, &s.count_index };
    return *rows[row];
}
} // namespace

practice_choice practice_step(practice_settings& s, u32& cursor, const practice_keys& k) {
    if (cursor >= practice_row_count) cursor = 0;
    if (k.up && cursor > 0) {
        --cursor;
        return practice_choice::moved;
    }
    if (k.down && cursor + 1 < practice_row_count) {
        ++cursor;
        return practice_choice::moved;
    }
    bool confirm = k.confirm;
    if (k.back) {
        if (cursor != practice_row_last) {
            cursor = practice_row_last;
            return practice_choice::moved;
        }
        confirm = true;
    }
    if ((k.left || k.right) && cursor < practice_row_start) {
        const u32 size = practice_setting_sizes[cursor];
        u32& v = setting(s, cursor);
        // Adding size - 1 steps left without going below zero: with size 5, value 0 becomes 4. The
        // inner remainder first brings an out-of-range stored value back into range.
        v = (v % size + (k.right ? 1 : size - 1)) % size;
        return practice_choice::changed;
    }
    if (!confirm) return practice_choice::none;
    if (cursor == practice_row_start) return practice_choice::start;
    if (cursor == practice_row_last) return practice_choice::leave;
    return practice_choice::none;
}

u32 practice_zombie_count(u32 count_index) { return count_index < 5 ? zombie_counts[count_index] : zombie_counts[0]; }

const char* practice_symbol_keys(bool kana) {
    // Double quote, &, (, ), backslash, period, comma, ?, !, _, [, ], =, %, apostrophe, $, # and @.
    return kana ? "ZE#$%&<>" : "\"&()\\.,?!_[]=%'$#@";
}

void practice_filter_apply(const practice_settings& s, bool kana) {
    word_filter_add_keys(0, nullptr);
    word_filter_add_keys(s.numbers ? filter_required : filter_refused, practice_digit_keys);
    word_filter_add_keys(s.symbols ? filter_required : filter_refused, practice_symbol_keys(kana));
}

s32 drill_word_source_index(u32 level, u32 random) {
    constexpr s32 ranges[5][2] = { { 200, 200 }, { 201, 299 }, { 300, 399 }, { 400, 799 }, { 800, 1999 } };
    const s32* r = ranges[level < 5 ? level : 4];
    // The + 1 makes the upper bound reachable: level 1 spans 99 values, so random 100 gives 201 +
    // 1 = 202.
    return r[0] + s32(random % u32(r[1] - r[0] + 1));
}

void drill_word_source_pick(u32 level) { word_source_choose(0, drill_word_source_index(level, u32(wqRand(0, 0x7FFF)))); }
