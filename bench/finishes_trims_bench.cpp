// The opening survey and trims of the finishes take-off on five floors of
// 3000 plan elements and 1000 rooms (the room sides scan the floor's rooms
// once per opening), against reading that plan from its file. The counter
// "ratio" is survey-and-trims time / plan-read time, both in wall time.
#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "bench/bench_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Slot = std::array<int16_t, 9>;

// Rooms in a 40 x 25 grid of 480-unit squares, 1000 a floor; openings on the
// grid lines (sliding, hinged, single sliding and fixed, plain and fitted).
std::vector<Slot> Rooms() {
    std::vector<Slot> v;
    const int types[] = {2, 3, 1, 13, 9, 7, 4, 5};
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 480, y = (i / 40) * 480;
        v.push_back({int16_t(x), int16_t(y), int16_t(x + 480), int16_t(y + 480), int16_t(types[i % 8]), 0, 0, 11, 0});
    }
    return v;
}

std::vector<Slot> Elements() {
    std::vector<Slot> v;
    const int kinds[] = {2, 4, 5, 6};
    for (int i = 0; i < 3000; ++i) {
        const int x = (i % 40) * 480, y = ((i / 40) % 25) * 480;
        const bool vertical = i % 2 == 0;
        const int kind = kinds[i % 4];
        const bool fitted = i % 3 == 0;
        Slot s{int16_t(x), int16_t(y), int16_t(vertical ? x : x + 480), int16_t(vertical ? y + 480 : y), int16_t(kind),
               int16_t(fitted ? 2003 : 2000), int16_t(fitted ? 1800 : 0), 0, 0};
        v.push_back(s);
    }
    return v;
}

// A plan file of five floors: header, then per table and floor its records
// of 14 list.
QByteArray PlanFile() {
    QByteArray header(256, '\0');
    base::PutI16(header, 2 * 45, 1820);
    base::PutI16(header, 2 * 63, 5);  // setting 9: five floors
    QByteArray body;
    int record = 1;
    const std::vector<Slot> tables[3] = {Elements(), {}, Rooms()};
    for (int t = 1; t <= 3; ++t)
        for (int f = 1; f <= 5; ++f) {
            const std::vector<Slot>& list = tables[t - 1];
            const int records = std::max<int>(1, int((list.size() + 13) / 14));
            for (int r = 0; r < records; ++r) {
                QByteArray rec(256, '\0');
                for (int s = 0; s < 14 && r * 14 + s < int(list.size()); ++s)
                    for (int k = 0; k < 9; ++k) base::PutI16(rec, 18 * s + 2 * k, list[std::size_t(r * 14 + s)][std::size_t(k)]);
                body += rec;
            }
            record += records;
            base::PutI16(header, 2 * (9 * (t - 1) + f - 1), int16_t(record));
        }
    return header + body;
}

void BM_OpeningTrims(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("BENCH");
    for (const char* name : {"ZAISET.K", "ZAI01.K"})
        QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name)));
    testing_support::WriteAll(tp.dataPath() + "BENCH.M1", PlanFile());
    // The plan read, timed on its own.
    const int reps = 5;
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < reps; ++k) structure::KozoPlanRead();
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    int rows = 0;
    double ours = 0;
    for (auto _ : state) {
        const auto t1 = std::chrono::steady_clock::now();
        structure::FinishesRun run;
        structure::FinishesSetup(run);
        auto tallies = std::make_unique<structure::OpeningTallies>();
        structure::OpeningSurvey(run.floors, *tallies);
        structure::OpeningTrimRows(run, *tallies);
        rows = run.rows.rowCount();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    state.counters["rows"] = rows;
    state.counters["load_seconds"] = loadSeconds;
    state.counters["ratio"] = loadSeconds > 0 ? ours / double(state.iterations()) / loadSeconds : 0;
}
BENCHMARK(BM_OpeningTrims)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
