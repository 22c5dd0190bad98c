// The performance meter run by the flip, and the memory bars of the kernel's system pool.
#include "draw_context.h"
#include "memory_bars.h"
#include "overlay_d3d8.h"
#include "performance_meter.h"
#include "primitive_path_d3d8.h"
#include "sprites.h"
#include "state_cache.h"
#include "surface_area.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

PerformanceMeter g_meter;

struct SystemPool {
    MemoryPool* pool = nullptr;
    uintptr_t base = 0;
    u64 size = 0;
};
SystemPool g_pool;

bool live() { return drawCore().initialised && display().device; }

// Blend mode and texture are not part of Saved2D, so overlayRestore2D does not bring them back:
// after a meter or bar the caller's own blend mode and stage 0 texture are gone.
void begin2D(Saved2D& saved) {
    saved = overlaySave2D();
    stateSetBlendMode(drawCore().states, kBlendReplace);
    overlayUnbindStage0();
}

void drawMeter() {
    meterBuildFrameBar(g_meter.frame);
    meterBuildMemoryBar(g_meter.memory);
    overlayDrawStrip(g_meter.frame.strip, 12);
    // A tick mark is a pair of vertices, top and bottom of one line, so fewer than 2 means there
    // is no mark; from 60 fps up the count is 0.
    if (g_meter.frame.tick_vertices >= 2)
        drawUser(2, kScreenVertexKind, g_meter.frame.ticks, g_meter.frame.tick_vertices, nullptr, 0);
    overlayDrawStrip(g_meter.memory.strip, 12);
    overlayDrawStrip(g_meter.memory.marker, 4);
}

void drawSpan(f32 x0, f32 x1, const MemoryBarWalk& w, u32 colour) {
    ScreenVertex v[4];
    screenRect(v, x0, w.y, x1, w.y + w.height, colour);
    overlayDrawStrip(v, 4);
}

// What the gap callback needs behind its single argument pointer: the running state of the walk
// and the colour of used bytes.
struct PlainWalk {
    MemoryBarWalk walk;
    u32 colour;
};

// Draws the used bytes between the end of the gap before and the start of this one. The walk
// advances even when nothing is drawn, as with two gaps that touch.
int plainGap(void* address, u32 size, void* argument) {
    PlainWalk& p = *static_cast<PlainWalk*>(argument);
    f32 x0, x1;
    if (memoryBarGap(p.walk, reinterpret_cast<uintptr_t>(address), size, &x0, &x1)) drawSpan(x0, x1, p.walk, p.colour);
    return 1;
}

// The block is placed by its own address, so the walk serves only for the bar's rectangle and the
// pool's limits and is not changed.
int categoryBlock(void* address, u32 size, u32 category, void* argument) {
    const MemoryBarWalk& w = *static_cast<const MemoryBarWalk*>(argument);
    f32 x0, x1;
    if (memoryBarBlock(w, reinterpret_cast<uintptr_t>(address), size, &x0, &x1))
        drawSpan(x0, x1, w, memoryCategoryColour(category));
    return 1;
}

void background(f32 x, f32 y, f32 width, f32 height, u32 colour) {
    ScreenVertex v[4];
    screenRect(v, x, y, x + width, y + height, colour);
    overlayDrawStrip(v, 4);
}

}  // namespace

void meterDeviceSetUp() {
    meterSetUp(g_meter, wqGetPerformanceFrequency(), wqGetPerformanceCounter());
    // Cleared before the query, so that without a pool the base and size are 0 and both memory
    // bars draw just their background.
    g_pool = SystemPool{};
    g_pool.pool = wqGetSystemMemoryPool();
    if (g_pool.pool) {
        g_pool.base = wqQueryMemoryPoolInfo(g_pool.pool, 4);
        g_pool.size = wqQueryMemoryPoolInfo(g_pool.pool, 6);
    }
}

void meterDeviceFlip(Display& d) {
    // The order of the clock readings matters: this one closes the busy time, and the one at the
    // end measures what was done in between, so reading the figures and drawing count as meter
    // time. Both are taken with the meter hidden too, which keeps wqGetPerformanceInfo current.
    meterFlipStart(g_meter, wqGetPerformanceCounter());
    if (surfaceAreaReady()) {  // read every flip: it restarts the peak and the upload count
        const TextureMemoryFigures t = textureMemoryTake();
        g_meter.memory.figures = MemoryFigures{t.in_use, t.available, t.peak, t.uploaded};
    }
    // The frame bar drawn here shows the flip before, since meterFlipEnd hands the times over only
    // after the present. When BeginScene fails, the drawing and its EndScene are skipped but the
    // timing below still runs.
    if (g_meter.visible && d.device && SUCCEEDED(d.device->BeginScene())) {
        Saved2D saved;
        begin2D(saved);
        drawMeter();
        overlayRestore2D(saved);
        d.device->EndScene();
    }
    meterMeasured(g_meter, wqGetPerformanceCounter());
}

void meterDeviceFlipEnd() { meterFlipEnd(g_meter, wqGetPerformanceCounter()); }

WQ_API u32 wqSetPerformanceMeterVisibility(u32 visible) { return g_meter.visible = visible; }

WQ_API void wqSetPerformanceMeterProperty(f32 x, f32 y, f32 width, f32 height, f32 fps) {
    meterSetProperty(g_meter, x, y, width, height, fps);
}

WQ_API void wqGetPerformanceInfo(f32* info) {
    // The array must have room for five floats.
    if (info) meterInfo(g_meter, info);
}

WQ_API void wqPutMemoryStatusBar(f32 x, f32 y, f32 width, f32 height, u32 used, u32 background_colour) {
    if (!live()) return;
    Saved2D saved;
    begin2D(saved);
    background(x, y, width, height, background_colour);
    PlainWalk p{{}, used};
    memoryBarStart(p.walk, x, y, width, height, g_pool.base, g_pool.size);
    if (g_pool.pool && g_pool.size) {
        // Used spans are drawn while the gaps are enumerated. The finish has to follow, because it
        // takes everything from the last gap's end to the pool's end; a pool without gaps becomes
        // one span over the whole bar.
        wqEnumerateMemoryPoolGaps(g_pool.pool, plainGap, &p);
        f32 x0, x1;
        if (memoryBarFinish(p.walk, &x0, &x1)) drawSpan(x0, x1, p.walk, used);
    }
    overlayRestore2D(saved);
}

WQ_API void wqPutCategorizedMemoryStatusBar(f32 x, f32 y, f32 width, f32 height) {
    if (!live()) return;
    Saved2D saved;
    begin2D(saved);
    background(x, y, width, height, 0xFF020202);
    MemoryBarWalk w;
    memoryBarStart(w, x, y, width, height, g_pool.base, g_pool.size);
    if (g_pool.pool && g_pool.size) wqEnumerateMemoryPoolCategory(g_pool.pool, categoryBlock, &w);
    overlayRestore2D(saved);
}
