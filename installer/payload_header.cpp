#include "payload_header.h"

#include <cstring>

namespace {

template <std::size_t N>
void terminate(char (&field)[N]) { field[N - 1] = '\0'; }

}  // namespace

bool readPayloadHeader(const u8* bytes, std::size_t size, PayloadHeader& out) {
    if (!bytes || size < kPayloadHeaderSize) return false;
    if (std::memcmp(bytes, kPayloadMagic, sizeof kPayloadMagic) != 0) return false;
    std::memcpy(&out, bytes, sizeof out);
    // The header is not covered by the CRC: a field without its NUL must not run into the next.
    terminate(out.destination);
    terminate(out.command);
    terminate(out.title);
    terminate(out.question);
    return true;
}
