// A structural drawing saved full still plots and exports: the dense fixture
// house tiled 4 x 4 fills the sill table as 自動作成 generates it (999 sills,
// written in 51 records, the last one partly empty), and that saved drawing
// goes through the plot pass and the DXF/SXF run whole, with no error, its
// sills read back from the plot file and, by ezdxf, from the DXF. And every
// table filled to its last element, saved, reads back whole through the
// run's readers.
#include "base/bytes.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <functional>

namespace structure {
namespace {

using kz_sheet_test::GenerateAndSave;

// The saved sill drawing as its bytes say: the header's record count, the
// present elements and the outlined sills (kind 1, at least 10 tenths long).
struct SavedSills {
    int records = 0, present = 0, outlined = 0;
};
SavedSills ReadSavedSills(const QString& path) {
    const QByteArray b = testing_support::ReadAll(path);
    SavedSills s;
    if (b.size() < 512) return s;
    s.records = base::GetI16(b, 0);
    for (int r = 1; r <= s.records && (r + 1) * 256 <= b.size(); ++r)
        for (int e = 0; e < 20; ++e) {
            const int o = r * 256 + e * 12;
            const int kind = base::GetI16(b, o + 8);
            if (kind < 1) continue;
            ++s.present;
            const int dx = base::GetI16(b, o + 4) - base::GetI16(b, o), dy = base::GetI16(b, o + 6) - base::GetI16(b, o + 2);
            if (kind == 1 && (std::abs(dx) >= 10 || std::abs(dy) >= 10)) ++s.outlined;
        }
    return s;
}

// Only the sill sheet placed, at 1/200.
void PlaceSillSheet(const QString& folder, const QString& code) {
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(folder, code, 1820, trap));
    for (int r = 1; r <= KzSlots; ++r) SheetLayoutTable(r, 6) = 0;
    ASSERT_EQ(SheetLayoutTable(2, 8), 1);
    SheetLayoutTable(2, 1) = 150;
    SheetLayoutTable(2, 2) = 90;
    SheetLayoutTable(2, 3) = 1;
    SheetLayoutTable(2, 7) = 4;
    SheetLayoutTable(2, 6) = 1;
}

TEST(FullDrawings, SillTableFilledOnTheTiledHousePlotsAndExportsWhole) {
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/dense_house.txt")))));
    const projgen::House house = projgen::TileHouse(one, 4, 4);
    projgen::WriteHouse(house, tp.dataPath());
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name)));
    const QString folder = tp.dataPath();
    GenerateAndSave(folder, house.code, 1, 2, [] {
        AllocateTable(StructTable::Foundation);
        KisoDrawSink = nullptr;
        KisoGen();
    }, 200);
    GenerateAndSave(folder, house.code, 2, 3, [] { DodaiCmd(); }, 300);
    ASSERT_TRUE(errors.isEmpty()) << errors.first();

    // The table filled, said, and saved full.
    bool fullSaid = false;
    for (const auto& b : boxes.shown()) fullSaid = fullSaid || b.text.startsWith(QStringLiteral("データの最大容量に達しました"));
    EXPECT_TRUE(fullSaid);
    const SavedSills saved = ReadSavedSills(folder + house.code + QStringLiteral(".K2"));
    EXPECT_EQ(saved.present, SillFramingCapacity - 1);
    EXPECT_EQ(saved.records, BlockRecords(SillFramingCapacity - 1, 20));
    EXPECT_GT(saved.outlined, 300);

    Hooks() = StructHooks{};
    InstallOutput();
    ASSERT_NO_FATAL_FAILURE(PlaceSillSheet(folder, house.code));

    // The plot: every outlined sill four sides in the plot file, which
    // hp2xx renders.
    {
        shared::plot::PlotSettings s;
        s.paper = 1;
        s.commandSet = 2;
        KzPlotContext ctx(s, folder, house.code, 1820, 2);
        base::Trap trap;
        const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
        EXPECT_TRUE(KzPlotPass(ctx, gl, trap));
        EXPECT_EQ(ctx.leftOut.total(), 0);
        const QStringList lines = kz_sheet_test::Lines(gl);
        const auto drawn = std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("PD "); });
        EXPECT_GE(drawn, 4 * saved.outlined);
        kz_sheet_test::ExpectHp2xxRenders(gl, tp.file(QStringLiteral("sill.png")));
    }
    // The DXF: as many lines as the plot draws at least, read by ezdxf.
    {
        KzDxfContext ctx(1, 1820, 2, folder, house.code);
        base::Trap trap;
        EXPECT_TRUE(KzDxfPass(ctx, trap));
        EXPECT_EQ(ctx.leftOut.total(), 0);
        const QString work = tp.file(QStringLiteral("DXF.DUM"));
        ctx.work.commit(work);
        KzOutputParams p;
        p.format = 1;
        p.paper = 1;
        p.defaultName = KzDxfDefaultName(house.code, 1);
        const QString dxf = tp.file(p.defaultName);
        KzDxfWrite(work, dxf, p);
        const QStringList rows = kz_sheet_test::RunCheckScript("structure/output/dxf/tests/dxf_lines.py", {dxf})
                                     .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.first().startsWith(QStringLiteral("limits "))) << rows.first().toStdString();
        const auto lines = std::count_if(rows.begin(), rows.end(), [](const QString& l) { return l.startsWith("line "); });
        EXPECT_GE(lines, 4 * saved.outlined);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.first();
    base::SetReporter({});
    Hooks() = StructHooks{};
    SheetLayoutTable.clear();
}

// Each table filled to its last element and saved as 保存 saves it, then read
// by the plot's and the conversion's reader: every element comes back, at its
// index, and nothing is left out, and the drawing window opens it whole (the foundation's 2000 elements take 81
// records, the sills' 1000 51, a floor of 700 columns 29, of 3000 roof members
// 167).
TEST(FullDrawings, EveryTableSavedFullReadsWhole) {
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    const projgen::House house = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")))));
    projgen::WriteHouse(house, tp.dataPath());
    const QString folder = tp.dataPath();
    struct Case {
        int kind;
        StructTable table;
        int capacity, floors, records;  // records of a floor's block
        const char* ext;
    };
    const Case cases[] = {
        {2, StructTable::Foundation, FoundationCapacity, 0, 81, ".K1"},
        {3, StructTable::SillFraming, SillFramingCapacity, 0, 51, ".K2"},
        {4, StructTable::Column, ColumnCapacity, 2, 29, ".K3"},
        {5, StructTable::RoofFraming, RoofFramingCapacity, 2, 167, ".K4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        ResetStartState();
        InitTables();
        StructStringTable(1) = folder;
        ProjectCode = house.code;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        AllocateTable(c.table);
        const auto value = [&](int f, int v, int e) -> int16_t {
            if (c.kind == 4 && v == 3) return 1;      // a column
            if (c.kind != 4 && v == 5) return 9;      // a line
            if (v == 1 || v == 3) return int16_t(e % 500 * 10 + f);
            if (v == 2 || v == 4) return int16_t(e / 500 * 10 + v);
            return 0;
        };
        const int values = c.kind == 2 || c.kind == 4 ? 5 : c.kind == 3 ? 6 : 7;
        for (int f = c.floors ? 1 : 0; f <= c.floors; ++f)
            for (int e = 1; e <= c.capacity; ++e)
                for (int v = 1; v <= values; ++v) {
                    switch (c.kind) {
                    case 2: FoundationTable(v, e) = value(f, v, e); break;
                    case 3: SillFramingTable(v, e) = value(f, v, e); break;
                    case 4: if (f) ColumnTable(f, v, e) = value(f, v, e); break;
                    default: if (f) RoofFramingTable(f, v, e) = value(f, v, e); break;
                    }
                }
        switch (c.kind) {
        case 2: FoundationCount = float(c.capacity + 1); break;
        case 3: SillFramingCount = int16_t(c.capacity + 1); break;
        case 4: ColumnCount(1) = ColumnCount(2) = int16_t(c.capacity + 1); break;
        default: RoofFramingCount(1) = RoofFramingCount(2) = int16_t(c.capacity + 1); break;
        }
        StructFileRequest = int16_t(c.kind * 100);
        ASSERT_TRUE(KozoSave());
        const QString path = folder + house.code + QLatin1String(c.ext);
        const QByteArray bytes = testing_support::ReadAll(path);
        ASSERT_GE(bytes.size(), 256);
        // The header's count: the data records, or floor 1's last record.
        EXPECT_EQ(base::GetI16(bytes, 0), c.records + (c.floors ? 1 : 0));
        int16_t module = 0;
        KzElements t;
        ASSERT_NO_THROW(t = c.kind == 2   ? KzKisoLoad(path, module)
                            : c.kind == 3 ? KzSillLoad(path, module)
                            : c.kind == 4 ? KzColLoad(path, 2, module)
                                          : KzRoofLoad(path, 2, module));
        EXPECT_EQ(t.leftOut, 0);
        for (int f = c.floors ? 1 : 0; f <= c.floors; ++f) {
            ASSERT_EQ(t.next[std::size_t(f)], c.capacity + 1) << f;
            for (int e : {1, c.capacity - 1, c.capacity})
                for (int v = 1; v <= values; ++v)
                    EXPECT_EQ(t.at(f, e, v), value(c.floors ? f : 0, v, e)) << f << " " << e << " " << v;
        }
        // And the drawing window opens it whole (keeping it, not a new one).
        InitTables();
        StructFileRequest = int16_t(c.kind);
        boxes.answer(platform::MsgResult::No);
        KozoLoad();
        const int counter = c.kind == 2   ? int(FoundationCount)
                            : c.kind == 3 ? int(SillFramingCount)
                            : c.kind == 4 ? int(ColumnCount(2))
                                          : int(RoofFramingCount(2));
        EXPECT_EQ(counter, c.capacity + 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.first();
    base::SetReporter({});
}

}  // namespace
}  // namespace structure
