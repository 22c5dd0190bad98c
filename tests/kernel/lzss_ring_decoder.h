// The LZSS format decoded the plain way, byte by byte through a 4096-byte ring: the
// reference the kernel's expander is compared with (tests, fuzz target) and measured
// against (benchmark). Stops before the byte that would reach `limit`, as the kernel does.
#pragma once

#include <cstdint>
#include <cstring>

namespace wqref {

// Bytes written; `*overflow` is set when the data would have produced more than `limit`.
inline std::uint64_t lzssRingDecode(std::uint8_t* out, std::uint64_t limit, const std::uint8_t* in,
                                    std::uint32_t in_size, bool* overflow) {
    std::uint8_t window[4096];
    std::memset(window, 0, sizeof window);
    std::uint32_t at = 4078, pos = 0, flags = 0;
    std::uint64_t written = 0;
    *overflow = false;
    while (pos < in_size) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            flags = in[pos++] | 0xFF00u;
            if (pos >= in_size) break;
        }
        if (flags & 1) {
            if (written >= limit) return *overflow = true, written;
            const std::uint8_t c = in[pos++];
            out[written++] = c;
            window[at] = c;
            at = (at + 1) & 4095;
            continue;
        }
        if (in_size - pos < 2) break;
        const std::uint32_t offset = in[pos] | ((in[pos + 1] & 0xF0u) << 4);
        const std::uint32_t length = (in[pos + 1] & 0x0Fu) + 3;
        pos += 2;
        for (std::uint32_t k = 0; k < length; ++k) {
            if (written >= limit) return *overflow = true, written;
            const std::uint8_t c = window[(offset + k) & 4095];
            out[written++] = c;
            window[at] = c;
            at = (at + 1) & 4095;
        }
    }
    return written;
}

}  // namespace wqref
