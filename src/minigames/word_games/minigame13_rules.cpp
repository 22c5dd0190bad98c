/*
 * Works out the round's rules from plain values: a table of used entries, a level and a running
 * count. A round resets the table, a shot marks its text there, and the validity tests read the
 * same bytes, so the three must share one table. Levels are clamped to 0..2 and half the word
 * count to 0..14, which keeps the lookups in range.
 */
#include "minigame13_rules.h"

#include <cstring>

namespace {

struct perfect_row {
    s32 last_round;
    f32 chance[3];
};
// Searched from the top for the first row whose last_round is not below the round count, so the
// rows must stay in rising order. Round 4 at level 1 stops at the row for 6 and gives 0.3.
constexpr perfect_row perfect_rows[] = {
    { 1, { 0.3f, 0.5f, 0.7f } },     { 3, { 0.2f, 0.4f, 0.6f } },      { 6, { 0.1f, 0.3f, 0.5f } },
    { 10, { 0.05f, 0.2f, 0.4f } },   { 15, { 0.05f, 0.1f, 0.3f } },    { 20, { 0.05f, 0.05f, 0.2f } },
    { 50, { 0.05f, 0.05f, 0.1f } },  { 100, { 0.0f, 0.05f, 0.05f } },  { 200, { 0.0f, 0.0f, 0.05f } },
};
constexpr f32 turn_seconds[3][15] = {
    { 10.0f, 9.935f, 9.87f, 9.805f, 9.785f, 9.765f, 9.745f, 9.725f, 9.705f, 9.685f, 9.665f, 9.645f, 9.645f, 9.645f, 9.645f },
    { 7.0f, 6.955f, 6.91f, 6.865f, 6.845f, 6.825f, 6.805f, 6.785f, 6.765f, 6.745f, 6.725f, 6.705f, 6.705f, 6.705f, 6.705f },
    { 5.0f, 4.955f, 4.91f, 4.865f, 4.855f, 4.845f, 4.835f, 4.825f, 4.815f, 4.805f, 4.795f, 4.785f, 4.785f, 4.785f, 4.785f },
};

s32 clamp_level(s32 level) { return level < 0 ? 0 : level > 2 ? 2 : level; }
s32 half_played(s32 c) { return c < 0 ? 0 : c / 2 > 14 ? 14 : c / 2; }
bool same_text(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

} // namespace

void minigame13_used_reset(minigame13_used& u) {
    if (!u.bytes) return;
    for (s32 i = 0; i < u.count; ++i) u.bytes[i] = i < minigame13_theme_words ? 0 : 1;
}

s32 minigame13_used_mark(minigame13_used& u, s32 shot, minigame13_text_fn text_of) {
    if (!u.bytes || !text_of || shot < 0 || shot >= u.count) return 0;
    const char* text = text_of(shot);
    s32 marked = 0;
    // Entry 0 is the theme and is skipped; other entries with the same text are marked along with
    // the shot one.
    for (s32 i = 1; i < u.count; ++i) {
        if (!same_text(text_of(i), text)) continue;
        u.bytes[i] = 1;
        ++marked;
    }
    return marked;
}

u32 minigame13_usable(const minigame13_used& u, s32 entry) {
    return u.bytes && entry >= 0 && entry < u.count && u.bytes[entry] == 0 ? 1 : 0;
}

u32 minigame13_valid(const minigame13_used& u, s32 owner) { return owner != 0 && minigame13_usable(u, owner) ? 1 : 0; }

u32 minigame13_available(const minigame13_used& u, s32 entry, s32 valid_count, u32 asker_holds_the_valid_one) {
    // The asker's own word is the last valid one, so its replacement must be usable too.
    if (valid_count == 1 && asker_holds_the_valid_one) return minigame13_usable(u, entry);
    if (valid_count > 0) return 1;
    return minigame13_usable(u, entry);
}

s32 minigame13_wait_limit(s32 c) { return c <= 9 ? 1 : c <= 17 ? 2 : c <= 25 ? 3 : 4; }

f32 minigame13_perfect_round_chance(s32 rounds, s32 level) {
    for (const perfect_row& r : perfect_rows)
        if (rounds <= r.last_round) return r.chance[clamp_level(level)];
    return 0.0f;
}

// After 10 words the chance is 1 / (15 - 5) = 0.1; from 28 words on it is 1.
f32 minigame13_valid_pick_chance(s32 c) { return 1.0f / f32(15 - half_played(c)); }

f32 minigame13_turn_frames(s32 level, s32 c) { return turn_seconds[clamp_level(level)][half_played(c)] * 60.0f; }
