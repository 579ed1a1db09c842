// The whole build of the 3-D house (floors, foundation, roof, walls with
// their textured panels, fittings, columns) of a three-floor fixture house,
// against appending as many four-cornered faces into one mesh builder in the
// same run. The counter "ratio" is build time / append time; "faces" the
// faces the build made.
#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdlib>

#include "base/paths.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
