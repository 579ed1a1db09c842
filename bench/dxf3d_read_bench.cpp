// The 3-D DXF import of the CG panel dialog reads its file twice: a first
// pass counts the faces and finds their extents (DxfLoad), a second pass
// hands every face to the seven views (DXFdsp). "Ours" is both passes over a
// 20 000-face file; the baseline is dxflib reading the same file twice in the
// same run: a first parse taking the count and the extents, a second handing
// every face to the same views. Counter "ratio" = ours / baseline, both in
// wall-clock seconds.
#include <benchmark/benchmark.h>

#include "design/cgpanels/dxf_views.h"
#include "platform/canvas.h"
#include "shared/dxf3d/dxf3d_reader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <functional>

#include "bench/dxf_faces.h"

namespace {

using bench_support::Clock;
using bench_support::Seconds;
constexpr int kFaces = 20000;

// The seven views of the dialog, fresh for each import.
struct Views {
    platform::Canvas large{141, 141}, p0{53, 53}, p1{53, 53}, p2{53, 53}, p3{53, 53}, front{57, 57}, side{57, 57};
    design::DxfViews views;
    Views() { views.view = {&large, &p0, &p1, &p2, &p3, &front, &side}; }
};

#ifdef TLV_HAVE_DXFLIB
// One dxflib parse: with `onFace` unset it counts the faces and widens the
// extents, else it hands each face over.
struct DxflibFaces : DL_CreationAdapter {
    long faces = 0;
    shared::dxf3d::Range x, y, h;
    std::function<void(const shared::dxf3d::Face&)> onFace;
    void add3dFace(const DL_3dFaceData& d) override {
        ++faces;
        if (!onFace) {
            for (int k = 0; k < 4; ++k) {
                x.take(d.x[k]);
                y.take(d.y[k]);
                h.take(d.z[k]);
            }
            return;
        }
        shared::dxf3d::Face f;
        const int colour = attributes.getColor();
        f.color = shared::dxf3d::DxfColorRgb(int16_t(colour >= 0 && colour < 256 ? colour : 0));
        for (int k = 0; k < 4; ++k) {
            f.x[size_t(k)] = d.x[k];
            f.y[size_t(k)] = d.y[k];
            f.z[size_t(k)] = d.z[k];
        }
        onFace(f);
    }
};
#endif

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
        {
            Views v;
            t0 = Clock::now();
            v.views.prepare(r.x.min, r.x.max, r.y.min, r.y.max, r.h.min, r.h.max);
            const shared::dxf3d::WalkResult w = shared::dxf3d::WalkFaces(
                path, [&](const shared::dxf3d::Face& f) { v.views.drawFace(f); }, [] { return true; });
            t1 = Clock::now();
            if (w.faceCount != kFaces) state.SkipWithError("walk count");
            draw += Seconds(t0, t1);
        }
#ifdef TLV_HAVE_DXFLIB
        {
            Views v;
            DxflibFaces first, second;
            DL_Dxf a, b;
            t0 = Clock::now();
            a.in(path.toStdString(), &first);
            v.views.prepare(first.x.min, first.x.max, first.y.min, first.y.max, first.h.min, first.h.max);
            second.onFace = [&](const shared::dxf3d::Face& f) { v.views.drawFace(f); };
            b.in(path.toStdString(), &second);
            t1 = Clock::now();
            if (first.faces != kFaces || second.faces != kFaces) state.SkipWithError("dxflib count");
            theirs += Seconds(t0, t1);
        }
#endif
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["DxfLoad_ms"] = 1000 * scan / n;
    state.counters["DXFdsp_ms"] = 1000 * draw / n;
    state.counters["ours_ms"] = 1000 * (scan + draw) / n;
    state.counters["dxflib_two_passes_ms"] = 1000 * theirs / n;
    if (theirs > 0) state.counters["ratio"] = (scan + draw) / theirs;
}
BENCHMARK(BM_Dxf3dReadVsDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
