// libFuzzer target: any bytes as an SRB0 image, loaded and streamed; every segment of a
// bank that reads must lie in its data block.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "srb0.h"

namespace {

// Large totals are refused like a failed allocation, so the fuzzer runs in bounded memory.
void* boundedAllocate(u32 size) { return size <= (64u << 20) ? std::malloc(size) : nullptr; }
const SoundAllocator kAllocator{boundedAllocate, [](void* p) { std::free(p); }};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    for (u32 flags : {0u, static_cast<u32>(kLoadStream)}) {
        MemoryWaveSource source(data, static_cast<u32>(size));
        SoundBank* bank = nullptr;
        if (srb0ReadBank(source, true, flags, 1, kAllocator, &bank) != 0) continue;
        for (u32 i = 0; i < bank->segment_count; ++i) {
            if (bank->segments[i].wave >= bank->wave_count) std::abort();
            u32 length = 0;
            const u8* bytes = srb0SegmentData(*bank, i, &length);
            if (bytes) {
                if (bank->segments[i].position + u64(length) > bank->data_size) std::abort();
                volatile u8 sink = length ? bytes[length - 1] : 0;
                (void)sink;
            }
        }
        srb0ReleaseBank(bank, kAllocator);
    }
    return 0;
}
