#pragma once
// What the benchmarks share: the clock they time with and the main that runs
// them under a Qt application of the kind they need.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <benchmark/benchmark.h>

#include <chrono>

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

// Runs the benchmarks named on the command line under an application of type
// App (QCoreApplication, QGuiApplication or QApplication) on the offscreen
// platform.
template <class App>
int RunBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
