/*
 * Computes the checksum a byte at a time from a table built at compile time; the one-block and the
 * running form both go through crcFeed.
 */
#include "crc32.h"

#include <array>

namespace {

constexpr std::array<u32, 256> makeTable() {
    std::array<u32, 256> table{};
    for (u32 n = 0; n < 256; ++n) {
        u32 c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<u32, 256> kTable = makeTable();

u32 g_running = kCrcStart;

}  // namespace

u32 crcFeed(u32 running, const void* bytes, std::size_t length) {
    const u8* p = static_cast<const u8*>(bytes);
    for (std::size_t i = 0; i < length; ++i) running = kTable[(running ^ p[i]) & 0xFF] ^ (running >> 8);
    return running;
}

// Only resets the shared value, as the table is constant; one running checksum can be in progress
// at a time.
void crcInitTable() { g_running = kCrcStart; }

void crcUpdate(const void* bytes, std::size_t length) { g_running = crcFeed(g_running, bytes, length); }

u32 crcResult() { return ~g_running; }

u32 crc32Of(const void* bytes, std::size_t length) { return ~crcFeed(kCrcStart, bytes, length); }
