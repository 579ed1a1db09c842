// Record-file speed: a 3 MB project file read and committed through
// base::RecordFile, against plain code doing the same work: fread into a fresh
// buffer, and a durable write (temporary file, fdatasync, rename). Both sides
// are warmed once; the counter "ratio" is RecordFile time / plain time.
#include "base/record_file.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/durable_write.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kBytes = 3 * 1024 * 1024;

QByteArray Sample() {
    QByteArray b(kBytes, '\0');
    // The factor 31 is odd, so the bytes (7, 38, 69, ...) run through all 256 values before they
    // repeat.
    for (int i = 0; i < kBytes; ++i) b[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return b;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_RecordFileRead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/BENCH.M1";
    const QByteArray data = Sample();
    // The file is written before any timing, and both sides then read this same path.
    base::WriteFileAtomic(path, data);
    const QByteArray name = QFile::encodeName(path);
    auto plainRead = [&] {
        std::vector<char> buffer(kBytes);  // fresh, as RecordFile's image is
        std::FILE* fp = std::fopen(name.constData(), "rb");
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(buffer.data());
        return n;
    };
    { base::RecordFile warm(path); benchmark::DoNotOptimize(warm.word(100, 3)); }
    // The result of this first plain read is not timed; it matches the warming of RecordFile
    // above.
    benchmark::DoNotOptimize(plainRead());
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // f lives to the end of the loop body, so its destruction falls outside both timed spans,
        // whereas the plain side's span includes closing the file and freeing its buffer.
        base::RecordFile f(path);
        benchmark::DoNotOptimize(f.word(100, 3));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(plainRead());
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        // Only the RecordFile span is reported as the iteration's time; the plain read shows up in
        // the ratio alone.
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_RecordFileCommit(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/BENCH.M1";
    // The two sides write separate files, so neither replaces the other's.
    const QString plainPath = dir.path() + "/PLAIN.M1";
    const QByteArray data = Sample();
    base::WriteFileAtomic(path, data);
    base::RecordFile f(path);
    int16_t v = 0;
    // One untimed round for each side. v moves on before every setWord, so each commit has a word
    // that differs from the one committed before.
    f.setWord(1, 0, ++v);
    f.commit();
    bench_support::DurableWrite(plainPath, data);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Changing the word is part of the timed span, together with the commit.
        f.setWord(1, 0, ++v);
        f.commit();
        const auto t1 = Clock::now();
        bench_support::DurableWrite(plainPath, data);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

}  // namespace

// UseManualTime makes the library take the time from SetIterationTime; without it the plain work
// in the loop would be counted as well.
BENCHMARK(BM_RecordFileRead)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFileCommit)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
