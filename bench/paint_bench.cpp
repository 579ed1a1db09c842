// The paint program's composite (GoSei) of three 4000 x 3000 24-bit layers,
// against QPainter drawing the same layers through white colour-key masks,
// in the same run. The counter "ratio" is composite time over QPainter time.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "paint/canvas/layers.h"
#include "paint/canvas/region_rules.h"
#include "paint/import/import_rules.h"
#include "platform/canvas.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#ifdef TLV_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <QtGui/QBitmap>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <chrono>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4000, kHeight = 3000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Background: a gradient. Building: white with a drawn plan (about a fifth
// covered). Foreground: white with scattered trees.
std::array<platform::imaging::Bitmap, 3> Layers() {
    std::array<QImage, 3> img;
    for (QImage& i : img) {
        i = QImage(kWidth, kHeight, QImage::Format_RGB32);
        i.fill(Qt::white);
    }
    for (int y = 0; y < kHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img[0].scanLine(y));
        for (int x = 0; x < kWidth; ++x) row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, 180);
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), size(20, 200);
    {
        QPainter p(&img[1]);
        p.setPen(QPen(QColor(20, 20, 20), 3));
        p.setBrush(QColor(240, 230, 200));
        for (int i = 0; i < 400; ++i) p.drawRect(px(rng), py(rng), size(rng), size(rng));
    }
    {
        QPainter p(&img[2]);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 60));
        for (int i = 0; i < 800; ++i) p.drawEllipse(QPoint(px(rng), py(rng)), size(rng) / 4, size(rng) / 4);
    }
    std::array<platform::imaging::Bitmap, 3> layers;
    for (size_t i = 0; i < 3; ++i) layers[i].setImage(img[i], 24);
    return layers;
}

double ComposeWithQPainter(const std::array<platform::imaging::Bitmap, 3>& layers, QImage& out) {
    const auto t0 = Clock::now();
    out = layers[0].image().copy();
    QPainter p(&out);
    for (size_t i = 1; i <= 2; ++i) {
        QPixmap pm = QPixmap::fromImage(layers[i].image());
        pm.setMask(QBitmap::fromImage(layers[i].image().createMaskFromColor(0xFFFFFFFFu, Qt::MaskInColor)));
        p.drawPixmap(0, 0, pm);
    }
    p.end();
    return Seconds(t0, Clock::now());
}

void BM_GoSeiVsQPainterColourKey(benchmark::State& state) {
    auto layers = Layers();
    platform::imaging::Bitmap composite;
    QImage painted;
    double goSei = 0, painter = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        paint::ComposeLayers(composite, layers);
        goSei += Seconds(t0, Clock::now());
        painter += ComposeWithQPainter(layers, painted);
        benchmark::DoNotOptimize(composite.image().constBits());
        benchmark::DoNotOptimize(painted.constBits());
    }
    state.counters["gosei_ms"] = 1000 * goSei / double(state.iterations());
    state.counters["qpainter_ms"] = 1000 * painter / double(state.iterations());
    state.counters["ratio"] = goSei / painter;
}
BENCHMARK(BM_GoSeiVsQPainterColourKey)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- DXF import -------------------------------------------------------------------

// 100 000 LINEs on the extents 0,0 - 1000,707.
QString DxfFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("lines.dxf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QByteArray text = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n9\r\n$EXTMAX\r\n"
                      "10\r\n1000\r\n20\r\n707\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, 1000), y(0, 707);
    for (int i = 0; i < 100000; ++i) {
        text += "0\r\nLINE\r\n8\r\n0\r\n";
        for (const char* code : {"10", "20", "30", "11", "21", "31"}) {
            const char c = code[0] == '3' ? 'z' : code[1];
            const double v = c == 'z' ? 0 : (code[0] == '1' ? x(rng) : y(rng));
            text += QByteArray(code) + "\r\n" + QByteArray::number(v, 'f', 4) + "\r\n";
        }
    }
    text += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    f.write(text);
    return path;
}

// The import window's work as a reader sees it: the surface, the count and
// one event pump per element.
struct PumpingTarget : paint::ImportTarget {
    platform::Canvas canvas{1414, 1000};
    std::int32_t shown = 0;
    platform::Canvas& Surface() override { return canvas; }
    void ShowPath(const QString&) override {}
    void ShowCount(std::int32_t n) override {
        shown = n;
        QCoreApplication::processEvents();
    }
    bool CancelRequested() override { return false; }
};

#ifdef TLV_HAVE_DXFLIB
struct LineCounter : DL_CreationAdapter {
    long lines = 0;
    void addLine(const DL_LineData&) override { ++lines; }
};
#endif

void BM_DxfImportVsDxflib(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = DxfFile(dir);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        PumpingTarget target;
        auto t0 = Clock::now();
        const paint::ReadOutcome r = paint::ReadDxf(path, target);
        auto t1 = Clock::now();
        if (r != paint::ReadOutcome::Completed || target.shown != 100000) state.SkipWithError("import incomplete");
        ours += Seconds(t0, t1);
#ifdef TLV_HAVE_DXFLIB
        LineCounter counter;
        DL_Dxf dxf;
        t0 = Clock::now();
        dxf.in(path.toStdString(), &counter);
        t1 = Clock::now();
        if (counter.lines != 100000) state.SkipWithError("dxflib count");
        theirs += Seconds(t0, t1);
#endif
    }
    state.counters["import_ms"] = 1000 * ours / double(state.iterations());
    state.counters["dxflib_parse_ms"] = 1000 * theirs / double(state.iterations());
    if (theirs > 0) state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_DxfImportVsDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

// Automatic selection by colour on the building layer (the click inside a
// large drawn area) against platform::Canvas::FloodFill of the same picture
// from the same point with white as the border, in the same run. The counter
// "ratio" is selection time over flood-fill time.
void BM_AutoSelectVsCanvasFloodFill(benchmark::State& state) {
    auto layers = Layers();
    QImage& building = const_cast<QImage&>(layers[1].image());
    {
        // One large joined drawing: a frame of walls across the picture.
        QPainter p(&building);
        p.setPen(QPen(QColor(20, 20, 20), 5));
        p.setBrush(QColor(240, 230, 200));
        p.drawRect(100, 100, kWidth - 200, kHeight - 200);
    }
    layers[1].setImage(building.copy(), 24);
    const QPoint click(102, 1500);
    platform::Canvas canvas(kWidth, kHeight);
    double select = 0, flood = 0;
    size_t selected = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const paint::PixelMask mask = paint::AutoSelectMask(layers[1], click);
        select += Seconds(t0, Clock::now());
        selected = size_t(paint::MaskCount(mask));
        state.PauseTiming();
        canvas.PaintPicture(layers[1].image(), 0, 0);
        canvas.SetFillStyle(0);
        canvas.SetFillColor(platform::RGB(0, 0, 0));
        state.ResumeTiming();
        const auto t1 = Clock::now();
        canvas.FloodFill(click.x(), click.y(), platform::RGB(255, 255, 255));
        flood += Seconds(t1, Clock::now());
        benchmark::DoNotOptimize(mask.data());
    }
    state.counters["select_ms"] = 1000 * select / double(state.iterations());
    state.counters["floodfill_ms"] = 1000 * flood / double(state.iterations());
    state.counters["ratio"] = select / flood;
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_AutoSelectVsCanvasFloodFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
