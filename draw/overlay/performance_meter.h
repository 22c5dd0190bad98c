// The performance meter: frame timing in performance-counter ticks, and the geometry of its
// frame bar (busy time, meter time, 60 Hz tick marks) and its texture-memory bar.
#pragma once

#include "overlay_vertex.h"
#include "wq_types.h"

inline constexpr u32 kMeterMaxTickVertices = 10;

struct MeterRect { f32 x, y, width, height; };

struct FrameBar {
    MeterRect rect{10, 20, 620, 20};
    f32 fps = 60.0f;
    f32 tick_fps = 60.0f;        // the last rate of at least 1, which spaces the tick marks
    f32 ticks_per_frame = 0.0f;  // 0: no sections
    u32 tick_vertices = 0;
    u32 last_busy = 0, last_meter = 0;
    f32 ms_per_tick = 0.0f;      // 0 when the counter has no frequency
    ScreenVertex strip[12] = {};
    ScreenVertex ticks[kMeterMaxTickVertices] = {};
};

struct MemoryFigures {
    u64 in_use = 0, available = 0, peak = 0, uploaded = 0;  // a, b, c, d
};

struct MemoryBar {
    MeterRect rect{10, 45, 620, 20};
    MemoryFigures figures;
    ScreenVertex strip[12] = {};
    ScreenVertex marker[4] = {};
};

struct PerformanceMeter {
    f64 frequency = 0.0;
    u32 last_end = 0, busy = 0, meter_time = 0, flip_start = 0;
    u32 visible = 0;
    FrameBar frame;
    MemoryBar memory;
};

// Frequency and the start of timing; then the property (10, 20, 620, 50, 60).
void meterSetUp(PerformanceMeter& m, f64 frequency, u32 now);
void meterSetProperty(PerformanceMeter& m, f32 x, f32 y, f32 width, f32 height, f32 fps);
void meterSetFrameRate(PerformanceMeter& m, f32 fps);
u32 meterTickVertexCount(f32 fps);  // 2 x ceil(60 / fps) - 2, at most 10; 0 from 60 up

// Timing across a flip; counter values wrap at 32 bits, differences do not mind.
void meterFlipStart(PerformanceMeter& m, u32 now);      // time since the last flip is busy time
void meterMeasured(PerformanceMeter& m, u32 now);       // after its update and drawing
void meterFlipEnd(PerformanceMeter& m, u32 now);        // the frame bar takes both, counters restart

void meterBuildFrameBar(FrameBar& f);                   // strip and tick marks
void meterBuildMemoryBar(MemoryBar& b);                 // strip and marker
// busy ms, meter ms, then in use, peak and uploaded bytes.
void meterInfo(const PerformanceMeter& m, f32 info[5]);
