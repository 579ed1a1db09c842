// The electrical sheets of five floors, each with 1000 walls (a grid with
// corners, T junctions and crossings), 100 reinforced-concrete columns and
// 700 equipment symbols, plotted by KzPlotSetubi, against a buffered write
// (QFile) of the same bytes line by line. The counter "ratio" is the plot's
// time over the buffered write's, both in wall time, opening and closing
// included. The wall outlines of each floor are also timed alone, the walls
// of each junction and the columns at each line's end looked up by place
// and over the whole floor (as before): "every_pair_ratio" is the sheets'
// ratio with the latter in place of the former.
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "shared/wall_bands/wall_bands.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>

namespace {

using bench_support::Seconds;

void AddPlan(int floor, std::array<int16_t, 7> v) {
    const int e = structure::PlanElementCount(floor);
    for (int i = 0; i < 7; ++i) structure::PlanElementTable(i + 1, floor, e) = v[i];
    structure::PlanElementCount(floor) = int16_t(e + 1);
}

void Setup(structure::KzPlotContext& ctx) {
    using namespace structure;
    AllocatePlanTables();
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 5;
    SheetLayoutTable.clear();
    constexpr int16_t S = 300;
    for (int f = 1; f <= 5; ++f) {
        for (int r = 0; r <= 19; ++r)  // 20 rows of 25 walls
            for (int c = 0; c < 25; ++c) AddPlan(f, {int16_t(c * S), int16_t(r * S), int16_t((c + 1) * S), int16_t(r * S), 1, 0, 0});
        for (int c = 0; c <= 24; ++c)  // 25 columns of 20 walls
            for (int r = 0; r < 20; ++r) AddPlan(f, {int16_t(c * S), int16_t(r * S), int16_t(c * S), int16_t((r + 1) * S), 1, 0, 0});
        for (int i = 0; i < 100; ++i)
            AddPlan(f, {int16_t((i % 10) * 2 * S), int16_t((i / 10) * 2 * S), 0, 0, int16_t(i % 2 ? 16 : 17), 300, 300});
        for (int i = 0; i < 700; ++i) {
            const int e = ctx.equipment.next[f];
            auto& el = ctx.equipment.put(f, e);
            el[1] = int16_t(150 + (i % 25) * S);
            el[2] = int16_t(150 + (i / 25) * 200);
            el[4] = int16_t(i % 5);
            el[5] = int16_t(1 + i % 9);
            ctx.equipment.next[f] = int16_t(e + 1);
        }
        const int row = 12 + f;
        SheetLayoutTable(row, 1) = 150;
        SheetLayoutTable(row, 2) = 300;
        SheetLayoutTable(row, 3) = 1;
        SheetLayoutTable(row, 6) = 1;
        SheetLayoutTable(row, 7) = 4;
        SheetLayoutTable(row, 10) = 25 * S;
        SheetLayoutTable(row, 12) = 20 * S;
    }
}

void BM_KzSetubiFiveFloors(benchmark::State& state) {
    QTemporaryDir dir;
    double body = 0, bare = 0, outline = 0, everyPair = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        structure::KzPlotContext ctx({3, 2, 2, 1}, dir.path() + "/", QStringLiteral("B"), 1820, 5);
        Setup(ctx);
        const QString path = dir.filePath(QStringLiteral("PLOTOUT.GL"));
        body += Seconds([&] {
            ctx.out.Open(path);
            structure::KzPlotSetubi(ctx, 9);
            ctx.out.Close();
        });
        const QList<QByteArray> text = bench_support::FileLines(path);
        lines = text.size();
        bare += bench_support::BufferedLinesSeconds(text, dir.filePath(QStringLiteral("BARE.GL")));
        const double halfWall = static_cast<float>(96.0 / 1820 * structure::ProjectSettings(8) / 2);
        for (int f = 1; f <= 5; ++f) {
            const shared::wall_bands::BandFloor walls = structure::KzBandFloor(f, 1820);
            for (bool every : {false, true})
                (every ? everyPair : outline) += Seconds([&] {
                    shared::wall_bands::OutlineWalls(walls, halfWall, structure::KzWallPolicy(), [](const shared::wall_bands::Seg&) {},
                                                     every);
                });
        }
    }
    state.counters["lines"] = double(lines);
    state.counters["body_ms"] = body * 1000 / state.iterations();
    state.counters["bare_ms"] = bare * 1000 / state.iterations();
    state.counters["ratio"] = bare > 0 ? body / bare : 0;
    state.counters["outline_ms"] = outline * 1000 / state.iterations();
    state.counters["every_pair_outline_ms"] = everyPair * 1000 / state.iterations();
    state.counters["every_pair_ratio"] = bare > 0 ? (body + everyPair - outline) / bare : 0;
}
BENCHMARK(BM_KzSetubiFiveFloors)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QGuiApplication>(argc, argv); }
