// The roof data generation (YaneDataGen) on a roof plan of 40 faces (ten hip
// roofs in a row over a plan of walls and rooms on two floors), against
// reading the plan (KozoPlanRead) and the roof plan alone. The counter
// "ratio" is generation time / reading time, both in wall time.
// BM_YaneDataGenGrowth generates the roof data of 1, 4 and 16 such houses in
// rows of four (1x, 4x, 16x: up to 64 faces) and
// reports "growth" (16x over 4x) and "growth4" (4x over 1x) in processor time
// (linear work stays near 4, n log n near 5). BM_YaneDataGenThreeFloor is
// the generation on the three-floor fixture house of tools/projgen, and
// BM_YaneDataGenTiledGrowth its growth on that house tiled 2 x 2 and 4 x 4.
#include "base/bytes.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/roof_framing/roof_data/tests/roof_data_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <vector>

namespace {

void Put(QByteArray& rec, int word, int v) { base::PutI16(rec, 2 * word, static_cast<int16_t>(v)); }

constexpr int Houses = 10, Width = 4800, Depth = 3600, Gap = 1920;

// House h's corner: in one row, or (across > 0) in rows of `across`.
int CornerX(int h, int across) { return (across > 0 ? h % across : h) * (Width + Gap); }
int CornerY(int h, int across) { return across > 0 ? h / across * (Depth + Gap) : 0; }

// Plan file: each house a rectangle of four walls with a window, two rooms on
// floor 1 and one on floor 2.

QByteArray PlanFile(int houses = Houses, int across = 0) {
    std::vector<std::array<int, 9>> f1, f2;
    std::vector<std::array<int, 8>> r1, r2;
    for (int h = 0; h < houses; ++h) {
        const int x = CornerX(h, across), y = CornerY(h, across);
        for (auto* f : {&f1, &f2}) {
            f->push_back({x, y, x + 1200, y, 1});
            f->push_back({x + 1200, y, x + 1800, y, 6, 0, 1100});
            f->push_back({x + 1800, y, x + Width, y, 1});
            f->push_back({x + Width, y, x + Width, y + Depth, 1});
            f->push_back({x, y + Depth, x + Width, y + Depth, 1});
            f->push_back({x, y, x, y + Depth, 1});
        }
        f1.push_back({x + 2400, y, x + 2400, y + Depth, 1});
        r1.push_back({x, y, x + 2400, y + Depth, 2, 0, 0, 1});
        r1.push_back({x + 2400, y, x + Width, y + Depth, 3, 0, 0, 2});
        r2.push_back({x, y, x + Width, y + Depth, 3, 0, 0, 1});
    }
    auto block = [](const auto& els, int n) {
        QByteArray data;
        const int recs = static_cast<int>(els.size()) / 14 + 1;
        for (int r = 0; r < recs; ++r) {
            QByteArray rec(256, '\0');
            for (int s = 0; s < 14 && r * 14 + s < static_cast<int>(els.size()); ++s)
                for (int k = 0; k < n; ++k) Put(rec, 9 * s + k, els[size_t(r * 14 + s)][size_t(k)]);
            data += rec;
        }
        return data;
    };
    const QByteArray p1 = block(f1, 9), p2 = block(f2, 9), s = QByteArray(256, '\0'), q1 = block(r1, 8),
                     q2 = block(r2, 8);
    // Header: the last record of each block, plan elements, annotations and
    // rooms, each floor 1 then floor 2 (word 9 (table - 1) + floor - 1).
    QByteArray header(256, '\0');
    int last = 1;
    const QByteArray* blocks[6] = {&p1, &p2, &s, &s, &q1, &q2};
    const int words[6] = {0, 1, 9, 10, 18, 19};
    for (int b = 0; b < 6; ++b) {
        last += int(blocks[b]->size() / 256);
        Put(header, words[b], last);
    }
    Put(header, 45, 1820);
    Put(header, 46, 10);
    const int settings[12] = {0, 500, 3000, 6000, 9000, 12000, 15000, 1, 105, 2, 1820, 0};
    for (int k = 1; k <= 11; ++k) Put(header, k <= 8 ? 53 + k : 54 + k, settings[k]);
    return header + p1 + p2 + s + s + q1 + q2;
}

QByteArray RoofPlan(int houses = Houses, int across = 0) {
    std::vector<roof_test::Line> lines;
    for (int h = 0; h < houses; ++h) {
        const int x = CornerX(h, across), y = CornerY(h, across);
        for (const roof_test::Line& l : roof_test::HipRoof(x - 480, y - 480, x + Width + 480, y + Depth + 480, 2720, 0.4,
                                                            4 * h + 1, 9101, 6503, 8232))
            lines.push_back(l);
    }
    return roof_test::RoofPlanFile(lines, 4 * houses + 1);
}

void BM_YaneDataGen(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("BENCH");
    testing_support::WriteAll(tp.dataPath() + "BENCH.M1", PlanFile());
    testing_support::WriteAll(tp.dataPath() + "BENCH.M2", RoofPlan());
    double readSeconds = 0, genSeconds = 0;
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        structure::AllocatePlanTables();
        structure::KozoPlanRead();
        structure::roof_data::RoofDataRun run;
        structure::roof_data::ReadRoofPlan(run, base::RecordFile(tp.dataPath() + "BENCH.M2"));
        faces = run.faceNext - 1;
        const auto t1 = std::chrono::steady_clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.ResumeTiming();
        structure::roof_data::YaneDataGen();
        genSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    const structure::RoofData d = structure::ReadRoofData(tp.dataPath() + "BENCH.K7");
    state.counters["faces"] = faces;
    state.counters["plan_elements"] = structure::PlanElementCount(1) - 1;
    state.counters["roof_elements"] = double(d.elements().size());
    state.counters["read_seconds"] = readSeconds / double(state.iterations());
    // Generation time per time of reading the plan and the roof plan.
    state.counters["ratio"] = genSeconds / readSeconds;
}
BENCHMARK(BM_YaneDataGen)->Unit(benchmark::kMillisecond);

void BM_YaneDataGenGrowth(benchmark::State& state) {
    // The 16 x houses' ground wall passes its 16-bit total: the run says so.
    platform::ScriptedMsgBoxes boxes;
    testing_support::TempProgramFolder tp;
    int faces[3] = {};
    const int reps[3] = {16, 4, 1};
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            structure::ResetStartState();
            structure::InitTables();
            structure::StructStringTable(1) = tp.dataPath();
            structure::ProjectCode = QStringLiteral("BENCH");
            testing_support::WriteAll(tp.dataPath() + "BENCH.M1", PlanFile(1 << (2 * s), 4));
            testing_support::WriteAll(tp.dataPath() + "BENCH.M2", RoofPlan(1 << (2 * s), 4));
        },
        [&](int s) {
            structure::AllocatePlanTables();
            structure::KozoPlanRead();
            structure::roof_data::RoofDataRun run;
            structure::roof_data::ReadRoofPlan(run, base::RecordFile(tp.dataPath() + "BENCH.M2"));
            faces[s] = run.faceNext - 1;
            return bench_support::ThreadSeconds([] { structure::roof_data::YaneDataGen(); });
        });
    state.counters["faces_1x"] = faces[0];
    state.counters["faces_4x"] = faces[1];
    state.counters["faces_16x"] = faces[2];
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_YaneDataGenGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

// The three-floor fixture house of tools/projgen, its roof rings numbered
// as faces (projgen::NumberRoofRings), tiled n x n, in a program folder of
// its own with the master files the generation reads.
struct RoofHouse {
    explicit RoofHouse(int n) {
        const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")))));
        code = one.code;
        projgen::WriteHouse(projgen::TileHouse(projgen::NumberRoofRings(one), n, n), folder.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
    }
    // Loaded as 小屋伏図作成 loads it.
    void Load() const {
        structure::ResetStartState();
        structure::InitTables();
        structure::StructStringTable(1) = folder.dataPath();
        structure::ProjectCode = code;
        structure::StructDrawState = 4;
        structure::StructFileRequest = 5;
        structure::KozoLoad();
    }
    testing_support::TempProgramFolder folder;
    QString code;
};

// The roof data of the three-floor fixture house (tools/projgen), loaded as
// the structural program loads it: each iteration generates it again.
void BM_YaneDataGenThreeFloor(benchmark::State& state) {
    platform::ScriptedMsgBoxes boxes;
    static const RoofHouse house(1);
    house.Load();
    for (auto _ : state) structure::roof_data::YaneDataGen();
    const structure::RoofData d = structure::ReadRoofData(structure::StructFilePath(QStringLiteral(".K7")));
    state.counters["roof_elements"] = double(d.elements().size());
    state.counters["boxes"] = double(boxes.shown().size());
}
BENCHMARK(BM_YaneDataGenThreeFloor)->Unit(benchmark::kMillisecond);

// The same house tiled 1 x 1, 2 x 2 and 4 x 4 (growth in processor time as
// BM_YaneDataGenGrowth; "boxes" the messages the runs showed). The 4 x 4
// house needs more rows than the first work table (2240 of 2000): the table
// grows and every run is written whole ("errors_16x" stays 0).
void BM_YaneDataGenTiledGrowth(benchmark::State& state) {
    platform::ScriptedMsgBoxes boxes;
    static const RoofHouse houses[3] = {RoofHouse(1), RoofHouse(2), RoofHouse(4)};
    int elements[3] = {}, errors[3] = {}, lastError = 0;
    const int reps[3] = {16, 4, 1};
    int size = 0;
    base::SetReporter([&](int n) {
        ++errors[size];
        lastError = n;
        return base::TrapAnswer::Leave;
    });
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            size = s;
            houses[s].Load();
        },
        [&](int s) {
            const double sec = bench_support::ThreadSeconds([] { structure::roof_data::YaneDataGen(); });
            elements[s] = int(structure::ReadRoofData(structure::StructFilePath(QStringLiteral(".K7")))
                                  .elements()
                                  .size());
            return sec;
        });
    state.counters["roof_elements_1x"] = elements[0];
    state.counters["roof_elements_4x"] = elements[1];
    state.counters["roof_elements_16x"] = elements[2];
    // Runs that met a run-time error (the 16 x house's rows pass the roof
    // data's 2000), and the last error's number.
    state.counters["errors_1x"] = errors[0];
    state.counters["errors_4x"] = errors[1];
    state.counters["errors_16x"] = errors[2];
    state.counters["last_error"] = lastError;
    base::SetReporter({});
    state.counters["boxes"] = double(boxes.shown().size());
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_YaneDataGenTiledGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
