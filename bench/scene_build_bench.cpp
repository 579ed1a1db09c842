// The whole build of the 3-D house (floors, foundation, roof, walls with
// their textured panels, fittings, columns) of a three-floor fixture house,
// against appending as many four-cornered faces into one mesh builder in the
// same run. The counter "ratio" is build time / append time; "faces" the
// faces the build made.
//
// Growth: the same build, and one frame of the built scene, on houses of 1,
// 4 and 16 copies of the fixture house side by side (projgen::TileHouse).
// The counters "growth" (16 copies over 4) and "growth4" (4 over 1) are processor-time
// ratios: linear work stays near 4, n log n near 5. BM_SceneBuildGrowthBays
// tiles the one-storey house with a closed and an open bay window instead,
// so the bay fittings and the foundation under them grow with the house.
#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "base/record_file.h"
#include "bench/bench_support.h"
#include "base/paths.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/form_bild.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "tools/projgen/house_gen.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_HouseBuild(benchmark::State& state) {
    using namespace cg3d;
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")),
                             pf.dataPath());
    ResetProgramState();
    CgOptions[21] = 0;
    CgModel model;
    CgPlanLoad(model, pf.dataPath(), QStringLiteral("FULL03"), pf.path());
    QWidget view;
    view.resize(320, 240);
    InstallHousePasses();
    InstallRoofPass({});
    double build = 0, append = 0;
    int faces = 0;
    for (auto _ : state) {
        SceneModel scene;
        UsedTextureList.clear();
        const auto t0 = Clock::now();
        if (!CGbild(scene, &view, model, nullptr, {})) state.SkipWithError("build failed");
        const auto t1 = Clock::now();
        faces = scene.CombinedBuilder ? scene.CombinedBuilder->GetFaceCount() : 0;
        const auto t2 = Clock::now();
        auto mb = scene.wrapper().CreateMeshBuilder();
        for (int i = 0; i < faces; ++i) {
            const float x = float(i % 100), z = float(i / 100);
            const int a = mb->AddVertex(x, 0, z);
            mb->AddVertex(x + 1, 0, z);
            mb->AddVertex(x + 1, 1, z);
            mb->AddVertex(x, 1, z);
            scene.wrapper().AddFace(*mb, {a, a + 1, a + 2, a + 3});
        }
        benchmark::DoNotOptimize(mb->GetFaceCount());
        const auto t3 = Clock::now();
        build += Seconds(t0, t1);
        append += Seconds(t2, t3);
    }
    state.counters["faces"] = faces;
    state.counters["ratio"] = append > 0 ? build / append : 0;
    Passes() = {};
    base::SetProgramFolderOverride(QString());
}
BENCHMARK(BM_HouseBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixture house tiled across x down, written as project FULL03 into a
// program folder of its own, and its plan loaded.
struct TiledHouse {
    testing_support::TempProgramFolder pf;
    cg3d::CgModel model;
    explicit TiledHouse(int side, const QString& file = QStringLiteral("three_floor.txt"),
                        const QString& code = QStringLiteral("FULL03")) {
        bool exists = false;
        const QByteArray text =
            base::ReadFileBytes(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + file), &exists);
        projgen::WriteHouse(projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(text)), side, side),
                            pf.dataPath());
        base::SetProgramFolderOverride(pf.path());
        cg3d::ResetProgramState();
        cg3d::CgOptions[21] = 0;
        cg3d::CgPlanLoad(model, pf.dataPath(), code, pf.path());
    }
};

// One build of `house` into `scene` on `view`; false when it failed.
bool BuildOnce(TiledHouse& house, cg3d::SceneModel& scene, QWidget& view) {
    using namespace cg3d;
    base::SetProgramFolderOverride(house.pf.path());
    cg3d::CgOptions[21] = 0;
    UsedTextureList.clear();
    return CGbild(scene, &view, house.model, nullptr, {});
}

void SetCounters(benchmark::State& state, const double (&t)[3], const int (&faces)[3]) {
    state.counters["growth4"] = t[0] > 0 ? t[1] / t[0] : 0;
    state.counters["growth"] = t[1] > 0 ? t[2] / t[1] : 0;
    state.counters["faces_1x"] = faces[0];
    state.counters["faces_4x"] = faces[1];
    state.counters["faces_16x"] = faces[2];
}

void SceneBuildGrowth(benchmark::State& state, const QString& file, const QString& code) {
    using namespace cg3d;
    std::unique_ptr<TiledHouse> houses[3];
    for (int s = 0; s < 3; ++s) houses[s] = std::make_unique<TiledHouse>(1 << s, file, code);
    QWidget view;
    view.resize(320, 240);
    InstallHousePasses();
    InstallRoofPass({});
    double t[3] = {0, 0, 0};
    int faces[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            SceneModel scene;
            const auto t0 = bench_support::ThreadClock::now();
            if (!BuildOnce(*houses[s], scene, view)) state.SkipWithError("build failed");
            t[s] += bench_support::ThreadSeconds(t0, bench_support::ThreadClock::now());
            faces[s] = scene.CombinedBuilder ? scene.CombinedBuilder->GetFaceCount() : 0;
        }
    }
    SetCounters(state, t, faces);
    Passes() = {};
    base::SetProgramFolderOverride(QString());
}
void BM_SceneBuildGrowth(benchmark::State& state) {
    SceneBuildGrowth(state, QStringLiteral("three_floor.txt"), QStringLiteral("FULL03"));
}
BENCHMARK(BM_SceneBuildGrowth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
void BM_SceneBuildGrowthBays(benchmark::State& state) {
    SceneBuildGrowth(state, QStringLiteral("bay_house.txt"), QStringLiteral("BAY001"));
}
BENCHMARK(BM_SceneBuildGrowthBays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The build of the fixture house tiled 4 x 4 as 開始 runs it: the progress
// window shown and given every pass's caption, count and bar, window
// messages let through as the build lets them; in wall time ("wall_ms") and
// in the processor time of the thread ("cpu_ms").
void BM_SceneBuildReadOut(benchmark::State& state) {
    using namespace cg3d;
    TiledHouse house(4);
    QWidget view;
    view.resize(320, 240);
    FormBild window;
    window.Form_Load();
    window.show();
    QCoreApplication::processEvents();
    InstallHousePasses();
    InstallRoofPass({});
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        SceneModel scene;
        base::SetProgramFolderOverride(house.pf.path());
        cg3d::CgOptions[21] = 0;
        UsedTextureList.clear();
        const auto w0 = std::chrono::steady_clock::now();
        const auto c0 = bench_support::ThreadClock::now();
        if (!CGbild(scene, &view, house.model, nullptr, window.progress())) state.SkipWithError("build failed");
        cpu += bench_support::ThreadSeconds(c0, bench_support::ThreadClock::now());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["wall_ms"] = 1000 * wall / double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    Passes() = {};
    base::SetProgramFolderOverride(QString());
}
BENCHMARK(BM_SceneBuildReadOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One frame of each built scene (the build itself is not timed).
void BM_FrameGrowth(benchmark::State& state) {
    using namespace cg3d;
    std::unique_ptr<TiledHouse> houses[3];
    SceneModel scenes[3];
    QWidget views[3];
    for (QWidget& v : views) v.resize(320, 240);
    InstallHousePasses();
    InstallRoofPass({});
    int faces[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        houses[s] = std::make_unique<TiledHouse>(1 << s);
        if (!BuildOnce(*houses[s], scenes[s], views[s])) state.SkipWithError("build failed");
        faces[s] = scenes[s].CombinedBuilder ? scenes[s].CombinedBuilder->GetFaceCount() : 0;
    }
    double t[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            t[s] += bench_support::ThreadSeconds([&] { scenes[s].wrapper().Render(0); });
        }
    }
    SetCounters(state, t, faces);
    Passes() = {};
    base::SetProgramFolderOverride(QString());
}
BENCHMARK(BM_FrameGrowth)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
