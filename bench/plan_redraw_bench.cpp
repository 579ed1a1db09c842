// Plan redraw speed: a floor filled to capacity (3010 plan elements, 4510
// annotation elements, 1010 rooms) redrawn by PlanReDsp, against the same
// number of figures drawn through a bare QPainter. The counter "ratio" is
// PlanReDsp time / QPainter time.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <chrono>

#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void FillFloor() {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    ShapeRoofTables(10, 10);
    ShapeCgTables();
    CurrentFloor = 1;
    EditMode = 0;
    ZoomScale = 0;
    for (int i = 1; i <= PlanElementCapacity; ++i) {
        const int kind = 1 + (i - 1) % 18;
        const int x = 100 + (i % 60) * 250, y = 100 + (i / 60) * 230;
        const bool point = kind == 3 || kind == 9 || kind == 10 || kind >= 12;
        const int16_t f[8] = {0, int16_t(x), int16_t(y), int16_t(point ? 0 : x + 200), int16_t(point ? 0 : y),
                              int16_t(kind == 18 ? 18 : kind), int16_t(kind >= 12 ? 150 : 2000)};
        for (int k = 1; k <= 6; ++k) PlanElementTable(k, 1, i) = f[k];
        PlanElementTable(7, 1, i) = kind >= 12 ? 120 : 0;
    }
    PlanElementNext(1, 1) = PlanElementCapacity + 1;
    static const int kinds[] = {1, 2, 3, 4, 11, 12, 14, 9, 7285};
    for (int i = 1; i <= SymbolElementCapacity; ++i) {
        const int kind = kinds[i % 9];
        const int x = 100 + (i % 70) * 210, y = 150 + (i / 70) * 180;
        SymbolElementTable(1, 1, i) = int16_t(x);
        SymbolElementTable(2, 1, i) = int16_t(y);
        SymbolElementTable(3, 1, i) = int16_t(kind == 9 ? 0 : (kind == 7285 ? 80 : x + 150));
        SymbolElementTable(4, 1, i) = int16_t(kind == 9 ? 0x8250 : (kind == 7285 ? 0 : y + 60));
        SymbolElementTable(5, 1, i) = int16_t(kind);
    }
    SymbolElementNext(1, 1) = SymbolElementCapacity + 1;
    for (int i = 1; i <= RoomCapacity; ++i) {
        const int x = 100 + (i % 32) * 480, y = 100 + (i / 32) * 480;
        const int16_t f[9] = {0, int16_t(x), int16_t(y), int16_t(x + 400), int16_t(y + 400), int16_t(1 + i % 22), 0, 0,
                              int16_t(i % 100)};
        for (int k = 1; k <= 8; ++k) RoomTable(k, 1, i) = f[k];
    }
    RoomNext(1) = RoomCapacity + 1;
}

void BM_PlanReDsp(benchmark::State& state) {
    FillFloor();
    platform::Canvas cv(1600, 1200);
    cv.Scale(0, 0, 1600, 1200);
    size_t figures = 0;
    {
        platform::Canvas::Recorder rec(cv);
        design::PlanReDsp(cv);
        figures = rec.calls().size();
    }
    QImage bare(1600, 1200, QImage::Format_RGB32);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        design::PlanReDsp(cv);
        const auto t1 = Clock::now();
        bare.fill(Qt::white);
        {
            QPainter p(&bare);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0, 0, 0));
            for (size_t k = 0; k < figures; ++k) {
                const int x = int(k % 1500), y = int((k / 1500) * 7 % 1150);
                p.drawLine(x, y, x + 40, y + 20);
            }
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(cv.image().constBits());
        benchmark::DoNotOptimize(bare.constBits());
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
    }
    state.counters["figures"] = double(figures);
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_PlanReDsp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QGuiApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
