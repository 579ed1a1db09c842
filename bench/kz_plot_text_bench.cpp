// The structural plot run's text: 1000 characters of a drawing's texts
// plotted as pen strokes through the run object (raster, trace and the
// "PU"/"PD" lines), against writing 1000 "LB" label lines for the same
// characters. The counter "ratio" is strokes time / label time.
#include "base/sjis.h"
#include "shared/plot/plot_file.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>

namespace {

using bench_support::Seconds;

void BM_KzText1000(benchmark::State& state) {
    const QString pool = QStringLiteral("土台大引火打根太掛洋和柱伏小屋桁梁丸太受束通しＡＢＣ0123456789");
    QTemporaryDir dir;
    structure::SheetLayoutTable.clear();
    structure::SheetLayoutTable(2, 1) = 150;
    structure::SheetLayoutTable(2, 2) = 80;
    structure::SheetLayoutTable(2, 3) = 1;
    structure::SheetLayoutTable(2, 7) = 2;
    structure::SheetLayoutTable(2, 10) = 4800;
    structure::SheetLayoutTable(2, 12) = 3600;
    structure::KzPlotContext ctx({3, 2, 2, 1}, dir.path() + "/", QStringLiteral("B"), 1820, 1);
    ctx.currentRow = 2;
    ctx.KzSlotXform();
    double strokes = 0, labels = 0;
    for (auto _ : state) {
        ctx.out.Open(dir.filePath(QStringLiteral("PLOTOUT.GL")));
        strokes += Seconds([&] {
            for (int i = 0; i < 1000; ++i) {
                const QString ch(pool[(i * 7) % pool.size()]);
                ctx.KzPlotMoji(100.0 * (i % 40), 100.0 * (i / 40), i % 10, base::SjisCode(ch));
            }
        });
        labels += Seconds([&] {
            for (int i = 0; i < 1000; ++i) {
                ctx.out.GlPenMove(10 * (i % 40), 10 * (i / 40));
                ctx.out.GlLabel(QString(pool[(i * 7) % pool.size()]));
            }
        });
        ctx.out.Close();
    }
    state.counters["strokes_ms"] = strokes * 1000 / state.iterations();
    state.counters["labels_ms"] = labels * 1000 / state.iterations();
    state.counters["ratio"] = labels > 0 ? strokes / labels : 0;
}
BENCHMARK(BM_KzText1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
