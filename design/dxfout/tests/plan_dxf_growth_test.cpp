// The floor plans' DXF/SXF output on a large house, counted, not timed: the
// full house drawn at half size (tools/projgen/houses/dense_house.txt, its
// roof rings numbered as faces, columns of every kind) tiled 1 x 1, 2 x 2 and
// 4 x 4, prepared as the layout window prepares it, its floors placed, then
// converted in each wall style with the roof lines and written as DXF and
// SXF. BM_PlanDxfGrowth times the same runs.
#include "design/dxfout/plan/plan_dxf.h"

#include "base/testing/test_support.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <array>

namespace design::plan {
namespace {

projgen::House DenseHouse(int n) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/dense_house.txt")))));
    return projgen::TileHouse(projgen::NumberRoofRings(one), n, n);
}

// The opened project prepared as the layout window prepares it before the
// run, floors 1 to 3 placed at 1/200 side by side on an A3 sheet.
void Prepare() {
    PlotCommandSet = {};
    PlotCommandSet.paper = 3;
    StdWallPrep();
    base::Trap trap;
    EXPECT_TRUE(FillSheetTable(FolderList(1), ProjectCode, ModuleSize, trap));
    for (int f = 1; f <= 3; ++f) {
        SheetLayoutTable(f, 1) = int16_t(50 + 150 * f);
        SheetLayoutTable(f, 2) = 100;
        SheetLayoutTable(f, 6) = 1;
        SheetLayoutTable(f, 7) = 4;
    }
}

void Done() {
    SheetLayoutTable.clear();
    PlotCommandSet = {};
    ResetDesignModel();
}

// The work file of the placed floors in `wallStyle` with the roof lines.
QByteArray Converted(int wallStyle, bool everyPair) {
    shared::dxf::WorkWriter out(shared::dxf::PaperSheet(3));
    StdDxfBody(out, wallStyle, 1, everyPair);
    return out.bytes();
}

struct Work {
    long long conversion = 0, dxf = 0, sxf = 0;
};

// The work of converting the dense house tiled n x n and writing both files.
Work WorkOn(int n, int wallStyle, bool everyPair) {
    testing_support::TempProgramFolder tp;
    const projgen::House house = DenseHouse(n);
    projgen::WriteHouse(house, tp.dataPath());
    testing::OpenProject(tp.dataPath(), house.code);
    Prepare();
    Work w;
    const long long before = PlanDxfRowsTried;
    const std::vector<shared::dxf::WorkRecord> records = shared::dxf::ReadWork(Converted(wallStyle, everyPair));
    w.conversion = PlanDxfRowsTried - before;
    const long long dxf = shared::dxf::DxfRecordsTried, sxf = shared::sxf::SxfRecordsTried;
    shared::dxf::DxfBytes(records, shared::dxf::PaperSheet(3), shared::dxf::StandardDrawingFlavour());
    shared::sxf::SxfParams p;
    p.sheet = shared::dxf::PaperSheet(3);
    p.paper = 3;
    shared::sxf::SxfBytes(records, p, shared::sxf::StandardDrawingFlavour());
    w.dxf = shared::dxf::DxfRecordsTried - dxf;
    w.sxf = shared::sxf::SxfRecordsTried - sxf;
    Done();
    return w;
}

// Each element, annotation, room and roof line is tried once, each wall of
// the outlined style (白抜) against the openings filed near it and each
// reinforced-concrete column against the walls filed near it; the writers go
// over each record once. The work grows as the house: at most 5 per 4 times
// the plan. Cutting every wall against every opening of the floor and every
// column against every wall (the check that the count can fail) grows 10.2
// and 13.7, as the conversion did before the openings and walls were filed.
TEST(LargeHouseGrowth, PlanDxfOutputWorkGrowsAsTheHouse) {
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    struct Case {
        int style;
        bool everyPair;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << (c.everyPair ? " every pair" : ""));
        std::array<Work, 3> at;
        for (int i = 0; i < 3; ++i) at[size_t(i)] = WorkOn(1 << i, c.style, c.everyPair);
        const auto growth = [&](long long Work::*part, int i) {
            return double(std::max(at[size_t(i + 1)].*part, 1LL)) / double(std::max(at[size_t(i)].*part, 1LL));
        };
        if (c.everyPair) {
            EXPECT_GT(growth(&Work::conversion, 1), 8.0) << at[1].conversion << " " << at[2].conversion;
            continue;
        }
        for (const auto& [name, part] : {std::pair{"conversion", &Work::conversion}, std::pair{"DXF", &Work::dxf},
                                         std::pair{"SXF", &Work::sxf}}) {
            SCOPED_TRACE(name);
            EXPECT_GT(at[0].*part, 100);
            EXPECT_LE(growth(part, 0), 5.0) << at[0].*part << " " << at[1].*part;
            EXPECT_LE(growth(part, 1), 5.0) << at[1].*part << " " << at[2].*part;
        }
    }
    base::SetReporter({});
}

// The filed wall cuts give the work file of cutting every wall against every
// opening and every column against every wall, byte for byte: the dense
// house tiled 1 x 1 to 4 x 4 and random houses tiled 2 x 2, outlined walls
// with the roof lines. An outside reader (ezdxf) finds the same lines in the
// DXF files of the 2 x 2 dense house.
TEST(LargeHouseIndexes, PlanDxfWallCutsOfTiledAndRandomHousesEqualEveryPair) {
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    struct Case {
        int seed;  // 0: the dense house
        int n;
    };
    std::vector<Case> cases = {{0, 1}, {0, 2}, {0, 4}};
    for (int seed = 1; seed <= 8; ++seed) cases.push_back({seed, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " tiled " << c.n);
        testing_support::TempProgramFolder tp;
        if (c.seed == 0) {
            const projgen::House house = DenseHouse(c.n);
            projgen::WriteHouse(house, tp.dataPath());
            testing::OpenProject(tp.dataPath(), house.code);
        } else {
            testing::OpenTiledRandomHouse(tp.dataPath(), uint32_t(c.seed), c.n);
        }
        Prepare();
        const QByteArray filed = Converted(2, false), every = Converted(2, true);
        EXPECT_GT(filed.count('\n'), 50);
        EXPECT_TRUE(filed == every);
        if (c.seed == 0 && c.n == 2) {
            QStringList listed[2];
            for (int k = 0; k < 2; ++k) {
                const QString work = tp.file(QStringLiteral("DXF.DUM")), path = tp.file(QStringLiteral("PLAN.DXF"));
                testing_support::WriteAll(work, k ? every : filed);
                StdOutputParams p;
                p.paper = 3;
                StdDxfWrite(work, path, p);
                QProcess py;
                py.start(QStringLiteral("/usr/bin/python3"),
                         {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), path});
                ASSERT_TRUE(py.waitForFinished(60000));
                ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
                listed[k] = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            }
            EXPECT_GT(listed[0].size(), 1000);
            EXPECT_EQ(listed[0], listed[1]);
        }
        Done();
    }
    base::SetReporter({});
}

}  // namespace
}  // namespace design::plan
