// Line drawing speed: 100 000 random lines through platform::Canvas (user
// scale, copy mode, solid, width 1) against the same lines drawn with a bare
// QPainter on a QImage. The counter "ratio" is Canvas time / QPainter time.
#include "platform/canvas.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kWidth = 1536;
constexpr int kHeight = 1056;

struct Seg {
    double x1, y1, x2, y2;
};

// User units of the fitted plan view; a few lines reach past the edges.
std::vector<Seg> RandomLines() {
    // The fixed seed gives the same lines on every run, so results can be compared between runs.
    std::mt19937 rng(12345);
    // The visible area set by Scale below is -976 to 1616 by -489 to 1335, so these ranges
    // overshoot it on all four sides and some lines need clipping.
    std::uniform_real_distribution<double> x(-1100, 1700), y(-560, 1400);
    std::vector<Seg> out(kLines);
    // A braced list is evaluated from left to right, so the order in which the generator's numbers
    // are used is fixed.
    for (Seg& s : out) s = {x(rng), y(rng), x(rng), y(rng)};
    return out;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double DrawCanvas(platform::Canvas& c, const std::vector<Seg>& lines) {
    const auto t0 = Clock::now();
    int colour = 0;
    // The mask cycles through colours 0 to 15, so the colour changes with every line, as it does
    // in DrawPainter.
    for (const Seg& s : lines) c.Line(s.x1, s.y1, s.x2, s.y2, platform::QBColor(colour++ & 15));
    return Seconds(t0, Clock::now());
}

double DrawPainter(QImage& img, const std::vector<Seg>& lines) {
    // Built on the first call only, and before the clock is read, so the palette costs no timed
    // work.
    static const QColor palette[16] = {
        QColor::fromRgb(0x000000u), QColor::fromRgb(0x000080u), QColor::fromRgb(0x008000u), QColor::fromRgb(0x008080u),
        QColor::fromRgb(0x800000u), QColor::fromRgb(0x800080u), QColor::fromRgb(0x808000u), QColor::fromRgb(0xC0C0C0u),
        QColor::fromRgb(0x808080u), QColor::fromRgb(0x0000FFu), QColor::fromRgb(0x00FF00u), QColor::fromRgb(0x00FFFFu),
        QColor::fromRgb(0xFF0000u), QColor::fromRgb(0xFF00FFu), QColor::fromRgb(0xFFFF00u), QColor::fromRgb(0xFFFFFFu)};
    const auto t0 = Clock::now();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The same user scale as the canvas.
    const double sx = kWidth / 2592.0, sy = kHeight / 1824.0;
    int colour = 0;
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
    QPen pen(palette[0], 0);
    for (const Seg& s : lines) {
        pen.setColor(palette[colour++ & 15]);
        p.setPen(pen);
        // The scale is worked out by hand: x = -976 gives 0 and x = 1616 gives 2592 * 1536 / 2592
        // = 1536, the right edge.
        p.drawLine(QPointF((s.x1 + 976) * sx, (s.y1 + 489) * sy),
                   QPointF((s.x2 + 976) * sx, (s.y2 + 489) * sy));
    }
    // Ending the painter belongs to the timed work, as its construction does.
    p.end();
    return Seconds(t0, Clock::now());
}

void BM_CanvasVsQPainterLines(benchmark::State& state) {
    const auto lines = RandomLines();
    platform::Canvas canvas(kWidth, kHeight);
    // These corners span 2592 by 1824 units. DrawPainter repeats the offsets and spans as
    // constants, so change both together or the two sides draw different pictures.
    canvas.Scale(-976, -489, 1616, 1335);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    double canvasTime = 0, painterTime = 0;
    for (auto _ : state) {
        // Both sides draw in every iteration, so a slow spell of the machine tends to touch both.
        // Neither picture is cleared between iterations.
        canvasTime += DrawCanvas(canvas, lines);
        painterTime += DrawPainter(image, lines);
        benchmark::DoNotOptimize(canvas.image().constBits());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["canvas_ms"] = 1000 * canvasTime / state.iterations();
    state.counters["qpainter_ms"] = 1000 * painterTime / state.iterations();
    // A value below 1 means that the canvas was faster.
    state.counters["ratio"] = canvasTime / painterTime;
}
// No manual time is set here, so the library's own time covers both drawings; the counters hold
// each side's share.
BENCHMARK(BM_CanvasVsQPainterLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
