// The floor plans on paper: the plot of a three-floor house of about 1000
// elements a floor (walls, sliding and hinged doors, windows, columns) in the
// standard wall style, against a buffered write (QFile) of the same bytes
// line by line. "ratio" is the plot's time over the buffered write's.
// BM_PlotFileVsBufferedWrite: the plot writer alone on a recorded run of pen
// moves and strokes, against a buffered write (QFile) of the same lines made
// beforehand; the two files are checked equal.
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace design;

// A grid of rooms: each cell a wall on its top and left with an opening or a
// column in it; 1000 elements a floor.
void BuildHouse() {
    ResetDesignModel();
    SheetLayoutTable.clear();
    ProjectSettings(7) = 1;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 3;
    ModuleSize = 1820;
    PlanType = 1;
    for (int f = 1; f <= 3; ++f) {
        int n = 1;
        const auto add = [&](std::array<int, 8> v) {
            for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, n) = int16_t(v[k]);
            ++n;
        };
        for (int i = 0; n <= 1000; ++i) {
            const int x = 480 * (i % 25), y = 480 * (i / 25);
            add({x, y, x + 480, y, 1, 0, 0, 0});
            add({x, y, x, y + 480, 1, 0, 0, 0});
            switch (i % 4) {
            case 0: add({x + 60, y, x + 420, y, 2, 2005, 1, 1}); break;
            case 1: add({x, y + 60, x, y + 420, 4, 1000, 0, 0}); break;
            case 2: add({x + 60, y, x + 420, y, 6, 0, 0, 0}); break;
            default: add({x, y, 0, 10000, 3, 0, 0, 0}); break;
            }
        }
        PlanElementNext(1, f) = int16_t(n);
        RoomNext(f) = 1;
        const int16_t row[13] = {0, 140, 65, 1, 0, 0, 1, 4, 1, 0, 12000, 0, 12000};
        for (int k = 1; k <= 12; ++k) SheetLayoutTable(f, k) = row[k];
    }
    OutputPlanTable = PlanElementTable;
    PlotCommandSet = {3, 2, 2, 1};
}

void BM_PlanPlotThreeFloors(benchmark::State& state) {
    BuildHouse();
    QTemporaryDir dir;
    const QString plot = dir.filePath(QStringLiteral("PLOTOUT.GL")), bare = dir.filePath(QStringLiteral("bare.gl"));
    double plotTime = 0, bareTime = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            shared::plot::PlotFile f(PlotCommandSet);
            f.Open(plot);
            plan::PlotStdBody(f);
            f.Close();
        }
        const auto t1 = std::chrono::steady_clock::now();
        QFile in(plot);
        in.open(QIODevice::ReadOnly);
        const QList<QByteArray> text = in.readAll().split('\n');
        lines = text.size() - 1;
        const auto t2 = std::chrono::steady_clock::now();
        {
            QFile out(bare);
            out.open(QIODevice::WriteOnly);
            for (qint64 i = 0; i < lines; ++i) {
                out.write(text[i]);
                out.write("\n", 1);
            }
        }
        const auto t3 = std::chrono::steady_clock::now();
        plotTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["lines"] = double(lines);
    state.counters["plot_ms"] = 1000 * plotTime / double(state.iterations());
    state.counters["bare_ms"] = 1000 * bareTime / double(state.iterations());
    state.counters["ratio"] = bareTime > 0 ? plotTime / bareTime : 0;
    ResetDesignModel();
}
BENCHMARK(BM_PlanPlotThreeFloors)->Unit(benchmark::kMillisecond)->Iterations(3);

// A recorded pen run: per cell of a grid, a move and four strokes of the
// outline (coordinates of both signs), 40,000 lines in all.
struct PenStep {
    bool move;
    int x1, y1, x2, y2;
};

std::vector<PenStep> RecordedRun() {
    std::vector<PenStep> run;
    for (int i = 0; run.size() < 40000; ++i) {
        const int x = 37 * (i % 211) - 3900, y = 29 * (i / 211) - 2700, w = 5 + i % 31, h = 7 + i % 23;
        run.push_back({true, x, y, 0, 0});
        run.push_back({false, x, y, x + w, y});
        run.push_back({false, x + w, y, x + w, y + h});
        run.push_back({false, x + w, y + h, x, y + h});
        run.push_back({false, x, y + h, x, y});
    }
    return run;
}

// A number in the plotter file's form: a blank or minus, the digits, a blank.
int PutNumber(char* out, int v) {
    return std::snprintf(out, 16, "%c%d ", v < 0 ? '-' : ' ', v < 0 ? -v : v);
}

QByteArray LineOf(const PenStep& s) {
    char buf[96];
    int n = 0;
    if (s.move) {
        n += std::snprintf(buf + n, 8, "PU");
        n += PutNumber(buf + n, s.x1);
        buf[n++] = ',';
        n += PutNumber(buf + n, s.y1);
    } else {
        n += std::snprintf(buf + n, 8, "PD");
        for (int k = 0; k < 4; ++k) {
            if (k) buf[n++] = ',';
            n += PutNumber(buf + n, (&s.x1)[k]);
        }
    }
    buf[n++] = ';';
    buf[n++] = '\r';
    buf[n++] = '\n';
    return QByteArray(buf, n);
}

void BM_PlotFileVsBufferedWrite(benchmark::State& state) {
    const std::vector<PenStep> run = RecordedRun();
    std::vector<QByteArray> lines;
    lines.reserve(run.size());
    for (const PenStep& s : run) lines.push_back(LineOf(s));
    QTemporaryDir dir;
    const QString plot = dir.filePath(QStringLiteral("PLOTOUT.GL")), bare = dir.filePath(QStringLiteral("bare.gl"));
    double plotTime = 0, bareTime = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            shared::plot::PlotFile f(shared::plot::PlotSettings{3, 2, 2, 1});
            f.Open(plot);
            for (const PenStep& s : run) {
                if (s.move)
                    f.GlPenMove(s.x1, s.y1);
                else
                    f.GlPenLine(s.x1, s.y1, s.x2, s.y2);
            }
            f.Close();
        }
        const auto t1 = std::chrono::steady_clock::now();
        {
            QFile out(bare);
            out.open(QIODevice::WriteOnly);
            for (const QByteArray& l : lines) out.write(l);
        }
        const auto t2 = std::chrono::steady_clock::now();
        plotTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t2 - t1).count();
    }
    QFile a(plot), b(bare);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    if (a.readAll() != b.readAll()) state.SkipWithError("the plot file differs from the buffered write");
    state.counters["lines"] = double(run.size());
    state.counters["plot_ms"] = 1000 * plotTime / double(state.iterations());
    state.counters["bare_ms"] = 1000 * bareTime / double(state.iterations());
    state.counters["ratio"] = bareTime > 0 ? plotTime / bareTime : 0;
}
BENCHMARK(BM_PlotFileVsBufferedWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
