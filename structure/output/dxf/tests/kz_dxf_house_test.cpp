// The DXF/SXF conversion on the house a new user entered by hand: its six
// structural drawings generated from the plan as the user opens them and
// saved, every drawing with data placed on an A3 sheet, written as DXF and
// read back by ezdxf (entities per layer, every column's square, the texts
// in Shift_JIS), and written as SXF (header, date form, features).
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/tests/house_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/install.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/columns/hasira.h"
#include "structure/roof_framing/koya.h"
#include "structure/sill/dodai.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace structure;

namespace {

struct House {
    const char* source;  // the hand-entered house's folder, or a projgen description
    const char* code;
    int planColumns;     // the plain columns of the plan
};

void ExportHouse(const House& house) {
    SCOPED_TRACE(house.code);
    testing_support::TempProgramFolder tp;
    const QString code = QString::fromLatin1(house.code);
    ASSERT_NO_FATAL_FAILURE(structure::testing::WriteTestHouse(QString::fromUtf8(house.source), tp.dataPath()));
    Hooks() = StructHooks{};
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    {
        platform::ScriptedMsgBoxes boxes;
        std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + code}));
        ASSERT_TRUE(main);
        structure::testing::InstallStructuralPlans();
        ASSERT_NO_FATAL_FAILURE(structure::testing::SaveEveryDrawingAsGenerated(*main, boxes));
    }
    Hooks() = StructHooks{};
    InstallOutput();
    const int floors = ProjectSettings(9) > 0 ? ProjectSettings(9) : 1;
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), code, 1820, trap));
    // Every drawing with data at 1/200 on A3 (drawing area 140..530 mm across,
    // 78..350 mm down), in a grid of 70 mm by 90 mm.
    int placed = 0;
    for (int r = 1; r <= KzSlots; ++r) {
        SheetLayoutTable(r, 6) = 0;
        if (SheetLayoutTable(r, 8) != 1) continue;
        SheetLayoutTable(r, 1) = 150 + 70 * (placed % 4);
        SheetLayoutTable(r, 2) = 90 + 90 * (placed / 4);
        SheetLayoutTable(r, 3) = 1;
        SheetLayoutTable(r, 7) = 4;  // 1/200
        SheetLayoutTable(r, 6) = 1;
        ++placed;
    }
    EXPECT_GE(placed, 4);
    KzDxfContext ctx(3, 1820, floors, tp.dataPath(), code);
    ASSERT_TRUE(KzDxfPass(ctx, trap));
    const QByteArray workBytes = ctx.work.bytes();
    QMap<QString, int> expected;
    for (const auto& r : shared::dxf::ReadWork(workBytes, false)) {
        switch (r.kind) {
        case 1: case 2: case 3: expected[QStringLiteral("LINE 1")]++; break;
        case 8: expected[QStringLiteral("LINE 120")]++; break;
        case 4: expected[QStringLiteral("CIRCLE 1")]++; break;
        case 5: expected[QStringLiteral("ARC 1")]++; break;
        case 6: case 7: expected[QStringLiteral("TEXT 90")]++; break;
        default: break;
        }
    }
    // The columns of the saved column drawing, floor by floor.
    int16_t module = 0;
    const KzElements cols = KzColLoad(tp.dataPath() + code + QStringLiteral(".K3"), floors, module);
    int columns = 0;
    for (int f = 1; f <= floors; ++f)
        for (int i = 1; i < cols.next[f]; ++i) columns += cols.at(f, i, 3) >= 1 && cols.at(f, i, 3) != 13;
    EXPECT_GE(columns, house.planColumns);

    const QString work = tp.file(QStringLiteral("DXF.DUM"));
    ctx.work.commit(work);
    KzOutputParams p;
    p.format = 1;
    p.paper = 3;
    p.widthCode = 1;
    p.defaultName = KzDxfDefaultName(code, 1);
    const QString dxf = tp.path() + p.defaultName;
    KzDxfWrite(work, dxf, p);
    const QStringList o =
        kz_sheet_test::RunCheckScript("shared/dxf/tests/check_dxf.py", {dxf}).split(u'\n', Qt::SkipEmptyParts);
    const QString all = o.join(u'\n');
    if (qEnvironmentVariableIsSet("TLV_SHOW")) std::printf("%s\n", qPrintable(all));
    EXPECT_TRUE(o.contains(QStringLiteral("audit 0"))) << all.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("codepage ANSI_932 cp932"))) << all.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("outside 0"))) << all.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("fitzero 0"))) << all.toStdString();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(o.contains(QStringLiteral("count ") + it.key() + u' ' + QString::number(it.value())))
            << it.key().toStdString() << " " << it.value() << "\n" << all.toStdString();
    // The structural drawings of this house carry digit texts only: the
    // mark of every column (none is a character, half or strut column).
    int marks = 0;
    for (int f = 1; f <= floors; ++f)
        for (int i = 1; i < cols.next[f]; ++i) {
            const int kind = cols.at(f, i, 3), units = kind % 100;
            marks += kind >= 1 && kind != 13 && units != 7 && units != 8;
        }
    EXPECT_EQ(o.filter(QRegularExpression(QStringLiteral("^text 90 "))).size(), marks);
    // Worked by hand: the first column of floor 1 on 柱伏１Ｆ (slot 3, placed
    // at px, py at 1/200; 290, 90 on the hand-entered house). Step 1820 / 2000
    // × 4.16667 × (2 / 4) / 2, origin X = (px − 140) × 10 and Y = (350 − py)
    // × 10 tenths of a millimetre (1500 and 2600 there); the
    // element's point c = (value − row minimum) / 10 drawing units; the
    // square's corner (c − 5) and the mark at (cx − 3, cy + 4); the file
    // holds 10 × sheet tenths less the half sheet (19500, 13600).
    ASSERT_EQ(SheetLayoutTable(3, 6), 1);
    ASSERT_GE(cols.next[1], 2);
    const int first = [&] {
        for (int i = 1; i < cols.next[1]; ++i) {
            const int kind = cols.at(1, i, 3), units = kind % 100;
            if (kind >= 1 && kind < 100 && kind != 13 && units != 7 && units != 8) return i;
        }
        return 0;
    }();
    ASSERT_GT(first, 0);
    const double step = 1820 / 2000.0 * 4.16667 * (2.0 / 4) / 2;
    const double cx = (cols.at(1, first, 1) - SheetLayoutTable(3, 9)) / 10.0;
    const double cy = (cols.at(1, first, 2) - SheetLayoutTable(3, 11)) / 10.0;
    const double ox = (SheetLayoutTable(3, 1) - 140) * 10, oy = (350 - SheetLayoutTable(3, 2)) * 10;
    const auto sx = [&](double u) { return 10 * (u * step + ox) - 19500; };
    const auto sy = [&](double v) { return 10 * (oy - v * step) - 13600; };
    const QStringList geo = kz_sheet_test::RunCheckScript("structure/output/dxf/tests/dxf_lines.py", {dxf})
                                .split(u'\n', Qt::SkipEmptyParts);
    const QString side = QString::asprintf("line %.3f %.3f %.3f %.3f", sx(cx - 5), sy(cy - 5), sx(cx + 5), sy(cy - 5));
    EXPECT_TRUE(geo.contains(side)) << side.toStdString();
    const QString mark = QString::asprintf("text %.3f %.3f ", sx(cx - 3), sy(cy + 4)) +
                         KzColumnMark(cols.at(1, first, 3) % 100);
    EXPECT_TRUE(geo.contains(mark)) << mark.toStdString();

    // The same transform on the sill sheet (slot 2) and the roof framing
    // sheet of floor 1 (slot 8): the first sill of the saved ".K2" is a
    // rectangle 3 units either side of it and 3 units past its ends (its
    // first side from P1 - 3u - 3n to P2 + 3u - 3n, u along it, n its
    // normal); the first beam of the saved ".K4" is two lines 3 units either
    // side (the first from P1 - 3n to P2 - 3n); the first column of floor 1
    // lies under both as a 6 x 6 square without its mark.
    const auto lineAt = [&](int slot, double ax, double ay, double bx, double by) {
        const double ox = (SheetLayoutTable(slot, 1) - 140) * 10, oy = (350 - SheetLayoutTable(slot, 2)) * 10;
        const auto X = [&](double u) { return 10 * (u * step + ox) - 19500; };
        const auto Y = [&](double v) { return 10 * (oy - v * step) - 13600; };
        return QString::asprintf("line %.3f %.3f %.3f %.3f", X(ax), Y(ay), X(bx), Y(by));
    };
    // The first member of `kind` in a table as P1, P2 (drawing units from
    // the row's origin), u and n.
    struct Member {
        double p1x, p1y, p2x, p2y, ux, uy, nx, ny;
    };
    const auto firstMember = [&](const KzElements& t, int floor, int slot, int kind) -> std::optional<Member> {
        for (int e = 1; e < t.next[floor]; ++e) {
            if (t.at(floor, e, 5) != kind) continue;
            const double x1 = t.at(floor, e, 1) - SheetLayoutTable(slot, 9), y1 = t.at(floor, e, 2) - SheetLayoutTable(slot, 11);
            const double x2 = t.at(floor, e, 3) - SheetLayoutTable(slot, 9), y2 = t.at(floor, e, 4) - SheetLayoutTable(slot, 11);
            const double L = std::hypot(x2 - x1, y2 - y1);
            if (L < 10) continue;
            return Member{x1 / 10, y1 / 10, x2 / 10, y2 / 10, (x2 - x1) / L, (y2 - y1) / L, -(y2 - y1) / L, (x2 - x1) / L};
        }
        return std::nullopt;
    };
    const double c1x = (cols.at(1, first, 1) - SheetLayoutTable(2, 9)) / 10.0;
    const double c1y = (cols.at(1, first, 2) - SheetLayoutTable(2, 11)) / 10.0;
    ASSERT_EQ(SheetLayoutTable(2, 6), 1);
    const KzElements sill = KzSillLoad(tp.dataPath() + code + QStringLiteral(".K2"), module);
    const std::optional<Member> s1 = firstMember(sill, 0, 2, 1);
    ASSERT_TRUE(s1);
    const QString sillSide = lineAt(2, s1->p1x - 3 * s1->ux - 3 * s1->nx, s1->p1y - 3 * s1->uy - 3 * s1->ny,
                                    s1->p2x + 3 * s1->ux - 3 * s1->nx, s1->p2y + 3 * s1->uy - 3 * s1->ny);
    EXPECT_TRUE(geo.contains(sillSide)) << sillSide.toStdString();
    const QString under = lineAt(2, c1x - 3, c1y - 3, c1x + 3, c1y - 3);
    EXPECT_TRUE(geo.contains(under)) << under.toStdString();
    ASSERT_EQ(SheetLayoutTable(8, 6), 1);
    const KzElements roof = KzRoofLoad(tp.dataPath() + code + QStringLiteral(".K4"), floors, module);
    const std::optional<Member> b1 = firstMember(roof, 1, 8, 1);
    ASSERT_TRUE(b1);
    const QString beamSide =
        lineAt(8, b1->p1x - 3 * b1->nx, b1->p1y - 3 * b1->ny, b1->p2x - 3 * b1->nx, b1->p2y - 3 * b1->ny);
    EXPECT_TRUE(geo.contains(beamSide)) << beamSide.toStdString();
    const double r1x = (cols.at(1, first, 1) - SheetLayoutTable(8, 9)) / 10.0;
    const double r1y = (cols.at(1, first, 2) - SheetLayoutTable(8, 11)) / 10.0;
    const QString underRoof = lineAt(8, r1x - 3, r1y - 3, r1x + 3, r1y - 3);
    EXPECT_TRUE(geo.contains(underRoof)) << underRoof.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.size();

    // SXF of the same work file.
    ctx.work.commit(work);
    p.format = 3;
    p.defaultName = KzDxfDefaultName(code, 3);
    const QString sfc = tp.path() + p.defaultName;
    KzDxfWrite(work, sfc, p);
    const QStringList s = testing_support::ReadAll(sfc).isEmpty() ? QStringList() : kz_sheet_test::Lines(sfc);
    ASSERT_GT(s.size(), 20);
    EXPECT_EQ(s[0], QStringLiteral("ISO-10303-21;"));
    EXPECT_EQ(s[4], QStringLiteral("FILE_NAME('") + code + QStringLiteral("K.SFC',"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^    '(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-20[0-9][0-9]T"
                                                  "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]',$"))
                    .match(s[5])
                    .hasMatch())
        << s[5].toStdString();
    EXPECT_EQ(s.last(), QStringLiteral("END-ISO-10303-21;"));
    EXPECT_EQ(s[s.size() - 2], QStringLiteral("ENDSEC;"));
    // One feature per drawn record less the repeats, numbered from 360 after
    // the 35 definitions, then the nine closing features.
    int drawn = 0;
    for (const auto& r : shared::dxf::ReadWork(workBytes, true)) drawn += r.kind >= 1 && r.kind <= 8;
    const QStringList features = s.filter(QRegularExpression(QStringLiteral("^#[0-9]+ = ")));
    ASSERT_EQ(features.size(), 35 + drawn + 9);
    EXPECT_TRUE(features[35].startsWith(QStringLiteral("#360 = "))) << features[35].toStdString();
    EXPECT_TRUE(features[35 + drawn].startsWith(QStringLiteral("#%1 = drawing_sheet_feature(\\'sheet\\','3',")
                                                    .arg(360 + 10 * drawn)))
        << features[35 + drawn].toStdString();
    // The features' texts in Shift_JIS.
    EXPECT_TRUE(testing_support::ReadAll(sfc).contains(base::ToSjis(QStringLiteral("縮尺１／２００，３０度"))));
    base::SetReporter({});
    ResetStartState();
    InitTables();
}

}  // namespace

// The house of a new user, and a projgen house entered in the user's shape:
// walls drawn through their door, plain columns stored as the plan input
// stores them (a point, sizes 0).
TEST(KzDxfHouse, HousesWrittenAsDxfAndSxf) {
    const House houses[] = {
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", 1},
        {"tools/projgen/houses/wc_hall.txt", "WCHAL1", 8},
    };
    for (const House& h : houses) ExportHouse(h);
}
