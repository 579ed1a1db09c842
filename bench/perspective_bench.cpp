// The exterior perspective's two long steps over a full model: the model
// build from a full roof plan (500 roof-outline records, whose duplicate
// removal compares every pair, and 1500 tile lines) and the projection of the
// 3000 edges the builder makes at most, drawn on a 1000 x 707 canvas, which
// runs at every slider release. Goal: each well under a tenth of a second, so
// that turning the view follows the slider without a wait.
#include <benchmark/benchmark.h>

#include "base/run_error.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_proj.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

void FillRoof() {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    ProjectSettings(9) = 1;
    // 50 faces of ten records each, every record a ring segment of its face.
    int r = 1;
    for (int f = 1; f <= 50; ++f)
        for (int k = 0; k < 10; ++k, ++r) {
            const int x0 = (f % 10) * 600, y0 = (f / 10) * 600;
            const int16_t v[9] = {int16_t(x0 + k * 50), int16_t(y0), 4300, int16_t(x0 + (k + 1) % 10 * 50), int16_t(y0),
                                  4300, int16_t(f * 100 + 1), 4801, 3500};
            for (int i = 0; i < 9; ++i) RoofPlanData.lines(1, i + 1, r) = v[i];
        }
    RoofPlanNext(1, 1, 1) = int16_t(r);
    RoofPlanNext(1, 1, 3) = 51;
    for (int t = 1; t <= 1500; ++t) {
        const int16_t v[6] = {int16_t(t * 4), 0, 4300, int16_t(t * 4), 500, 4000};
        for (int i = 0; i < 6; ++i) RoofPlanData.faces(1, i + 1, t) = v[i];
        RoofPlanData.faces(1, 7, t) = 1;
    }
    RoofPlanNext(1, 1, 2) = 1501;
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
