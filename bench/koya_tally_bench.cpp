// The roof framing member tally (KoyaTally: beams jointed against every beam
// of their floor, log beams, braces and joists cut to stock) on five floors
// of 3000 members, against reading the same ".K4" file (KoyaK4Read).
#include "base/bytes.h"
#include "bench/bench_support.h"
#include "base/testing/test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace structure;

namespace {

// Five floors of 3000 members (167 records each): a grid of beams, a third
// of them 桁 (a few without depth), log beams, braces and joists.
struct Project {
    Project() {
        QDir().mkpath(folder.dataPath());
        InitTables();
        StructStringTable(1) = folder.dataPath();
        ProjectCode = QStringLiteral("BENCH");
        ProjectSettings(9) = 5;
        ModuleSize = 1820;
        QByteArray header(256, '\0'), data;
        for (int f = 1; f <= 5; ++f) {
            for (int r = 0; r < 167; ++r) {
                QByteArray rec(256, '\0');
                for (int s = 0; s < 18; ++s) {
                    const int i = r * 18 + s;
                    if (i >= 3000) break;
                    const int row = i / 30, col = i % 30;
                    const int kind = i % 3 == 0 ? 1 : i % 3 == 1 ? 2 + (i / 3) % 5 : 1;
                    const int depth = kind == 1 ? (i % 30 == 2 ? 0 : 1 + col % 10) : kind == 2 ? 3 : 0;
                    const int v[7] = {col * 1000, row * 300, col * 1000 + 960 + (i % 7) * 20, row * 300, kind, depth, 0};
                    for (int k = 0; k < 7; ++k) base::PutI16(rec, 14 * s + 2 * k, int16_t(v[k]));
                }
                data += rec;
            }
            base::PutI16(header, 2 * (f - 1), int16_t(1 + 167 * f));
        }
        testing_support::WriteAll(folder.dataPath() + QStringLiteral("BENCH.K4"), header + data);
    }
    testing_support::TempProgramFolder folder;
};

Project& Shared() {
    static Project p;
    return p;
}

void BM_KoyaTally(benchmark::State& state) {
    Shared();
    AllocateTable(StructTable::RoofFraming);
    KoyaK4Read(5);
    for (auto _ : state) {
        KozoRun run;
        run.floors = 5;
        const RoofTally t = KoyaTally(run);
        benchmark::DoNotOptimize(t.slot[32][3]);
    }
}
BENCHMARK(BM_KoyaTally)->Unit(benchmark::kMillisecond);

void BM_KoyaK4Read(benchmark::State& state) {
    Shared();
    for (auto _ : state) {
        AllocateTable(StructTable::RoofFraming);
        KoyaK4Read(5);
        benchmark::DoNotOptimize(RoofFramingCount(5));
    }
}
BENCHMARK(BM_KoyaK4Read)->Unit(benchmark::kMillisecond);

// Growth: five floors of n, 4n and 16n members (n = 187) laid on a square
// grid that grows both ways, the table filled directly. The counters
// "growth" (16n over 4n) and "growth_4n" (4n over n) are processor-time ratios: linear
// work stays near 4, n log n near 5.
void FillGrid(int members) {
    AllocateTable(StructTable::RoofFraming);
    const int cols = int(std::ceil(std::sqrt(double(members))));
    for (int f = 1; f <= 5; ++f) {
        for (int i = 0; i < members; ++i) {
            const int row = i / cols, col = i % cols;
            const int kind = i % 3 == 0 ? 1 : i % 3 == 1 ? 2 + (i / 3) % 5 : 1;
            const int depth = kind == 1 ? (col % 30 == 2 ? 0 : 1 + col % 10) : kind == 2 ? 3 : 0;
            const int v[7] = {col * 500, row * 300, col * 500 + 460 + (i % 7) * 20, row * 300, kind, depth, 0};
            for (int k = 0; k < 7; ++k) RoofFramingTable(f, k + 1, i + 1) = int16_t(v[k]);
        }
        RoofFramingCount(f) = int16_t(members + 1);
    }
}

void BM_KoyaTallyGrowth(benchmark::State& state) {
    Shared();
    double t[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            FillGrid(187 << (2 * s));
            KozoRun run;
            run.floors = 5;
            RoofTally tally;
            t[s] += bench_support::ThreadSeconds([&] { tally = KoyaTally(run); });
            benchmark::DoNotOptimize(tally.slot[32][3]);
        }
    }
    state.counters["ms_16n"] = 1000 * t[2] / double(state.iterations());
    state.counters["growth_4n"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
}
BENCHMARK(BM_KoyaTallyGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
