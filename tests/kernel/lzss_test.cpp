// The LZSS expander: the format's tokens, the bounded form's refusal to write past its
// destination, inputs that end inside a token, and round trips through the fixture packer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../../tools/fixtures/lzss_packer.h"
#include "lzss.h"
#include "lzss_ring_decoder.h"
#include "wq_kernel.h"

namespace {

using Bytes = std::vector<u8>;

Bytes expandBounded(const Bytes& packed, u32 limit, LzssStatus* status) {
    Bytes out(limit);
    u32 written = 0;
    *status = lzssExpand(out.data(), limit, packed.data(), u32(packed.size()), &written);
    out.resize(written);
    return out;
}

struct TokenCase {
    const char* what;
    Bytes packed;
    Bytes expected;
};

TEST(Lzss, TokensOfTheFormat) {
    const TokenCase cases[] = {
        {"eight literals", {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
        {"a match into the zeroed window at 4078", {0x00, 0xEE, 0xF0}, Bytes{0, 0, 0}},
        {"literal then an overlapping match repeats it", {0x01, 'x', 0xEE, 0xF3}, Bytes(7, 'x')},
        {"the flag byte's bits are used from the lowest", {0x02, 0xEE, 0xF0, 'q'}, Bytes{0, 0, 0, 'q'}},
        {"a second flag byte after eight tokens",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}, Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        {"input ends after a flag byte", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x00},
         Bytes{'1', '2', '3', '4', '5', '6', '7', '8'}},
        {"input ends inside a match", {0x01, 'a', 0xEE}, Bytes{'a'}},
        {"empty input", {}, Bytes{}},
    };
    for (const auto& c : cases) {
        LzssStatus status;
        EXPECT_EQ(expandBounded(c.packed, 64, &status), c.expected) << c.what;
        EXPECT_EQ(status, LzssStatus::ok) << c.what;
        Bytes unbounded(64, 0xCC);
        EXPECT_EQ(_wqSlideExpand(unbounded.data(), c.packed.data(), u32(c.packed.size())), c.expected.size()) << c.what;
        unbounded.resize(c.expected.size());
        EXPECT_EQ(unbounded, c.expected) << c.what;
    }
}

// A match of 18 bytes into a 10-byte buffer stops exactly at the end and says so; the
// bytes beyond the buffer (guarded by ASan natively, by a canary here) stay untouched.
TEST(Lzss, BoundedFormStopsAtTheDestinationEnd) {
    const Bytes packed{0x01, 'z', 0xEE, 0xFF};  // 'z' then 18 copies of it
    Bytes out(20, 0xCC);
    u32 written = 0;
    EXPECT_EQ(lzssExpand(out.data(), 10, packed.data(), u32(packed.size()), &written), LzssStatus::overflow);
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(out[9], 'z');
    EXPECT_EQ(out[10], 0xCC);
    out.assign(20, 0xCC);

    // A literal that does not fit fails as well, and data that fit exactly do not.
    EXPECT_EQ(lzssExpand(out.data(), 0, packed.data(), u32(packed.size()), &written), LzssStatus::overflow);
    EXPECT_EQ(lzssExpand(out.data(), 19, packed.data(), u32(packed.size()), &written), LzssStatus::ok);
    EXPECT_EQ(written, 19u);

    u32 size = 99;
    EXPECT_EQ(wqSlideExpandBounded(out.data(), 10, packed.data(), u32(packed.size()), &size), WQ_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(wqSlideExpandBounded(out.data(), 19, packed.data(), u32(packed.size()), &size), WQ_OK);
    EXPECT_EQ(size, 19u);
    EXPECT_EQ(wqSlideExpandBounded(out.data(), 19, nullptr, 4, &size), WQ_ERR_NULL_ARGUMENT);
}

TEST(Lzss, PackerOutputExpandsToItsInput) {
    std::mt19937 random(7);
    for (u32 round = 0; round < 40; ++round) {
        Bytes input(random() % 20000);
        const u32 alphabet = 1 + round % 6 * 50;  // from runs of one byte to nearly random text
        for (auto& b : input) b = u8(random() % alphabet);
        const Bytes packed = wqfix::lzssPack(input);
        LzssStatus status;
        EXPECT_EQ(expandBounded(packed, u32(input.size()), &status), input) << "round " << round;
        EXPECT_EQ(status, LzssStatus::ok) << "round " << round;
        if (!input.empty()) {
            expandBounded(packed, u32(input.size() - 1), &status);
            EXPECT_EQ(status, LzssStatus::overflow) << "one byte short, round " << round;
        }
    }
}

// Token streams no packer writes: matches into the window's initial zeros and across its
// wrap, at every distance (the full 4096 included), overlapping their own output, cut by
// the input's end and by every kind of destination limit. Each must give what the plain
// ring decoder gives, byte for byte, and the same refusal.
TEST(Lzss, AgreesWithThePlainRingDecoderOnAnyTokens) {
    std::mt19937 random(13);
    for (u32 round = 0; round < 400; ++round) {
        Bytes packed;
        const u32 groups = 1 + random() % (round % 4 == 0 ? 900 : 40);
        const u32 literal_share = random() % 9;  // of 8: from all matches to all literals
        for (u32 g = 0; g < groups; ++g) {
            u8 flags = 0;
            for (u32 bit = 0; bit < 8; ++bit)
                if (random() % 8 < literal_share) flags |= u8(1u << bit);
            packed.push_back(flags);
            for (u32 bit = 0; bit < 8; ++bit) {
                if (flags & (1u << bit)) {
                    packed.push_back(u8(random() % 7));  // few values, so runs and repeats appear
                    continue;
                }
                // Half the matches reach back a little (overlapping runs), half anywhere.
                const u32 back = random() % 2 ? 1 + random() % 20 : random() % 4096;
                const u32 written_guess = g * 8 + bit;
                const u32 offset = (kLzssWindowStart + written_guess * 10 - back) & 4095;
                packed.push_back(u8(offset));
                packed.push_back(u8(((offset >> 4) & 0xF0) | (random() % 16)));
            }
        }
        packed.resize(packed.size() - random() % 3);  // sometimes ending inside a token

        Bytes reference(groups * 8 * 18 + 8);
        bool overflow = false;
        const u64 all = wqref::lzssRingDecode(reference.data(), reference.size(), packed.data(), u32(packed.size()),
                                              &overflow);
        ASSERT_FALSE(overflow);
        reference.resize(all);

        Bytes unbounded(reference.size() + 64, 0xCC);
        ASSERT_EQ(_wqSlideExpand(unbounded.data(), packed.data(), u32(packed.size())), all) << round;
        unbounded.resize(all);
        ASSERT_EQ(unbounded, reference) << "unbounded, round " << round;

        for (u32 limit : {u32(all), u32(all + 1), u32(all ? all - 1 : 0), u32(random() % (all + 1)), 0u}) {
            LzssStatus status;
            const Bytes out = expandBounded(packed, limit, &status);
            ASSERT_EQ(status, limit >= all ? LzssStatus::ok : LzssStatus::overflow) << round << "/" << limit;
            ASSERT_EQ(out, Bytes(reference.begin(), reference.begin() + std::min<u64>(limit, all)))
                << "bounded at " << limit << ", round " << round;
        }
    }
}

}  // namespace
