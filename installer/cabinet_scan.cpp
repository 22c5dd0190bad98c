#include "cabinet_scan.h"

#include <cstring>
#include <vector>

s64 findCabinetSignature(const BlockReader& read, s64 start) {
    constexpr std::size_t kCarry = sizeof kCabinetSignature - 1;
    // The window holds the last bytes of the previous block in front of the new one, so a
    // signature that straddles two blocks is seen whole.
    std::vector<u8> window(kCarry + kScanBlockSize);
    std::size_t carried = 0;
    s64 windowStart = start;
    for (;;) {
        const std::size_t got = read(window.data() + carried, kScanBlockSize);
        if (got == 0 || got > kScanBlockSize) return -1;
        const std::size_t filled = carried + got;
        for (std::size_t i = 0; i + sizeof kCabinetSignature <= filled; ++i) {
            if (window[i] == 'M' && std::memcmp(&window[i], kCabinetSignature, sizeof kCabinetSignature) == 0) {
                return windowStart + static_cast<s64>(i);
            }
        }
        const std::size_t keep = filled < kCarry ? filled : kCarry;
        std::memmove(window.data(), window.data() + filled - keep, keep);
        windowStart += static_cast<s64>(filled - keep);
        carried = keep;
    }
}
