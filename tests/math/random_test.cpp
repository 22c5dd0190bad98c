// The generator against a reference MT19937 written here as its 1998 code has it: Knuth's
// seeding and all 624 words regenerated at once, where the library regenerates one word
// per output.
#include <gtest/gtest.h>

#include <random>

#include "math_internal.h"

namespace {

class ReferenceMt {
public:
    static ReferenceMt seeded1998(u32 seed) {
        ReferenceMt mt;
        for (u32& word : mt.words_) {
            word = seed & 0xFFFF0000u;
            seed = 69069u * seed + 1u;
            word |= (seed & 0xFFFF0000u) >> 16;
            seed = 69069u * seed + 1u;
        }
        return mt;
    }

    // The later (2002) seeding, which std::mt19937 uses: it checks this class's recurrence
    // and tempering against the standard library.
    static ReferenceMt seeded2002(u32 seed) {
        ReferenceMt mt;
        mt.words_[0] = seed;
        for (u32 i = 1; i < kN; ++i) mt.words_[i] = 1812433253u * (mt.words_[i - 1] ^ (mt.words_[i - 1] >> 30)) + i;
        return mt;
    }

    u32 next() {
        if (index_ >= kN) regenerate();
        u32 y = words_[index_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr u32 kN = 624, kM = 397;

    static u32 twist(u32 upper_from, u32 lower_from, u32 shifted) {
        const u32 y = (upper_from & 0x80000000u) | (lower_from & 0x7FFFFFFFu);
        return shifted ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }

    void regenerate() {
        u32 kk = 0;
        for (; kk < kN - kM; ++kk) words_[kk] = twist(words_[kk], words_[kk + 1], words_[kk + kM]);
        for (; kk < kN - 1; ++kk) words_[kk] = twist(words_[kk], words_[kk + 1], words_[kk + kM - kN]);
        words_[kN - 1] = twist(words_[kN - 1], words_[0], words_[kM - 1]);
        index_ = 0;
    }

    u32 words_[kN] = {};
    u32 index_ = kN;
};

TEST(MathRandom, ReferenceAgreesWithTheStandardLibrary) {
    ReferenceMt reference = ReferenceMt::seeded2002(5489);
    std::mt19937 standard;  // default seed 5489
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(reference.next(), standard()) << "output " << i;
}

TEST(MathRandom, OutputsEqualTheReferenceAfterRandomize) {
    for (const u32 seed : {4357u, 0u, 1u, 0xFFFFFFFFu, 19650218u}) {
        wqRandomize(seed);
        ReferenceMt reference = ReferenceMt::seeded1998(seed);
        // Past three regenerations of the whole state.
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(randomNext(), reference.next()) << "seed " << seed << " output " << i;
    }
}

TEST(MathRandom, RandomizeMidwayRestartsTheSequence) {
    wqRandomize(4357);
    for (int i = 0; i < 700; ++i) randomNext();
    wqRandomize(4357);
    ReferenceMt reference = ReferenceMt::seeded1998(4357);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(randomNext(), reference.next());
}

// The range formula on the reference's outputs: lo and hi are the low 16 bits of the
// arguments, and the arithmetic is unsigned 32-bit.
u32 expectedRand(u32 r, int min, int max) {
    const u32 lo = static_cast<u32>(min) & 0xFFFFu, hi = static_cast<u32>(max) & 0xFFFFu;
    return lo + (((r >> 16) * (hi - lo + 1u)) >> 16);
}

struct RandCase { int min, max, lowest, highest; };
const RandCase kRandCases[] = {
    {0, 0, 0, 0},
    {5, 5, 5, 5},
    {0, 65535, 0, 65535},
    {10, 20, 10, 20},
    {-1, -1, 65535, 65535},                      // cut to 16 bits
    {65536 + 3, 65536 + 7, 3, 7},                // the high bits are ignored
    {20, 10, 20, 20 + 0xFFFF},                   // hi < lo: the unsigned wrap, still defined
    {-5, 5, 0xFFFB, 0xFFFB + 0xFFFF},            // lo 0xFFFB above hi 5: wraps too
};

TEST(MathRandom, RandKeepsTheFormulaAndItsRanges) {
    for (const RandCase& c : kRandCases) {
        wqRandomize(4357);
        ReferenceMt reference = ReferenceMt::seeded1998(4357);
        for (int i = 0; i < 3000; ++i) {
            const int value = wqRand(c.min, c.max);
            ASSERT_EQ(static_cast<u32>(value), expectedRand(reference.next(), c.min, c.max))
                << c.min << ".." << c.max << " draw " << i;
            ASSERT_GE(value, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(value, c.highest) << c.min << ".." << c.max;
        }
    }
}

TEST(MathRandom, RandReachesBothEndsOfItsRange) {
    wqRandomize(4357);
    bool low = false, high = false;
    for (int i = 0; i < 10000 && !(low && high); ++i) {
        const int value = wqRand(3, 7);
        low = low || value == 3;
        high = high || value == 7;
    }
    EXPECT_TRUE(low && high);

    // 65535 comes only from an output whose top half is all ones.
    wqRandomize(4357);
    bool reached = false;
    for (int i = 0; i < 2000000 && !reached; ++i) reached = wqRand(0, 65535) == 65535;
    EXPECT_TRUE(reached);
}

}  // namespace
