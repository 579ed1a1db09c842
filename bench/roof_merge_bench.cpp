// The beam merge of the roof framing plan on five floors of 3000 members
// (100 sized beams cutting the unsized ones on their lines), against the
// pack alone (the same floors without any sized beam). The ratio of the two
// is the cost of the overlap scan.
#include "structure/roof_framing/koya_table.h"
#include "structure/storage/tables.h"

#include <benchmark/benchmark.h>

namespace {

void Fill(bool sized) {
    using namespace structure;
    AllocateTable(StructTable::RoofFraming);
    for (int f = 1; f <= MaxFloors; ++f)
        for (int i = 0; i < 2900; ++i) {
            const int line = i % 100, piece = i / 100;
            KoyaStorePlain(f, {0, piece * 480, line * 96, piece * 480 + 960, line * 96, 1, 0, 0});
        }
    for (int f = 1; f <= MaxFloors; ++f)
        for (int line = 0; line < 100; ++line)
            KoyaStorePlain(f, {0, 2000, line * 96, 2960, line * 96, 1, sized ? 3 : 0, 0});
}

void BM_BeamMerge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fill(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(structure::BeamMerge(structure::MaxFloors));
    }
}
BENCHMARK(BM_BeamMerge)->Unit(benchmark::kMillisecond);

void BM_PackAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fill(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(structure::BeamMerge(structure::MaxFloors));
    }
}
BENCHMARK(BM_PackAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
