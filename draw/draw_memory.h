// The library's allocator over the kernel's system pool (flags 0x200, category 9). Tests and
// fuzz targets may put their own allocator in its place, so that the sanitizers see the true
// end of every block and leaks are counted.
#pragma once

#include "wq_types.h"

void* drawAllocate(u32 size);
void drawFree(void* address);

struct DrawMemoryHooks {
    void* (*allocate)(u32 size);
    void (*release)(void* address);
};
void drawSetMemory(const DrawMemoryHooks* hooks);  // null: the kernel's system pool again
