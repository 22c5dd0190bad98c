// libFuzzer target: the first two bytes give a destination size, the rest is LZSS data.
// The bounded expander must stay inside an exact-size buffer and agree byte for byte with
// the plain ring decoder (and the unbounded form, given room for any output), refusing
// exactly when the data would produce more than the buffer holds.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../kernel/lzss_ring_decoder.h"
#include "lzss.h"
#include "wq_kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const u32 limit = u32(data[0]) | (u32(data[1]) << 8);
    const u8* packed = data + 2;
    const u32 packed_size = u32(size - 2);

    std::vector<u8> bounded(limit);
    u32 written = 0;
    const LzssStatus status = lzssExpand(bounded.data(), limit, packed, packed_size, &written);

    std::vector<u8> reference(limit);
    bool reference_overflow = false;
    const u64 expected = wqref::lzssRingDecode(reference.data(), limit, packed, packed_size, &reference_overflow);
    if (written != expected || (status == LzssStatus::overflow) != reference_overflow) std::abort();
    if (written && std::memcmp(bounded.data(), reference.data(), written) != 0) std::abort();

    std::vector<u8> unbounded(u64(packed_size) * 9 + 32);  // a 2-byte token gives at most 18 bytes
    const u32 all = _wqSlideExpand(unbounded.data(), packed, packed_size);
    if (all > unbounded.size()) std::abort();
    if (status == LzssStatus::ok) {
        if (written != all) std::abort();
    } else {
        if (written != limit || all <= limit) std::abort();
    }
    if (written && std::memcmp(bounded.data(), unbounded.data(), written) != 0) std::abort();
    return 0;
}
