// DodaiPack (merge and cut) on a full sill table, against a plain
// compaction of the same table.
#include "bench/bench_support.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/tables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace structure;

namespace {

void Fill() {
    AllocateTable(StructTable::SillFraming);
    for (int i = 1; i <= 999; ++i) {
        // Rows of short collinear sills with gaps, some touching, some deleted.
        const int row = (i - 1) / 20, col = (i - 1) % 20;
        const int v[6] = {col * 500, row * 480, col * 500 + 480 + (col % 3 == 0 ? 20 : 0), row * 480, i % 17 ? 1 : 0, 0};
        for (int k = 1; k <= 6; ++k) SillFramingTable(k, i) = static_cast<int16_t>(v[k - 1]);
    }
    SillFramingCount = 1000;
}

void BM_DodaiPack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fill();
        state.ResumeTiming();
        DodaiPack({4000, 3000}, 1820);
        benchmark::DoNotOptimize(SillFramingCount);
    }
}
BENCHMARK(BM_DodaiPack)->Unit(benchmark::kMillisecond);

void BM_PlainCompaction(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fill();
        state.ResumeTiming();
        int k = 1;
        for (int i = 1; i < SillFramingCount; ++i) {
            if (SillFramingTable(5, i) < 1) continue;
            for (int f = 1; f <= 6; ++f) SillFramingTable(f, k) = SillFramingTable(f, i);
            ++k;
        }
        SillFramingCount = static_cast<int16_t>(k);
        benchmark::DoNotOptimize(SillFramingCount);
    }
}
BENCHMARK(BM_PlainCompaction)->Unit(benchmark::kMillisecond);

// The same work asking every sill for merges and joints, as the pack did.
void BM_DodaiPackEveryPair(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fill();
        state.ResumeTiming();
        DodaiPack({4000, 3000}, 1820, true);
        benchmark::DoNotOptimize(SillFramingCount);
    }
}
BENCHMARK(BM_DodaiPackEveryPair)->Unit(benchmark::kMillisecond);

// Growth: plans of n, 4n and 16n sills (n = 60) on a square lattice that
// grows both ways, lengthwise and crosswise sills, most touching their
// neighbour in line, every seventh with a gap. The table holds at most 999
// elements, so 16n stays below it with the pieces the cut adds. The counters
// "growth" (16n over 4n) and "growth_4n" (4n over n) are processor-time ratios:
// linear work stays near 4, n log n near 5.
void FillGrid(int sills) {
    AllocateTable(StructTable::SillFraming);
    const int cols = int(std::ceil(std::sqrt(double(sills / 2))));
    for (int i = 0; i < sills; ++i) {
        const int k = i / 2, row = k / cols, col = k % cols;
        const int gap = col % 7 == 6 ? 60 : 0;
        const int v[6] = {col * 480 + gap, row * 480, i % 2 ? col * 480 : (col + 1) * 480, i % 2 ? (row + 1) * 480 : row * 480,
                          i % 23 ? 1 : 9, 0};
        for (int f = 1; f <= 6; ++f) SillFramingTable(f, i + 1) = static_cast<int16_t>(v[f - 1]);
    }
    SillFramingCount = static_cast<int16_t>(sills + 1);
}

void Growth(benchmark::State& state, bool everyPair) {
    double t[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            FillGrid(60 << (2 * s));
            t[s] += bench_support::ThreadSeconds([&] { DodaiPack({4000, 3000}, 1820, everyPair); });
            benchmark::DoNotOptimize(SillFramingCount);
        }
    }
    state.counters["ms_16n"] = 1000 * t[2] / double(state.iterations());
    state.counters["growth_4n"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
}
void BM_DodaiPackGrowth(benchmark::State& state) { Growth(state, false); }
BENCHMARK(BM_DodaiPackGrowth)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_DodaiPackEveryPairGrowth(benchmark::State& state) { Growth(state, true); }
BENCHMARK(BM_DodaiPackEveryPairGrowth)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
