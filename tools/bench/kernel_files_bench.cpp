// The kernel's file formats, in one run: LZSS expansion throughput beside a plain
// byte-at-a-time ring decoder and a memcpy of the same output size, and opening a streamed
// HAB archive of 10,000 items, then finding every name. The archive is served from memory,
// so the figures are the format code's own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "../fixtures/lzss_packer.h"
#include "../fixtures/memory_files.h"
#include "../../tests/kernel/lzss_ring_decoder.h"
#include "lzss.h"

namespace {

using Bytes = std::vector<u8>;

// What the kernel unpacks: directories and text tables (repeated names and fields with
// small differences) alternating with model-like records (vertices whose coordinates drift,
// normals and texture coordinates, then ascending 16-bit indices), plus some noise.
Bytes sampleData(std::size_t size) {
    std::mt19937 random(11);
    Bytes data;
    char line[64];
    const auto put = [&data](const void* bytes, std::size_t n) {
        data.insert(data.end(), static_cast<const u8*>(bytes), static_cast<const u8*>(bytes) + n);
    };
    while (data.size() < size) {
        for (int i = 0; i < 40; ++i) {
            const int n = std::snprintf(line, sizeof line, "model/stage%02u/part%04u.mdb %08x ",
                                        unsigned(random() % 12), unsigned(random() % 3000), unsigned(random() % 4096));
            put(line, std::size_t(n));
        }
        float position[3] = {0, 0, 0};
        for (int v = 0; v < 96; ++v) {
            for (float& p : position) p += float(int(random() % 9) - 4) * 0.125f;
            const float vertex[8] = {position[0], position[1], position[2], 0.0f, 1.0f, 0.0f,
                                     float(v % 16) / 16.0f, float(v / 16) / 8.0f};
            put(vertex, sizeof vertex);
        }
        for (u16 i = 0; i < 128; ++i) {
            const u16 index[3] = {u16(i), u16(i + 1), u16(i + 2 + random() % 2)};
            put(index, sizeof index);
        }
    }
    data.resize(size);
    return data;
}

// The kernel's bounded expander and, on the same data in the same run, the plain ring
// decoder it must outrun.
void BM_LzssExpand(benchmark::State& state) {
    const Bytes original = sampleData(std::size_t(state.range(0)));
    const Bytes packed = wqfix::lzssPack(original);
    Bytes out(original.size());
    for (auto _ : state) {
        u32 written = 0;
        lzssExpand(out.data(), u32(out.size()), packed.data(), u32(packed.size()), &written);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != original) state.SkipWithError("expansion differs from the input");
    state.SetBytesProcessed(s64(state.iterations()) * s64(original.size()));
    state.counters["packed_ratio"] = double(packed.size()) / double(original.size());
}
BENCHMARK(BM_LzssExpand)->Arg(64 << 10)->Arg(1 << 20);

void BM_LzssRingDecoder(benchmark::State& state) {
    const Bytes original = sampleData(std::size_t(state.range(0)));
    const Bytes packed = wqfix::lzssPack(original);
    Bytes out(original.size());
    for (auto _ : state) {
        bool overflow = false;
        wqref::lzssRingDecode(out.data(), out.size(), packed.data(), u32(packed.size()), &overflow);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != original) state.SkipWithError("expansion differs from the input");
    state.SetBytesProcessed(s64(state.iterations()) * s64(original.size()));
}
BENCHMARK(BM_LzssRingDecoder)->Arg(64 << 10)->Arg(1 << 20);

void BM_MemcpySameOutput(benchmark::State& state) {
    const Bytes original = sampleData(std::size_t(state.range(0)));
    Bytes out(original.size());
    for (auto _ : state) {
        std::memcpy(out.data(), original.data(), original.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(s64(state.iterations()) * s64(original.size()));
}
BENCHMARK(BM_MemcpySameOutput)->Arg(64 << 10)->Arg(1 << 20);

// A packed directory of 10,000 entries stored out of name order, as the kernel sorts it.
void BM_OpenStreamedArchiveAndFindEveryName(benchmark::State& state) {
    kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
    habSetFileAccess(&wqfix::MemoryFiles::access());
    std::vector<wqfix::HabItemInput> items;
    std::vector<std::string> names;
    std::mt19937 random(5);
    for (u32 i = 0; i < 10000; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "data/%02u/item%05u.bin", unsigned(random() % 40), unsigned(i));
        names.emplace_back(name);
        items.push_back({name, Bytes(1 + i % 7, u8(i))});
    }
    wqfix::HabWriteOptions packed;
    packed.packed = true;
    wqfix::MemoryFiles::instance().add("bench.hab", wqfix::writeHab(items, packed));
    for (auto _ : state) {
        HabArchive* archive = wqOpenHab("bench.hab", 0);
        if (!archive) {
            state.SkipWithError("archive did not open");
            break;
        }
        int found = 0;
        for (const auto& name : names) found += wqFindHabItem(archive, name.c_str());
        benchmark::DoNotOptimize(found);
        wqCloseHab(archive);
        if (found != int(names.size())) state.SkipWithError("a name was not found");
    }
    state.SetItemsProcessed(s64(state.iterations()) * s64(names.size()));
    wqfix::MemoryFiles::instance().clear();
    habSetFileAccess(nullptr);
    kernelSetMemoryHooks(nullptr);
}
BENCHMARK(BM_OpenStreamedArchiveAndFindEveryName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
