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

#include "bench/dxf_faces.h"

namespace {

using bench_support::Clock;
using bench_support::Seconds;
constexpr int kFaces = 20000;

void BM_Dxf3dReadVsDxflib(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = bench_support::WriteFaceFile(dir, kFaces, false, 1);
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
        theirs += bench_support::DxflibParseSeconds(state, path, kFaces);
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

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
