// The draw library's image code without a device: converting rectangles between pixel
// formats (the work of every converted texture upload and capture), expanding indexed pixels
// through a palette, and parsing a BMR file's tables and checking its pixel ranges.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../fixtures/bmr_writer.h"
#include "bmr_format.h"
#include "data_stream.h"
#include "pixel_convert.h"
#include "pixel_formats.h"

namespace {

constexpr u32 kSide = 256;

std::vector<u8> noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<u8> bytes(size);
    for (u8& b : bytes) b = u8(random());
    return bytes;
}

void BM_ConvertPixels(benchmark::State& state) {
    const u32 from = u32(state.range(0)), to = u32(state.range(1));
    const u32 src_pitch = kSide * pixelFormatBits(from) / 8, dst_pitch = kSide * pixelFormatBits(to) / 8;
    const std::vector<u8> src = noise(std::size_t(src_pitch) * kSide, 3);
    std::vector<u8> dst(std::size_t(dst_pitch) * kSide);
    for (auto _ : state) {
        const s32 r = convertPixels(PixelTarget{dst.data(), dst.size(), to, dst_pitch},
                                    PixelSource{src.data(), src.size(), from, src_pitch}, kSide, kSide);
        if (r != 0) state.SkipWithError("conversion refused");
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(s64(state.iterations()) * kSide * kSide);  // pixels
}
// The pairs an upload or capture meets: 32-bit to 16-bit, the file's own 16-bit format to
// 32-bit, 24 to 32, 4:4:4:4 to 32 and the plain copy.
BENCHMARK(BM_ConvertPixels)->Args({10, 1})->Args({12, 10})->Args({9, 10})->Args({4, 10})->Args({10, 10});

void BM_ExpandIndexed(benchmark::State& state) {
    const u32 format = u32(state.range(0));
    const u32 src_pitch = u32(pixelRowBytes(format, kSide));
    const std::vector<u8> src = noise(std::size_t(src_pitch) * kSide, 5);
    std::vector<u8> dst(std::size_t(kSide) * 4 * kSide);
    RgbaEntry entries[256];
    for (u32 i = 0; i < 256; ++i) entries[i] = RgbaEntry{u8(i), u8(255 - i), u8(i * 7), 255};
    for (auto _ : state) {
        expandIndexedPixels(PixelTarget{dst.data(), dst.size(), PIXEL_B8G8R8A8, 0},
                            PixelSource{src.data(), src.size(), format, src_pitch}, entries, kSide, kSide);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(s64(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ExpandIndexed)->Arg(8)->Arg(7);

// A BMR file of 64 small surfaces with mip levels and 256 chips: the cost of reading and
// checking everything before any surface is made.
void BM_ParseBmr(benchmark::State& state) {
    std::vector<wqfix::BmrSurfaceInput> surfaces(64);
    for (auto& s : surfaces) {
        s.width = s.height = 32;
        s.mip_levels = 2;
        s.pixels = noise((32 * 32 + 16 * 16 + 8 * 8) * 4, 7);
    }
    std::vector<wqfix::BmrChipInput> chips;
    for (u32 i = 0; i < 256; ++i) chips.push_back({i % 64, 8, 8, 0, 0, 16, 16});
    const wqfix::BmrBytes file = wqfix::writeBmr({}, surfaces, chips);
    for (auto _ : state) {
        MemoryStream stream(file.data(), file.size());
        BmrDescription description;
        if (bmrParse(stream, &description) != 0) state.SkipWithError("file refused");
        benchmark::DoNotOptimize(description.chips.data());
    }
    state.SetBytesProcessed(s64(state.iterations()) * s64(file.size()));
}
BENCHMARK(BM_ParseBmr);

}  // namespace

BENCHMARK_MAIN();
