// Growth of the design program's generators on the generated house
// (tools/projgen/houses/full_house.txt) tiled 1 x 1, 2 x 2 and 4 x 4, each
// loaded as the program loads a project, with the programs' own functions:
// BM_WallPrepGrowth the output's wall pre-pass (StdWallPrep),
// BM_PlanPlotGrowth the floor plans' plot file after it (PlotStdBody, every
// floor, the walls cut around the reinforced-concrete columns; "errors" counts
// the steps that left the 16-bit range, and a ratio over a size with any is
// left out; argument "style" the wall style of the plan type, 1 標準 or
// 2 白抜 with its wall outline pass; "pairs" counts the walls and openings,
// and the columns and walls, tried against each other), and
// BM_ElevationFirstStageGrowth the elevation's first stage on copies of the
// loaded tables (roof faces chained, roof lines merged with their details,
// the exterior filter and the porch outlines of every floor), and
// BM_ElevationFacesGrowth the elevation's faces after it (each face loaded,
// its plane passes, its wall scan, the hidden-line pass and its emission;
// "errors" counts the steps that left the 16-bit range, and a ratio over a
// size with any is left out), and BM_ElevationWallScanGrowth their wall scan
// alone, with the rooms and wall ends looked up near each element (0) and
// with every one tried (1).
// The elevation's benchmarks take the houses with their roof rings numbered
// as faces (projgen::NumberRoofRings), as the roof input stores them, so that
// the roof reaches the elevation: "roof_lines" counts the lines the first
// stage hands to the faces, beside each growth.
// BM_ElevationPassGrowth times the faces' hidden-line pass alone (processor
// time of the thread), on the full and the dense house and on the
// hip-roofed house (hip_faces.txt) laid 1 and 4 times in a row along x or
// along y, whose faces that look along the row see every copy's roof behind
// the one in front ("growth4_face<k>" the growth of face k, "kept" the lines
// left visible).
// The plan plot, the faces and their wall scan also run (argument "house" 1)
// on the full house drawn at half size (tools/projgen/houses/dense_house.txt),
// whose 4 x 4 tiling stays inside the 16-bit coordinates of the faces and of
// the plot: there no step may fail ("failed" says so and stops the run), and
// "capped" counts the faces whose scene or output reached its table's end
// (a growth over such a size is left out).
// BM_RoofTidyGrowth runs the roof entry's tidy-up after a roof (YaneSeiri,
// every line judged against the walls) on the full house with its roofs;
// BM_InteriorElevationsGrowth develops every room of floors 1 and 2 of the
// dense house (its four faces, as a click at the room's middle picks it),
// "rooms" counting them, with each floor's rooms and elements read and filed
// once for all its rooms (0) and read again at every room's pick, as one
// click of the command reads them (1), and the picks alone, filed once (2);
// the work per room stays the same, so the whole grows with the rooms.
// The counters
// "growth" (16x over 4x) and "growth4" (4x over 1x) are processor-time ratios: linear
// work stays near 4, n log n near 5.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/hs_geometry.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/elevation/elevation_work.h"
#include "design/elevation/ritu.h"
#include "design/interior_elevation/face_scan.h"
#include "design/roof/roof_edit.h"
#include "design/interior_elevation/room_pick.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/wall_bands/wall_bands.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/design_house.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace design;
namespace el = design::elevation;
namespace hl = design::elevation::hl;

const int kReps[3] = {64, 16, 4};

// The houses the plot and the faces are measured on (argument "house").
const char* const kHouses[2] = {"full_house.txt", "dense_house.txt"};

// On the dense house, whose every size stays within the 16-bit coordinates,
// a failed step is a fault of the measurement: the run stops with it.
bool FailedOnDenseHouse(benchmark::State& state, int house, const int (&errors)[3]) {
    if (house == 0) return false;
    const int failed = errors[0] + errors[1] + errors[2];
    state.counters["failed"] = failed;
    if (failed == 0) return false;
    state.SkipWithError("a step failed on the dense house");
    return true;
}

// The growth ratios, only over sizes that did their whole work (no step
// skipped, no table filled); on the dense house a failed step stops the run.
void GrowthOverWholeWork(benchmark::State& state, const std::array<double, 3>& t, int house,
                         const int (&errors)[3], const int (&capped)[3]) {
    bench_support::GrowthCounters(state, t);
    if (errors[0] || errors[1] || capped[0] || capped[1]) state.counters.erase("growth4");
    if (errors[1] || errors[2] || capped[1] || capped[2]) state.counters.erase("growth");
    FailedOnDenseHouse(state, house, errors);
}

// The three sizes' elements over every floor, for the counters.
int Elements() {
    int n = 0;
    for (int f = 1; f <= 5; ++f) n += std::max(0, PlanElementNext(1, f) - 1);
    return n;
}

void Count(benchmark::State& state, const char* what, const int (&n)[3]) {
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string(what) + "_" + names[k]] = n[k];
}

void BM_WallPrepGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    int elements[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, kReps,
        [&](int s) {
            bench_support::LoadTiledDesignHouse(pf, 1 << s);
            elements[s] = Elements();
        },
        [&](int) { return bench_support::ThreadSeconds([] { design::StdWallPrep(); }); });
    Count(state, "elements", elements);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_WallPrepGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlanPlotGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    const int house = int(state.range(0));
    const int16_t style = int16_t(state.range(1));
    int errors[3] = {}, size = 0, lastError = 0;
    base::SetReporter([&](int e) {
        ++errors[size];
        lastError = e;
        return base::TrapAnswer::Ignore;
    });
    QTemporaryDir dir;
    const QString plot = dir.filePath(QStringLiteral("PLOTOUT.GL"));
    int elements[3] = {}, lines[3] = {}, pairs[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, kReps,
        [&](int s) {
            bench_support::LoadTiledDesignHouse(pf, 1 << s, kHouses[house]);
            PlanType = style;
            elements[s] = Elements();
            SheetLayoutTable.clear();
            // Scale choice 10 (1/500): the smallest drawing of the plan.
            const int16_t row[13] = {0, 140, 65, 1, 0, 0, 1, 10, 1, 0, 12000, 0, 12000};
            for (int f = 1; f <= 3; ++f)
                for (int k = 1; k <= 12; ++k) SheetLayoutTable(f, k) = row[k];
            PlotCommandSet = {3, 2, 2, 1};
            design::StdWallPrep();
        },
        [&](int s) {
            size = s;
            const long long before = shared::WallOpeningPairsTried + shared::wall_bands::ColumnWallsTried;
            const double sec = bench_support::ThreadSeconds([&] {
                shared::plot::PlotFile f(PlotCommandSet);
                f.Open(plot);
                plan::PlotStdBody(f);
                f.Close();
            });
            pairs[s] = int(shared::WallOpeningPairsTried + shared::wall_bands::ColumnWallsTried - before);
            lines[s] = int(bench_support::FileLines(plot).size());
            return sec;
        });
    Count(state, "elements", elements);
    Count(state, "lines", lines);
    Count(state, "pairs", pairs);
    Count(state, "errors", errors);
    state.counters["last_error"] = lastError;
    base::SetReporter({});
    // A size whose plot left the 16-bit range did not do its whole work.
    GrowthOverWholeWork(state, t, house, errors, {0, 0, 0});
}
BENCHMARK(BM_PlanPlotGrowth)
    ->ArgNames({"house", "style"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);


void BM_ElevationFirstStageGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    int elements[3] = {}, roofLines[3] = {}, lines[3] = {};
    el::RoofPlanCopy roof;
    el::PlanCopy plan;
    int floors = 3;
    // Every size run as often: the first run after loading finds its memory
    // out of the caches and takes several times a later one, and with fewer
    // runs at the larger sizes it would weigh four times more at each step
    // and read as growth (the stage takes well under a millisecond).
    const int reps[3] = {64, 64, 64};
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            bench_support::LoadTiledDesignHouse(pf, 1 << s, kHouses[0], true);
            elements[s] = Elements();
            floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
            roof = el::CopyRoof();
            plan = el::CopyPlan(floors);
            roofLines[s] = roof.lineNext - 1;
        },
        [&](int s) {
            el::RoofPlanCopy r = roof;
            el::PlanCopy p = plan;
            el::RoofWork w;
            const double sec = bench_support::ThreadSeconds([&] {
                std::vector<int16_t> lineFace, lineKind;
                el::RoofFaceChain(r, w, lineFace, lineKind);
                el::RoofLineMerge(r, w, lineFace, lineKind, 0, 0, p.module);
                for (int f = 1; f <= std::min(floors, 5); ++f) el::ExteriorFilter(p, f);
                for (int f = 1; f <= std::min(floors, 5); ++f) el::PorchOutlines(p, f);
            });
            lines[s] = w.lineNext - 1;
            return sec;
        });
    Count(state, "elements", elements);
    Count(state, "roof_records", roofLines);
    Count(state, "roof_lines", lines);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_ElevationFirstStageGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first stage on the loaded house, its output left in `data` as the
// faces take it; returns the house's element count.
int FirstStage(el::StageData& data, const base::Reporter& skip) {
    const int floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
    data = el::StageData{};
    base::Trap trap(skip);
    el::StageFromDesign(data, floors, trap);
    data.ready = true;
    return Elements();
}

// Loads the house tiled 2^s times (its roof rings numbered as faces) and
// leaves the first stage's output on it in `data`.
int LoadThroughFirstStage(testing_support::TempProgramFolder& pf, int s, int house, el::StageData& data,
                          const base::Reporter& skip) {
    bench_support::LoadTiledDesignHouse(pf, 1 << s, kHouses[house], true);
    return FirstStage(data, skip);
}

// The roof lines the first stage handed to the faces.
int RoofLines(const el::StageData& data) { return data.roof.lineNext - 1; }

void BM_ElevationFacesGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    const int house = int(state.range(0));
    int elements[3] = {}, faceLines[3] = {}, errors[3] = {}, capped[3] = {}, size = 0;
    // As the program runs it: a step that leaves the 16-bit range is counted
    // and skipped.
    const base::Reporter skip = [&](int) {
        ++errors[size];
        return base::TrapAnswer::Ignore;
    };
    el::StageData data;
    int roofLines[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, kReps,
        [&](int s) {
            size = s;
            elements[s] = LoadThroughFirstStage(pf, s, house, data, skip);
            roofLines[s] = RoofLines(data);
        },
        [&](int s) {
            size = s;
            el::BuiltFaces built;
            const double sec = bench_support::ThreadSeconds([&] {
                base::Trap trap(skip);
                built = el::BuildFaces(data, &trap, {});
            });
            faceLines[s] = 0;
            capped[s] = 0;
            for (int face = 1; face <= 4; ++face) {
                faceLines[s] += built.faces[face].next - 1;
                capped[s] += built.faces[face].next > el::kFaceElements;
            }
            return sec;
        });
    Count(state, "elements", elements);
    Count(state, "roof_lines", roofLines);
    Count(state, "face_lines", faceLines);
    Count(state, "errors", errors);
    Count(state, "capped", capped);
    GrowthOverWholeWork(state, t, house, errors, capped);
}
BENCHMARK(BM_ElevationFacesGrowth)->ArgName("house")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The houses of the faces' pass: the full and the dense house tiled 1 x 1,
// 2 x 2 and 4 x 4, and the hip-roofed house in a row of 1 and 4 copies
// along x and along y (16 in a row leave the 16-bit range).
struct PassHouse {
    const char* file;
    int across[3], down[3];
    int sizes;
};
const PassHouse kPassHouses[4] = {
    {"full_house.txt", {1, 2, 4}, {1, 2, 4}, 3},
    {"dense_house.txt", {1, 2, 4}, {1, 2, 4}, 3},
    {"hip_faces.txt", {1, 4, 0}, {1, 1, 0}, 2},
    {"hip_faces.txt", {1, 1, 0}, {1, 4, 0}, 2},
};

void BM_ElevationPassGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    const int house = int(state.range(0));
    const PassHouse& ph = kPassHouses[house];
    int elements[3] = {}, roofLines[3] = {}, lines[3] = {}, kept[3] = {}, errors[3] = {}, capped[3] = {}, size = 0;
    const base::Reporter skip = [&](int) {
        ++errors[size];
        return base::TrapAnswer::Ignore;
    };
    const projgen::House one = bench_support::DesignHouse(ph.file, true);
    const hl::Policy pol = el::FacePassPolicy();
    std::vector<hl::Scene> loaded;
    double face[3][5] = {};
    const int reps[3] = {64, 16, 4};
    std::array<double, 3> t{0, 0, 0};
    for (auto _ : state)
        for (int s = 0; s < ph.sizes; ++s) {
            size = s;
            bench_support::LoadDesignHouse(pf, projgen::TileHouse(one, ph.across[s], ph.down[s]));
            el::StageData data;
            elements[s] = FirstStage(data, skip);
            roofLines[s] = RoofLines(data);
            loaded.clear();
            lines[s] = 0;
            capped[s] = 0;
            for (int f = 1; f <= 4; ++f) {
                hl::Scene scene(pol);
                base::Trap trap(skip);
                el::FaceSceneBeforePass(data, f, scene, &trap);
                lines[s] += scene.lineNext - 1;
                loaded.push_back(std::move(scene));
            }
            for (int k = 0; k < reps[s]; ++k) {
                std::vector<hl::Scene> scenes = loaded;
                kept[s] = 0;
                for (int f = 1; f <= 4; ++f) {
                    hl::Scene& scene = scenes[size_t(f - 1)];
                    base::Trap trap(skip);
                    const double sec = bench_support::ThreadSeconds([&] { hl::HiddenLinePass(scene, &trap); });
                    face[s][f] += sec / reps[s];
                    t[size_t(s)] += sec / reps[s];
                    for (int i = 1; i < scene.lineNext; ++i) kept[s] += scene.lines[size_t(i)].kind != 0;
                    capped[s] += scene.lineNext > scene.policy.lastAppendLine || scene.polyNext > el::kFacePolygons;
                }
            }
        }
    const double n = std::max<double>(1, double(state.iterations()));
    Count(state, "elements", elements);
    Count(state, "roof_lines", roofLines);
    Count(state, "lines", lines);
    Count(state, "kept", kept);
    Count(state, "errors", errors);
    Count(state, "capped", capped);
    state.counters["ms_largest"] = 1000 * t[size_t(ph.sizes - 1)] / n;
    // The ratios only over sizes that did their whole work (no step failed, no table filled).
    auto whole = [&](int a, int b) { return !errors[a] && !errors[b] && !capped[a] && !capped[b]; };
    if (whole(0, 1)) {
        state.counters["growth4"] = t[1] / t[0];
        for (int f = 1; f <= 4; ++f) state.counters["growth4_face" + std::to_string(f)] = face[1][f] / face[0][f];
    }
    if (ph.sizes == 3 && whole(1, 2)) {
        state.counters["growth"] = t[2] / t[1];
        for (int f = 1; f <= 4; ++f) state.counters["growth_face" + std::to_string(f)] = face[2][f] / face[1][f];
    }
}
BENCHMARK(BM_ElevationPassGrowth)->ArgName("house")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace


// The faces' wall scan alone (each face loaded and its first plane pass
// done before timing); argument 1 tries every room and element for each
// element instead of those filed near it.
void BM_ElevationWallScanGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    const bool everyPair = state.range(0) != 0;
    const int house = int(state.range(1));
    int elements[3] = {}, errors[3] = {}, capped[3] = {}, roofLines[3] = {}, size = 0;
    const base::Reporter skip = [&](int) {
        ++errors[size];
        return base::TrapAnswer::Ignore;
    };
    el::StageData data;
    std::vector<el::FaceContext> ctxs;
    std::vector<hl::Scene> loaded;
    const auto t = bench_support::GrowthSeconds(
        state, kReps,
        [&](int s) {
            size = s;
            elements[s] = LoadThroughFirstStage(pf, s, house, data, skip);
            roofLines[s] = RoofLines(data);
            ctxs.clear();
            loaded.clear();
            for (int face = 1; face <= 4; ++face) {
                hl::Scene scene(el::ElevationPolicy());
                el::FaceContext ctx;
                ctx.face = face;
                ctx.stagePolyEnd = std::max(data.roof.polyNext, 1);
                ctx.markPolyMax = data.roof.roofFaceMark;
                ctx.markLineStart = data.roof.markedLineStart;
                ctx.roofPolyTo = data.roof.roofFaceNext;
                // As the faces run them: a step that leaves the 16-bit range
                // (the roof of the largest full house) is counted and skipped.
                base::Trap trap(skip);
                trap.step([&] { ctx.lineDrop = el::LoadFace(face, data.roof, scene); });
                ctx.lineLoaded = scene.lineNext;
                trap.step([&] { el::FacePlanePass(scene, ctx, 1); });
                ctxs.push_back(ctx);
                loaded.push_back(std::move(scene));
            }
        },
        [&](int s) {
            size = s;
            std::vector<hl::Scene> scenes = loaded;
            const double sec = bench_support::ThreadSeconds([&] {
                for (int face = 0; face < 4; ++face) {
                    base::Trap trap(skip);
                    el::FaceWallScan(scenes[size_t(face)], ctxs[size_t(face)], data.plan, &trap, everyPair);
                }
            });
            capped[s] = 0;
            for (const hl::Scene& scene : scenes)
                capped[s] += scene.lineNext >= el::kFaceLines || scene.polyNext > el::kFacePolygons;
            return sec;
        });
    Count(state, "elements", elements);
    Count(state, "roof_lines", roofLines);
    Count(state, "errors", errors);
    Count(state, "capped", capped);
    GrowthOverWholeWork(state, t, house, errors, capped);
}
BENCHMARK(BM_ElevationWallScanGrowth)
    ->ArgNames({"every", "house"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The plan detail generated from the loaded plan (every floor, in memory),
// `lines_<size>` its lines, `pairs_<size>` the walls and openings tried
// against each other, `full_floors_<size>` the floors whose work file
// reached its 5000 records (the generator tells the user), `failed` a step
// that failed.
void BM_PlanDetailGrowth(benchmark::State& state) {
    namespace pd = design::plan_detail;
    testing_support::TempProgramFolder pf;
    pd::InstallHsKindRoutines();
    int lines[3] = {}, full[3] = {}, failed = 0, pairs[3] = {};
    const int reps[3] = {8, 2, 1};
    const auto t = bench_support::GrowthSeconds(
        state, reps, [&](int s) { bench_support::LoadTiledDesignHouse(pf, 1 << s); },
        [&](int s) {
            const long long before = shared::WallOpeningPairsTried;
            const double sec = bench_support::ThreadSeconds([&] {
                pd::HsWorkFiles out;
                full[s] = 0;
                out.full = [&full, s](int) { ++full[s]; };
                pd::HsGenerator g(pd::CopyDesignPlan(), out);
                base::Trap trap([&failed](int) {
                    ++failed;
                    return base::TrapAnswer::Ignore;
                });
                g.run(trap);
                lines[s] = 0;
                for (int f = 1; f <= 3; ++f) lines[s] += out.count(f) - 1;
            });
            pairs[s] = int(shared::WallOpeningPairsTried - before);
            return sec;
        });
    Count(state, "lines", lines);
    Count(state, "pairs", pairs);
    Count(state, "full_floors", full);
    state.counters["failed"] = failed;
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_PlanDetailGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RoofTidyGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    int lines[3] = {};
    const int reps[3] = {16, 4, 1};
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            bench_support::LoadTiledDesignHouse(pf, 1 << s, "full_house.txt", true);
            lines[s] = RoofPlanNext(1, 1, 1) - 1;
        },
        [&](int) { return bench_support::ThreadSeconds([] { design::YaneSeiri(); }); });
    Count(state, "roof_lines", lines);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_RoofTidyGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InteriorElevationsGrowth(benchmark::State& state) {
    namespace ie = design::interior_elevation;
    testing_support::TempProgramFolder pf;
    int rooms[3] = {}, errors[3] = {}, rows[3] = {};
    const int reps[3] = {4, 2, 1};
    const auto t = bench_support::GrowthSeconds(
        state, reps, [&](int s) { bench_support::LoadTiledDesignHouse(pf, 1 << s, "dense_house.txt"); },
        [&](int s) {
            int n = 0;
            const long long rowsBefore = ie::RoomPlanRowsVisited + ie::RoomPlanRowsTried;
            const double sec = bench_support::ThreadSeconds([&] {
                for (int f = 1; f <= 2; ++f) {
                    std::optional<ie::RoomPickFloor> filed;
                    if (state.range(0) != 1) filed = ie::ReadRoomPickFloor(f);
                    for (int r = 1; r < RoomNext(f); ++r) {
                        const int type = std::abs(int(RoomTable(5, f, r)));
                        if (type == 0 || type > 100 || RoomTable(8, f, r) >= 1000) continue;
                        const double x = (RoomTable(1, f, r) + RoomTable(3, f, r)) / 2.0;
                        const double y = (RoomTable(2, f, r) + RoomTable(4, f, r)) / 2.0;
                        try {
                            const auto picked = filed ? ie::PickRoom(*filed, x / 10.0, y / 10.0)
                                                      : ie::PickRoom(f, x / 10.0, y / 10.0);  // canvas tenths
                            if (!picked) continue;
                            benchmark::DoNotOptimize(picked->elems.data());
                            ++n;
                            if (state.range(0) == 2) continue;
                            --n;
                            ie::TenkPlan plan;
                            plan.room = picked->room;
                            plan.elems = picked->elems;
                            plan.module = ProjectSettings(10);
                            plan.halfWall = ie::HalfWall(ProjectSettings(8), plan.module);
                            plan.libFolder = testing_support::BuildProgramFolder();
                            benchmark::DoNotOptimize(ie::BuildRoomFaces(plan));
                            ++n;
                        } catch (const base::RunError&) {
                            ++errors[s];
                        }
                    }
                }
            });
            rooms[s] = n;
            rows[s] = int(ie::RoomPlanRowsVisited + ie::RoomPlanRowsTried - rowsBefore);
            return sec;
        });
    Count(state, "rooms", rooms);
    Count(state, "errors", errors);
    // The rows the room sets put through a side test or tried in a hidden
    // test, at the last run of each size.
    Count(state, "rows", rows);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_InteriorElevationsGrowth)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
