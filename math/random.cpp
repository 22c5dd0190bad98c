// The library's Mersenne Twister (MT19937), seeded as its 1998 reference code seeds it,
// regenerating one state word per output. Regenerating word p from words p + 1 and
// p + 397 (which are still old for p < 227 and already new after) gives the same
// sequence as regenerating all 624 at once.
#include "math_internal.h"

namespace {

constexpr u32 kWords = 624;
constexpr u32 kShift = 397;
constexpr u32 kMatrix = 0x9908B0DF;
constexpr u32 kUpperMask = 0x80000000;
constexpr u32 kLowerMask = 0x7FFFFFFF;
constexpr u32 kDefaultSeed = 4357;

struct Generator {
    bool seeded = false;
    u32 position = 0;  // 0..623: the word the next output regenerates
    u32 words[kWords] = {};
};

Generator g_generator;

}  // namespace

void randomSeed(u32 seed) {
    // Knuth's linear congruential generator: each word takes the high halves of two steps.
    u32 s = seed;
    for (u32& word : g_generator.words) {
        word = s & 0xFFFF0000u;
        s = 69069u * s + 1u;
        word |= (s & 0xFFFF0000u) >> 16;
        s = 69069u * s + 1u;
    }
    g_generator.position = 0;
    g_generator.seeded = true;
}

u32 randomNext() {
    // An all-zero state would give zeros for ever; the reference code seeds itself too.
    if (!g_generator.seeded) randomSeed(kDefaultSeed);
    u32* mt = g_generator.words;
    const u32 p = g_generator.position;
    u32 y = (mt[p] & kUpperMask) | (mt[(p + 1) % kWords] & kLowerMask);
    mt[p] = mt[(p + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    y = mt[p];
    g_generator.position = (p + 1) % kWords;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

WQ_API void wqRandomize(u32 seed) { randomSeed(seed); }

WQ_API int wqRand(int min, int max) {
    const u32 lo = static_cast<u32>(min) & 0xFFFFu;
    const u32 hi = static_cast<u32>(max) & 0xFFFFu;
    const u32 r = randomNext();
    // Unsigned throughout: hi < lo wraps but stays defined, and the sum never exceeds 131070.
    return static_cast<int>(lo + (((r >> 16) * (hi - lo + 1u)) >> 16));
}
