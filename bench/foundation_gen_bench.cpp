// Generating a foundation plan (KisoGen with both tidy passes) from a ground
// floor of 3009 plan elements, against KozoLoad reading the same plan file.
// The counter "ratio" is generation time / load time, both in wall time.
#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <vector>

namespace {

void Put(QByteArray& rec, int word, int v) { base::PutI16(rec, 2 * word, static_cast<int16_t>(v)); }

// 20 walls in 20 pieces each (merged by the tidy pass), 60 columns, and shutters
// (which give nothing) up to 3009 elements; rooms of post stones.
QByteArray PlanFile() {
    std::vector<std::array<int, 9>> els;
    for (int line = 0; line < 20; ++line)
        for (int p = 0; p < 20; ++p) els.push_back({p * 480, line * 960, (p + 1) * 480, line * 960, 1});
    for (int c = 0; c < 60; ++c) els.push_back({c * 240 + 100, 500, c * 240 + 100, 500, 3});
    while (els.size() < 3009) els.push_back({0, 100, 480, 100, 7});
    const int planRecs = static_cast<int>(els.size()) / 14 + 1;
    QByteArray header(256, '\0');
    Put(header, 0, 1 + planRecs);
    Put(header, 9, 1 + planRecs + 1);
    Put(header, 18, 1 + planRecs + 2);
    Put(header, 45, 1820);
    Put(header, 46, 10);
    Put(header, 63, 1);  // setting 9: one floor
    QByteArray data;
    for (int r = 0; r < planRecs; ++r) {
        QByteArray rec(256, '\0');
        for (int s = 0; s < 14 && r * 14 + s < static_cast<int>(els.size()); ++s)
            for (int k = 0; k < 9; ++k) Put(rec, 9 * s + k, els[r * 14 + s][k]);
        data += rec;
    }
    data += QByteArray(256, '\0');  // no symbols
    QByteArray rooms(256, '\0');
    for (int i = 0; i < 3; ++i) {
        const int v[8] = {i * 4800, 0, i * 4800 + 4320, 2880, 3, 0, 0, 1};
        for (int k = 0; k < 8; ++k) Put(rooms, 9 * i + k, v[k]);
    }
    data += rooms;
    return header + data;
}

void BM_FoundationGenerate(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("BENCH");
    testing_support::WriteAll(tp.dataPath() + "BENCH.M1", PlanFile());
    platform::ScriptedMsgBoxes boxes;
    double loadSeconds = 0, genSeconds = 0;
    int loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        structure::StructFileRequest = 2;
        structure::KozoLoad();
        const auto t1 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        ++loads;
        state.ResumeTiming();
        structure::StructToolCode.code = 99;
        structure::KisoCmd();
        genSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    state.counters["plan_elements"] = structure::PlanElementCount(1) - 1;
    state.counters["rooms"] = structure::RoomCount(1) - 1;
    state.counters["footing_elements"] = structure::FoundationCount - 1;
    state.counters["load_seconds"] = loadSeconds / loads;
    // Generation time per KozoLoad time of the same plan.
    state.counters["ratio"] = genSeconds / loadSeconds;
}
BENCHMARK(BM_FoundationGenerate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
