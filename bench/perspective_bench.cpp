// The exterior perspective's two long steps over a full model: the model
// build from a full roof plan (500 roof-outline records, each checked for
// duplicates and, for a fascia or verge, its neighbours, and 1500 tile
// lines) and the projection of the
// 3000 edges the builder makes at most, drawn on a 1000 x 707 canvas, which
// runs at every slider release. Goal: each well under a tenth of a second, so
// that turning the view follows the slider without a wait.
#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <chrono>
#include <string>

#include "base/paths.h"
#include "bench/bench_support.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_proj.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "tools/projgen/house_gen.h"

namespace {

// `faces` faces of ten outline records each (rings laid on a grid of 10
// faces a row), and 30 tile lines a face.
void FillRoof(int faces = 50) {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    ProjectSettings(9) = 1;
    // 50 faces of ten records each, every record a ring segment of its face.
    int r = 1;
    for (int f = 1; f <= faces; ++f)
        for (int k = 0; k < 10; ++k, ++r) {
            const int x0 = (f % 10) * 600, y0 = (f / 10) * 600;
            const int16_t v[9] = {int16_t(x0 + k * 50), int16_t(y0), 4300, int16_t(x0 + (k + 1) % 10 * 50), int16_t(y0),
                                  4300, int16_t(f * 100 + 1), 4801, 3500};
            for (int i = 0; i < 9; ++i) RoofPlanData.lines(1, i + 1, r) = v[i];
        }
    RoofPlanNext(1, 1, 1) = int16_t(r);
    RoofPlanNext(1, 1, 3) = int16_t(faces + 1);
    for (int t = 1; t <= 30 * faces; ++t) {
        const int16_t v[6] = {int16_t(t * 4), 0, 4300, int16_t(t * 4), 500, 4000};
        for (int i = 0; i < 6; ++i) RoofPlanData.faces(1, i + 1, t) = v[i];
        RoofPlanData.faces(1, 7, t) = 1;
    }
    RoofPlanNext(1, 1, 2) = int16_t(30 * faces + 1);
    for (int e = 1; e <= 4; ++e) {
        const int16_t w[5] = {0, int16_t(e * 1000), 6000, int16_t(e * 1000), 1};
        for (int i = 0; i < 5; ++i) PlanElementTable(i + 1, 1, e) = w[i];
    }
    PlanElementNext(1, 1) = 5;
}

void BM_ModelBuild(benchmark::State& state) {
    FillRoof();
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    design::pers::WorkModel m;
    for (auto _ : state) {
        design::pers::GaiModel(m);
        benchmark::DoNotOptimize(m.edgeNext);
    }
    state.counters["edges"] = m.edgeNext - 1;
}
BENCHMARK(BM_ModelBuild)->Unit(benchmark::kMillisecond);

// Growth: the model build on roofs of n, 4n and 16n records (3, 12 and 48
// faces; the outline table holds 500 records). The counters "growth" (16n
// over 4n) and "growth_4n" (4n over n) are processor-time ratios: linear work stays
// near 4, n log n near 5.
void BM_ModelBuildGrowth(benchmark::State& state) {
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    design::pers::WorkModel m;
    double t[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            FillRoof(3 << (2 * s));
            t[s] += bench_support::ThreadSeconds([&] {
                for (int k = 0; k < 4; ++k) design::pers::GaiModel(m);
            });
            benchmark::DoNotOptimize(m.edgeNext);
        }
    }
    state.counters["ms_16n"] = 1000 * t[2] / 4 / double(state.iterations());
    state.counters["growth_4n"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
}
BENCHMARK(BM_ModelBuildGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

// Growth on houses: a fixture house tiled 1 x 1, 2 x 2 and 4 x 4, written
// as projects, read, and made as the program makes the exterior perspective
// up to the projection: the model build, the projection tables, the roof
// faces' planes and the walls fitted under them (the project read is timed
// apart, "read_ms_<size>"). Two fixtures: the
// full house (two floors, every element kind, a gable roof and a lean-to of
// unnumbered faces) and the hip house (its roof of five numbered faces,
// which the face walk closes and the walls are fitted under). The
// projection itself (one pass over the edges, BM_ProjectAndDraw) is left
// out: the eye stands at most 250 modules from the centre, inside a 4 x 4
// house, whose ends then leave the 16-bit range. "growth" is processor time(16x) /
// time(4x), "growth4" time(4x) / time(1x), each for the whole run and, with
// the suffix "_model", for the model build alone. A size whose model fills
// the builder's edge or face slots does not grow its work with the house,
// so a ratio over such a size is left out ("capped_4x", "capped_16x" say
// which). The work itself is counted, not timed, by
// LargeHouseGrowth.ExteriorPerspectiveModelWorkGrowsAsTheHouse.
void BM_HouseGrowth(benchmark::State& state, const char* fixture, const char* code) {
    using Clock = bench_support::ThreadClock;
    const auto since = [](Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    QFile file(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(fixture)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("fixture house missing");
        return;
    }
    const projgen::House house = projgen::ParseHouse(QString::fromUtf8(file.readAll()));
    const int tiles[3] = {1, 2, 4};
    const QString codes[3] = {QLatin1String(code) + "01", QLatin1String(code) + "04", QLatin1String(code) + "16"};
    for (int s = 0; s < 3; ++s) {
        projgen::House h = projgen::TileHouse(house, tiles[s], tiles[s]);
        h.code = codes[s];
        projgen::WriteHouse(h, pf.dataPath());
    }
    design::pers::WorkModel m;
    double all[3] = {0, 0, 0}, model[3] = {0, 0, 0}, read[3] = {0, 0, 0};
    int edges[3] = {0, 0, 0}, faces[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            design::ResetStartState();
            design::FolderList(1) = pf.dataPath();
            design::ProjectCode = codes[s];
            design::DrawingKind = 0;
            const auto t0 = Clock::now();
            design::ZumenLoad();
            design::ModuleSize = design::ProjectSettings(10);
            const auto t1 = Clock::now();
            read[s] += std::chrono::duration<double>(t1 - t0).count();
            design::pers::GaiModel(m);
            model[s] += since(t1);
            design::pers::GaiProjectionTables(m);
            design::pers::GaiFaceSet(m, m.roofFaceNext);
            design::pers::GaiWallPrep(m, design::ProjectSettings, design::ModuleSize);
            all[s] += since(t1);
            edges[s] = m.edgeNext - 1;
            faces[s] = m.faceNext - 1;
        }
    }
    bool capped[3];
    for (int s = 0; s < 3; ++s)
        capped[s] = edges[s] >= design::pers::ModelEdgeCapacity - 1 || faces[s] >= design::pers::FaceSlots - 1;
    state.counters["edges_4x"] = edges[1];
    state.counters["edges_16x"] = edges[2];
    state.counters["capped_4x"] = capped[1];
    state.counters["capped_16x"] = capped[2];
    state.counters["ms_16x"] = 1000 * all[2] / double(state.iterations());
    const char* names[3] = {"1x", "4x", "16x"};
    for (int s = 0; s < 3; ++s) state.counters[std::string("read_ms_") + names[s]] = 1000 * read[s] / double(state.iterations());
    if (!capped[1]) state.counters["growth4"] = all[1] / all[0];
    if (!capped[2]) state.counters["growth"] = all[2] / all[1];
    if (!capped[1]) state.counters["growth4_model"] = model[1] / model[0];
    if (!capped[2]) state.counters["growth_model"] = model[2] / model[1];
    base::SetProgramFolderOverride(QString());
}
BENCHMARK_CAPTURE(BM_HouseGrowth, full_house, "full_house.txt", "GF")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_HouseGrowth, hip_faces, "hip_faces.txt", "GH")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProjectAndDraw(benchmark::State& state) {
    FillRoof();
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    design::pers::WorkModel m;
    design::pers::GaiModel(m);
    platform::Canvas canvas(1000, 707);
    canvas.Scale(-328, -129, 968, 735);
    int angle = 1;
    for (auto _ : state) {
        design::pers::GaiProj(m, design::pers::ViewSliders{angle, 50, 50, 50}, &canvas);
        angle = angle % 360 + 7;
        benchmark::DoNotOptimize(m.projNext);
    }
    state.counters["edges"] = m.edgeNext - 1;
}
BENCHMARK(BM_ProjectAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
