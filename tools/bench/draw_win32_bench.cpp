// Drawing speed on the Direct3D 8 device under Wine, in one run: draw calls per second for
// batches of 100-triangle meshes whose per-mesh state calls go through the state cache,
// frames per second for a frame of 2,000 pre-transformed sprites, and texture uploads
// through surface locks, in a format the device samples and in one converted on the way.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

struct LitVertex { f32 x, y, z, nx, ny, nz, u, v; };
struct ScreenVertex { f32 x, y, z, rhw; u32 diffuse, specular; f32 u, v; };

// 100 triangles as a list: a 10 x 5 grid of quads, each two triangles, facing the camera.
std::vector<LitVertex> meshTriangles() {
    std::vector<LitVertex> v;
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 10; ++gx) {
            const f32 x0 = gx * 0.2f - 1, y0 = gy * 0.2f - 0.5f, x1 = x0 + 0.2f, y1 = y0 + 0.2f;
            const LitVertex q[6] = {{x0, y0, 0, 0, 0, -1, 0, 0}, {x1, y0, 0, 0, 0, -1, 1, 0},
                                    {x0, y1, 0, 0, 0, -1, 0, 1}, {x1, y0, 0, 0, 0, -1, 1, 0},
                                    {x1, y1, 0, 0, 0, -1, 1, 1}, {x0, y1, 0, 0, 0, -1, 0, 1}};
            v.insert(v.end(), q, q + 6);
        }
    return v;
}

void BM_MeshBatch(benchmark::State& state) {
    const auto mesh = meshTriangles();
    const int meshes = static_cast<int>(state.range(0));
    f32 matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    for (auto _ : state) {
        wqClearScreen();
        wqBeginScene();
        for (int i = 0; i < meshes; ++i) {
            // What a model draw sets each time; the cache sends only the changes.
            wqSetBlendMode(0x80000000);
            wqSetCapState(19, 0);
            wqSetCapState(2, 1);
            wqSetMaterial(0, 0xFFFFFFFF);
            matrix[12] = (i % 10) * 0.3f - 1.5f;
            wqLoadMatrix(matrix);
            wqDrawPrimitive(4, 1, mesh.data(), static_cast<u32>(mesh.size()), 0);
        }
        wqEndScene();
        wqFlip();
    }
    state.counters["draw_calls_per_s"] = benchmark::Counter(double(meshes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["triangles_per_s"] = benchmark::Counter(100.0 * meshes * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeshBatch)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpriteFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    std::vector<ScreenVertex> v(4);
    wqSetBlendMode(0x5430000);
    wqSetTextureFunction(0, 1);
    for (auto _ : state) {
        wqClearScreen();
        wqBeginScene();
        for (int i = 0; i < sprites; ++i) {
            const f32 x = static_cast<f32>((i * 37) % 608), y = static_cast<f32>((i * 53) % 448);
            const u32 colour = 0xC0000000u | (i * 2654435761u & 0xFFFFFF);
            v[0] = {x, y, 0.5f, 1, colour, 0, 0, 0};
            v[1] = {x + 32, y, 0.5f, 1, colour, 0, 1, 0};
            v[2] = {x, y + 32, 0.5f, 1, colour, 0, 0, 1};
            v[3] = {x + 32, y + 32, 0.5f, 1, colour, 0, 1, 1};
            wqDrawPrimitive(5, 3, v.data(), 4, 0);
        }
        wqEndScene();
        wqFlip();
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 256 x 256 texture written through a lock and uploaded at the unlock, as the game builds
// its picture textures: format 10 goes to the device as it is; format 12 (with its system
// copy) is converted and edge-padded on every upload.
void BM_TextureUpload(benchmark::State& state) {
    const u32 format = static_cast<u32>(state.range(0));
    const WqSurfaceDesc desc{0, 2, 256, 256, format, 0};
    WqSurface* surface = wqCreateSurface(&desc);
    if (!surface) {
        state.SkipWithError("no surface");
        return;
    }
    u32 bytes = 0;
    u8 value = 0;
    for (auto _ : state) {
        WqSurfaceLock lock{};
        if (wqLockSurface(surface, &lock, 0) != 0) {
            state.SkipWithError("lock refused");
            break;
        }
        bytes = u32(lock.pitch) * lock.height;
        for (u32 y = 0; y < lock.height; ++y)
            std::memset(static_cast<u8*>(lock.address) + u64(y) * u32(lock.pitch), ++value, u32(lock.pitch));
        wqUnlockSurface(surface);
    }
    wqReleaseSurface(surface);
    state.SetBytesProcessed(s64(state.iterations()) * bytes);
}
BENCHMARK(BM_TextureUpload)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (wqInitializeEx(0x4000000, 8000) != 0) return 1;
    // Windowed 640 x 480 without a vblank wait, so the figures are the device's, not the pace.
    const s32 result = wqDrawInitializeEx(640, 480, 32, 1 | 8, 24, 2);
    if (result != 0) {
        std::fprintf(stderr, "draw library did not start: %d\n", result);
        wqTerminate();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wqDrawTerminate();
    wqTerminate();
    return 0;
}
