// The foundation sheet of 999 elements (footings on the half-module grid
// with corners, T junctions and crossings, five earth-floor slabs with 200
// hatch lines) plotted by KzPlotKiso, against a buffered write (QFile) of the
// same bytes line by line. The counter "ratio" is the plot's time over the
// buffered write's, both in wall time, opening and closing included. The
// footing outlines and the split before the hatch are also timed alone on
// the sheet's elements, the footings' splits and junctions found by place
// and by trying every pair (as before): "every_pair_ratio" is the sheet's
// ratio with the latter in place of the former.
#include "structure/output/foundation/kiso_kernel.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

using bench_support::Seconds;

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
    double body = 0, bare = 0, split = 0, everyPair = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        structure::KzPlotContext ctx({3, 2, 2, 1}, dir.path() + "/", QStringLiteral("B"), 1820, 1);
        Setup(ctx);
        namespace kiso = structure::kiso;
        const kiso::Elems elems = kiso::ElemsOf(ctx.foundation);
        const QString path = dir.filePath(QStringLiteral("PLOTOUT.GL"));
        body += Seconds([&] {
            ctx.out.Open(path);
            structure::KzPlotKiso(ctx);
            ctx.out.Close();
        });
        const QList<QByteArray> text = bench_support::FileLines(path);
        lines = text.size();
        bare += bench_support::BufferedLinesSeconds(text, dir.filePath(QStringLiteral("BARE.GL")));
        for (bool every : {false, true}) {
            kiso::Elems e = elems, h = elems;
            (every ? everyPair : split) += Seconds([&] {
                kiso::DrawFootingOutlines(e, kiso::PaperPolicy(), [](const kiso::Pt&, const kiso::Pt&) {}, every);
                kiso::SplitFootingsAtCrossings(h, every);
            });
        }
    }
    state.counters["lines"] = double(lines);
    state.counters["body_ms"] = body * 1000 / state.iterations();
    state.counters["bare_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = bare > 0 ? body / bare : 0;
    state.counters["footings_ms"] = split * 1000 / state.iterations();
    state.counters["every_pair_footings_ms"] = everyPair * 1000 / state.iterations();
    state.counters["every_pair_ratio"] = bare > 0 ? (body + everyPair - split) / bare : 0;
}
BENCHMARK(BM_KzKisoSheet)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
