// Saving and opening a column plan of 699 columns on each of five floors,
// against the same number of bytes written as durably (temporary file,
// fdatasync, rename) and read back plainly. The counter "ratio" is
// save-and-open time / plain time, both in wall time.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/durable_write.h"

#include <chrono>

namespace {

void FillColumns() {
    structure::AllocateTable(structure::StructTable::Column);
    for (int f = 1; f <= 5; ++f) {
        for (int i = 1; i <= 699; ++i) {
            structure::ColumnTable(f, 1, i) = static_cast<int16_t>(i);
            structure::ColumnTable(f, 2, i) = static_cast<int16_t>(f * 10);
            structure::ColumnTable(f, 3, i) = 1;
        }
        structure::ColumnCount(f) = 700;
    }
}

void BM_ColumnSaveLoad(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("BENCH");
    structure::ProjectSettings(9) = 5;
    const QString k3 = tp.dataPath() + "BENCH.K3";
    qint64 bytes = 0;
    double ours = 0;
    for (auto _ : state) {
        FillColumns();
        const auto t0 = std::chrono::steady_clock::now();
        structure::StructFileRequest = 400;
        structure::KozoSave();
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        structure::StructFileRequest = 4;
        structure::KozoLoad();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bytes = QFile(k3).size();
    }
    // The same number of bytes written durably and read back.
    const QByteArray blob(static_cast<int>(bytes), 'x');
    const QString plain = tp.dataPath() + "plain.bin";
    const int reps = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < reps; ++k) {
        if (!bench_support::DurableWrite(plain, blob)) state.SkipWithError("plain write");
        benchmark::DoNotOptimize(bench_support::ReadFresh(plain));
    }
    const double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    state.counters["k3_bytes"] = static_cast<double>(bytes);
    state.counters["plain_seconds"] = plainSeconds;
    state.counters["ratio"] = plainSeconds > 0 ? ours / double(state.iterations()) / plainSeconds : 0;
}
BENCHMARK(BM_ColumnSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
