// The 3-D DXF model reader of the 3D program (DXFbild's file read: faces
// placed, coloured and merged every 500) on a 20 000-face file, against
// dxflib parsing the same file in the same run (counter "ratio").
#include <benchmark/benchmark.h>

#include "cg3d/exchange/dxf_model.h"
#include "cg3d/shell/state.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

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
    QByteArray t = "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n";
    for (int i = 0; i < 7; ++i) t += "  0\r\nLAYER\r\n  2\r\nL" + QByteArray::number(i) + "\r\n 62\r\n" + QByteArray::number(10 + 20 * i) + "\r\n";
    t += "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < kFaces; ++i) {
        const int x = (i % 200) * 10, y = (i / 200) * 10;
        t += "  0\r\n3DFACE\r\n  8\r\nL" + QByteArray::number(i % 7) + "\r\n";
        if (i % 3 == 0) t += " 62\r\n" + QByteArray::number(1 + i % 250) + "\r\n";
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

void BM_DxfPanelReadVsDxflib(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = ModelFile(dir);
    QWidget view;
    view.resize(64, 64);
    cg3d::SceneModel scene;
    if (!scene.wrapper().Init(&view, QString::fromLatin1(cg3d::kRgbDevice))) {
        state.SkipWithError("no wrapper");
        return;
    }
    cg3d::DxfPlacement place;
    place.k = 960.0 / 1820;
    place.S = place.k;
    place.rotation = 1;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto result = scene.wrapper().CreateMeshBuilder();
        auto t0 = Clock::now();
        const cg3d::DxfReadStats st = cg3d::DxfModelRead(scene, path, place, *result);
        auto t1 = Clock::now();
        if (st.faces != kFaces) state.SkipWithError("face count");
        ours += Seconds(t0, t1);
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
    state.counters["DXFbild_ms"] = 1000 * ours / n;
    state.counters["dxflib_parse_ms"] = 1000 * theirs / n;
    if (theirs > 0) state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_DxfPanelReadVsDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
