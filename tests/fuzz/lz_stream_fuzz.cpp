// libFuzzer target for the game's LZ stream. The first two bytes give an output size, the
// rest is a stream: the decoder must stay inside an exact-size buffer, report no more bytes
// than fit, and refuse rather than read before its output. The same bytes, packed by the
// content packer, must decode back to themselves.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../tools/content/lz_packer.h"
#include "lz_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 16)) return 0;
    const u32 room = u32(data[0]) | (u32(data[1]) << 8);
    std::vector<u8> out(room);
    const s32 n = lz_decompress(data + 2, u32(size - 2), out.data(), room);
    if (n > s32(room)) std::abort();
    if (n < 0 && n != lz_error_truncated && n != lz_error_overrun && n != lz_error_distance) std::abort();

    const std::vector<u8> input(data, data + size);
    const std::vector<u8> packed = wqcontent::lzPack(input);
    std::vector<u8> back(input.size());
    if (lz_decompress(packed.data(), u32(packed.size()), back.data(), u32(back.size())) != s32(input.size())) std::abort();
    if (back != input) std::abort();

    // The same stream as a packed item declaring `room` bytes, through the unpacker: it agrees
    // with the decoder, and its block goes back when it refuses.
    std::vector<u8> item = {u8(room), u8(room >> 8), 0, 0};
    item.insert(item.end(), data + 2, data + size);
    u32 unpacked = 0;
    void* block = lz_unpack_item(item.data(), u32(item.size()), &unpacked, [](u32 bytes) { return std::malloc(bytes); },
                                 [](void* b) { std::free(b); });
    if ((block != nullptr) != (n >= 0)) std::abort();
    if (block) {
        if (unpacked != u32(n) || (unpacked && std::memcmp(block, out.data(), unpacked) != 0)) std::abort();
        std::free(block);
    }
    return 0;
}
