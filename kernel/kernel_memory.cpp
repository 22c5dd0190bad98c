// Where the kernel's own buffers come from: the system pool in the kernel's category, or
// the hooks a test installs.
#include <atomic>

#include "kernel_internal.h"

namespace {
std::atomic<const KernelMemoryHooks*> g_hooks{nullptr};
}

void* kernelAllocate(u32 bytes) {
    if (bytes == 0) return nullptr;
    if (const KernelMemoryHooks* hooks = g_hooks.load()) return hooks->allocate(bytes);
    return wqAllocateSystemMemory(bytes, WQ_MEM_SYSTEM_MODE, WQ_MEMCAT_KERNEL);
}

void kernelRelease(void* address) {
    if (!address) return;
    if (const KernelMemoryHooks* hooks = g_hooks.load()) return hooks->release(address);
    wqFree(address);
}

const KernelMemoryHooks* kernelSetMemoryHooks(const KernelMemoryHooks* hooks) { return g_hooks.exchange(hooks); }
