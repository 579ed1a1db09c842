// Detail redraw speed: DetDraw of a full section-detail sheet (15000
// elements: lines of every style, characters, figures, circles and arcs, as
// the template parts and the tools make them) against the very calls it made
// (taken with the canvas recorder) drawn straight on a platform::Canvas of
// the same size. The counter "ratio" is DetDraw time / straight time: the
// cost of decoding the elements.
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "design/detail/detail_display.h"
#include "design/detail/detail_input.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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

void Straight(platform::Canvas& cv, const std::vector<platform::CanvasCall>& calls) {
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

void BM_DetailRedraw(benchmark::State& state) {
    FullSectionSheet();
    platform::Canvas cv(1200, 900);
    cv.Scale(0, 0, 1100, 825);
    std::vector<platform::CanvasCall> calls;
    {
        platform::Canvas::Recorder rec(cv);
        design::DetDraw(cv, 1);
        calls = rec.calls();
    }
    double drawn = 0, straight = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        design::DetDraw(cv, 1);
        auto t1 = Clock::now();
        Straight(cv, calls);
        auto t2 = Clock::now();
        drawn += Seconds(t0, t1);
        straight += Seconds(t1, t2);
    }
    state.counters["ratio"] = straight > 0 ? drawn / straight : 0;
    state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_DetailRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
