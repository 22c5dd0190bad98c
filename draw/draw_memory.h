// The library's allocator over the kernel's system pool (flags 0x200, category 9).
#pragma once

#include "wq_types.h"

void* drawAllocate(u32 size);
void drawFree(void* address);
