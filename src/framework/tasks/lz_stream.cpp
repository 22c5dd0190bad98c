/*
 * Decodes packed items. Flag bits and data bytes come through one cursor in lz_reader, so the
 * order of the reads is part of the format. lz_unpack_item checks the size word, allocates that
 * much and decodes what follows it, with the declared size as the output limit. Negative codes
 * travel up to it and become a trace and null.
 */
#include "lz_stream.h"

#include <cstring>

#include "wq_kernel.h"

namespace {

// Input side: bytes and flag bits, both refusing to read past the end.
struct lz_reader {
    const u8* in;
    u32 size;
    u32 at = 0;
    u32 flags = 0;
    u32 bits_left = 0;

    bool byte(u32& out) {
        if (at >= size) return false;
        out = in[at++];
        return true;
    }
    // A new flag byte is taken only when a bit is needed, wherever the stream then is.
    bool bit(u32& out) {
        if (bits_left == 0) {
            if (!byte(flags)) return false;
            bits_left = 8;
        }
        out = flags & 1;
        flags >>= 1;
        --bits_left;
        return true;
    }
};

}  // namespace

s32 lz_decompress(const void* stream, u32 stream_size, void* destination, u32 destination_size) {
    // A null pointer passes when its size is 0; an empty stream then ends as truncated.
    if ((!stream && stream_size) || (!destination && destination_size)) return lz_error_argument;
    lz_reader r{static_cast<const u8*>(stream), stream_size};
    u8* out = static_cast<u8*>(destination);
    u32 written = 0;
    for (;;) {
        u32 kind = 0;
        if (!r.bit(kind)) return lz_error_truncated;
        if (kind == 1) {
            u32 literal = 0;
            if (!r.byte(literal)) return lz_error_truncated;
            if (written >= destination_size) return lz_error_overrun;
            out[written++] = u8(literal);
            continue;
        }
        u32 length = 0;
        u32 distance = 0;
        if (!r.bit(kind)) return lz_error_truncated;
        if (kind == 1) {
            u32 low = 0, high = 0;
            if (!r.byte(low) || !r.byte(high)) return lz_error_truncated;
            const u32 w = low | (high << 8);
            // Tested before the distance is worked out, since 0 would otherwise read as a match
            // from 8192 bytes back.
            if (w == 0) return s32(written);
            // For w = 0xFFF9, w >> 3 is 8191 and w & 7 is 1: distance 1, length 3, so the last
            // byte is repeated three times.
            distance = 8192 - (w >> 3);
            if (w & 7) {
                length = (w & 7) + 2;
            } else {
                if (!r.byte(length)) return lz_error_truncated;
                length += 1;
            }
        } else {
            u32 a = 0, b = 0, back = 0;
            // Both bits come before the byte; if the flags run out between them, the new flag byte
            // precedes the distance byte.
            if (!r.bit(a) || !r.bit(b) || !r.byte(back)) return lz_error_truncated;
            // Lengths run from 2 to 5: a = 1, b = 0 gives 4.
            length = 2 * a + b + 2;
            distance = 256 - back;
        }
        // Keeps written - distance from wrapping below the start of the output.
        if (distance > written) return lz_error_distance;
        // written never exceeds destination_size, so this subtraction cannot wrap.
        if (length > destination_size - written) return lz_error_overrun;
        // Byte by byte on purpose: a match closer than its length repeats what it just wrote.
        for (u32 k = 0; k < length; ++k, ++written) out[written] = out[written - distance];
    }
}

s32 lz_item_unpacked_size(const void* item, u32 item_size, u32* out_size) {
    if (!item || item_size < lz_item_header_size) return lz_error_size;
    const u8* b = static_cast<const u8*>(item);
    const u32 size = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
    if (size > lz_unpacked_size_cap) return lz_error_size;
    if (out_size) *out_size = size;
    return 0;
}

void* lz_unpack_item(const void* item, u32 item_size, u32* out_size, lz_allocate_fn allocate, lz_release_fn release) {
    if (out_size) *out_size = 0;
    // One function missing replaces both, so a block is never released by a function from another
    // pair.
    if (!allocate || !release) {
        allocate = wqMalloc;
        release = wqFree;
    }
    u32 declared = 0;
    s32 result = lz_item_unpacked_size(item, item_size, &declared);
    if (result < 0) {
        wqTrace("packed item refused: size word missing or over %u bytes\n", lz_unpacked_size_cap);
        return nullptr;
    }
    // An item of 0 bytes still asks for one, so null here means a failed allocation.
    u8* block = static_cast<u8*>(allocate(declared ? declared : 1));
    if (!block) {
        wqTrace("packed item: no memory for %u bytes\n", declared);
        return nullptr;
    }
    result = lz_decompress(static_cast<const u8*>(item) + lz_item_header_size, item_size - lz_item_header_size,
                           block, declared);
    if (result < 0) {
        wqTrace("packed item refused: damaged stream (%d)\n", result);
        release(block);
        return nullptr;
    }
    // The decoder was limited to declared bytes, so result cannot exceed it.
    std::memset(block + result, 0, declared - u32(result));
    if (out_size) *out_size = u32(result);
    return block;
}
