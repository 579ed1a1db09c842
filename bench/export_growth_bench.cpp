// Growth of the 3D view's exports: the three-floor fixture house of
// tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4 (projgen::TileHouse), built as
// the 3D window's 開始 builds it (CGbild with the house and roof passes),
// then its combined builder written as the STL command (StlText), the 3-D
// DXF command (Dxf3DText) and the ".x" command (MeshBuilder::Save, arg 0
// binary, 1 text, with the command's options) write it. Only the export is
// timed. "growth" (16x over 4x) and "growth4" (4x over 1x) are
// processor-time ratios (linear work stays near 4, n log n near 5); "faces_<size>"
// the faces of each built house. The work is counted, not timed, by
// LargeHouseGrowth.ThreeDExportWorkGrowsAsTheHouse.
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>

#include "base/paths.h"
#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "bench/bench_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "tools/projgen/house_gen.h"

namespace {

namespace rm = platform::rm3d;

// The house tiled side x side, written into a program folder of its own,
// loaded and built once.
struct BuiltHouse {
    testing_support::TempProgramFolder pf;
    cg3d::CgModel model;
    cg3d::SceneModel scene;
    explicit BuiltHouse(int side) {
        bool exists = false;
        const QByteArray text = base::ReadFileBytes(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")), &exists);
        projgen::WriteHouse(projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(text)), side, side),
                            pf.dataPath());
        base::SetProgramFolderOverride(pf.path());
        cg3d::ResetProgramState();
        cg3d::CgOptions[21] = 0;
        cg3d::UsedTextureList.clear();
        cg3d::CgPlanLoad(model, pf.dataPath(), QStringLiteral("FULL03"), pf.path());
        cg3d::InstallHousePasses();
        cg3d::InstallRoofPass({});
        QWidget view;
        view.resize(320, 240);
        cg3d::CGbild(scene, &view, model, nullptr, {});
        cg3d::Passes() = {};
        base::SetProgramFolderOverride(QString());
    }
    const rm::MeshBuilder& builder() const { return *scene.CombinedBuilder; }
};

const BuiltHouse& House(int s) {
    static std::unique_ptr<BuiltHouse> houses[3];
    if (!houses[s]) {
        houses[s] = std::make_unique<BuiltHouse>(1 << s);
        bench_support::BeforeAppEnds().push_back([s] { houses[s].reset(); });
    }
    return *houses[s];
}

template <class Export>
void ExportGrowth(benchmark::State& state, Export&& write) {
    const int reps[3] = {16, 4, 1};
    int faces[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, reps,
        [&](int s) {
            const BuiltHouse& h = House(s);
            faces[s] = h.scene.CombinedBuilder ? h.builder().GetFaceCount() : 0;
            if (!faces[s]) state.SkipWithError("build failed");
        },
        [&](int s) {
            const rm::MeshBuilder& mb = House(s).builder();
            return bench_support::ThreadSeconds([&] { write(mb); });
        });
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string("faces_") + names[k]] = faces[k];
    bench_support::GrowthCounters(state, t);
}

void BM_StlExportGrowth(benchmark::State& state) {
    ExportGrowth(state, [](const rm::MeshBuilder& mb) { benchmark::DoNotOptimize(cg3d::StlText(&mb, 1820).size()); });
}
BENCHMARK(BM_StlExportGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Dxf3DExportGrowth(benchmark::State& state) {
    ExportGrowth(state, [](const rm::MeshBuilder& mb) { benchmark::DoNotOptimize(cg3d::Dxf3DText(&mb, 1820).size()); });
}
BENCHMARK(BM_Dxf3DExportGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_XExportGrowth(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("house.x"));
    const rm::XFormat form = state.range(0) ? rm::XFormat::Text : rm::XFormat::Binary;
    ExportGrowth(state, [&](const rm::MeshBuilder& mb) { mb.Save(path, form, 63); });
}
BENCHMARK(BM_XExportGrowth)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
