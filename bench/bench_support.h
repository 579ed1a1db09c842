#pragma once
// What the benchmarks share: the clock they time with and the main that runs
// them under a Qt application of the kind they need.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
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
