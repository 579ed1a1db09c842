// Growth of the brace scan of the timber count (BraceScan: each brace mark
// finds the wall it lies on or the nearest wall beside it) on the
// three-floor house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4, loaded by
// KozoLoad, with a mark on the middle of every wall and one beside it. The
// counters "growth" (16x over 4x) and "growth4" (4x over 1x) are time
// ratios: linear work stays near 4, n log n near 5.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct TiledProject {
    explicit TiledProject(int n) {
        // The source folder from TLV_SOURCE_DIR, else the one this file was built from.
        QString source = qEnvironmentVariable("TLV_SOURCE_DIR");
        if (source.isEmpty()) source = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/..");
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(
            testing_support::ReadAll(source + QStringLiteral("/tools/projgen/houses/three_floor.txt"))));
        tiled = projgen::TileHouse(house, n, n);
        projgen::WriteHouse(tiled, folder.dataPath());
    }
    // Loads the plan and puts the marks: returns how many.
    int Load() const {
        using namespace structure;
        ResetStartState();
        InitTables();
        StructStringTable(1) = folder.dataPath();
        ProjectCode = tiled.code;
        StructFileRequest = 2;
        KozoLoad();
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
    testing_support::TempProgramFolder folder;
    projgen::House tiled;
};

void BM_BraceScanGrowth(benchmark::State& state) {
    static const int sides[3] = {1, 2, 4}, reps[3] = {64, 16, 4};
    static std::unique_ptr<TiledProject> projects[3];
    for (int s = 0; s < 3; ++s)
        if (!projects[s]) projects[s] = std::make_unique<TiledProject>(sides[s]);
    platform::ScriptedMsgBoxes boxes;
    double t[3] = {0, 0, 0};
    int marks = 0;
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            marks = projects[s]->Load();
            for (int k = 0; k < reps[s]; ++k) {
                const auto t0 = std::chrono::steady_clock::now();
                const structure::BraceTally tally = structure::BraceScan(projects[s]->tiled.floors);
                t[s] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps[s];
                benchmark::DoNotOptimize(tally.sideLong);
            }
        }
    }
    state.counters["marks_16x"] = marks;
    state.counters["ms_16x"] = 1000 * t[2] / double(state.iterations());
    state.counters["growth4"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
}
BENCHMARK(BM_BraceScanGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
