// The sound library's memory: the kernel's system pool with the sound category. Without a
// system pool (the native test build) the C heap stands in.
#include <cstdlib>

#include "sound_resources.h"
#include "wq_kernel.h"

namespace {

constexpr u32 kSystemMode = 512;

void* allocate(u32 size) {
    if (wqGetSystemMemoryPool()) return wqAllocateSystemMemory(size, kSystemMode, WQ_MEMCAT_SOUND);
    return std::malloc(size);
}

void release(void* address) {
    if (!address) return;
    if (wqGetSystemMemoryPool()) wqFreeSystemMemory(address);
    else std::free(address);
}

const SoundAllocator kAllocator{allocate, release};

}  // namespace

const SoundAllocator& soundAllocator() { return kAllocator; }
