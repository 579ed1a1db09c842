// The entrance joins of the exterior and interior perspectives on entrance
// fronts tiled 1 x 1 up to 8 x 8 at a pitch of 3360
// (design/perspective/tests/entrance_front.h, shipped fitting 81), each
// entrance door and joined part asking the parts and entrances filed near
// its ends (arg 0) or going over every element of the floor (arg 1):
//   BM_EntranceFrontsWallPass: the exterior model's plan passes (sides,
//     porches, the wall pass) over both floors;
//   BM_EntranceFrontsInteriorView: one interior view from the first front's
//     room towards its entrance, built kViews times.
// "ms_<side>" is the processor time of one run, "growth" the ratio of the
// largest size to the one before (4 times the plan). The work is counted by
// WallsIndex.EntranceJoinWorkOfTiledFrontsGrowsAsTheHouse and
// InteriorEntranceJoins.ViewJoinWorkStaysAsTheRoomsWhileTheFloorGrows.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/interior/nai_model.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/entrance_front.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/design_house.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <string>

namespace {

constexpr int kSides[] = {1, 2, 4, 8};
constexpr int kViews = 20;

// Floors 1 and 2 of the loaded house hold the fronts instead, a room in each.
void Tile(int side) {
    for (int f = 1; f <= 2; ++f) {
        int n = 1, r = 1;
        for (int a = 0; a < side; ++a)
            for (int d = 0; d < side; ++d) {
                for (const auto& e : design::pers_test::EntranceFront(a * 3360, d * 1920, 81)) {
                    for (int k = 0; k < 8; ++k) design::PlanElementTable(k + 1, f, n) = int16_t(e[size_t(k)]);
                    design::PlanElementTable(9, f, n) = 0;
                    ++n;
                }
                const int room[8] = {a * 3360, d * 1920, a * 3360 + 2880, d * 1920 + 1440, 1, 0, 0, 0};
                for (int k = 0; k < 8; ++k) design::RoomTable(k + 1, f, r) = int16_t(room[k]);
                ++r;
            }
        design::PlanElementNext(1, f) = int16_t(n);
        design::RoomNext(f) = int16_t(r);
    }
    design::ProjectSettings(9) = 2;
}

void Report(benchmark::State& state, const double (&t)[4], int runs) {
    const double n = std::max<double>(1, state.iterations()) * runs;
    for (int k = 0; k < 4; ++k) state.counters["ms_" + std::to_string(kSides[k])] = 1000 * t[k] / n;
    state.counters["growth"] = t[3] / t[2];
}

void BM_EntranceFrontsWallPass(benchmark::State& state) {
    namespace pers = design::pers;
    const bool everyPair = state.range(0) != 0;
    testing_support::TempProgramFolder pf;
    QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", pf.path() + "ZUDUROV.tlk");
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    bench_support::LoadTiledDesignHouse(pf, 1);  // its settings and tables' shapes
    pers::WorkModel shaped;
    pers::GaiModel(shaped);  // the model's tables shaped
    shaped.edgeNext = shaped.faceNext = shaped.foundationNext = 1;
    double t[4] = {};
    for (auto _ : state)
        for (int k = 0; k < 4; ++k) {
            Tile(kSides[k]);
            pers::PlanWork w = pers::CopyPlan();
            pers::WorkModel m = shaped;
            t[k] += bench_support::ThreadSeconds([&] {
                pers::GaiSideChk(w, everyPair);
                pers::GaiPorch(m, w);
                pers::GaiKabe(m, w, everyPair);
            });
        }
    Report(state, t, 1);
    base::SetReporter({});
}
BENCHMARK(BM_EntranceFrontsWallPass)->ArgName("everyPair")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EntranceFrontsInteriorView(benchmark::State& state) {
    namespace in = design::interior;
    const bool everyPair = state.range(0) != 0;
    testing_support::TempProgramFolder pf;
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    bench_support::LoadTiledDesignHouse(pf, 1);  // its settings and tables' shapes
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    double t[4] = {};
    for (auto _ : state)
        for (int k = 0; k < 4; ++k) {
            Tile(kSides[k]);
            design::RoomNext(1) = 1;  // the eye's room searched
            design::tyo::FloorInput input;
            input.plan = &design::PlanElementTable;
            input.planNext = design::PlanElementNext(1, 1);
            input.rooms = &design::RoomTable;
            input.roomNext = design::RoomNext(1);
            input.symbols = &design::SymbolElementTable;
            input.symbolNext = design::SymbolElementNext(1, 1);
            input.settings = &design::ProjectSettings;
            input.fittings = &lib;
            input.everyPair = everyPair;
            t[k] += bench_support::ThreadSeconds([&] {
                for (int v = 0; v < kViews; ++v) {
                    in::NaiWork m;
                    m.view[1] = 1440, m.view[2] = 720, m.view[3] = 5325;
                    m.view[4] = 1440, m.view[5] = 120, m.view[7] = 30;
                    platform::Canvas c;
                    in::NaiBuilder b(m, input, nullptr);
                    if (!b.Build(c)) state.SkipWithError("no room round the eye");
                }
            });
        }
    Report(state, t, kViews);
    base::SetReporter({});
}
BENCHMARK(BM_EntranceFrontsInteriorView)->ArgName("everyPair")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
