// Speed of the 3-D layer's software renderer: frames per second at 1024 x 768
// of the generated three-floor house (about 20 000 triangles, textures,
// translucent glass) on one thread, against Mesa's llvmpipe through OSMesa
// (LP_NUM_THREADS=0, one thread) drawing the same triangles in the same run.
// Goal: at least 30 frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/rm3d/testing/house_scene.h"
#ifdef TLV_HAVE_OSMESA
#include "platform/rm3d/testing/osmesa_reference.h"
#endif

namespace rt = platform::rm3d::testing;

namespace {

void BM_Rm3dHouse1024x768(benchmark::State& state) {
    auto house = rt::MakeHouseScene(1024, 768);
    for (auto _ : state) {
        house->render();
        benchmark::DoNotOptimize(house->device->image().constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = house->triangles;
}
BENCHMARK(BM_Rm3dHouse1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TLV_HAVE_OSMESA
void BM_MesaHouse1024x768(benchmark::State& state) {
    auto house = rt::MakeHouseScene(1024, 768);
    rt::OsMesaReference mesa(1024, 768);
    if (!mesa.ok()) {
        state.SkipWithError("OSMesa context not available");
        return;
    }
    for (auto _ : state) mesa.draw(*house->viewport, *house->scene);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MesaHouse1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both renderers frame by frame in the same loop; ratio = our time per frame /
// Mesa's time per frame (wall-clock both).
void BM_HouseRatio(benchmark::State& state) {
    auto house = rt::MakeHouseScene(1024, 768);
    rt::OsMesaReference mesa(1024, 768);
    if (!mesa.ok()) {
        state.SkipWithError("OSMesa context not available");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        house->render();
        const auto t1 = std::chrono::steady_clock::now();
        mesa.draw(*house->viewport, *house->scene);
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["rm3d_fps"] = n / ours;
    state.counters["mesa_fps"] = n / theirs;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_HouseRatio)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "0", 1);  // llvmpipe on one thread, as ours
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
