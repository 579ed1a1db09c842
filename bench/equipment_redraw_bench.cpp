// The electrical plan's redraw of 699 symbols over the sample project's floor
// plan, against 699 x 8 plain lines on the same canvas. The counter "ratio"
// is redraw time / plain-line time, both in wall time.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/equipment/plans.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// Measures how long the electrical plan takes to redraw with a full set of symbols, using plain
// lines on the same canvas as the yardstick. Fixtures kept as commented hex text are turned into
// project files in a temporary folder, the project is loaded from there, and the equipment table
// is filled by hand before the window opens. The redraw and the lines are then timed one after the
// other in that window, so it must stay open until both are done.
QByteArray Fixture(const char* name) {
    QFile f(testing_support::SourceFile(QStringLiteral("structure/tests/fixtures/") + QString::fromLatin1(name)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray hex;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Everything from "#" on is a remark; the added blank keeps the last digits of one line
        // apart from the first of the next.
        const qsizetype hash = line.indexOf('#');
        hex += (hash < 0 ? line : line.left(hash)) + ' ';
    }
    return testing_support::Hex(hex.constData());
}

void BM_DenkiReDsp(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("SAMPLE");
    for (const char* ext : {"M1", "M2"})
        testing_support::WriteAll(tp.dataPath() + "SAMPLE." + ext, Fixture((std::string("SAMPLE.") + ext + ".hex").c_str()));
    structure::StructFileRequest = 0;
    structure::KozoLoad();
    structure::AllocateTable(structure::StructTable::Equipment);
    for (int i = 1; i <= 699; ++i) {
        const int kinds[8] = {1, 2, 3, 4, 6, 7, 8, 9};
        // Sets the symbols on a grid of 40 columns at a pitch of 240. Symbol 41 gets x = 1 * 240 -
        // 4000 = -3760 and y = 1 * 240 - 2000 = -1760.
        structure::EquipmentTable(1, 1, i) = static_cast<int16_t>((i % 40) * 240 - 4000);
        structure::EquipmentTable(1, 2, i) = static_cast<int16_t>((i / 40) * 240 - 2000);
        structure::EquipmentTable(1, 4, i) = static_cast<int16_t>(1 + i % 4);
        structure::EquipmentTable(1, 5, i) = static_cast<int16_t>(kinds[i % 8]);
    }
    // One past the last filled row, 699.
    structure::EquipmentCount(1) = 700;
    structure::StructDrawState = 5;
    structure::ForkSakuz* w = structure::SakuzOpen();
    w->resize(1000, 700);
    w->ScaleSet();
    long long n = 0;
    const auto r0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        structure::DenkiReDsp();
        ++n;
    }
    // Average time of one redraw; the lower bound of 1 prevents a division by zero.
    const double redrawSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count() / static_cast<double>(std::max(1LL, n));
    // The plain lines on the same canvas.
    platform::Canvas& cv = w->canvas();
    const int reps = 5;
    auto t0 = std::chrono::steady_clock::now();
    // Each pass draws 5592 short diagonals of 20 by 20, spread over the canvas by the two
    // remainders; the average over five passes steadies the figure.
    for (int k = 0; k < reps; ++k)
        for (int i = 0; i < 699 * 8; ++i) cv.Line(-900 + (i % 97) * 20, -400 + (i % 61) * 25, -880 + (i % 97) * 20, -380 + (i % 61) * 25);
    const double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    state.counters["plain_lines_seconds"] = plainSeconds;
    // How many times the plain lines the redraw takes.
    state.counters["ratio"] = redrawSeconds / plainSeconds;
    structure::SakuzClose();
}
BENCHMARK(BM_DenkiReDsp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Lets the benchmark run without a display unless the caller chose a platform. It has to come
    // before QApplication, which reads the variable when constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
