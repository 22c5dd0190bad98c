/*
 * Measures the time spent between flips and in the meter itself, and builds the vertices of the
 * two meter bars. Across a flip the calls go meterFlipStart, meterMeasured, meterFlipEnd: the
 * first adds the time since the last end to the busy count, the second adds the meter's own time,
 * and the third hands both to the frame bar and restarts them. The build functions work from these
 * stored figures and write into the bars' own arrays, ready for a caller to draw.
 */
#include "performance_meter.h"

#include <cmath>

namespace {

constexpr u32 kRed = 0xFFFF0000, kYellow = 0xFFFFFF00, kGrey = 0xFF202020, kWhite = 0xFFFFFFFF;
constexpr u32 kBlue = 0xFF0000FF, kDarkBlue = 0xFF000080;

// Three sections side by side as one strip of column pairs; a section that ends where it
// starts gives only degenerate triangles.
void sections(ScreenVertex v[12], const MeterRect& r, f32 first_end, f32 second_end, const u32 colour[3]) {
    const f32 x[4] = {r.x, first_end, second_end, r.x + r.width};
    for (int s = 0; s < 3; ++s) {
        const f32 xs[4] = {x[s], x[s], x[s + 1], x[s + 1]};
        const f32 ys[4] = {r.y, r.y + r.height, r.y, r.y + r.height};
        for (int i = 0; i < 4; ++i) v[4 * s + i] = ScreenVertex{xs[i], ys[i], 0.0f, 1.0f, colour[s], 0, 0.0f, 0.0f};
    }
}

f32 fraction(u64 part, u64 total) {
    // With no figures yet the total is 0, and the memory bar stays empty instead of dividing by
    // zero.
    if (total == 0) return 0.0f;
    const f64 f = static_cast<f64>(part) / static_cast<f64>(total);
    return static_cast<f32>(f > 1.0 ? 1.0 : f);
}

}  // namespace

void meterSetUp(PerformanceMeter& m, f64 frequency, u32 now) {
    m = PerformanceMeter{};
    m.frequency = frequency;
    m.frame.ms_per_tick = frequency > 0.0 ? static_cast<f32>(1000.0 / frequency) : 0.0f;
    m.last_end = now;
    meterSetProperty(m, 10, 20, 620, 50, 60);
}

void meterSetProperty(PerformanceMeter& m, f32 x, f32 y, f32 width, f32 height, f32 fps) {
    // With y 20 and height 50 a bar is 20 high: the frame bar covers 20..40, the space between
    // takes 5, and the memory bar covers 45..65.
    const f32 bar = height * 0.4f;
    m.frame.rect = {x, y, width, bar};
    m.memory.rect = {x, y + bar + height * 0.1f, width, bar};
    meterSetFrameRate(m, fps);
}

u32 meterTickVertexCount(f32 fps) {
    // The negated test also catches NaN, which would otherwise reach the integer conversion below.
    if (!(fps >= 1.0f) || fps >= 60.0f) return 0;
    // At 30 fps n is 2 and the count 2, one mark; at 20 fps n is 3 and the count 4, two marks. At
    // 10 fps the count reaches the limit of 10, and slower rates stay there.
    const u32 n = static_cast<u32>(std::ceil(60.0f / fps));
    const u32 count = 2 * n - 2;
    return count < kMeterMaxTickVertices ? count : kMeterMaxTickVertices;
}

void meterSetFrameRate(PerformanceMeter& m, f32 fps) {
    FrameBar& f = m.frame;
    f.fps = fps;
    // A rate below 1, or NaN, switches off the coloured sections but leaves tick_fps and the marks
    // of the last good rate in place.
    if (!(fps >= 1.0f)) {
        f.ticks_per_frame = 0.0f;
        return;
    }
    f.ticks_per_frame = static_cast<f32>(m.frequency * (1.0 / fps));
    f.tick_fps = fps;
    f.tick_vertices = meterTickVertexCount(fps);
}

void meterFlipStart(PerformanceMeter& m, u32 now) {
    m.busy += now - m.last_end;
    // Kept for meterMeasured, which takes its difference from here and so must come after this
    // call.
    m.flip_start = now;
}

void meterMeasured(PerformanceMeter& m, u32 now) { m.meter_time += now - m.flip_start; }

void meterFlipEnd(PerformanceMeter& m, u32 now) {
    m.frame.last_busy = m.busy;
    m.frame.last_meter = m.meter_time;
    m.busy = m.meter_time = 0;
    m.last_end = now;
}

void meterBuildFrameBar(FrameBar& f) {
    const MeterRect& r = f.rect;
    f32 red = r.x, yellow = r.x;
    if (f.ticks_per_frame > 0.0f) {
        const f32 busy = static_cast<f32>(f.last_busy), meter = static_cast<f32>(f.last_meter);
        // Work longer than one frame fills the whole bar with red, and no yellow section is left.
        if (busy > f.ticks_per_frame) {
            red = yellow = r.x + r.width;
        } else {
            // On a bar 620 wide, busy time of half a frame ends red 310 pixels from the left, and
            // meter time of a tenth of a frame ends yellow at 372.
            red = r.x + busy / f.ticks_per_frame * r.width;
            yellow = red + meter / f.ticks_per_frame * r.width;
            if (yellow > r.x + r.width) yellow = r.x + r.width;
        }
    }
    const u32 colours[3] = {kRed, kYellow, kGrey};
    sections(f.strip, r, red, yellow, colours);
    // Marks stand 1/60 second apart within the frame: at 20 fps on a bar 620 wide the spacing is
    // about 206.7, so two marks cut the bar into thirds.
    const f32 spacing = r.width * f.tick_fps / 60.0f;
    for (u32 i = 0; i + 1 < f.tick_vertices && i + 1 < kMeterMaxTickVertices; i += 2) {
        const f32 x = r.x + spacing * static_cast<f32>(i / 2 + 1);
        f.ticks[i] = ScreenVertex{x, r.y, 0.0f, 1.0f, kWhite, 0, 0.0f, 0.0f};
        f.ticks[i + 1] = ScreenVertex{x, r.y + r.height, 0.0f, 1.0f, kWhite, 0, 0.0f, 0.0f};
    }
}

void meterBuildMemoryBar(MemoryBar& b) {
    const MeterRect& r = b.rect;
    const MemoryFigures& m = b.figures;
    const u64 total = m.in_use + m.available;
    const f32 used = r.x + fraction(m.in_use, total) * r.width;
    // Only the part of the peak above the present use is added. The test keeps the unsigned
    // difference from wrapping when the peak is the lower one.
    const u64 above = m.peak > m.in_use ? m.peak - m.in_use : 0;
    f32 peak = used + fraction(above, total) * r.width;
    if (peak > r.x + r.width) peak = r.x + r.width;
    const u32 colours[3] = {kBlue, kDarkBlue, kGrey};
    sections(b.strip, r, used, peak, colours);
    screenRect(b.marker, r.x, r.y + 0.75f * r.height, r.x + fraction(m.uploaded, total) * r.width, r.y + r.height,
               kYellow);
}

void meterInfo(const PerformanceMeter& m, f32 info[5]) {
    info[0] = static_cast<f32>(m.frame.last_busy) * m.frame.ms_per_tick;
    info[1] = static_cast<f32>(m.frame.last_meter) * m.frame.ms_per_tick;
    info[2] = static_cast<f32>(m.memory.figures.in_use);
    info[3] = static_cast<f32>(m.memory.figures.peak);
    info[4] = static_cast<f32>(m.memory.figures.uploaded);
}
