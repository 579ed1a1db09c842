// Growth of the drawings' DXF/SXF output on houses of tools/projgen tiled
// 1 x 1, 2 x 2 and 4 x 4 (projgen::TileHouse).
//
// BM_PlanDxfGrowth: the design program's floor plans (the full house drawn
// at half size, dense_house.txt, its roof rings numbered), prepared as the
// layout window prepares them, floors 1 and 2 placed at 1/200: the
// conversion (StdDxfBody with the roof lines) and the output step
// (StdDxfWrite) as the run does them. Args: the wall style (1 標準, 2 白抜,
// 3 塗潰), every pair (1: every wall cut against every opening of the floor
// and every concrete column against every wall, as the conversion did before
// they were filed) and the format (1 DXF, 3 SXF).
//
// BM_StructureDxfGrowth: the structural program's drawings generated as
// each window's 自動作成 makes them and saved (arg 0: the foundation, sill
// and roof framing of two_storey.txt; 1: the columns of dense_house.txt),
// every drawing with data placed: the conversion pass (KzDxfPass) and the
// output step (KzDxfWrite). Arg 2: the format.
//
// Only the conversion and the output are timed. "growth" (16x over 4x) and
// "growth4" (4x over 1x) are processor-time ratios (linear work stays near
// 4, n log n near 5); "records_<size>" the work records converted. The work
// is counted, not timed, by LargeHouseGrowth.PlanDxfOutputWork... and
// StructuralDxfOutputWorkGrowsAsTheHouse.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <functional>
#include <memory>
#include <string>

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "bench/bench_support.h"
#include "design/dxfout/plan/plan_dxf.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

namespace {

projgen::House Tiled(const char* file, int n) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
    return projgen::TileHouse(projgen::NumberRoofRings(one), n, n);
}

void RecordCounters(benchmark::State& state, const int (&records)[3]) {
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string("records_") + names[k]] = records[k];
}

// ---- The design program's plans -----------------------------------------------------------

struct PlanHouse {
    explicit PlanHouse(int n) : house(Tiled("dense_house.txt", n)) { projgen::WriteHouse(house, folder.dataPath()); }
    // Opened and prepared as the layout window prepares it, floors placed.
    void Open() const {
        design::ResetStartState();
        design::FolderList(1) = folder.dataPath();
        design::ProjectCode = house.code;
        design::DrawingKind = 0;
        design::ZumenLoad();
        design::ModuleSize = design::ProjectSettings(10);
        design::PlotCommandSet = {};
        design::PlotCommandSet.paper = 3;
        design::StdWallPrep();
        base::Trap trap;
        design::FillSheetTable(design::FolderList(1), design::ProjectCode, design::ModuleSize, trap);
        for (int f = 1; f <= 2; ++f) {
            design::SheetLayoutTable(f, 1) = int16_t(f == 1 ? 150 : 330);
            design::SheetLayoutTable(f, 2) = 100;
            design::SheetLayoutTable(f, 6) = 1;
            design::SheetLayoutTable(f, 7) = 4;
        }
    }
    testing_support::TempProgramFolder folder;
    projgen::House house;
};

const PlanHouse& Plan(int s) {
    static std::unique_ptr<PlanHouse> houses[3];
    if (!houses[s]) houses[s] = std::make_unique<PlanHouse>(1 << s);
    return *houses[s];
}

void BM_PlanDxfGrowth(benchmark::State& state) {
    const int style = int(state.range(0));
    const bool everyPair = state.range(1) != 0;
    const int format = int(state.range(2));
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int reps[3] = {16, 4, 1};
    int records[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, reps, [](int s) { Plan(s).Open(); },
        [&](int s) {
            const PlanHouse& h = Plan(s);
            const QString work = h.folder.file(QStringLiteral("DXF.DUM"));
            const QString out = h.folder.file(format == 1 ? QStringLiteral("PLAN.DXF") : QStringLiteral("PLAN.SFC"));
            int n = 0;
            const double sec = bench_support::ThreadSeconds([&] {
                shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
                design::plan::StdDxfBody(w, style, 1, everyPair);
                n = int(w.bytes().count('\n'));
                w.commit(work);
                design::StdOutputParams p;
                p.format = format;
                p.paper = 3;
                p.defaultName = QStringLiteral("PLAN.SFC");
                design::StdDxfWrite(work, out, p);
            });
            records[s] = n;
            return sec;
        });
    base::SetReporter({});
    RecordCounters(state, records);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_PlanDxfGrowth)
    ->ArgNames({"style", "every", "format"})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({2, 1, 1})
    ->Args({3, 0, 1})
    ->Args({2, 0, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// ---- The structural program's drawings ------------------------------------------------------

struct StructureHouse {
    StructureHouse(const char* file, bool columns, int n) : house(Tiled(file, n)) {
        projgen::WriteHouse(house, folder.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
        platform::ScriptedMsgBoxes boxes;
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        if (columns) {
            Generate(3, 4, [] { structure::HasiraCmd(); }, 400);
        } else {
            Generate(1, 2, [] {
                structure::AllocateTable(structure::StructTable::Foundation);
                structure::KisoDrawSink = nullptr;
                structure::KisoGen();
            }, 200);
            Generate(2, 3, [] { structure::DodaiCmd(); }, 300);
            Generate(4, 5, [] {
                structure::roof_data::YaneDataGen();
                structure::StructToolCode.code = 99;
                structure::KoyaCmd();
            }, 500);
        }
        base::SetReporter({});
    }
    void Generate(int state, int request, const std::function<void()>& generate, int save) {
        structure::ResetStartState();
        structure::InitTables();
        structure::StructStringTable(1) = folder.dataPath();
        structure::ProjectCode = house.code;
        structure::StructDrawState = int16_t(state);
        structure::StructFileRequest = int16_t(request);
        structure::KozoLoad();
        structure::StructToolCode = {};
        structure::StructToolCode.code = 99;
        generate();
        structure::StructToolCode = {};
        structure::StructFileRequest = int16_t(save);
        structure::KozoSave();
    }
    // Every drawing with data placed on an A3 sheet at 1/200.
    void Place() const {
        structure::Hooks() = structure::StructHooks{};
        structure::InstallOutput();
        base::Trap trap;
        structure::KzScanDrawings(folder.dataPath(), house.code, 1820, trap);
        int placed = 0;
        for (int r = 1; r <= structure::KzSlots; ++r) {
            structure::SheetLayoutTable(r, 6) = 0;
            if (structure::SheetLayoutTable(r, 8) != 1) continue;
            structure::SheetLayoutTable(r, 1) = int16_t(150 + 70 * (placed % 4));
            structure::SheetLayoutTable(r, 2) = int16_t(90 + 90 * (placed / 4));
            structure::SheetLayoutTable(r, 3) = 1;
            structure::SheetLayoutTable(r, 7) = 4;
            structure::SheetLayoutTable(r, 6) = 1;
            ++placed;
        }
    }
    testing_support::TempProgramFolder folder;
    projgen::House house;
};

const StructureHouse& Structure(int which, int s) {
    static std::unique_ptr<StructureHouse> houses[2][3];
    if (!houses[which][s])
        houses[which][s] =
            std::make_unique<StructureHouse>(which ? "dense_house.txt" : "two_storey.txt", which != 0, 1 << s);
    return *houses[which][s];
}

void BM_StructureDxfGrowth(benchmark::State& state) {
    const int which = int(state.range(0));
    const int format = int(state.range(1));
    const int reps[3] = {16, 4, 1};
    int records[3] = {};
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const auto t = bench_support::GrowthSeconds(
        state, reps, [&](int s) { Structure(which, s).Place(); },
        [&](int s) {
            const StructureHouse& h = Structure(which, s);
            const QString work = h.folder.file(QStringLiteral("DXF.DUM"));
            structure::KzOutputParams p;
            p.format = format;
            p.paper = 3;
            p.defaultName = structure::KzDxfDefaultName(h.house.code, format);
            int n = 0;
            const double sec = bench_support::ThreadSeconds([&] {
                structure::KzDxfContext ctx(3, 1820, 2, h.folder.dataPath(), h.house.code);
                base::Trap trap;
                structure::KzDxfPass(ctx, trap);
                n = int(ctx.work.bytes().count('\n'));
                ctx.work.commit(work);
                structure::KzDxfWrite(work, h.folder.file(p.defaultName), p);
            });
            records[s] = n;
            return sec;
        });
    base::SetReporter({});
    structure::Hooks() = structure::StructHooks{};
    RecordCounters(state, records);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_StructureDxfGrowth)
    ->ArgNames({"columns", "format"})
    ->Args({0, 1})
    ->Args({0, 3})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
