// Room deletion by box on a full floor: 1000 room rows and 4500 annotation
// lines crossing the box, planned and applied by the deletion, against one
// plain pass over the same rows and elements. The counter "ratio" is
// deletion time / plain pass time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "design/project/design_model.h"
#include "design/rooms/room_rules.h"
#include "design/state.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Box (2000, 2000)-(8000, 8000). Lines run from the left of the box into it
// (one crossing each, no remainder), rooms lie half inside, half outside.
void FillFloor() {
    using namespace design;
    ResetStartState();
    ShapePlanTables();
    CurrentFloor = 1;
    for (int i = 1; i <= 4500; ++i) {
        const int y = 2000 + i;
        SymbolElementTable(1, 1, i) = 500;
        SymbolElementTable(2, 1, i) = int16_t(y);
        SymbolElementTable(3, 1, i) = int16_t(2500 + i % 5000);
        SymbolElementTable(4, 1, i) = int16_t(y);
        SymbolElementTable(5, 1, i) = int16_t(1 + i % 3);
    }
    SymbolElementNext(1, 1) = 4501;
    for (int i = 1; i <= 1000; ++i) {
        const int x = (i % 2 ? 2100 : 100) + (i % 40) * 100, y = 2100 + (i / 40) * 200;
        const int16_t f[8] = {int16_t(x), int16_t(y), int16_t(x + 90), int16_t(y + 90), int16_t(1 + i % 22), 0, 0, 0};
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, i) = f[k];
    }
    RoomNext(1) = 1001;
}

void BM_HeyaDel(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillFloor();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const design::DeletionPlan plan = design::PlanHeyaDel(1, 2000, 2000, 8000, 8000);
        if (design::DeletionFits(1, plan)) design::ApplyDeletion(1, plan);
        const auto t1 = Clock::now();
        long long sum = 0;
        for (int i = 1; i <= 4500; ++i)
            for (int k = 1; k <= 5; ++k) sum += design::SymbolElementTable(k, 1, i);
        for (int i = 1; i <= 1000; ++i)
            for (int k = 1; k <= 8; ++k) sum += design::RoomTable(k, 1, i);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(sum);
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.counters["cut"] = double(plan.changed.size());
    }
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_HeyaDel)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
