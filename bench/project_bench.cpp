// Saving and loading a plan filled to capacity on all five floors, against the
// same files with the same bytes written durably (temporary file, fdatasync,
// rename) and read back. The counter "ratio" is project / baseline in wall time.
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/durable_write.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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
    auto saveLoad = [] {
        design::DrawingKind = 100;
        design::ZumenSave();
        design::DrawingKind = 0;
        design::ZumenLoad();
    };
    saveLoad();  // warms ours and leaves the files the baseline writes again

    // The baseline: the same files with the same bytes, written the same
    // durable way (temporary file, fdatasync, rename) and read back.
    const QDir data(tp.dataPath());
    std::vector<std::pair<QString, QByteArray>> files;
    qint64 bytes = 0;
    for (const QFileInfo& fi : data.entryInfoList(QDir::Files)) {
        files.emplace_back(tp.dataPath() + "plain_" + fi.fileName(), testing_support::ReadAll(fi.filePath()));
        bytes += fi.size();
    }
    auto baseline = [&] {
        for (const auto& [path, content] : files) bench_support::DurableWrite(path, content);
        for (const auto& [path, content] : files) benchmark::DoNotOptimize(bench_support::ReadFresh(path));
    };
    baseline();  // warms the baseline

    double ours = 0, plain = 0, saveT = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        design::DrawingKind = 100;
        design::ZumenSave();
        const auto tm = Clock::now();
        design::DrawingKind = 0;
        design::ZumenLoad();
        const auto t1 = Clock::now();
        saveT += Seconds(t0, tm);
        baseline();
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["save_share"] = ours > 0 ? saveT / ours : 0;
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;  // project / baseline, wall time
}
BENCHMARK(BM_PlanSaveLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The record-file layer alone: the plan save's four files, bytes made once,
// written as the save writes them (one batch under the index lock, with its
// list of renames) and read back, against the same plain durable writes.
// What BM_PlanSaveLoad costs beyond this is the plan's own conversion
// between its tables and its records.
void BM_PlanBatchAlone(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    design::ResetStartState();
    design::FolderList(1) = tp.dataPath();
    design::ProjectCode = QStringLiteral("BENCH");
    FillPlan();
    design::DrawingKind = 100;
    design::ZumenSave();
    const QDir data(tp.dataPath());
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QFileInfo& fi : data.entryInfoList(QDir::Files))
        if (!fi.fileName().endsWith(".lck")) files.emplace_back(fi.filePath(), testing_support::ReadAll(fi.filePath()));
    const QString index = tp.dataPath() + "MPLNDAT.IDX";
    auto batch = [&] {
        base::FileLock lock(index);
        base::FileBatch b;
        for (const auto& [path, content] : files) b.stage(path, content);
        b.commit();
        for (const auto& [path, content] : files) benchmark::DoNotOptimize(base::ReadFileBytes(path));
    };
    auto baseline = [&] {
        for (const auto& [path, content] : files) bench_support::DurableWrite(path + ".plain", content);
        for (const auto& [path, content] : files) benchmark::DoNotOptimize(bench_support::ReadFresh(path + ".plain"));
    };
    batch();
    baseline();
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        batch();
        const auto t1 = Clock::now();
        baseline();
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["files"] = double(files.size());
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;  // batch / baseline, wall time
}
BENCHMARK(BM_PlanBatchAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
