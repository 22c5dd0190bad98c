// What the draw library's Wine tests share: the kernel around every test program, a 640 x 480
// window, screen vertices, frames begun on a cleared back buffer, quadrant test images, and
// pixels read back from the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "wq_draw.h"
#include "wq_kernel.h"

namespace wine_frame {

constexpr u32 kWidth = 640, kHeight = 480;

struct ScreenVertex { f32 x, y, z, rhw; u32 diffuse, specular; f32 u, v; };  // kind 3
static_assert(sizeof(ScreenVertex) == 32);

struct Rgb { int r, g, b; };

class Kernel : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(wqInitializeEx(0x4000000, 8000), 0); }
    void TearDown() override { wqTerminate(); }
};

// Windowed, copy swap (the back buffer keeps its pixels after the present), 24 depth bits,
// no vblank wait.
inline s32 initialiseWindow() { return wqDrawInitializeEx(kWidth, kHeight, 32, 1 | 8, 24, 2); }
inline s32 resetWindow() { return wqDrawResetEx(kWidth, kHeight, 32, 1 | 8, 24, 2); }

inline Rgb fromPixel(u32 p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}; }
inline u32 argb(Rgb c) { return 0xFF000000u | u32(c.r) << 16 | u32(c.g) << 8 | u32(c.b); }

inline void expectNear(Rgb got, Rgb want, u32 x, u32 y, int tolerance) {
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// One scan line read back: cheap for a few points.
inline Rgb pixelAt(u32 x, u32 y) {
    WqCaptureInfo info{};
    EXPECT_EQ(wqGetCaptureInfo(&info), 0);
    std::vector<u32> line(info.pitch / 4);
    EXPECT_EQ(wqCaptureScanLine(line.data(), info.pitch, y, info.format), 0);
    return fromPixel(x < line.size() ? line[x] : 0);
}

inline void expectColour(u32 x, u32 y, Rgb want, int tolerance = 10) {
    expectNear(pixelAt(x, y), want, x, y, tolerance);
}

// The whole back buffer read back once, for many points of one frame.
struct Frame {
    std::vector<u32> pixels;
    u32 pitch_words = 0;
    Rgb at(u32 x, u32 y) const { return fromPixel(pixels[y * pitch_words + x]); }
};

inline Frame capture() {
    WqCaptureInfo info{};
    EXPECT_EQ(wqGetCaptureInfo(&info), 0);
    Frame f;
    f.pitch_words = info.pitch / 4;
    f.pixels.assign(info.total / 4, 0);
    EXPECT_EQ(wqCaptureScreen(f.pixels.data(), info.total, info.format), 0);
    return f;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that are not black.
inline u32 litPixels(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) n += (f.pixels[y * f.pitch_words + x] & 0xFFFFFF) != 0;
    return n;
}

inline void expectColour(const Frame& f, u32 x, u32 y, Rgb want, int tolerance = 10) {
    expectNear(f.at(x, y), want, x, y, tolerance);
}

// Starts a frame on a cleared back buffer with the library's state as it was.
inline void beginFrame(f32 r, f32 g, f32 b) {
    wqSetClearColor(r, g, b, 1.0f);
    wqClearScreen();
    ASSERT_EQ(wqBeginScene(), 0);
}

// A frame on black that shows texels as they are: no blending, stage 0 the texture's colour alone.
inline void beginTexturedFrame() {
    beginFrame(0, 0, 0);
    wqDisable(20);
    ASSERT_EQ(wqSetTextureFunction(0, 2), 0);
}

struct UvRect { f32 u0 = 0, v0 = 0, u1 = 1, v1 = 1; };

// A kind-3 quad (x0, y0) - (x1, y1) in one colour, (u0, v0) at its top left corner.
inline void screenQuad(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, u32 colour, UvRect uv = {}) {
    const ScreenVertex v[4] = {{x0, y0, z, 1, colour, 0, uv.u0, uv.v0}, {x1, y0, z, 1, colour, 0, uv.u1, uv.v0},
                               {x0, y1, z, 1, colour, 0, uv.u0, uv.v1}, {x1, y1, z, 1, colour, 0, uv.u1, uv.v1}};
    ASSERT_EQ(wqDrawPrimitive(5, 3, v, 4, 0), 0);
}

// A white quad at mid depth: the bound texture over (x0, y0) - (x1, y1).
inline void texturedQuad(f32 x0, f32 y0, f32 x1, f32 y1, UvRect uv = {}) {
    screenQuad(x0, y0, x1, y1, 0.5f, 0xFFFFFFFF, uv);
}

// The test image in four quadrants, by default red, green over blue, white.
inline constexpr Rgb kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
inline u32 quadrant(u32 x, u32 y, u32 side) { return (y < side / 2 ? 0 : 2) + (x < side / 2 ? 0 : 1); }

// Fills a square 32-bit surface with the quadrants through a lock.
inline void writeQuadrants32(WqSurface* s, u32 side, const Rgb (&colours)[4] = kQuadrants) {
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(s, &lock, 0), 0);
    ASSERT_EQ(lock.width, side);
    for (u32 y = 0; y < side; ++y)
        for (u32 x = 0; x < side; ++x) {
            const u32 v = argb(colours[quadrant(x, y, side)]);
            std::memcpy(static_cast<u8*>(lock.address) + u64(y) * u32(lock.pitch) + x * 4u, &v, 4);
        }
    ASSERT_EQ(wqUnlockSurface(s), 0);
}

}  // namespace wine_frame
