// Face redraw speed: MenDraw of a face of 1499 mixed elements (lines of every
// style, rectangles, tile areas, characters, figures, circles and arcs)
// against the very calls it made (taken with the canvas recorder) replayed
// straight on a platform::Canvas of the same size. The counter "ratio" is
// MenDraw time / replay time: the cost of decoding the elements.
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include "bench/canvas_replay.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

void MixedFace() {
    using namespace design;
    ResetStartState();
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    CurrentFloor = 1;
    ZoomScale = 1.0f;
    static const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 7284, 4145};
    for (int i = 1; i <= 1499; ++i) {
        const int kind = kinds[i % 12];
        const int x = 100 + (i % 40) * 250, y = 200 + (i / 40) * 220;
        int16_t v[5] = {int16_t(x), int16_t(y), int16_t(x + 200), int16_t(y + 150), int16_t(kind)};
        if (kind == 11) v[2] = 0, v[3] = (i % 2) ? 65 : int16_t(-27203);
        if (kind == 12) v[2] = 20 + i % 10, v[3] = int16_t(i);
        if (kind > 1000) v[2] = 80, v[3] = kind == 7284 ? 0 : 100;
        for (int k = 0; k < 5; ++k) FaceDrawingTable(1, k + 1, i) = v[k];
    }
    FaceNext(1) = 1500;
}

void BM_FaceRedraw(benchmark::State& state) {
    MixedFace();
    bench_support::RedrawAgainstReplay(state, [](platform::Canvas& cv) { design::MenDraw(cv, 1); });
}
BENCHMARK(BM_FaceRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
