// The five characters' rhythm table: how often each types a key, how long it waits before
// taking a word, and how often a key goes wrong.
#include "typist_roster.h"

// Key divisor, two bytes not read, reaction divisor, miss index (1-based into the list below).
const chara_level typist_level_table[chara_count] = {
    { 2, { 1, 1 }, 3, 2 },
    { 3, { 3, 3 }, 3, 4 },
    { 4, { 2, 3 }, 4, 3 },
    { 4, { 4, 5 }, 5, 4 },
    { 5, { 5, 5 }, 4, 5 },
};

namespace {

constexpr u32 key_base = 35;        // frames shared out by the key divisor
constexpr u32 reaction_base = 200;  // frames shared out by the reaction divisor
constexpr u32 miss_divisors[] = { 3, 15, 30, 50, 100 };   // a rolled miss is one chance in these

const chara_level& level(u32 character) { return typist_level_table[character < chara_count ? character : 0]; }
u32 divide(u32 base, u8 divisor) { return divisor ? base / divisor : base; }

} // namespace

u32 chara_key_period(u32 character) { return divide(key_base, level(character).key_divisor); }
u32 chara_reaction_wait(u32 character) { return divide(reaction_base, level(character).reaction_divisor); }
u32 chara_miss_divisor(u32 character) {
    const u32 index = level(character).miss_index;
    constexpr u32 count = sizeof miss_divisors / sizeof miss_divisors[0];
    return index >= 1 && index <= count ? miss_divisors[index - 1] : miss_divisors[count - 1];
}
