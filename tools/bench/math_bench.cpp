// Speed of the matrix core the draw library leans on: one 4x4 product, and transforming
// a batch of 10,000 points as positions (with the divide by w) and as plain row vectors.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "wq_math.h"

namespace {

Matrix4 pose(f32 ax, f32 ay, f32 az) {
    Matrix4 m;
    wqSetXYZRotationMatrix4(&m, ax, ay, az);
    wqMultiplyTranslationMatrix4(&m, 1.5f, -2.0f, 3.25f);
    return m;
}

// The fixed seed gives both transform benchmarks the same points, so their figures compare like
// with like. The braces draw x, y and z in that order.
std::vector<Vector3> points(size_t count) {
    std::mt19937 rng(2102);
    std::uniform_real_distribution<f32> coordinate(-100.0f, 100.0f);
    std::vector<Vector3> out(count);
    for (Vector3& p : out) p = {coordinate(rng), coordinate(rng), coordinate(rng)};
    return out;
}

void BM_MultiplyMatrix4(benchmark::State& state) {
    Matrix4 a = pose(0.3f, -1.1f, 2.0f);
    const Matrix4 b = pose(-0.7f, 0.4f, 1.9f);
    for (auto _ : state) {
        // The output is also the left operand, so each product needs the one before it and cannot
        // be moved out of the loop.
        wqMultiplyMatrix4(&a, &a, &b);  // chained, as a matrix stack does
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_MultiplyMatrix4);

void BM_TransformPositions10000(benchmark::State& state) {
    const std::vector<Vector3> in = points(10000);
    // Sized before timing starts, so the loop writes by index and never allocates.
    std::vector<Vector3> out(in.size());
    const Matrix4 m = pose(0.3f, -1.1f, 2.0f);
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) wqTransformPositionVector3ByMatrix4(&out[i], &in[i], &m);
        // Exposing the pointer and then clobbering memory keeps the compiler from dropping the
        // writes to out.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts points, not passes: 10 iterations report 100,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_TransformPositions10000);

void BM_TransformVector4s10000(benchmark::State& state) {
    const std::vector<Vector3> in3 = points(10000);
    std::vector<Vector4> in, out(in3.size());
    // With w at 1 the matrix's translation applies here too, as it does to positions.
    for (const Vector3& p : in3) in.push_back({p.x, p.y, p.z, 1.0f});
    const Matrix4 m = pose(0.3f, -1.1f, 2.0f);
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) wqTransformVector4ByMatrix4(&out[i], &in[i], &m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_TransformVector4s10000);

}  // namespace

BENCHMARK_MAIN();
