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

#include "bench/dxf_faces.h"

namespace {

using bench_support::Clock;
using bench_support::Seconds;
constexpr int kFaces = 20000;

void BM_DxfPanelReadVsDxflib(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = bench_support::WriteFaceFile(dir, kFaces, true, 3);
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
        theirs += bench_support::DxflibParseSeconds(state, path, kFaces);
#endif
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["DXFbild_ms"] = 1000 * ours / n;
    state.counters["dxflib_parse_ms"] = 1000 * theirs / n;
    if (theirs > 0) state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_DxfPanelReadVsDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
