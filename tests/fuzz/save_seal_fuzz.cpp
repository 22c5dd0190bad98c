// libFuzzer target for opening sealed save images: any bytes are an image of exactly their
// size; the opener must refuse any size the header does not agree with, never read past the
// image, and open what it sealed itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "save_seal.h"

namespace {

const u8 cipher[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F };
const u8 auth[20] = { 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
                      0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    // The seeds were sealed with the test keys, so some inputs open.
    save_keys_override(cipher, auth);
    const u32 n = static_cast<u32>(size);
    std::vector<u8> out(n, 0xEE);
    const u32 opened = save_seal_open(out.data(), n, data, n);
    if (opened && (n < 48 || save_seal_size(data) != n - 48)) std::abort();
    if (n >= 48 && save_seal_size(data) != n - 48) {
        for (u8 b : out)
            if (b != 0xEE) std::abort();   // a refused size writes nothing
    }

    // The same bytes as a payload: sealed, they open to themselves.
    std::vector<u8> image(48 + n);
    const save_local_time when = { 2024, 1, 1, 1, 0, 0, 0, static_cast<u16>(n) };
    if (!save_seal_at(image.data(), data, n, when)) std::abort();
    std::vector<u8> back(n);
    if (save_seal_open(back.data(), n, image.data(), static_cast<u32>(image.size())) != 1) std::abort();
    if (n && std::memcmp(back.data(), data, n) != 0) std::abort();
    return 0;
}
