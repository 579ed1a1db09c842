// Plan redraw speed. Each case fills one floor, redraws it with PlanReDsp and
// replays the very calls that redraw made (taken with the canvas recorder)
// through a bare QPainter on a QImage of the same size (the calls decoded
// once before the timing, flood fills by a plain scan-line fill). Both sides are warmed
// by one untimed run and timed over the same iterations; the counter "ratio"
// is PlanReDsp time / bare replay time.
//
// Cases: a floor filled to capacity with every kind (3010 plan, 4510
// annotation elements, 1010 rooms); 1010 box rooms; 1010 triangular rooms;
// 4510 texts. Each fitted (the whole plan on the canvas) and zoomed in.
#include <QtGui/QGuiApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Common start for the cases: the state is reset and the tables shaped first, so no rows of an
// earlier case are left to rely on. The cases then write floor 1, the one made current here.
void EmptyFloor() {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    ShapeRoofTables(10, 10);
    ShapeCgTables();
    CurrentFloor = 1;
    EditMode = 0;
}

// Lays out plan elements, annotation elements and rooms on three separate grids, each table filled
// from row 1 to its capacity.
void MixedFloor() {
    using namespace design;
    EmptyFloor();
    for (int i = 1; i <= PlanElementCapacity; ++i) {
        // Kinds run 1 to 18 and start over, so element 19 is kind 1 again. With 60 columns,
        // element 61 lands in column 1 of row 1, at x = 350, y = 330.
        const int kind = 1 + (i - 1) % 18;
        const int x = 100 + (i % 60) * 250, y = 100 + (i / 60) * 230;
        // Point kinds keep 0 in fields 3 and 4; the others get an end point 200 units to the right
        // at the same height.
        const bool point = kind == 3 || kind == 9 || kind == 10 || kind >= 12;
        // Entry 0 is padding, so that f[k] lines up with the table's fields, which count from 1.
        const int16_t f[8] = {0, int16_t(x), int16_t(y), int16_t(point ? 0 : x + 200), int16_t(point ? 0 : y),
                              int16_t(kind == 18 ? 18 : kind), int16_t(kind >= 12 ? 150 : 2000)};
        for (int k = 1; k <= 6; ++k) PlanElementTable(k, 1, i) = f[k];
        PlanElementTable(7, 1, i) = kind >= 12 ? 120 : 0;
    }
    // The next-free index is one past the last row, so a full table of 3010 has 3011 here.
    PlanElementNext(1, 1) = PlanElementCapacity + 1;
    static const int kinds[] = {1, 2, 3, 4, 11, 12, 14, 9, 7285};
    for (int i = 1; i <= SymbolElementCapacity; ++i) {
        const int kind = kinds[i % 9];
        const int x = 100 + (i % 70) * 210, y = 150 + (i / 70) * 180;
        SymbolElementTable(1, 1, i) = int16_t(x);
        SymbolElementTable(2, 1, i) = int16_t(y);
        // Fields 3 and 4 depend on the kind: kind 9 has 0 and a character code, 7285 has 80 and 0,
        // and the others have a second corner 150 right and 60 down.
        SymbolElementTable(3, 1, i) = int16_t(kind == 9 ? 0 : (kind == 7285 ? 80 : x + 150));
        // 0x8250 is above the int16_t range and is stored as -32176, with the same 16 bits.
        SymbolElementTable(4, 1, i) = int16_t(kind == 9 ? 0x8250 : (kind == 7285 ? 0 : y + 60));
        SymbolElementTable(5, 1, i) = int16_t(kind);
    }
    SymbolElementNext(1, 1) = SymbolElementCapacity + 1;
    for (int i = 1; i <= RoomCapacity; ++i) {
        const int x = 100 + (i % 32) * 480, y = 100 + (i / 32) * 480;
        // Rooms are 400 wide on a pitch of 480, so a gap of 80 stays between neighbours. Field 8
        // stays below 100, which keeps them boxes.
        const int16_t f[9] = {0, int16_t(x), int16_t(y), int16_t(x + 400), int16_t(y + 400), int16_t(1 + i % 22), 0, 0,
                              int16_t(i % 100)};
        for (int k = 1; k <= 8; ++k) RoomTable(k, 1, i) = f[k];
    }
    RoomNext(1) = RoomCapacity + 1;
}

// Rooms on a 32-column grid of 48-unit cells; triangles are the lower-left
// half of their cell (field 8 at or above 10000 marks a triangle).
void RoomFloor(bool triangles) {
    using namespace design;
    EmptyFloor();
    // Must follow EmptyFloor, which sets EditMode back to 0.
    EditMode = 1;
    for (int i = 1; i <= RoomCapacity; ++i) {
        const int x = 100 + (i % 32) * 480, y = 100 + (i / 32) * 480;
        RoomTable(1, 1, i) = int16_t(x);
        RoomTable(2, 1, i) = int16_t(y);
        // As wide as the pitch, so neighbouring rooms share their edges, unlike those of
        // MixedFloor.
        RoomTable(3, 1, i) = int16_t(x + 480);
        RoomTable(4, 1, i) = int16_t(y + 480);
        RoomTable(5, 1, i) = int16_t(1 + i % 22);
        // Fields 6 and 7 hold the third corner (x, y + 480), straight below the first, where the
        // right angle lies. Boxes leave both at 0.
        RoomTable(6, 1, i) = int16_t(triangles ? x : 0);
        RoomTable(7, 1, i) = int16_t(triangles ? y + 480 : 0);
        // Room 205 gets 10005 as a triangle and 5 as a box.
        RoomTable(8, 1, i) = int16_t(triangles ? 10000 + i % 100 : i % 100);
    }
    RoomNext(1) = RoomCapacity + 1;
}

// Every annotation row is kind 9, on the same 70-column grid as in MixedFloor, so the case is text
// and nothing else from the tables.
void TextFloor() {
    using namespace design;
    EmptyFloor();
    EditMode = 3;
    for (int i = 1; i <= SymbolElementCapacity; ++i) {
        SymbolElementTable(1, 1, i) = int16_t(100 + (i % 70) * 210);
        SymbolElementTable(2, 1, i) = int16_t(150 + (i / 70) * 180);
        SymbolElementTable(3, 1, i) = 0;
        SymbolElementTable(4, 1, i) = int16_t(0x8250 + i % 9);  // full-width digits
        SymbolElementTable(5, 1, i) = 9;
    }
    SymbolElementNext(1, 1) = SymbolElementCapacity + 1;
}

// The recorded calls, replayed through a bare QPainter at the canvas's scale.
class BareReplay {
public:
    // Takes size, scale and font from the canvas once, so the canvas must already have the scale
    // under which the calls were recorded. The calls are moved into calls_ before the decoding
    // below takes their addresses.
    BareReplay(const platform::Canvas& cv, std::vector<platform::CanvasCall> calls)
        : calls_(std::move(calls)),
          image_(cv.WidthPx(), cv.HeightPx(), QImage::Format_RGB32),
          left_(cv.ScaleLeft()), top_(cv.ScaleTop()),
          sx_(cv.WidthPx() / cv.ScaleWidth()), sy_(cv.HeightPx() / cv.ScaleHeight()),
          font_(platform::MakeFont(cv.FontName(), cv.FontSize())) {
        // Each call's kind and colour worked out once, before any timing.
        for (const auto& c : calls_) {
            // An operation that matches no name below stays Other and is skipped in the replay, so
            // it adds nothing to the baseline's drawing.
            Op op = Op::Other;
            // The replay reads four coordinates for both, so a LineTo call has to carry its start
            // point too.
            if (c.op == QLatin1String("Cls")) op = Op::Cls;
            else if (c.op == QLatin1String("Line") || c.op == QLatin1String("LineTo")) op = Op::Line;
            else if (c.op == QLatin1String("Box")) op = Op::Box;
            else if (c.op == QLatin1String("BoxF")) op = Op::BoxF;
            else if (c.op == QLatin1String("PSet")) op = Op::PSet;
            else if (c.op == QLatin1String("Circle")) op = Op::Circle;
            else if (c.op == QLatin1String("Arc")) op = Op::Arc;
            else if (c.op == QLatin1String("Print")) op = Op::Print;
            else if (c.op == QLatin1String("FloodFill")) op = Op::FloodFill;
            // A flood fill's third argument is its border colour, held as a number among the
            // coordinates. QColor::rgb() gives full alpha, as the RGB32 pixels have, so Fill can
            // compare whole pixel values.
            const QRgb border = op == Op::FloodFill && c.args.size() > 2 ? Rgb(platform::Color(c.args[2])).rgb() : 0;
            decoded_.push_back({op, &c, Rgb(c.color), border});
        }
    }

    // Replays the decoded calls in recorded order on the one image, which is kept from run to run;
    // a recorded Cls is what clears it.
    void run() {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font_);
        const QFontMetrics fm(font_);
        for (const Decoded& d : decoded_) {
            const auto& c = *d.call;
            const auto& a = c.args;
            const QColor& col = d.color;
            switch (d.op) {
                case Op::Cls:
                    // The painter lets go of the image while it is filled directly. begin() resets
                    // the painter's state, so the font has to be set again.
                    p.end();
                    image_.fill(Qt::white);
                    p.begin(&image_);
                    p.setFont(font_);
                    break;
                case Op::Line:
                    p.setPen(col);
                    p.drawLine(X(a[0]), Y(a[1]), X(a[2]), Y(a[3]));
                    break;
                case Op::Box:
                    p.setPen(col);
                    p.setBrush(Qt::NoBrush);
                    // The corners may come in any order; normalized() swaps them where the width
                    // or height would be negative.
                    p.drawRect(QRect(QPoint(X(a[0]), Y(a[1])), QPoint(X(a[2]), Y(a[3]))).normalized());
                    break;
                case Op::BoxF:
                    p.fillRect(QRect(QPoint(X(a[0]), Y(a[1])), QPoint(X(a[2]), Y(a[3]))).normalized(), col);
                    break;
                case Op::PSet:
                    p.setPen(col);
                    p.drawPoint(X(a[0]), Y(a[1]));
                    break;
                case Op::Circle: {
                    p.setPen(col);
                    p.setBrush(Qt::NoBrush);
                    // The radius is scaled by the horizontal factor alone. RunCase keeps both
                    // factors equal, so circles stay round.
                    const int r = int(std::lround(std::fabs(a[2] * sx_)));
                    p.drawEllipse(QPoint(X(a[0]), Y(a[1])), r, r);
                    break;
                }
                case Op::Arc: {
                    p.setPen(col);
                    const int r = int(std::lround(std::fabs(a[2] * sx_)));
                    const double span = a[4] - a[3];
                    // Qt counts arc angles in sixteenths of a degree, and half a turn is 180 * 16
                    // = 2880. A quarter turn, pi / 2, becomes about 1440.
                    p.drawArc(QRect(X(a[0]) - r, Y(a[1]) - r, 2 * r, 2 * r), int(a[3] * 2880 / M_PI),
                              int(span * 2880 / M_PI));
                    break;
                }
                case Op::Print:
                    p.setPen(col);
                    // drawText places the baseline, so the ascent is added to make the recorded y
                    // the top of the text.
                    p.drawText(QPoint(X(a[0]), Y(a[1]) + fm.ascent()), c.text);
                    break;
                case Op::FloodFill:
                    // Fill writes the pixels itself, so the painter is closed around it. The seed
                    // goes in without X() and Y(), as a pixel position.
                    p.end();
                    Fill(int(a[0]), int(a[1]), d.border, col.rgb());
                    p.begin(&image_);
                    p.setFont(font_);
                    break;
                case Op::Other: break;
            }
        }
    }
    const QImage& image() const { return image_; }

private:
    // Logical to pixel, rounded to the nearest: with left 0 and 4 pixels a unit, 100.2 gives 400.8
    // and so pixel 401.
    int X(double x) const { return int(std::lround((x - left_) * sx_)); }
    int Y(double y) const { return int(std::lround((y - top_) * sy_)); }
    // Red is in the lowest byte: 0xFF8000 is red 0, green 128, blue 255.
    static QColor Rgb(platform::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

    // The plain scan-line fill: stops at the border colour and at what it
    // filled; each run of open pixels above or below a filled run is one seed.
    void Fill(int x0, int y0, QRgb border, QRgb fill) {
        const int W = image_.width(), H = image_.height();
        if (x0 < 0 || y0 < 0 || x0 >= W || y0 >= H) return;
        QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
        // Row length in pixels, not bytes, since bits is a QRgb pointer.
        const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
        // Pixels already in the fill colour count as closed, which is what brings the fill to an
        // end.
        const auto open = [&](const QRgb* row, int x) { return row[x] != border && row[x] != fill; };
        std::vector<std::pair<int, int>> stack{{x0, y0}};
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            QRgb* row = bits + stride * y;
            // A seed may have been covered by another run since it was pushed, so it is tested
            // again.
            if (!open(row, x)) continue;
            int a = x, b = x;
            while (a > 0 && open(row, a - 1)) --a;
            while (b < W - 1 && open(row, b + 1)) ++b;
            std::fill(row + a, row + b + 1, fill);
            for (int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= H) continue;
                const QRgb* nrow = bits + stride * ny;
                bool inRun = false;
                // With a run from 2 to 6 and a border pixel at 4 in the next row, the seeds are 2
                // and 5. A run reaching beyond a or b is widened when its seed is popped.
                for (int i = a; i <= b; ++i) {
                    const bool o = open(nrow, i);
                    if (o && !inRun) stack.emplace_back(i, ny);
                    inRun = o;
                }
            }
        }
    }

    enum class Op { Other, Cls, Line, Box, BoxF, PSet, Circle, Arc, Print, FloodFill };
    struct Decoded {
        Op op;
        // Points into calls_, which must not grow or be replaced after the constructor.
        const platform::CanvasCall* call;
        QColor color;
        QRgb border;
    };
    std::vector<Decoded> decoded_;
    std::vector<platform::CanvasCall> calls_;
    QImage image_;
    double left_, top_, sx_, sy_;
    QFont font_;
};

// zoom: 1 fitted (the plan's extent on a 1600 x 1200 canvas), 4 zoomed in.
void RunCase(benchmark::State& state, void (*fill)(), int zoom) {
    // The fill resets the global state, so it comes before the zoom is set.
    fill();
    design::ZoomScale = zoom == 1 ? 1.0f : 2.0f;
    platform::Canvas cv(1600, 1200);
    // Fitted, 1600 x 1200 units meet as many pixels; at zoom 4, 400 x 300 units do, so a unit is 4
    // pixels.
    const double w = 16000.0 / 10 / zoom, h = 12000.0 / 10 / zoom;
    cv.Scale(0, 0, w, h);
    std::vector<platform::CanvasCall> calls;
    {
        // The recorder lives only in this block, so it is gone before the timed redraws; its calls
        // are copied out while it still exists.
        platform::Canvas::Recorder rec(cv);
        design::PlanReDsp(cv);  // warms ours
        calls = rec.calls();
    }
    // Built after the redraw, so its one font for all texts is the one the canvas has at that
    // point.
    BareReplay bare(cv, calls);
    bare.run();  // warms the baseline
    double ours = 0, plain = 0;
    for (auto _ : state) {
        // Both sides run in turn within each iteration, so a change in machine load falls on both.
        const auto t0 = Clock::now();
        design::PlanReDsp(cv);
        const auto t1 = Clock::now();
        bare.run();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(cv.image().constBits());
        benchmark::DoNotOptimize(bare.image().constBits());
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        // Only the redraw is reported as the benchmark's time; the replay shows through the ratio.
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["figures"] = double(calls.size());
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_MixedFloor(benchmark::State& s) { RunCase(s, MixedFloor, int(s.range(0))); }
// A lambda without captures converts to the plain function pointer RunCase takes, with the room
// shape fixed inside.
void BM_BoxRooms(benchmark::State& s) { RunCase(s, [] { RoomFloor(false); }, int(s.range(0))); }
void BM_TriangleRooms(benchmark::State& s) { RunCase(s, [] { RoomFloor(true); }, int(s.range(0))); }
void BM_Texts(benchmark::State& s) { RunCase(s, TextFloor, int(s.range(0))); }

BENCHMARK(BM_MixedFloor)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BoxRooms)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TriangleRooms)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Texts)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin on construction; no
    // display is needed this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, and the benchmark flags stay for Initialize. Qt keeps a
    // reference to this count, so it must outlive app.
    int qargc = 1;
    QGuiApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
