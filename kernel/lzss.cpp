#include "lzss.h"

#include <cstring>

#include "wq_kernel.h"

namespace {

// One decoder for both forms: `bounded` false trusts the caller's destination (the
// exported form kept for its callers); true never writes at or past `limit`.
template <bool bounded>
LzssStatus expand(u8* out, u64 limit, const u8* in, u32 in_size, u64* produced) {
    u8 window[kLzssWindowSize];
    std::memset(window, 0, sizeof window);
    u32 at = kLzssWindowStart;
    u64 written = 0;
    u32 pos = 0;
    u32 flags = 0;  // the high byte counts the bits left
    LzssStatus status = LzssStatus::ok;
    while (pos < in_size) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            flags = u32(in[pos++]) | 0xFF00;
            if (pos >= in_size) break;
        }
        if (flags & 1) {
            if (bounded && written >= limit) { status = LzssStatus::overflow; break; }
            const u8 c = in[pos++];
            out[written++] = c;
            window[at] = c;
            at = (at + 1) & (kLzssWindowSize - 1);
            continue;
        }
        if (in_size - pos < 2) break;  // the input ends inside a match
        const u32 b0 = in[pos], b1 = in[pos + 1];
        pos += 2;
        const u32 offset = b0 | ((b1 & 0xF0) << 4);
        const u32 length = (b1 & 0x0F) + kLzssMinMatch;
        u32 count = length;
        if (bounded && limit - written < length) {  // written <= limit always holds here
            count = u32(limit - written);
            status = LzssStatus::overflow;
        }
        for (u32 k = 0; k < count; ++k) {
            const u8 c = window[(offset + k) & (kLzssWindowSize - 1)];
            out[written++] = c;
            window[at] = c;
            at = (at + 1) & (kLzssWindowSize - 1);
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
    return status == LzssStatus::ok ? WQ_OK : WQ_ERR_BUFFER_TOO_SMALL;
}
