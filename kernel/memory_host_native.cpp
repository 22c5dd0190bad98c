// Native stand-in for the system pool's memory: the C library and sysconf.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "memory_host.h"

namespace {

void* reserveMemory(u64 bytes) {
    constexpr u64 kAlignment = 64;
    if (bytes == 0 || bytes > SIZE_MAX - kAlignment) return nullptr;
    // aligned_alloc wants a multiple of the alignment; the pool never uses the rounding.
    return std::aligned_alloc(kAlignment, std::size_t((bytes + kAlignment - 1) / kAlignment * kAlignment));
}

void releaseMemory(void* memory) { std::free(memory); }

u64 halfAvailablePhysical() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return u64(pages) * u64(page_size) / 2;
}

const MemoryHost kNativeHost{reserveMemory, releaseMemory, halfAvailablePhysical};

}  // namespace

const MemoryHost& platformMemoryHost() { return kNativeHost; }
