// Growth of the brace scan of the timber count (BraceScan: each brace mark
// finds the wall it lies on or the nearest wall beside it) on the
// three-floor house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4, loaded by
// KozoLoad, with a mark on the middle of every wall and one beside it. The
// counters "growth" (16x over 4x) and "growth4" (4x over 1x) are processor-time
// ratios: linear work stays near 4, n log n near 5. The walls tried are
// counted by LargeHouseGrowth.TakeoffBraceScanWorkGrowsAsTheHouse.
#include "bench/bench_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The marks put on the loaded house: returns how many.
int PutMarks(const projgen::House& tiled) {
    using namespace structure;
    int marks = 0;
    for (int f = 1; f <= tiled.floors; ++f) {
        int s = 1;
        for (int e = 1; e < PlanElementCount(f) && s + 2 < 4000; ++e) {
            if (PlanElementTable(5, f, e) % 100 != 1) continue;
            const int x1 = PlanElementTable(1, f, e), y1 = PlanElementTable(2, f, e);
            const int x2 = PlanElementTable(3, f, e), y2 = PlanElementTable(4, f, e);
            const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            const bool alongY = x1 == x2;
            const int on[8] = {0, 0, 273, 0, 8, mx, my, 999};
            const int beside[8] = {mx + (alongY ? 100 : 0), my + (alongY ? 0 : 100), 0, alongY ? 2 : 1, 8, 0, 0, 0};
            for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, s) = int16_t(on[k]);
            for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, s + 1) = int16_t(beside[k]);
            s += 2;
            marks += 2;
        }
        SymbolElementCount(f) = int16_t(s);
    }
    return marks;
}

void BM_BraceScanGrowth(benchmark::State& state) {
    static const int sides[3] = {1, 2, 4}, reps[3] = {64, 16, 4};
    static std::unique_ptr<bench_support::TiledHouse> houses[3];
    for (int s = 0; s < 3; ++s)
        if (!houses[s]) houses[s] = std::make_unique<bench_support::TiledHouse>("three_floor.txt", sides[s]);
    platform::ScriptedMsgBoxes boxes;
    int marks = 0;
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            houses[s]->KozoLoad();
            marks = PutMarks(houses[s]->tiled);
        },
        [&](int s) {
            return bench_support::ThreadSeconds([&] {
                const structure::BraceTally tally = structure::BraceScan(houses[s]->tiled.floors);
                benchmark::DoNotOptimize(tally.sideLong);
            });
        });
    state.counters["marks_16x"] = marks;
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_BraceScanGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
