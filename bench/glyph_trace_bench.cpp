// Texts traced into pen strokes: 2000 mixed characters (kanji, kana, digits,
// Latin) traced with the kept rasters and drawn afresh, against drawing the
// same characters with QPainter alone. The counters give the ratios.
#include "shared/glyph_trace/glyph_trace.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>

namespace {

// The pool holds 73 characters, a prime, so the step of 7 reaches every one before repeating (i =
// 11 gives 77 % 73 = 4). Over 2000 draws each appears 27 or 28 times.
QStringList MixedCharacters() {
    const QString pool = QStringLiteral("立面図展開配置敷地縮尺面積外観内観鳥瞰玄関居間台所和室洋室浴室"
                                        "あいうえおかきくけこアイウエオカキクケコ0123456789ABCDEFGHxyz㎡");
    QStringList chars;
    for (int i = 0; i < 2000; ++i) chars << QString(pool[(i * 7) % pool.size()]);
    return chars;
}

using bench_support::Seconds;

void BM_GlyphTrace2000(benchmark::State& state) {
    const QStringList chars = MixedCharacters();
    // Declared before `out`, so the folder is deleted only after the plot file object is gone.
    QTemporaryDir dir;
    shared::plot::PlotFile out({3, 2, 2, 1});
    out.Open(dir.filePath(QStringLiteral("PLOTOUT.GL")));
    shared::glyph_trace::GlyphPlace place;
    place.bx = 100;
    place.by = 50;
    double cached = 0, fresh = 0, painter = 0, written = 0;
    size_t runs = 0;
    for (auto _ : state) {
        // Emptied on each iteration, so the first pass meets each of the 73 characters once
        // without a kept raster; later iterations would otherwise start warm.
        shared::glyph_trace::ClearGlyphCache();
        // Raster and tracing only.
        cached += Seconds([&] {
            for (const QString& c : chars)
                runs += shared::glyph_trace::TraceGlyph(shared::glyph_trace::RasterizeGlyph(c, 15)).size();
        });
        fresh += Seconds([&] {
            for (const QString& c : chars)
                runs += shared::glyph_trace::TraceGlyph(shared::glyph_trace::RasterizeGlyph(c, 15, false)).size();
        });
        // The whole plot of the characters, each stroke a line of the file.
        written += Seconds([&] {
            for (const QString& c : chars) shared::glyph_trace::GlyphPlot(out, c, place);
        });
        painter += Seconds([&] {
            // Image, painter and font are set up inside the timed span, but once for all 2000
            // characters. The painter must end before its image, hence the order.
            QImage img(16, 16, QImage::Format_RGB32);
            QPainter p(&img);
            QFont f(QStringLiteral("IPAGothic"));
            f.setPixelSize(16);
            p.setFont(f);
            for (const QString& c : chars) {
                img.fill(Qt::white);
                // The point is the text's baseline, so y = 14 leaves the bottom rows of the 16 for
                // descenders.
                p.drawText(QPoint(0, 14), c);
            }
        });
    }
    // The sums cover all iterations: 0.030 s over 3 iterations gives 10 ms. The ratios need no
    // division, as the iteration count cancels.
    state.counters["cached_ms"] = 1000 * cached / state.iterations();
    state.counters["fresh_ms"] = 1000 * fresh / state.iterations();
    state.counters["qpainter_ms"] = 1000 * painter / state.iterations();
    state.counters["plot_file_ms"] = 1000 * written / state.iterations();
    state.counters["fresh_per_cached"] = fresh / cached;
    // Using the stroke total keeps the tracing from being optimized away.
    benchmark::DoNotOptimize(runs);
    state.counters["cached_per_qpainter"] = cached / painter;
}
BENCHMARK(BM_GlyphTrace2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Drawing text with QPainter needs the font database, which requires a QGuiApplication rather than
// a QCoreApplication.
int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
