// Allocation speed of the kernel's system pool against the process heap, on the same
// sizes in the same run: a steady churn over a window of live blocks (the game's pattern:
// loads come and go while the rest stays), and a batch made and released whole.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "wq_kernel.h"

namespace {

// Mostly small records, some buffers, a few large loads; fixed seed so both sides
// see the same sequence.
const std::vector<u32>& sizePattern() {
    static const std::vector<u32> sizes = [] {
        std::mt19937 rng(1104);
        std::vector<u32> out(4096);
        for (u32& size : out) {
            const u32 pick = rng() % 100;
            size = pick < 70 ? 16 + rng() % 241 : pick < 95 ? 256 + rng() % 3841 : 4096 + rng() % 61441;
        }
        return out;
    }();
    return sizes;
}

// The order in which the churn replaces blocks, so that frees do not simply follow
// allocation order.
std::vector<size_t> replacementOrder(size_t window) {
    std::vector<size_t> order(window);
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    return order;
}

struct SystemPool {
    static void* allocate(u32 size) { return wqMalloc(size); }
    static void release(void* address) { wqFree(address); }
};

struct ProcessHeap {
    static void* allocate(u32 size) { return HeapAlloc(GetProcessHeap(), 0, size); }
    static void release(void* address) { HeapFree(GetProcessHeap(), 0, address); }
};

template <class Allocator>
void churn(benchmark::State& state) {
    const auto& sizes = sizePattern();
    const size_t window = size_t(state.range(0));
    const auto order = replacementOrder(window);
    std::vector<void*> live(window);
    size_t next = 0;
    for (void*& block : live) block = Allocator::allocate(sizes[next++ % sizes.size()]);
    size_t step = 0;
    for (auto _ : state) {
        void*& block = live[order[step++ % window]];
        Allocator::release(block);
        block = Allocator::allocate(sizes[next++ % sizes.size()]);
        if (!block) {
            state.SkipWithError("allocation failed");
            break;
        }
    }
    for (void* block : live)
        if (block) Allocator::release(block);
    state.SetItemsProcessed(state.iterations());
}

template <class Allocator>
void batch(benchmark::State& state) {
    const auto& sizes = sizePattern();
    const size_t count = size_t(state.range(0));
    std::vector<void*> blocks(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) blocks[i] = Allocator::allocate(sizes[i % sizes.size()]);
        for (size_t i = count; i-- > 0;)
            if (blocks[i]) Allocator::release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}

BENCHMARK_TEMPLATE(churn, SystemPool)->Arg(64)->Arg(1024);
BENCHMARK_TEMPLATE(churn, ProcessHeap)->Arg(64)->Arg(1024);
BENCHMARK_TEMPLATE(batch, SystemPool)->Arg(1000);
BENCHMARK_TEMPLATE(batch, ProcessHeap)->Arg(1000);

}  // namespace

// The system pool exists only after wqInitializeEx, with the game's own settings.
int main(int argc, char** argv) {
    if (wqInitializeEx(0x2000000, 6000) != 0) {
        std::fprintf(stderr, "wqInitializeEx failed: no system pool\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wqTerminate();
    return 0;
}
