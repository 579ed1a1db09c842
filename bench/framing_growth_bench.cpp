// Growth of the structural program's framing plans generated from the plan,
// each as its window's 自動作成 runs it (the tool code 99) after the project
// is loaded for that drawing: the sill plan (土台伏図, DodaiCmd) and the roof
// framing plan (小屋伏図, the roof data YaneDataGen then KoyaCmd; at 16 x
// the roof data's outer wall length is past its field, told in one box) on
// the two-storey house of tools/projgen, and the column plan (柱, HasiraCmd)
// on the full house drawn at half size, each (its roof rings numbered as
// faces) tiled 1 x 1, 2 x 2 and 4 x 4. "growth" (16x
// over 4x) and "growth4" (4x over 1x) are processor-time ratios (linear work
// stays near 4, n log n near 5); "rows_<size>" the rows each plan's table
// holds after the run, "errors" the run-time errors the runs reported.
// The plans' work is counted, not timed, by LargeHouseGrowth.SillPlanWork...,
// ColumnPlanWork... and RoofFramingPlanWorkGrowsAsTheHouse.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <memory>
#include <string>

namespace {

// The house tiled n x n in a program folder of its own, with the master
// files the generators read.
struct FramingHouse {
    FramingHouse(const char* file, int n) {
        const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
        code = one.code;
        projgen::WriteHouse(projgen::TileHouse(projgen::NumberRoofRings(one), n, n), folder.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
    }
    // Loaded as the drawing `state` (2 sill, 4 roof framing) loads it.
    void Load(int state, int request) const {
        structure::ResetStartState();
        structure::InitTables();
        structure::StructStringTable(1) = folder.dataPath();
        structure::ProjectCode = code;
        structure::StructDrawState = int16_t(state);
        structure::StructFileRequest = int16_t(request);
        structure::KozoLoad();
    }
    testing_support::TempProgramFolder folder;
    QString code;
};

// The two-storey house (0) or the full house at half size (1), whose 4 x 4
// tiling stays inside the 16-bit plan and which has columns of every kind.
const FramingHouse& House(int which, int s) {
    static std::unique_ptr<FramingHouse> houses[2][3];
    if (!houses[which][s])
        houses[which][s] = std::make_unique<FramingHouse>(which ? "dense_house.txt" : "two_storey.txt", 1 << s);
    return *houses[which][s];
}

void Count(benchmark::State& state, const char* what, const int (&n)[3]) {
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string(what) + "_" + names[k]] = n[k];
}

int SumOverFloors(const base::Table<int16_t, 1>& count) {
    int n = 0;
    for (int f = 1; f <= 3; ++f)
        if (count.InBounds(f)) n += count(f) - 1;
    return n;
}

// One plan: `drawState`/`request` the load, `generate` the run, `rows` the
// rows of its table afterwards.
template <class Generate, class Rows>
void FramingGrowth(benchmark::State& state, int which, int drawState, int request, Generate&& generate, Rows&& rows) {
    platform::ScriptedMsgBoxes boxes;
    int errors = 0, counted[3] = {};
    base::SetReporter([&errors](int) {
        ++errors;
        return base::TrapAnswer::Leave;
    });
    const int reps[3] = {16, 4, 1};
    const auto t = bench_support::GrowthSeconds(
        state, reps, [&](int s) { House(which, s).Load(drawState, request); },
        [&](int s) {
            const double sec = bench_support::ThreadSeconds([&] {
                structure::StructToolCode = {};
                structure::StructToolCode.code = 99;
                generate();
                structure::StructToolCode = {};
            });
            counted[s] = rows();
            return sec;
        });
    base::SetReporter({});
    Count(state, "rows", counted);
    state.counters["errors"] = errors;
    state.counters["boxes"] = double(boxes.shown().size());
    bench_support::GrowthCounters(state, t);
}

void BM_SillPlanGrowth(benchmark::State& state) {
    FramingGrowth(state, 0, 2, 3, [] { structure::DodaiCmd(); }, [] { return int(structure::SillFramingCount) - 1; });
}
BENCHMARK(BM_SillPlanGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ColumnPlanGrowth(benchmark::State& state) {
    FramingGrowth(state, 1, 3, 4, [] { structure::HasiraCmd(); }, [] { return SumOverFloors(structure::ColumnCount); });
}
BENCHMARK(BM_ColumnPlanGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RoofFramingPlanGrowth(benchmark::State& state) {
    FramingGrowth(
        state, 0, 4, 5,
        [] {
            structure::roof_data::YaneDataGen();
            structure::StructToolCode.code = 99;
            structure::KoyaCmd();
        },
        [] { return SumOverFloors(structure::RoofFramingCount); });
}
BENCHMARK(BM_RoofFramingPlanGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
