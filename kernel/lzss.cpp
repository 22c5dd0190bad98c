#include "lzss.h"

#include <bit>
#include <cstring>

#include "wq_kernel.h"

namespace {

// The ring window is never kept: every byte it would hold is either still zero (never
// written) or one of the bytes already produced, at a fixed distance behind the write
// position. A match therefore copies from the destination itself, which lets whole runs
// move at once instead of byte by byte through a second buffer.

constexpr u32 kRingMask = kLzssWindowSize - 1;
// A group of eight tokens produces at most this much; with that room and 16 input bytes
// left, a group needs no checks between its tokens. Word moves reach further: a match is
// moved in 8-byte words (up to 24 bytes for 3 to 18), a literal run reads and writes 8.
constexpr u32 kGroupOutputLimit = 8 * kLzssMaxMatch;
constexpr u32 kGroupInputLimit = 8 * 2;
constexpr u32 kOutputSlack = 24 - kLzssMinMatch;
constexpr u32 kInputSlack = 8;

// How far behind output byte `written` the window byte at ring position `offset` was
// produced: 1..4096 (the position about to be written last held the byte 4096 back).
u32 matchDistance(u64 written, u32 offset) {
    const u32 at = u32(kLzssWindowStart + written) & kRingMask;
    const u32 distance = (at - offset) & kRingMask;
    return distance ? distance : kLzssWindowSize;
}

// Exactly `length` bytes (0..18, fewer only where the destination ends) from a source
// that ends at or before the destination, in at most two overlapping moves.
inline void copyApart(u8* to, const u8* from, u32 length) {
    if (length >= 8) {
        if (length > 16) std::memcpy(to, from, 16);
        else std::memcpy(to, from, 8);
        std::memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + length - 4, from + length - 4, 4);
    } else {
        for (u32 k = 0; k < length; ++k) to[k] = from[k];
    }
}

// `count` bytes of a match `distance` behind `written`. Bytes from before the first output
// byte are the window's initial zeros; a source that overlaps what the match itself writes
// repeats its pattern, as the ring does.
inline void copyMatch(u8* out, u64 written, u32 distance, u32 count) {
    u8* to = out + written;
    if (written >= distance) {
        const u8* from = to - distance;
        if (distance >= count) copyApart(to, from, count);
        else
            for (u32 k = 0; k < count; ++k) to[k] = from[k];
        return;
    }
    for (u32 k = 0; k < count; ++k) {
        const u64 source = written + k;  // the byte `distance` back from this one
        to[k] = source >= distance ? out[source - distance] : 0;
    }
}

// A group of eight tokens with room to spare behind it (the bounded form only, which knows
// its room): literal runs and matches move in whole words, and the bytes written past a
// token's end are overwritten by the next one or lie inside the room. Returns the new
// write position; `pos` moves past the group.
u64 expandGroupWithSlack(u8* out, u64 written, const u8* in, u32& pos, u32 flags) {
    u32 left = 8;
    while (left > 0) {
        if (flags & 1) {  // a run of literals: the flag bits above the group's are zero
            const u32 run = u32(std::countr_one(flags));
            std::memcpy(out + written, in + pos, 8);
            written += run;
            pos += run;
            flags >>= run;
            left -= run;
            continue;
        }
        const u32 b0 = in[pos], b1 = in[pos + 1];
        pos += 2;
        const u32 length = (b1 & 0x0F) + kLzssMinMatch;
        const u32 distance = matchDistance(written, b0 | ((b1 & 0xF0) << 4));
        u8* to = out + written;
        if (written >= distance && distance >= 16) {
            // Each move's source ends before its destination begins.
            const u8* from = to - distance;
            std::memcpy(to, from, 16);
            if (length > 16) std::memcpy(to + 16, from + 16, 8);
        } else if (written >= distance && distance >= 8) {
            const u8* from = to - distance;
            std::memcpy(to, from, 8);
            std::memcpy(to + 8, from + 8, 8);
            if (length > 16) std::memcpy(to + 16, from + 16, 8);
        } else if (written >= distance) {
            // A short pattern repeated: its first eight bytes one by one, then words from a
            // whole number of patterns back (8 to 14 bytes), which already hold the same.
            const u8* from = to - distance;
            for (u32 k = 0; k < 8; ++k) to[k] = from[k];
            const u32 back = (8 + distance - 1) / distance * distance;
            for (u32 k = 8; k < length; k += 8) std::memcpy(to + k, to + k - back, 8);
        } else {
            copyMatch(out, written, distance, length);
        }
        written += length;
        flags >>= 1;
        --left;
    }
    return written;
}

// A group of eight tokens whose input is all there and whose output fits: no checks
// between tokens, and exactly the output written.
u64 expandGroupExact(u8* out, u64 written, const u8* in, u32& pos, u32 flags) {
    if (flags == 0xFF) {  // eight literals, common in text
        std::memcpy(out + written, in + pos, 8);
        pos += 8;
        return written + 8;
    }
    for (u32 bit = 0; bit < 8; ++bit) {
        if (flags & (1u << bit)) {
            out[written++] = in[pos++];
            continue;
        }
        const u32 b0 = in[pos], b1 = in[pos + 1];
        pos += 2;
        const u32 length = (b1 & 0x0F) + kLzssMinMatch;
        copyMatch(out, written, matchDistance(written, b0 | ((b1 & 0xF0) << 4)), length);
        written += length;
    }
    return written;
}

// One decoder for both forms: `bounded` false trusts the caller's destination (the
// exported form kept for its callers); true never writes at or past `limit`.
template <bool bounded>
LzssStatus expand(u8* out, u64 limit, const u8* in, u32 in_size, u64* produced) {
    u64 written = 0;
    u32 pos = 0;
    LzssStatus status = LzssStatus::ok;
    while (pos < in_size) {
        const u32 flags = in[pos++];
        if (bounded) {
            if (in_size - pos >= kGroupInputLimit + kInputSlack &&
                limit - written >= kGroupOutputLimit + kOutputSlack) {
                written = expandGroupWithSlack(out, written, in, pos, flags);
                continue;
            }
        } else if (in_size - pos >= kGroupInputLimit) {
            written = expandGroupExact(out, written, in, pos, flags);
            continue;
        }
        // Near the end of the input or of the destination: token by token, each checked.
        for (u32 bit = 0; bit < 8 && pos < in_size; ++bit) {
            if (flags & (1u << bit)) {
                if (bounded && written >= limit) { status = LzssStatus::overflow; break; }
                out[written++] = in[pos++];
                continue;
            }
            if (in_size - pos < 2) {  // the input ends inside a match
                pos = in_size;
                break;
            }
            const u32 b0 = in[pos], b1 = in[pos + 1];
            pos += 2;
            u32 count = (b1 & 0x0F) + kLzssMinMatch;
            if (bounded && limit - written < count) {  // written <= limit always holds here
                count = u32(limit - written);
                status = LzssStatus::overflow;
            }
            copyMatch(out, written, matchDistance(written, b0 | ((b1 & 0xF0) << 4)), count);
            written += count;
            if (status != LzssStatus::ok) break;
        }
        if (status != LzssStatus::ok) break;
    }
    *produced = written;
    return status;
}

}  // namespace

LzssStatus lzssExpand(u8* destination, u32 destination_size, const u8* source, u32 source_size, u32* written) {
    u64 produced = 0;
    LzssStatus status = LzssStatus::ok;
    if (source && source_size && (destination || destination_size == 0))
        status = expand<true>(destination, destination_size, source, source_size, &produced);
    if (written) *written = u32(produced);
    return status;
}

// No destination limit: the caller guarantees the room. Data from files go through the
// bounded form instead.
WQ_API u32 _wqSlideExpand(void* destination, const void* source, u32 source_size) {
    if (!destination || !source) return 0;
    u64 produced = 0;
    expand<false>(static_cast<u8*>(destination), 0, static_cast<const u8*>(source), source_size, &produced);
    return u32(produced);
}

WQ_API s32 wqSlideExpandBounded(void* destination, u32 destination_size, const void* source, u32 source_size,
                                u32* out_size) {
    if (out_size) *out_size = 0;
    if (!source || (!destination && destination_size)) return WQ_ERR_NULL_ARGUMENT;
    u32 written = 0;
    const LzssStatus status = lzssExpand(static_cast<u8*>(destination), destination_size,
                                         static_cast<const u8*>(source), source_size, &written);
    if (out_size) *out_size = written;
    if (status != LzssStatus::ok) return WQ_ERR_BUFFER_TOO_SMALL;
    return WQ_OK;
}
