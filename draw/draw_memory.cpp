#include "draw_memory.h"

#include "wq_kernel.h"

void* drawAllocate(u32 size) { return wqAllocateSystemMemory(size, 0x200, 9); }
void drawFree(void* address) { wqFreeSystemMemory(address); }
