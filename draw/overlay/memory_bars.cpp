/*
 * Turns address ranges of a memory pool into pixel spans on a horizontal bar, and picks the colour
 * for a category. The plain bar is a walk with state: the start puts the running offset at 0, a
 * gap gives the used span before it and moves the offset past its end, and the finish gives what
 * is left. The block query keeps no state, so blocks may come in any order.
 */
#include "memory_bars.h"

namespace {

u64 offsetIn(const MemoryBarWalk& w, uintptr_t address) {
    if (address <= w.base) return 0;
    const u64 offset = static_cast<u64>(address - w.base);
    return offset < w.size ? offset : w.size;
}

// The end of a run as an offset in the pool, cut to it; a run that wraps the address space
// ends at the pool's end.
u64 endIn(const MemoryBarWalk& w, uintptr_t address, u64 size) {
    const uintptr_t end = address + static_cast<uintptr_t>(size);
    return end < address ? w.size : offsetIn(w, end);
}

bool span(const MemoryBarWalk& w, u64 from, u64 to, f32* x0, f32* x1) {
    if (w.size == 0 || to <= from) return false;
    const f64 scale = static_cast<f64>(w.width) / static_cast<f64>(w.size);
    f32 a = w.x + static_cast<f32>(static_cast<f64>(from) * scale);
    f32 b = w.x + static_cast<f32>(static_cast<f64>(to) * scale);
    if (b < a + 1.0f) b = a + 1.0f;  // a single byte still shows
    const f32 right = w.x + w.width;
    // Widening can push a span past the bar's end, so it is moved left whole: on a 100 pixel bar
    // at x 0, a tiny span at 99.8 becomes 99..100. A bar narrower than one pixel skips this.
    if (b > right && right - 1.0f >= w.x) {
        a -= b - right;
        b = right;
    }
    *x0 = a;
    *x1 = b;
    return true;
}

}  // namespace

void memoryBarStart(MemoryBarWalk& w, f32 x, f32 y, f32 width, f32 height, uintptr_t base, u64 size) {
    w = MemoryBarWalk{x, y, width, height, base, size, 0};
}

bool memoryBarGap(MemoryBarWalk& w, uintptr_t address, u64 size, f32* x0, f32* x1) {
    const u64 start = offsetIn(w, address), end = endIn(w, address, size);
    const u64 from = w.running;
    // The offset moves only forward. In a pool of 100 bytes, gaps at 20..30 and 50..60 give the
    // used spans 0..20, 30..50 and, at the finish, 60..100.
    if (end > w.running) w.running = end;
    return span(w, from, start, x0, x1);
}

bool memoryBarFinish(MemoryBarWalk& w, f32* x0, f32* x1) {
    const u64 from = w.running;
    w.running = w.size;
    return span(w, from, w.size, x0, x1);
}

bool memoryBarBlock(const MemoryBarWalk& w, uintptr_t address, u64 size, f32* x0, f32* x1) {
    return span(w, offsetIn(w, address), endIn(w, address, size), x0, x1);
}

u32 memoryCategoryColour(u32 category) {
    static const u32 kColours[16] = {0xFF0000FF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                     0xFF000000, 0xFF000000, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF, 0xFF400080,
                                     0xFFFFA0A0, 0xFFFF8000, 0xFF00A000, 0xFF000000};
    return kColours[category % 16];
}
