// The LZ stream decoder on hand-made streams, on the packer's output, and on damaged
// streams, and packed items unpacked into new blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../../tools/content/lz_packer.h"
#include "lz_stream.h"

namespace {

using Bytes = std::vector<u8>;

// Decodes into a buffer of exactly `room` bytes: the output, or "error N".
std::string decode(const Bytes& stream, u32 room) {
    Bytes out(room);
    const s32 n = lz_decompress(stream.data(), u32(stream.size()), out.data(), room);
    if (n < 0) return "error " + std::to_string(n);
    return std::string(out.begin(), out.begin() + n);
}

Bytes build(void (*tokens)(wqcontent::LzBitWriter&)) {
    Bytes out;
    wqcontent::LzBitWriter w(out);
    tokens(w);
    return out;
}

struct StreamCase {
    const char* what;
    Bytes stream;
    std::string expected;
};

TEST(LzStream, DecodesEveryTokenKind) {
    const StreamCase cases[] = {
        // Flag byte 0xFF, eight literals; the next flag byte (bits 0, 1) and the end word.
        {"eight literals", {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x02, 0x00, 0x00}, "ABCDEFGH"},
        {"end at once", {0x02, 0x00, 0x00}, ""},
        // Literal 'A' (bit 1), long match (bits 0 1) w = 0xFFF8: distance 1, w & 7 = 0, so
        // the length is the next byte + 1: 255 gives 256; then the end (bits 0 1).
        {"length byte 255 gives 256", {0x15, 'A', 0xF8, 0xFF, 0xFF, 0x00, 0x00}, std::string(257, 'A')},
        {"length byte 0 gives 1", {0x15, 'A', 0xF8, 0xFF, 0x00, 0x00, 0x00}, "AA"},
        // "ab", then a long match w = 0xFFF4 (distance 2, length 4 + 2 = 6) that overlaps itself.
        {"overlapping long match", {0x2B, 'a', 'b', 0xF4, 0xFF, 0x00, 0x00}, "abababab"},
        // Literal 'x', long match w = ((8192 - 1) << 3) | 7: nine bytes.
        {"longest two-byte match", {0x15, 'x', 0xFF, 0xFF, 0x00, 0x00}, std::string(10, 'x')},
        // "xyz", short match bits 0 0 1 1 (length 5), byte 253 (3 back); the end's 0 is the
        // first flag byte's last bit, its 1 the next flag byte's first.
        {"short match", {0x67, 'x', 'y', 'z', 0xFD, 0x01, 0x00, 0x00}, "xyzxyzxy"},
        // A short match bits 0 0 0 0 (length 2), byte 255 (1 back).
        {"shortest short match", {0x41, 'q', 0xFF, 0x00, 0x00}, "qqq"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.stream, 1000), c.expected) << c.what;
}

// The flag bits of one token may straddle two flag bytes: the second flag byte comes where
// the decoder needs its next bit, between the tokens' data bytes.
TEST(LzStream, ATokensFlagBitsMayStraddleFlagBytes) {
    const Bytes stream = build([](wqcontent::LzBitWriter& w) {
        for (char c : std::string("abcdef")) wqcontent::lzLiteral(w, u8(c));
        wqcontent::lzShortMatch(w, 4, 6);  // bits 6, 7 in the first flag byte, 0 and 1 in the next
        wqcontent::lzLongMatch(w, 100, 4);
        wqcontent::lzEnd(w);
    });
    // The second flag byte follows the six literals: a b of the short match, then the long
    // match's 0 1 and the end's 0 1.
    EXPECT_EQ(stream[7], 0x29);
    EXPECT_EQ(stream[8], 250) << "the short match's byte comes after that flag byte";
    std::string expected = "abcdefabcd";
    for (int i = 0; i < 100; ++i) expected += expected[expected.size() - 4];
    EXPECT_EQ(decode(stream, 1000), expected);
}

struct BadCase {
    const char* what;
    Bytes stream;
    u32 room;
    s32 expected;
};

TEST(LzStream, DamagedStreamsAreRefused) {
    const BadCase cases[] = {
        {"empty input", {}, 10, lz_error_truncated},
        {"literals without an end", {0x07, 'a', 'b', 'c'}, 10, lz_error_truncated},
        {"flag byte missing", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8'}, 10, lz_error_truncated},
        {"literal byte missing", {0x01}, 10, lz_error_truncated},
        {"end word cut", {0x02, 0x00}, 10, lz_error_truncated},
        {"length byte missing", {0x15, 'A', 0xF8, 0xFF}, 300, lz_error_truncated},
        {"short match byte missing", {0x01, 'A'}, 10, lz_error_truncated},
        {"match at the start", {0x02, 0xF8, 0xFF, 0x05}, 10, lz_error_distance},
        {"match before the start", {0x2B, 'a', 'b', 0xEC, 0xFF, 0x00, 0x00}, 10, lz_error_distance},  // 3 back
        {"short match before the start", {0x01, 'a', 0xFE, 0x00, 0x00}, 10, lz_error_distance},
        {"full-window match", {0x15, 'a', 0x01, 0x00, 0x00, 0x00}, 10, lz_error_distance},      // 8192 back
        {"literal past the output", {0xFF, 'a', 'b', 'c'}, 2, lz_error_overrun},
        {"match past the output", {0x15, 'A', 0xF8, 0xFF, 0xFF, 0x00, 0x00}, 100, lz_error_overrun},
        {"nothing fits an empty output", {0x01, 'a'}, 0, lz_error_overrun},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.stream, c.room), "error " + std::to_string(c.expected)) << c.what;
    EXPECT_EQ(lz_decompress(nullptr, 4, nullptr, 0), lz_error_argument);
    u8 out[4];
    EXPECT_EQ(lz_decompress(nullptr, 0, out, 4), lz_error_truncated);
    EXPECT_EQ(decode({0x15, 'A', 0xF8, 0xFF, 0xFF, 0x00, 0x00}, 257), std::string(257, 'A')) << "exactly fits";
}

Bytes modelLike(u32 size, u32 seed) {
    // Records of floats and small integers, as models and pictures hold.
    std::mt19937 random(seed);
    Bytes b;
    while (b.size() < size) {
        const float f = float(random() % 2000) / 16.0f;
        const u8* p = reinterpret_cast<const u8*>(&f);
        b.insert(b.end(), p, p + 4);
        for (int i = 0; i < 4; ++i) b.push_back(u8(random() % 4));
        if (random() % 8 == 0 && b.size() >= 24) {
            const Bytes tail(b.end() - 24, b.end());
            b.insert(b.end(), tail.begin(), tail.end());
        }
    }
    b.resize(size);
    return b;
}

TEST(LzStream, ThePackersOutputDecodesToItsInput) {
    std::mt19937 random(7);
    Bytes noise(20000);
    for (auto& v : noise) v = u8(random());
    Bytes far(20000, 0);
    for (u32 i = 0; i < 8192; ++i) far[i] = u8(random());
    std::memcpy(far.data() + 8192, far.data(), 8192);  // repeats exactly 8192 back
    const std::string text = "the quick brown fox jumps over the lazy dog; the lazy dog sleeps. ";
    Bytes prose;
    for (int i = 0; i < 200; ++i) prose.insert(prose.end(), text.begin(), text.end());

    const struct {
        const char* what;
        Bytes input;
        bool compressible;
    } inputs[] = {
        {"empty", {}, false},
        {"one byte", {42}, false},
        {"a long run", Bytes(70000, 9), true},
        {"text", prose, true},
        {"model-like records", modelLike(100000, 3), true},
        {"noise", noise, false},
        {"a repeat 8192 back", far, true},
    };
    for (const auto& in : inputs) {
        const Bytes packed = wqcontent::lzPack(in.input);
        if (in.compressible) {
            EXPECT_LT(packed.size(), in.input.size() * 3 / 4) << in.what;
        }
        Bytes out(in.input.size());
        ASSERT_EQ(lz_decompress(packed.data(), u32(packed.size()), out.data(), u32(out.size())), s32(in.input.size()))
            << in.what;
        EXPECT_EQ(out, in.input) << in.what;
    }
}

struct CountingHeap {
    static inline int live = 0;
    static inline int allocations = 0;
    static void* allocate(u32 size) {
        ++allocations;
        ++live;
        return std::malloc(size);
    }
    static void release(void* block) {
        --live;
        std::free(block);
    }
};

TEST(LzStream, PackedItemsUnpackIntoNewBlocks) {
    CountingHeap::live = CountingHeap::allocations = 0;
    const Bytes input = modelLike(3000, 1);
    const Bytes item = wqcontent::lzPackItem(input);
    u32 size = 0;
    u8* block = static_cast<u8*>(
        lz_unpack_item(item.data(), u32(item.size()), &size, CountingHeap::allocate, CountingHeap::release));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(size, 3000u);
    EXPECT_EQ(std::memcmp(block, input.data(), 3000), 0);
    CountingHeap::release(block);

    // A stream that ends before the declared size: the rest of the block is zero.
    Bytes short_item = wqcontent::lzPackItem(Bytes(10, 5));
    short_item[0] = 40;
    block = static_cast<u8*>(
        lz_unpack_item(short_item.data(), u32(short_item.size()), &size, CountingHeap::allocate, CountingHeap::release));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(Bytes(block, block + 40), [] {
        Bytes b(40, 0);
        std::fill(b.begin(), b.begin() + 10, 5);
        return b;
    }());
    CountingHeap::release(block);

    // Refused: the block (if any) goes back, the output size is 0.
    Bytes too_big = wqcontent::lzPackItem(Bytes(3, 1));
    const u32 over = lz_unpacked_size_cap + 1;
    std::memcpy(too_big.data(), &over, 4);
    Bytes overrun = wqcontent::lzPackItem(Bytes(100, 1));
    overrun[0] = 99;  // declares one byte less than the stream writes
    Bytes damaged = wqcontent::lzPackItem(Bytes(100, 1));
    damaged.resize(damaged.size() - 1);
    const struct {
        const char* what;
        Bytes item;
        int allocations;
    } refused[] = {
        {"over the cap", too_big, 0},
        {"no size word", {1, 0, 0}, 0},
        {"more than declared", overrun, 1},
        {"no end marker", damaged, 1},
    };
    for (const auto& r : refused) {
        CountingHeap::allocations = 0;
        size = 77;
        EXPECT_EQ(lz_unpack_item(r.item.data(), u32(r.item.size()), &size, CountingHeap::allocate, CountingHeap::release),
                  nullptr)
            << r.what;
        EXPECT_EQ(size, 0u) << r.what;
        EXPECT_EQ(CountingHeap::allocations, r.allocations) << r.what;
    }
    EXPECT_EQ(CountingHeap::live, 0);

    u32 declared = 0;
    EXPECT_EQ(lz_item_unpacked_size(item.data(), u32(item.size()), &declared), 0);
    EXPECT_EQ(declared, 3000u);
    const u32 cap = lz_unpacked_size_cap;
    std::memcpy(too_big.data(), &cap, 4);
    EXPECT_EQ(lz_item_unpacked_size(too_big.data(), 4, &declared), 0) << "the cap itself is allowed";
}

}  // namespace
