#pragma once
// What the benchmarks share: the clocks they time with, the generated houses
// the growth benchmarks tile, and the main that runs them under a Qt
// application of the kind they need.
#include "base/testing/test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <chrono>
#include <functional>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Seconds `f()` takes.
template <class F>
double Seconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return Seconds(t0, Clock::now());
}

// The processor time of the calling thread, as a clock. The growth
// benchmarks time their steps with it: the work runs on one thread, and on a
// machine shared with other work the time on the wall clock would measure
// that work too (a busy machine would read as a superlinear step).
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(rep(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

inline double ThreadSeconds(ThreadClock::time_point a, ThreadClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Processor seconds of this thread that `f()` takes.
template <class F>
double ThreadSeconds(F&& f) {
    const auto t0 = ThreadClock::now();
    f();
    return ThreadSeconds(t0, ThreadClock::now());
}

// The plain baseline of a plot or text file: `lines` written one by one (each
// with its newline) through a buffered QFile to `path`. Returns the seconds
// it took, opening and closing the file included.
inline double BufferedLinesSeconds(const QList<QByteArray>& lines, const QString& path) {
    return Seconds([&] {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        for (const QByteArray& line : lines) {
            out.write(line);
            out.write("\n", 1);
        }
        out.close();
    });
}

// The lines of the text file at `path`, without their newlines.
inline QList<QByteArray> FileLines(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The source folder: TLV_SOURCE_DIR, else the one the build noted beside the
// benchmarks (source_dir.txt), as the tests find it. The compiler cache may
// hand this file's own path over relative to the build, so it is no guide.
inline QString SourceDir() { return testing_support::SourceDir(); }

// A house of tools/projgen/houses (`file`) tiled n x n, written as its
// project into a program folder of its own (the programs' link takes
// projgen_lib).
struct TiledHouse {
    TiledHouse(const char* file, int n) {
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
            SourceDir() + QStringLiteral("/tools/projgen/houses/") + QString::fromLatin1(file))));
        tiled = projgen::TileHouse(house, n, n);
        projgen::WriteHouse(tiled, folder.dataPath());
    }
    // Loads the project into the structural program's tables as it loads one.
    void KozoLoad() const {
        structure::ResetStartState();
        structure::InitTables();
        structure::StructStringTable(1) = folder.dataPath();
        structure::ProjectCode = tiled.code;
        structure::StructFileRequest = 2;
        structure::KozoLoad();
    }
    testing_support::TempProgramFolder folder;
    projgen::House tiled;
};

// Growth on houses of 1, 4 and 16 times the work (s = 0, 1, 2): every
// iteration calls `load(s)` once for each size, then `run(s)` reps[s] times,
// each returning the processor seconds it timed (ThreadSeconds). Gives each
// size's seconds a run, summed over the iterations.
template <class Load, class Run>
std::array<double, 3> GrowthSeconds(benchmark::State& state, const int (&reps)[3], Load&& load, Run&& run) {
    std::array<double, 3> t{0, 0, 0};
    for (auto _ : state)
        for (int s = 0; s < 3; ++s) {
            load(s);
            for (int k = 0; k < reps[s]; ++k) t[size_t(s)] += run(s) / reps[s];
        }
    return t;
}

// The growth counters of those seconds: "ms_16x" the biggest size's run in
// processor milliseconds, "growth4" 4x over 1x, "growth" 16x over 4x (linear
// work stays near 4, n log n near 5).
inline void GrowthCounters(benchmark::State& state, const std::array<double, 3>& t) {
    state.counters["ms_16x"] = 1000 * t[2] / double(state.iterations());
    state.counters["growth4"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
}

// What a benchmark keeps alive between runs and must release while the
// application still exists (windows, canvases): released in reverse order
// after the last benchmark, before the application ends.
inline std::vector<std::function<void()>>& BeforeAppEnds() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

// Runs the benchmarks named on the command line under an application of type
// App (QCoreApplication, QGuiApplication or QApplication), on the offscreen
// platform unless QT_QPA_PLATFORM names another; an argument neither Qt nor
// the benchmark library knows ends the run with 1.
template <class App>
int RunBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& releases = BeforeAppEnds();
    while (!releases.empty()) {
        const std::function<void()> release = std::move(releases.back());
        releases.pop_back();
        release();
    }
    return 0;
}

}  // namespace bench_support
