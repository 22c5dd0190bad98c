// A small program on the engine libraries until the game exists: the draw library in the
// kernel's main window, with a texture written through a surface lock, sprites turning at
// different priorities, a fade that comes and goes, the debug console and the performance
// meter. Frames run at the vblank pace until the window is closed.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "wq_draw.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 kWidth = 640, kHeight = 480;
constexpr u32 kTextureSide = 64;

WqBmrChip* g_tile;
u32 g_start_tick;

// A 64 x 64 tile: a soft ring on a transparent ground, written through a surface lock.
WqBmrChip* makeTile() {
    const WqSurfaceDesc desc{3, 2, kTextureSide, kTextureSide, 10, 0};
    WqBmrChip* chip = wqCreateBmrChip(&desc, nullptr);
    WqSurface* surface = chip ? wqGetBmrChipSurface(chip) : nullptr;
    WqSurfaceLock lock{};
    if (!surface || wqLockSurface(surface, &lock, 0) != 0) return chip;
    for (u32 y = 0; y < kTextureSide; ++y) {
        u32* row = reinterpret_cast<u32*>(static_cast<u8*>(lock.address) + u64(y) * u32(lock.pitch));
        for (u32 x = 0; x < kTextureSide; ++x) {
            const f32 dx = f32(x) - 31.5f, dy = f32(y) - 31.5f;
            const f32 ring = 1.0f - std::fabs(wqSqrt(dx * dx + dy * dy) - 22.0f) / 9.0f;
            const u32 alpha = ring > 0 ? u32(ring * 255.0f) : 0;
            row[x] = alpha << 24 | u32(120 + x * 2) << 16 | u32(90 + y * 2) << 8 | 230u;
        }
    }
    wqUnlockSurface(surface);
    return chip;
}

void putTile(f32 x, f32 y, f32 scale, f32 angle, const f32 (&colour)[4], u32 priority) {
    wqSetSpritePriority(priority);
    const WqChipSpriteRecord sprite{0x10, x, y, 0, scale, scale, angle, g_tile,
                                    {colour[0], colour[1], colour[2], colour[3]}};
    wqPutBmrSprite(&sprite);
}

int demoInit() {
    wqSetTitle("WQL Engine Demo", "WQL engine demo");
    if (wqInitializeEx(0x4000000, 8000) < 0) return 0;
    if (wqDrawInitializeEx(kWidth, kHeight, 32, 1, 24, 0) != 0) return 0;  // windowed, vblank paced
    if (wqInitializeBmr(16, 64) != 0) return 0;
    g_tile = makeTile();
    wqInitializeDebugConsole();
    wqSetPerformanceMeterVisibility(1);
    const f32 fade[3] = {0.05f, 0.0f, 0.1f};
    wqSetFadeColor(fade);
    g_start_tick = wqGetTickCount();
    return 1;
}

int demoFrame() {
    const f32 seconds = f32(wqGetTickCount() - g_start_tick) / 1000.0f;
    wqSetClearColor(0.06f, 0.07f, 0.10f, 1.0f);
    wqClearScreen();
    if (wqBeginScene() == 0) {
        wqDisable(19);               // no culling: sprites may be mirrored
        wqSetTextureFunction(0, 4);  // texture times the sprite's colour; a higher priority lies nearer
        for (u32 i = 0; i < 12; ++i) {
            const f32 angle = seconds * 0.6f + f32(i) * 0.5235988f;
            const f32 x = 320.0f + 170.0f * wqCos(angle), y = 250.0f + 120.0f * wqSin(angle);
            const f32 colour[4] = {1.0f, 0.4f + 0.05f * f32(i), 1.0f - 0.06f * f32(i), 0.9f};
            putTile(x, y, 1.2f + 0.4f * wqSin(seconds + f32(i)), -angle * 2.0f, colour, i);
        }
        const f32 white[4] = {1, 1, 1, 1};
        putTile(320.0f, 250.0f, 2.5f, seconds, white, 20);
        wqFadeExecute(0.35f + 0.35f * wqSin(seconds * 0.8f));
        const f32 frames_per_second = seconds > 0 ? f32(wqGetLoopCount()) / seconds : 0.0f;
        wqOutputDebugString(2, 5, "WQL engine demo    frame %u    %.1f frames/s", wqGetLoopCount(),
                            double(frames_per_second));
        wqOutputDebugString(2, 6, "texture memory free: %u KB", wqGetAvailableTextureMemorySize() / 1024);
        wqOutputDebugString(2, 28, "Close the window to end.");
        wqEndScene();
    }
    wqFlip();
    return 0;
}

void demoTerm() {
    wqTerminateBmr();
    wqDrawTerminate();
    wqTerminate();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return wqMain(demoInit, demoFrame, demoTerm, 0) == 0 ? 0 : 1; }
