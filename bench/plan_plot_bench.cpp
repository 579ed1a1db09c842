// The floor plans on paper: the plot of a three-floor house of about 1000
// elements a floor (walls, sliding and hinged doors, windows, columns) in the
// standard wall style, against a buffered write (QFile) of the same bytes
// line by line. "ratio" is the plot's time over the buffered write's.
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace design;

// A grid of rooms: each cell a wall on its top and left with an opening or a
// column in it; 1000 elements a floor.
void BuildHouse() {
    ResetDesignModel();
    SheetLayoutTable.clear();
    ProjectSettings(7) = 1;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 3;
    ModuleSize = 1820;
    PlanType = 1;
    for (int f = 1; f <= 3; ++f) {
        int n = 1;
        const auto add = [&](std::array<int, 8> v) {
            for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, n) = int16_t(v[k]);
            ++n;
        };
        for (int i = 0; n <= 1000; ++i) {
            const int x = 480 * (i % 25), y = 480 * (i / 25);
            add({x, y, x + 480, y, 1, 0, 0, 0});
            add({x, y, x, y + 480, 1, 0, 0, 0});
            switch (i % 4) {
            case 0: add({x + 60, y, x + 420, y, 2, 2005, 1, 1}); break;
            case 1: add({x, y + 60, x, y + 420, 4, 1000, 0, 0}); break;
            case 2: add({x + 60, y, x + 420, y, 6, 0, 0, 0}); break;
            default: add({x, y, 0, 10000, 3, 0, 0, 0}); break;
            }
        }
        PlanElementNext(1, f) = int16_t(n);
        RoomNext(f) = 1;
        const int16_t row[13] = {0, 140, 65, 1, 0, 0, 1, 4, 1, 0, 12000, 0, 12000};
        for (int k = 1; k <= 12; ++k) SheetLayoutTable(f, k) = row[k];
    }
    OutputPlanTable = PlanElementTable;
    PlotCommandSet = {3, 2, 2, 1};
}

void BM_PlanPlotThreeFloors(benchmark::State& state) {
    BuildHouse();
    QTemporaryDir dir;
    const QString plot = dir.filePath(QStringLiteral("PLOTOUT.GL")), bare = dir.filePath(QStringLiteral("bare.gl"));
    double plotTime = 0, bareTime = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            shared::plot::PlotFile f(PlotCommandSet);
            f.Open(plot);
            plan::PlotStdBody(f);
            f.Close();
        }
        const auto t1 = std::chrono::steady_clock::now();
        QFile in(plot);
        in.open(QIODevice::ReadOnly);
        const QList<QByteArray> text = in.readAll().split('\n');
        lines = text.size() - 1;
        const auto t2 = std::chrono::steady_clock::now();
        {
            QFile out(bare);
            out.open(QIODevice::WriteOnly);
            for (qint64 i = 0; i < lines; ++i) {
                out.write(text[i]);
                out.write("\n", 1);
            }
        }
        const auto t3 = std::chrono::steady_clock::now();
        plotTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["lines"] = double(lines);
    state.counters["plot_ms"] = 1000 * plotTime / double(state.iterations());
    state.counters["bare_ms"] = 1000 * bareTime / double(state.iterations());
    state.counters["ratio"] = bareTime > 0 ? plotTime / bareTime : 0;
    ResetDesignModel();
}
BENCHMARK(BM_PlanPlotThreeFloors)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
