// Record-file speed: a 3 MB project file read and committed through
// base::RecordFile, against plain stdio of the same bytes. The counter
// "ratio" is RecordFile time / stdio time.
#include "base/record_file.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kBytes = 3 * 1024 * 1024;

QByteArray Sample() {
    QByteArray b(kBytes, '\0');
    for (int i = 0; i < kBytes; ++i) b[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return b;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_RecordFileRead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/BENCH.M1";
    const QByteArray data = Sample();
    base::WriteFileAtomic(path, data);
    const QByteArray name = QFile::encodeName(path);
    std::vector<char> buffer(kBytes);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        base::RecordFile f(path);
        benchmark::DoNotOptimize(f.word(100, 3));
        const auto t1 = Clock::now();
        std::FILE* fp = std::fopen(name.constData(), "rb");
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(n);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_RecordFileCommit(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/BENCH.M1";
    const QString plainPath = dir.path() + "/PLAIN.M1";
    const QByteArray data = Sample();
    base::WriteFileAtomic(path, data);
    const QByteArray plainName = QFile::encodeName(plainPath);
    base::RecordFile f(path);
    double ours = 0, plain = 0;
    int16_t v = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.setWord(1, 0, ++v);
        f.commit();
        const auto t1 = Clock::now();
        std::FILE* fp = std::fopen(plainName.constData(), "wb");
        std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), fp);
        std::fclose(fp);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

}  // namespace

BENCHMARK(BM_RecordFileRead)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFileCommit)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
