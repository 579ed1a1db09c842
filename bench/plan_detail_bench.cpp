// The plan-detail generator on a three-floor house of about 600 elements a
// floor (a grid of 14 x 14 one-module rooms: 420 walls, exterior sliding
// windows with shutter boxes and grilles, interior hinged, single sliding
// and folding doors, 169 columns of every kind at the inner crossings, 196
// rooms), against writing the same number of line records to the work
// files. The counter "ratio" is generation time / writing time; "lines" the
// records written (each floor fills the 5000 records it may hold; the
// generator still draws every element). A second case details two bay
// windows a floor.
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <chrono>

#include "base/run_error.h"
#include "design/detail/generator/hs_bay.h"
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/hs_kinds.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

design::plan_detail::HsPlan House() {
    using B = base::Bounds;
    design::plan_detail::HsPlan p;
    p.elems.ReDim(std::array<B, 3>{B{1, 9}, B{1, 5}, B{0, 3010}});
    p.symbols.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{0, 10}});
    p.rooms.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{0, 1010}});
    p.elemNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
    p.symbolNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
    p.roomNext.ReDim(std::array<B, 1>{B{1, 5}});
    p.floors = 3;
    const int n = 14, m = 960;
    for (int f = 1; f <= 5; ++f) p.elemNext(1, f) = p.symbolNext(1, f) = p.roomNext(f) = 1;
    for (int f = 1; f <= 3; ++f) {
        auto elem = [&](int x1, int y1, int x2, int y2, int kind, int f6 = 0, int f7 = 0, int f8 = 0) {
            const int i = p.elemNext(1, f)++;
            const int v[8] = {x1, y1, x2, y2, kind, f6, f7, f8};
            for (int k = 0; k < 8; ++k) p.elems(k + 1, f, i) = int16_t(v[k]);
        };
        // Exterior windows by position: shutter box beyond either end, grille.
        const int access[3] = {5, 6, 4};
        // Interior doors: hinged, double hinged, single sliding, folding.
        const int doors[4][2] = {{4, 0}, {4, 20000}, {5, 0}, {11, 10000}};
        for (int k = 0; k <= n; ++k)
            for (int s = 0; s < n; ++s) {
                const bool outer = k == 0 || k == n;
                int kind = 1, f6 = 0, f7 = 0, f8 = 0;
                if (outer && s % 3 == 1) kind = 2, f6 = access[(s / 3) % 3], f7 = 1800, f8 = 2000;
                else if (!outer && (k + s) % 5 == 2) kind = doors[(k + s) % 4][0], f6 = doors[(k + s) % 4][1];
                elem(k * m, s * m, k * m, (s + 1) * m, kind, f6, f7, f8);
                elem(s * m, k * m, (s + 1) * m, k * m, kind, f6, f7, f8);
            }
        const int columns[9] = {3, 9, 10, 12, 13, 14, 15, 16, 17};
        for (int i = 1; i < n; ++i)
            for (int j = 1; j < n; ++j) {
                const int kind = columns[(i + j) % 9];
                elem(i * m, j * m, 0, 0, kind, 150, 150);
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int r = p.roomNext(f)++;
                const int v[5] = {i * m, j * m, (i + 1) * m, (j + 1) * m, (i + j) % 4 == 0 ? 2 : (i + j) % 4 == 1 ? 1 : 3};
                for (int k = 0; k < 5; ++k) p.rooms(k + 1, f, r) = int16_t(v[k]);
            }
    }
    return p;
}

void BM_PlanDetailGenerate(benchmark::State& state) {
    using namespace design::plan_detail;
    InstallHsKindRoutines();
    const HsPlan plan = House();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        HsWorkFiles files;
        HsGenerator gen(plan, files);
        base::Trap trap([](int) { return base::TrapAnswer::Leave; });
        gen.run(trap);
        files.commit(folder);
        const auto t1 = Clock::now();
        int lines = 0;
        for (int f = 1; f <= 3; ++f) lines += files.count(f) - 1;
        HsWorkFiles same;
        for (int f = 1; f <= 3; ++f)
            for (int i = 1; i < files.count(f); ++i) same.write(HsFile::Hxs, f, int16_t(i), 0, int16_t(i + 10), 5, 1);
        same.commit(folder);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.counters["lines"] = lines;
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_PlanDetailGenerate)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two bay windows a floor on three floors, each of two waist walls, two side
// walls, a sliding window with a shutter box and a fixed window.
void BM_PlanDetailBays(benchmark::State& state) {
    using namespace design::plan_detail;
    const auto e = [](int x1, int y1, int x2, int y2, int kind, int f6 = 0) {
        return std::array<int16_t, 8>{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), int16_t(f6), 0, 0};
    };
    HsBayTable bays;
    for (int f = 0; f < 3; ++f)
        for (int b = 0; b < 2; ++b) {
            const int x = 960 + b * 4800;
            auto& v = bays[size_t(f)];
            v.push_back(e(x, 0, x - 480, 0, 318));
            v.push_back(e(x, 0, x, -480, 301));
            v.push_back(e(x, -480, x + 1440, -480, 302, 5));
            v.push_back(e(x + 1440, -480, x + 1920, -480, 306));
            v.push_back(e(x + 1920, -480, x + 1920, 0, 301));
            v.push_back(e(x + 1920, 0, x + 2400, 0, 318));
        }
    int lines = 0;
    for (auto _ : state) {
        HsBayTable work = bays;
        lines = 0;
        HsBayDetailAll(work, 3, 1820, 105, [&](int, int16_t, int16_t, int16_t, int16_t, int) { ++lines; });
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_PlanDetailBays);

}  // namespace

BENCHMARK_MAIN();
