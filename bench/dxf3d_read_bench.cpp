// The 3-D DXF import: the face scan (DxfLoad) and the drawing walk into the
// seven views (DXFdsp) of a 20 000-face file, against dxflib parsing the same
// file in the same run (counter "ratio").
#include <benchmark/benchmark.h>

#include "design/cgpanels/dxf_views.h"
#include "platform/canvas.h"
#include "shared/dxf3d/dxf3d_reader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#ifdef TLV_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFaces = 20000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

QString ModelFile(QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("model.dxf"));
    QByteArray t = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < kFaces; ++i) {
        const int x = (i % 200) * 10, y = (i / 200) * 10;
        t += "  0\r\n3DFACE\r\n  8\r\nL" + QByteArray::number(i % 7) + "\r\n 62\r\n" + QByteArray::number(1 + i % 250) + "\r\n";
        const int xs[4] = {x, x + 10, x + 10, x}, ys[4] = {y, y, y + 10, y + 10};
        for (int k = 0; k < 4; ++k) {
            t += " 1" + QByteArray::number(k) + "\r\n" + QByteArray::number(xs[k]) + ".5\r\n";
            t += " 2" + QByteArray::number(k) + "\r\n" + QByteArray::number(ys[k]) + ".25\r\n";
            t += " 3" + QByteArray::number(k) + "\r\n" + QByteArray::number(k * 3) + "\r\n";
        }
    }
    t += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(t);
    return path;
}

#ifdef TLV_HAVE_DXFLIB
struct FaceCounter : DL_CreationAdapter {
    long faces = 0;
    void add3dFace(const DL_3dFaceData&) override { ++faces; }
};
#endif

void BM_Dxf3dReadVsDxflib(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = ModelFile(dir);
    double scan = 0, draw = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const shared::dxf3d::ScanResult r = shared::dxf3d::ScanFaces(path, [] { return true; });
        auto t1 = Clock::now();
        if (r.faceCount != kFaces) state.SkipWithError("scan count");
        scan += Seconds(t0, t1);

        platform::Canvas large(141, 141), p0(53, 53), p1(53, 53), p2(53, 53), p3(53, 53), front(57, 57), side(57, 57);
        design::DxfViews views;
        views.view = {&large, &p0, &p1, &p2, &p3, &front, &side};
        t0 = Clock::now();
        views.prepare(r.x.min, r.x.max, r.y.min, r.y.max, r.h.min, r.h.max);
        const shared::dxf3d::WalkResult w =
            shared::dxf3d::WalkFaces(path, [&](const shared::dxf3d::Face& f) { views.drawFace(f); }, [] { return true; });
        t1 = Clock::now();
        if (w.faceCount != kFaces) state.SkipWithError("walk count");
        draw += Seconds(t0, t1);
#ifdef TLV_HAVE_DXFLIB
        FaceCounter counter;
        DL_Dxf dxf;
        t0 = Clock::now();
        dxf.in(path.toStdString(), &counter);
        t1 = Clock::now();
        if (counter.faces != kFaces) state.SkipWithError("dxflib count");
        theirs += Seconds(t0, t1);
#endif
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["DxfLoad_ms"] = 1000 * scan / n;
    state.counters["DXFdsp_ms"] = 1000 * draw / n;
    state.counters["dxflib_parse_ms"] = 1000 * theirs / n;
    if (theirs > 0) state.counters["ratio"] = scan / theirs;
}
BENCHMARK(BM_Dxf3dReadVsDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
