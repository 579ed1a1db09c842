// Detail redraw speed: DetDraw of a full section-detail sheet (15000
// elements: lines of every style, characters, figures, circles and arcs, as
// the template parts and the tools make them) against the very calls it made
// (taken with the canvas recorder) drawn straight on a platform::Canvas of
// the same size. The counter "ratio" is DetDraw time / straight time: the
// cost of decoding the elements.
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include "bench/canvas_replay.h"
#include "design/detail/detail_display.h"
#include "design/detail/detail_input.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

void FullSectionSheet() {
    using namespace design;
    ResetStartState();
    EditMode = 21;
    ShapeDetailTable(true);
    CurrentFloor = 1;
    ZoomScale = 2.0f;
    static const int kinds[] = {1, 1, 1, 1, 2, 3, 1, 1, 11, 12, 7284, 4145};
    for (int i = 1; i <= SectionDetailCapacity; ++i) {
        const int kind = kinds[i % 12];
        const int x = 840 + (i % 120) * 90, y = (i / 120) * 80;
        int16_t v[5] = {int16_t(x), int16_t(y), int16_t(x + 60), int16_t(y + 50), int16_t(kind)};
        if (kind == 11) v[2] = int16_t(i % 3), v[3] = (i % 2) ? 65 : int16_t(-32096);
        if (kind == 12) v[2] = 20 + i % 10, v[3] = int16_t(i % 3000);
        if (kind > 1000) v[2] = 30, v[3] = kind == 7284 ? 0 : 100;
        for (int k = 0; k < 5; ++k) FaceDrawingTable(1, k + 1, i) = v[k];
    }
    FaceNext(1) = SectionDetailCapacity + 1;
}

void BM_DetailRedraw(benchmark::State& state) {
    FullSectionSheet();
    bench_support::RedrawAgainstReplay(state, [](platform::Canvas& cv) { design::DetDraw(cv, 1); });
}
BENCHMARK(BM_DetailRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
