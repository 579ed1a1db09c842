// The structural DXF/SXF output step on a work file of 200 000 records (read
// back, converted, written, the work file deleted), against copying the work
// file line by line into a file written as durably as the output (temporary
// file, fdatasync, rename). The "ratio" benchmark times both in one iteration
// and reports the output step's time over the copy's for DXF and for SFC.
#include "shared/dxf/dxf_work.h"
#include "structure/output/dxf/kz_dxf_file.h"

#include "bench/durable_write.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const QByteArray& WorkBytes() {
    static const QByteArray bytes = [] {
        shared::dxf::WorkWriter w(structure::KzHalfSheet(3));
        for (int i = 0; i < 200000; ++i) {
            const double x = (i * 37) % 3000 + 100.25, y = (i * 53) % 2000 + 50.5;
            switch (i % 8) {
            case 0:
            case 1:
            case 2: w.line(x, y, x + 50, y + 12); break;
            case 3:
                w.LineKind = 2;
                w.line(x, y, x, y + 30);
                break;
            case 4: w.circle(x, y, 7); break;
            case 5: w.uprightText(x, y, 90, 275, QStringLiteral("150")); break;
            default: w.charText(x, y, 275, QStringLiteral("柱")); break;
            }
        }
        return w.bytes();
    }();
    return bytes;
}

void Output(const QString& dir, int format) {
    const QString work = dir + QStringLiteral("/DXF.DUM");
    QFile f(work);
    f.open(QIODevice::WriteOnly);
    f.write(WorkBytes());
    f.close();
    structure::KzOutputParams p;
    p.format = format;
    p.paper = 3;
    p.defaultName = QStringLiteral("ABC___K.SFC");
    structure::KzDxfWrite(work, dir + (format == 1 ? QStringLiteral("/OUT.DXF") : QStringLiteral("/OUT.SFC")), p);
}

// The baseline: the work file written the same way, read back line by line
// and written out durably as the output step writes (a temporary file beside
// the target, fdatasync, rename), the work file deleted.
void Copy(const QString& dir) {
    const QString work = dir + QStringLiteral("/DXF.DUM");
    QFile f(work);
    f.open(QIODevice::WriteOnly);
    f.write(WorkBytes());
    f.close();
    QFile in(work);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    out.reserve(in.size());
    while (!in.atEnd()) out += in.readLine();
    in.close();
    bench_support::DurableWrite(dir + QStringLiteral("/COPY.TXT"), out);
    QFile::remove(work);
}

void BM_KzOutput(benchmark::State& state) {
    QTemporaryDir dir;
    WorkBytes();
    for (auto _ : state) Output(dir.path(), int(state.range(0)));
}
BENCHMARK(BM_KzOutput)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_KzCopy(benchmark::State& state) {
    QTemporaryDir dir;
    WorkBytes();
    for (auto _ : state) Copy(dir.path());
}
BENCHMARK(BM_KzCopy)->Unit(benchmark::kMillisecond);

void BM_KzRatio(benchmark::State& state) {
    QTemporaryDir dir;
    WorkBytes();
    double ours = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Output(dir.path(), int(state.range(0)));
        const auto t1 = std::chrono::steady_clock::now();
        Copy(dir.path());
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        copy += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = copy > 0 ? ours / copy : 0;
}
BENCHMARK(BM_KzRatio)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
