// Packer for the game's LZ stream (the format lz_stream.h decodes): literals, short matches
// of 2 to 5 bytes up to 256 back, long matches of 3 to 9 bytes, or of up to 256 with a length
// byte, up to 8192 back; flag bits lowest first, a new flag byte put in the stream where the
// decoder will want its next bit; the end marker last. Greedy over hash chains. Used by the
// data-pack tools, the tests and the fuzz seeds; not part of the game.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wqcontent {

class LzBitWriter {
public:
    explicit LzBitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void bit(unsigned b) {
        if (used_ == 8) {
            flag_at_ = out_.size();
            out_.push_back(0);
            used_ = 0;
        }
        if (b) out_[flag_at_] |= std::uint8_t(1u << used_);
        ++used_;
    }
    void byte(unsigned b) { out_.push_back(std::uint8_t(b)); }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t flag_at_ = 0;
    unsigned used_ = 8;
};

// Token writers, also used by tests to build streams by hand. Lengths and distances must be
// in the ranges the format allows; long_match chooses the length-byte form above 9 bytes.
WQ_CONTENT void lzLiteral(LzBitWriter& w, std::uint8_t value) {
    w.bit(1);
    w.byte(value);
}

WQ_CONTENT void lzShortMatch(LzBitWriter& w, unsigned length, unsigned distance) {  // 2..5, 1..256
    const unsigned code = length - 2;
    w.bit(0);
    w.bit(0);
    w.bit(code >> 1);
    w.bit(code & 1);
    w.byte(256 - distance);
}

// 3..9 from 1..8192 back, or 1..256 from 1..8191 back (8192 with the length byte would
// make the end word 0).
WQ_CONTENT void lzLongMatch(LzBitWriter& w, unsigned length, unsigned distance) {
    const bool length_byte = length < 3 || length > 9;
    const unsigned word = ((8192 - distance) << 3) | (length_byte ? 0 : length - 2);
    w.bit(0);
    w.bit(1);
    w.byte(word & 0xFF);
    w.byte(word >> 8);
    if (length_byte) w.byte(length - 1);
}

WQ_CONTENT void lzEnd(LzBitWriter& w) {
    w.bit(0);
    w.bit(1);
    w.byte(0);
    w.byte(0);
}

WQ_CONTENT std::vector<std::uint8_t> lzPack(const std::vector<std::uint8_t>& input) {
    constexpr std::size_t kWindow = 8192, kLongest = 256, kDepth = 128, kHashSize = 1 << 12;
    const std::size_t n = input.size();
    std::vector<std::uint8_t> out;
    LzBitWriter w(out);
    std::vector<std::int32_t> head(kHashSize, -1), chain(n, -1);
    // Two-byte keys folded into a small table: candidates are compared byte by byte anyway.
    const auto hash = [&](std::size_t i) { return (std::size_t(input[i]) * 33 ^ std::size_t(input[i + 1]) << 4) & (kHashSize - 1); };
    const auto insert = [&](std::size_t i) {
        if (i + 1 >= n) return;
        chain[i] = head[hash(i)];
        head[hash(i)] = std::int32_t(i);
    };

    std::size_t i = 0;
    while (i < n) {
        std::size_t best = 0, best_distance = 0, short_best = 0, short_distance = 0;
        if (i + 1 < n) {
            std::size_t depth = 0;
            for (std::int32_t s = head[hash(i)]; s >= 0 && depth < kDepth; s = chain[std::size_t(s)], ++depth) {
                const std::size_t distance = i - std::size_t(s);
                if (distance > kWindow) break;
                std::size_t length = 0;
                while (length < kLongest && i + length < n && input[std::size_t(s) + length] == input[i + length])
                    ++length;
                // The length-byte form cannot reach the full window.
                const std::size_t usable = distance == kWindow ? std::min<std::size_t>(length, 9) : length;
                if (usable > best) {
                    best = usable;
                    best_distance = distance;
                }
                if (distance <= 256 && std::min<std::size_t>(length, 5) > short_best) {
                    short_best = std::min<std::size_t>(length, 5);
                    short_distance = distance;
                }
                if (best == kLongest) break;
            }
        }
        std::size_t taken = 1;
        if (best > 5 || (best >= 3 && best > short_best)) {
            lzLongMatch(w, unsigned(best), unsigned(best_distance));
            taken = best;
        } else if (short_best >= 2) {
            lzShortMatch(w, unsigned(short_best), unsigned(short_distance));
            taken = short_best;
        } else {
            lzLiteral(w, input[i]);
        }
        for (std::size_t k = 0; k < taken; ++k) insert(i + k);
        i += taken;
    }
    lzEnd(w);
    return out;
}

// A packed item: the unpacked size (u32, little-endian), then the stream.
WQ_CONTENT std::vector<std::uint8_t> lzPackItem(const std::vector<std::uint8_t>& input) {
    const std::uint32_t size = std::uint32_t(input.size());
    std::vector<std::uint8_t> item = {std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16),
                                      std::uint8_t(size >> 24)};
    const std::vector<std::uint8_t> stream = lzPack(input);
    item.insert(item.end(), stream.begin(), stream.end());
    return item;
}

}  // namespace wqcontent
