// BM_BirdsEyeModelGrowth: the bird's-eye view's model build alone on the
// generated house (tools/projgen/houses/full_house.txt) tiled 1 x 1, 2 x 2 and
// 4 x 4, each loaded as the program loads a project. Each size is built
// `kBuilds` times per iteration. The counters "growth" (16x over 4x) and
// "growth4" (4x over 1x) are processor-time ratios: linear work stays near 4, n log n
// near 5. "walls_*", "edges_*" and "faces_*" say how much each build made
// (the largest house fills the model's fixed edge and face rows). The work
// itself is counted by LargeHouseGrowth.BirdsEyeModelWorkGrowsAsTheHouse.
#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/birdseye/tyo_model.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/design_house.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

constexpr int kBuilds = 20;

// The generated house tiled `side` x `side`, loaded as the program loads a project.
void LoadTiled(const testing_support::TempProgramFolder& pf, int side) { bench_support::LoadTiledDesignHouse(pf, side); }

void BM_BirdsEyeModelGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    namespace tyo = design::tyo;
    double t[3] = {0, 0, 0};
    int elements[3] = {0, 0, 0}, edges[3] = {0, 0, 0}, faces[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            LoadTiled(pf, 1 << k);
            const tyo::FloorInput in = tyo::CurrentFloorInput();
            tyo::TyoWork m;
            t[k] += bench_support::ThreadSeconds([&] {
                for (int r = 0; r < kBuilds; ++r) tyo::BuildModel(m, in);
            });
            elements[k] = in.planNext - 1;
            edges[k] = m.edgeNext - 1;
            faces[k] = m.faceNext - 1;
        }
    }
    const double n = std::max<double>(1, state.iterations()) * kBuilds;
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) {
        state.counters[std::string("ms_") + names[k]] = 1000 * t[k] / n;
        state.counters[std::string("elements_") + names[k]] = elements[k];
        state.counters[std::string("edges_") + names[k]] = edges[k];
        state.counters[std::string("faces_") + names[k]] = faces[k];
    }
    state.counters["growth4"] = t[1] / t[0];
    state.counters["growth"] = t[2] / t[1];
    base::SetReporter({});
}
BENCHMARK(BM_BirdsEyeModelGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
