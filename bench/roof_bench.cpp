// The roof plan tidy-up after additions (YaneSeiri) over a full roof plan:
// 500 roof lines (eaves, gables, ridges, hips in faces of ten lines) judged
// against 3000 plan elements of floor 1 that hold none of the test points,
// so every wall test scans the whole floor; against one plain pass over the
// same roof-line fields and plan-element fields. The counter "ratio" is
// tidy-up time / plain pass time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "design/project/design_model.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/state.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void FillPlan() {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    CurrentFloor = 1;
    ProjectSettings(1) = 500;
    ProjectSettings(2) = 3000;
    ProjectSettings(3) = 6000;
    ProjectSettings(9) = 2;
    // Walls far from every roof line.
    for (int i = 1; i <= 3000; ++i) {
        const int16_t f[9] = {int16_t(20000 + i), -20000, int16_t(20000 + i), -19000, 1, 0, 0, int16_t(i % 2 ? 0 : 10000), 0};
        for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, i) = f[k];
        if (f[7] == 10000) {
            PlanElementTable(6, 1, i) = int16_t(20000 + i);
            PlanElementTable(7, 1, i) = -21000;
        }
    }
    PlanElementNext(1, 1) = 3001;
    const int16_t eaves = RoofHeightCode(3000, ModuleSize), top = RoofHeightCode(4000, ModuleSize);
    // Fifty hip faces of ten lines each on a grid.
    int r = 1;
    for (int face = 1; face <= 50; ++face) {
        const int x = (face % 10) * 1500, y = (face / 10) * 1500;  // midpoint sums stay in 16 bits
        const int16_t lines[10][7] = {
            {int16_t(x), int16_t(y), eaves, int16_t(x + 1600), int16_t(y), eaves, 1},
            {int16_t(x), int16_t(y), eaves, int16_t(x + 400), int16_t(y + 400), top, 4},
            {int16_t(x + 400), int16_t(y + 400), top, int16_t(x + 1200), int16_t(y + 400), top, 3},
            {int16_t(x + 1200), int16_t(y + 400), top, int16_t(x + 1600), int16_t(y), eaves, 4},
            {int16_t(x), int16_t(y + 1000), eaves, int16_t(x + 1600), int16_t(y + 1000), eaves, 1},
            {int16_t(x), int16_t(y + 1000), eaves, int16_t(x + 400), int16_t(y + 600), top, 5},
            {int16_t(x + 400), int16_t(y + 600), top, int16_t(x + 1200), int16_t(y + 600), top, 3},
            {int16_t(x + 1200), int16_t(y + 600), top, int16_t(x + 1600), int16_t(y + 1000), eaves, 4},
            {int16_t(x), int16_t(y), eaves, int16_t(x), int16_t(y + 1000), top, 2},
            {int16_t(x + 1600), int16_t(y), eaves, int16_t(x + 1600), int16_t(y + 1000), top, 7},
        };
        for (const auto& l : lines) {
            for (int k = 0; k < 6; ++k) RoofPlanData.lines(1, k + 1, r) = l[k];
            RoofPlanData.lines(1, 7, r) = int16_t(l[6] + 100 * face);
            RoofPlanData.lines(1, 8, r) = 1 + 10 * 455;
            RoofPlanData.lines(1, 9, r) = 3500;
            ++r;
        }
    }
    RoofPlanNext(1, 1, 1) = int16_t(r);
    RoofPlanNext(1, 1, 3) = 51;
}

void BM_YaneSeiri(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillPlan();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        design::YaneSeiri();
        const auto t1 = Clock::now();
        long long sum = 0;
        for (int i = 1; i <= 500; ++i)
            for (int k = 1; k <= 7; ++k) sum += design::RoofPlanData.lines(1, k, i);
        for (int i = 1; i <= 3000; ++i)
            for (int k = 1; k <= 8; ++k) sum += design::PlanElementTable(k, 1, i);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(sum);
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_YaneSeiri)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
