// The plan-detail generator on a three-floor house of about 600 elements a
// floor (a grid of 14 x 14 one-module rooms: 420 walls and windows, 169
// columns at the inner crossings, 196 rooms), against writing the same
// number of line records to the work files. The counter "ratio" is
// generation time / writing time; "lines" the records written.
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <chrono>

#include "base/run_error.h"
#include "design/detail/generator/hs_gen.h"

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
        auto elem = [&](int x1, int y1, int x2, int y2, int kind) {
            const int i = p.elemNext(1, f)++;
            const int v[5] = {x1, y1, x2, y2, kind};
            for (int k = 0; k < 5; ++k) p.elems(k + 1, f, i) = int16_t(v[k]);
        };
        for (int k = 0; k <= n; ++k)
            for (int s = 0; s < n; ++s) {
                const bool outer = k == 0 || k == n;
                elem(k * m, s * m, k * m, (s + 1) * m, outer && s % 3 == 1 ? 2 : 1);
                elem(s * m, k * m, (s + 1) * m, k * m, outer && s % 3 == 1 ? 2 : 1);
            }
        for (int i = 1; i < n; ++i)
            for (int j = 1; j < n; ++j) elem(i * m, j * m, 0, 0, 3);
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

}  // namespace

BENCHMARK_MAIN();
