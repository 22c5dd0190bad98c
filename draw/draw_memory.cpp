/*
 * Routes allocations and frees through optional hooks; swap them only while no block is live, or
 * drawFree passes it to the wrong allocator.
 */
#include "draw_memory.h"

#include "wq_kernel.h"

namespace {
const DrawMemoryHooks* g_hooks = nullptr;
}

void* drawAllocate(u32 size) { return g_hooks ? g_hooks->allocate(size) : wqAllocateSystemMemory(size, 0x200, 9); }

void drawFree(void* address) {
    if (g_hooks) g_hooks->release(address);
    else wqFreeSystemMemory(address);
}

void drawSetMemory(const DrawMemoryHooks* hooks) { g_hooks = hooks; }
