// The outlined wall style ("白抜") of the floor plans on paper: one floor of
// 1500 walls in a grid (every junction an L, T or cross) with a
// reinforced-concrete column at every tenth grid point, plotted in "白抜"
// against the same floor in "標準". Reports the ratio of the two times.
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace design;

void BuildFloor() {
    ResetDesignModel();
    SheetLayoutTable.clear();
    ProjectSettings(7) = 1;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 1;
    ModuleSize = 1820;
    int n = 1;
    const auto add = [&](std::array<int, 8> v) {
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, n) = int16_t(v[k]);
        ++n;
    };
    int walls = 0;
    for (int i = 0; walls < 1500; ++i) {
        const int x = 480 * (i % 30), y = 480 * (i / 30);
        add({x, y, x + 480, y, 1, 0, 0, 0});
        add({x, y, x, y + 480, 1, 0, 0, 0});
        walls += 2;
        if (i % 10 == 0) add({x, y, 0, 0, i % 20 == 0 ? 16 : 17, 300, 300, 0});
    }
    PlanElementNext(1, 1) = int16_t(n);
    RoomNext(1) = 1;
    const int16_t row[13] = {0, 140, 65, 1, 0, 0, 1, 4, 1, 0, 15000, 0, 12000};
    for (int k = 1; k <= 12; ++k) SheetLayoutTable(1, k) = row[k];
    OutputPlanTable = PlanElementTable;
    PlotCommandSet = {3, 2, 2, 1};
}

double PlotOnce(const QString& path, int16_t planType) {
    PlanType = planType;
    const auto t0 = std::chrono::steady_clock::now();
    shared::plot::PlotFile f(PlotCommandSet);
    f.Open(path);
    plan::PlotStdBody(f);
    f.Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_OutlinedAgainstStandard(benchmark::State& state) {
    BuildFloor();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PLOTOUT.GL"));
    double outlined = 0, standard = 0;
    for (auto _ : state) {
        outlined += PlotOnce(path, 2);
        standard += PlotOnce(path, 1);
    }
    state.counters["outlined_ms"] = outlined * 1000 / state.iterations();
    state.counters["ratio"] = standard > 0 ? outlined / standard : 0;
    ResetDesignModel();
}
BENCHMARK(BM_OutlinedAgainstStandard)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
