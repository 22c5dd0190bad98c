// The performance meter: frame timing across flips, tick marks, and the sections of its
// frame bar and texture-memory bar.
#include <gtest/gtest.h>

#include "performance_meter.h"

namespace {

constexpr f64 kFrequency = 6000.0;  // 100 ticks a frame at 60 fps

TEST(PerformanceMeter, TickMarksForFrameRates) {
    struct Case { f32 fps; u32 vertices; };
    const Case cases[] = {{20, 4}, {60, 0}, {7, 10}, {120, 0}, {30, 2}, {59.9f, 2}, {1, 10}, {0.5f, 0}};
    for (const Case& c : cases) EXPECT_EQ(meterTickVertexCount(c.fps), c.vertices) << c.fps;
}

TEST(PerformanceMeter, PropertyPlacesBothBarsAndTickMarks) {
    PerformanceMeter m;
    meterSetUp(m, kFrequency, 0);
    EXPECT_FLOAT_EQ(m.frame.rect.y, 20);
    EXPECT_FLOAT_EQ(m.frame.rect.height, 20);
    EXPECT_FLOAT_EQ(m.memory.rect.y, 45);
    EXPECT_FLOAT_EQ(m.memory.rect.height, 20);
    meterSetProperty(m, 0, 100, 600, 100, 20);
    EXPECT_FLOAT_EQ(m.frame.rect.height, 40);
    EXPECT_FLOAT_EQ(m.memory.rect.y, 150);
    EXPECT_FLOAT_EQ(m.frame.ticks_per_frame, 300);
    meterBuildFrameBar(m.frame);
    ASSERT_EQ(m.frame.tick_vertices, 4u);
    // Vertical lines every 60 Hz frame: 600 x 20 / 60 apart.
    const f32 want[4][2] = {{200, 100}, {200, 140}, {400, 100}, {400, 140}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m.frame.ticks[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(m.frame.ticks[i].y, want[i][1]);
        EXPECT_EQ(m.frame.ticks[i].diffuse, 0xFFFFFFFFu);
    }
    // A rate below 1 removes the frame length but keeps the marks.
    meterSetFrameRate(m, 0.5f);
    EXPECT_EQ(m.frame.ticks_per_frame, 0.0f);
    EXPECT_EQ(m.frame.tick_vertices, 4u);
}

// The x where each of the three sections starts and ends.
void expectSections(const ScreenVertex v[12], f32 left, f32 first, f32 second, f32 right, const u32 colours[3]) {
    const f32 x[4] = {left, first, second, right};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[4 * s + i].x, x[s + i / 2]) << s << " " << i;
            EXPECT_EQ(v[4 * s + i].diffuse, colours[s]) << s << " " << i;
        }
}

TEST(PerformanceMeter, FrameBarShowsTheLastFramesBusyAndMeterTimes) {
    PerformanceMeter m;
    meterSetUp(m, kFrequency, 0xFFFFFFF0u);  // the counter wraps within the frame
    meterFlipStart(m, 0x14);                 // 36 ticks of the game's work
    meterMeasured(m, 0x1E);                  // 10 ticks of meter
    meterFlipEnd(m, 0x20);
    EXPECT_EQ(m.frame.last_busy, 36u);
    EXPECT_EQ(m.frame.last_meter, 10u);
    EXPECT_EQ(m.busy, 0u);
    meterBuildFrameBar(m.frame);
    const u32 colours[3] = {0xFFFF0000, 0xFFFFFF00, 0xFF202020};
    expectSections(m.frame.strip, 10, 10 + 620 * 0.36f, 10 + 620 * 0.46f, 630, colours);

    m.frame.last_busy = 150;  // over a frame: all red
    meterBuildFrameBar(m.frame);
    expectSections(m.frame.strip, 10, 630, 630, 630, colours);
    m.frame.last_busy = 90;   // the meter's time is cut at the end
    meterBuildFrameBar(m.frame);
    expectSections(m.frame.strip, 10, 10 + 620 * 0.9f, 630, 630, colours);
    meterSetFrameRate(m, 0.0f);  // no frame length: both sections empty
    meterBuildFrameBar(m.frame);
    expectSections(m.frame.strip, 10, 10, 10, 630, colours);

    f32 info[5];
    meterInfo(m, info);
    EXPECT_NEAR(info[0], 90 * 1000.0 / kFrequency, 1e-3);
    EXPECT_NEAR(info[1], 10 * 1000.0 / kFrequency, 1e-3);
}

TEST(PerformanceMeter, MemoryBarSectionsAndMarker) {
    MemoryBar b;
    b.rect = {0, 0, 400, 20};
    b.figures = {100, 300, 150, 40};  // total 400 bytes
    meterBuildMemoryBar(b);
    const u32 colours[3] = {0xFF0000FF, 0xFF000080, 0xFF202020};
    expectSections(b.strip, 0, 100, 150, 400, colours);
    EXPECT_FLOAT_EQ(b.marker[0].x, 0);
    EXPECT_FLOAT_EQ(b.marker[0].y, 15);
    EXPECT_FLOAT_EQ(b.marker[3].x, 40);
    EXPECT_FLOAT_EQ(b.marker[3].y, 20);
    EXPECT_EQ(b.marker[0].diffuse, 0xFFFFFF00u);

    b.figures = {0, 0, 0, 50};  // no texture memory at all: all grey, no marker
    meterBuildMemoryBar(b);
    expectSections(b.strip, 0, 0, 0, 400, colours);
    EXPECT_EQ(b.marker[3].x, 0.0f);
    b.figures = {300, 0, 900, 5000};  // peak and uploads beyond the total stay on the bar
    meterBuildMemoryBar(b);
    expectSections(b.strip, 0, 400, 400, 400, colours);
    EXPECT_EQ(b.marker[3].x, 400.0f);
}

}  // namespace
