// The serial send of a plot file: a 2 MB file sent line by line (each line
// waited for, as the sender does so that progress and stop act per line)
// against one write of the whole file, to a pseudo-terminal whose far end is
// drained by a reader thread.
#include "platform/serial_port.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Owns both ends of the pseudo-terminal and the thread that drains the master, without which a
// long send would block once the terminal's buffer is full.
struct Peer {
    int master = -1, slave = -1;
    std::atomic<bool> stop{false};
    std::atomic<long long> received{0};
    std::thread reader;
    Peer() {
        char name[256] = {};
        // On failure master stays -1, which the benchmark tests, and no thread is started.
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave, &t);
        // Raw mode turns off output processing, such as a newline becoming carriage return and
        // newline, so the bytes pass unchanged.
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        qputenv("TLV_COM4", name);
        reader = std::thread([this] {
            char buf[65536];
            while (!stop) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) received += n;
            }
        });
    }
    ~Peer() {
        // Set before the wake-up byte: the read blocks, and a reader woken first could find stop
        // still false and block again.
        stop = true;
        const char nl = '\n';
        (void)!write(slave, &nl, 1);  // wakes the reader
        // The thread must end before the descriptors it reads are closed.
        if (reader.joinable()) reader.join();
        close(master);
        close(slave);
    }
};

QList<QByteArray> PlotLines(qint64 total) {
    QList<QByteArray> lines;
    qint64 size = 0;
    for (int i = 0; size < total; ++i) {
        QByteArray l = "PD " + QByteArray::number(i % 8000) + " , " + QByteArray::number(i % 5000) + " , " +
                       QByteArray::number((i * 7) % 8000) + " , " + QByteArray::number((i * 3) % 5000) + " ;";
        size += l.size() + 2;
        lines << l;
    }
    return lines;
}

void BM_PlotSendLineByLine(benchmark::State& state) {
    Peer peer;
    if (peer.master < 0) return state.SkipWithError("no pseudo-terminal");
    const QList<QByteArray> lines = PlotLines(2 * 1024 * 1024);
    QByteArray whole;
    // Joined before the timing, so both sends pass the same bytes to the port.
    for (const QByteArray& l : lines) whole += l;
    // Declared after peer, so it is destroyed first, while the far end is still being drained.
    platform::SerialPort port;
    port.SetCommPort(4);
    port.SetPortOpen(true);
    double perLine = 0, oneWrite = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const QByteArray& l : lines) port.Output(l);
        auto t1 = std::chrono::steady_clock::now();
        port.Output(whole);
        auto t2 = std::chrono::steady_clock::now();
        perLine += std::chrono::duration<double>(t1 - t0).count();
        oneWrite += std::chrono::duration<double>(t2 - t1).count();
    }
    port.SetPortOpen(false);
    state.counters["lines"] = lines.size();
    state.counters["per_line_ms"] = 1000 * perLine / state.iterations();
    state.counters["one_write_ms"] = 1000 * oneWrite / state.iterations();
    // Above 1 means the line-by-line send is slower. The benchmark's own time covers both sends
    // together.
    state.counters["ratio"] = perLine / oneWrite;
}
BENCHMARK(BM_PlotSendLineByLine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
