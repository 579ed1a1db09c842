// The structural drawings' DXF/SXF output on a large house, counted, not
// timed: the two-storey fixture house of tools/projgen (its roof rings
// numbered as faces) tiled 1 x 1, 2 x 2 and 4 x 4, its foundation, sill,
// column and roof framing drawings generated as each window's 自動作成
// generates them and saved, every drawing with data placed on the sheet,
// converted by the DXF/SXF run's pass and written as DXF and as SXF.
// BM_StructureDxfGrowth times the same runs.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"
#include "structure/columns/hasira.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace structure {
namespace {

using kz_sheet_test::GenerateAndSave;

struct Work {
    long long conversion = 0, dxf = 0, sxf = 0;
    int placed = 0;
};

// The drawings of the house `file` tiled n x n, the columns alone or the
// foundation, sill and roof framing, converted and written.
Work WorkOn(const char* file, bool columns, int n) {
    platform::ScriptedMsgBoxes boxes;
    testing_support::TempProgramFolder tp;
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
    const projgen::House house = projgen::TileHouse(projgen::NumberRoofRings(one), n, n);
    projgen::WriteHouse(house, tp.dataPath());
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name)));
    const QString folder = tp.dataPath();
    if (columns) {
        GenerateAndSave(folder, house.code, 3, 4, [] { HasiraCmd(); }, 400);
    } else {
        GenerateAndSave(folder, house.code, 1, 2, [] {
            AllocateTable(StructTable::Foundation);
            KisoDrawSink = nullptr;
            KisoGen();
        }, 200);
        GenerateAndSave(folder, house.code, 2, 3, [] { DodaiCmd(); }, 300);
        GenerateAndSave(folder, house.code, 4, 5, [] {
            roof_data::YaneDataGen();
            StructToolCode.code = 99;
            KoyaCmd();
        }, 500);
    }

    Hooks() = StructHooks{};
    InstallOutput();
    Work w;
    base::Trap trap;
    EXPECT_TRUE(KzScanDrawings(folder, house.code, 1820, trap));
    for (int r = 1; r <= KzSlots; ++r) {
        SheetLayoutTable(r, 6) = 0;
        if (SheetLayoutTable(r, 8) != 1) continue;
        SheetLayoutTable(r, 1) = int16_t(150 + 70 * (w.placed % 4));
        SheetLayoutTable(r, 2) = int16_t(90 + 90 * (w.placed / 4));
        SheetLayoutTable(r, 3) = 1;
        SheetLayoutTable(r, 7) = 4;
        SheetLayoutTable(r, 6) = 1;
        ++w.placed;
    }
    KzDxfContext ctx(3, 1820, 2, folder, house.code);
    const long long before = KzDxfRowsTried;
    EXPECT_TRUE(KzDxfPass(ctx, trap));
    w.conversion = KzDxfRowsTried - before;
    const QString work = tp.file(QStringLiteral("DXF.DUM"));
    for (const int format : {1, 3}) {
        ctx.work.commit(work);
        KzOutputParams p;
        p.format = format;
        p.paper = 3;
        p.defaultName = KzDxfDefaultName(house.code, format);
        const long long dxf = shared::dxf::DxfRecordsTried, sxf = shared::sxf::SxfRecordsTried;
        KzDxfWrite(work, tp.file(p.defaultName), p);
        w.dxf += shared::dxf::DxfRecordsTried - dxf;
        w.sxf += shared::sxf::SxfRecordsTried - sxf;
    }
    Hooks() = StructHooks{};
    SheetLayoutTable.clear();
    return w;
}

// Each element of each placed sheet is converted once (the foundation's,
// the sill's with the columns of floor 1, the roof framing's of each floor
// with the columns under it, the columns' of each floor), and the writers go
// over each record once: the work grows as the house, at most 5 per 4 times
// the plan. The columns on the full house drawn at half size (whose 4 x 4
// tiling fills the sill table), the other drawings on the two-storey house.
TEST(LargeHouseGrowth, StructuralDxfOutputWorkGrowsAsTheHouse) {
    struct Case {
        const char* house;
        bool columns;
        int placed;  // the drawings with data on the single house
        int rows;    // the elements converted on the single house, at least
    };
    for (const Case& c : {Case{"two_storey.txt", false, 4, 50}, Case{"dense_house.txt", true, 1, 4}}) {
        SCOPED_TRACE(c.house);
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        std::array<Work, 3> at;
        for (int i = 0; i < 3; ++i) at[size_t(i)] = WorkOn(c.house, c.columns, 1 << i);
        base::SetReporter({});
        EXPECT_GE(at[0].placed, c.placed);
        EXPECT_EQ(at[2].placed, at[0].placed);
        for (const auto& [name, part] : {std::pair{"conversion", &Work::conversion}, std::pair{"DXF", &Work::dxf},
                                         std::pair{"SXF", &Work::sxf}}) {
            SCOPED_TRACE(name);
            EXPECT_GE(at[0].*part, c.rows);
            for (int i = 0; i < 2; ++i)
                EXPECT_LE(double(at[size_t(i + 1)].*part) / double(std::max(at[size_t(i)].*part, 1LL)), 5.0)
                    << at[size_t(i)].*part << " " << at[size_t(i + 1)].*part;
        }
    }
}

}  // namespace
}  // namespace structure
