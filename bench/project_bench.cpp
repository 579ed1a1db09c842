// Loading and saving a plan filled to capacity on all five floors, against a
// plain read and write of the same number of bytes.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

namespace {

void FillPlan() {
    design::ShapePlanTables();
    design::ProjectSettings(9) = 5;
    for (int f = 1; f <= 5; ++f) {
        for (int i = 1; i <= 3000; ++i) {
            design::PlanElementTable(1, f, i) = static_cast<int16_t>(i);
            design::PlanElementTable(3, f, i) = static_cast<int16_t>(i + 10);
            design::PlanElementTable(5, f, i) = 1;
        }
        for (int i = 1; i <= 4500; ++i) design::SymbolElementTable(5, f, i) = 1;
        for (int i = 1; i <= 1000; ++i) design::RoomTable(5, f, i) = 1;
        design::PlanElementNext(1, f) = 3001;
        design::SymbolElementNext(1, f) = 4501;
        design::RoomNext(f) = 1001;
    }
}

void BM_PlanSaveLoad(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    design::ResetStartState();
    design::FolderList(1) = tp.dataPath();
    design::ProjectCode = QStringLiteral("BENCH");
    FillPlan();
    const QString m1 = tp.dataPath() + "BENCH.M1";
    qint64 bytes = 0;
    for (auto _ : state) {
        design::DrawingKind = 100;
        design::ZumenSave();
        design::DrawingKind = 0;
        design::ZumenLoad();
        bytes = QFile(m1).size();
    }
    // The same number of bytes written and read plainly.
    const QByteArray blob(static_cast<int>(bytes), 'x');
    const QString plain = tp.dataPath() + "plain.bin";
    const int reps = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < reps; ++k) {
        testing_support::WriteAll(plain, blob);
        benchmark::DoNotOptimize(testing_support::ReadAll(plain));
    }
    const double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    state.counters["plan_bytes"] = static_cast<double>(bytes);
    state.counters["plain_seconds"] = plainSeconds;
    state.counters["plain_ratio"] = benchmark::Counter(plainSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlanSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
