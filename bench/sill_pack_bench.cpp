// DodaiPack (merge and cut) on a full sill table, against a plain
// compaction of the same table.
#include "structure/sill/dodai_table.h"
#include "structure/storage/tables.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
