// The memory bars: spans of a memory pool on a bar of pixels, at least one pixel each, and
// the colours of the memory categories.
#pragma once

#include <cstdint>

#include "wq_types.h"

struct MemoryBarWalk {
    f32 x = 0, y = 0, width = 0, height = 0;
    uintptr_t base = 0;
    u64 size = 0;
    u64 running = 0;  // offset from base where the next used span starts (plain bar)
};

void memoryBarStart(MemoryBarWalk& w, f32 x, f32 y, f32 width, f32 height, uintptr_t base, u64 size);
// Each gives the span [x0, x1) of pixels to draw, or false when there is nothing to draw: an
// empty span or a pool of no size. Addresses outside the pool are cut to it.
bool memoryBarGap(MemoryBarWalk& w, uintptr_t address, u64 size, f32* x0, f32* x1);  // used bytes before the gap
bool memoryBarFinish(MemoryBarWalk& w, f32* x0, f32* x1);                             // used bytes to the pool's end
bool memoryBarBlock(const MemoryBarWalk& w, uintptr_t address, u64 size, f32* x0, f32* x1);
u32 memoryCategoryColour(u32 category);  // by category mod 16
