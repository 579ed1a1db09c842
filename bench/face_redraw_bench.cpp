// Face redraw speed: MenDraw of a face of 1499 mixed elements (lines of every
// style, rectangles, tile areas, characters, figures, circles and arcs)
// against the very calls it made (taken with the canvas recorder) replayed
// straight on a platform::Canvas of the same size. The counter "ratio" is
// MenDraw time / replay time: the cost of decoding the elements.
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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

void Replay(platform::Canvas& cv, const std::vector<platform::CanvasCall>& calls) {
    for (const auto& c : calls) {
        const auto& a = c.args;
        if (c.op == QLatin1String("Line")) {
            cv.SetDrawStyle(c.drawStyle);
            cv.Line(a[0], a[1], a[2], a[3], c.color);
        } else if (c.op == QLatin1String("Box")) {
            cv.Box(a[0], a[1], a[2], a[3], c.color);
        } else if (c.op == QLatin1String("Circle")) {
            cv.Circle(a[0], a[1], a[2], c.color);
        } else if (c.op == QLatin1String("Arc")) {
            cv.Arc(a[0], a[1], a[2], c.color, a[3], a[4]);
        } else if (c.op == QLatin1String("Print")) {
            cv.SetCurrentX(a[0]);
            cv.SetCurrentY(a[1]);
            cv.Print(c.text);
        }
    }
    cv.SetDrawStyle(0);
}

void BM_FaceRedraw(benchmark::State& state) {
    MixedFace();
    platform::Canvas cv(1200, 900);
    cv.Scale(0, 0, 1100, 825);
    std::vector<platform::CanvasCall> calls;
    {
        platform::Canvas::Recorder rec(cv);
        design::MenDraw(cv, 1);
        calls = rec.calls();
    }
    double drawn = 0, replayed = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        design::MenDraw(cv, 1);
        auto t1 = Clock::now();
        Replay(cv, calls);
        auto t2 = Clock::now();
        drawn += Seconds(t0, t1);
        replayed += Seconds(t1, t2);
    }
    state.counters["ratio"] = replayed > 0 ? drawn / replayed : 0;
    state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_FaceRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
