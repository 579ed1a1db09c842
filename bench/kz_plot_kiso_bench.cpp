// The foundation sheet of 999 elements (footings on the half-module grid
// with corners, T junctions and crossings, five earth-floor slabs with 200
// hatch lines) plotted by KzPlotKiso, against writing as many bare pen lines
// as the sheet holds. The counter "ratio" is body time / bare-line time.
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Setup(structure::KzPlotContext& ctx) {
    using namespace structure;
    SheetLayoutTable.clear();
    constexpr int S = 480;
    const auto add = [&](int x1, int y1, int x2, int y2, int kind) {
        const int e = ctx.foundation.next[0];
        ctx.foundation.put(0, e) = {0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), 0, 0};
        ctx.foundation.next[0] = int16_t(e + 1);
    };
    int footings = 0;
    for (int r = 0; r < 20 && footings < 779; ++r)
        for (int c = 0; c < 20 && footings < 779; ++c, ++footings) add(c * S, r * S, (c + 1) * S, r * S, 1);
    for (int c = 0; c < 20 && footings < 779; ++c)
        for (int r = 0; r < 19 && footings < 779; ++r, ++footings) add(c * S, r * S, c * S, (r + 1) * S, 2);
    for (int k = 0; k < 5; ++k) {
        const int x0 = S / 2 + k * 4 * S, y0 = S / 2 + k * 3 * S, x1 = x0 + 3 * S, y1 = y0 + 2 * S;
        add(x0, y0, x1, y0, 8);
        add(x0, y1, x0, y0, 8);
        add(x1, y1, x0, y1, 8);
        add(x1, y0, x1, y1, 8);
        for (int i = 1; i <= 40; ++i) add(x0 + i * 3 * S / 41, y0, x0 + i * 3 * S / 41, y1, 15);
    }
    SheetLayoutTable(1, 1) = 150;
    SheetLayoutTable(1, 2) = 100;
    SheetLayoutTable(1, 3) = 1;
    SheetLayoutTable(1, 6) = 1;
    SheetLayoutTable(1, 7) = 4;
    SheetLayoutTable(1, 10) = 20 * S;
}

void BM_KzKisoSheet(benchmark::State& state) {
    QTemporaryDir dir;
    structure::InstallKisoHooks();
    double body = 0, bare = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        structure::KzPlotContext ctx({3, 2, 2, 1}, dir.path() + "/", QStringLiteral("B"), 1820, 1);
        Setup(ctx);
        const QString path = dir.filePath(QStringLiteral("PLOTOUT.GL"));
        ctx.out.Open(path);
        body += Seconds([&] { structure::KzPlotKiso(ctx); });
        ctx.out.Close();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        lines = f.readAll().count('\n');
        ctx.out.Open(dir.filePath(QStringLiteral("BARE.GL")));
        bare += Seconds([&] {
            for (qint64 i = 0; i < lines; ++i) ctx.out.GlPenLine(int(i % 3000), int(i % 2000), int(i % 3000) + 10, int(i % 2000));
        });
        ctx.out.Close();
    }
    state.counters["lines"] = double(lines);
    state.counters["body_ms"] = body * 1000 / state.iterations();
    state.counters["bare_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = bare > 0 ? body / bare : 0;
}
BENCHMARK(BM_KzKisoSheet)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
