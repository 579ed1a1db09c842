// The electrical and plumbing drawings as work records, on the hand-made
// equipment project of the paper bodies: every DXF line of a landscape sheet
// lies on a segment of the paper plot of the same sheet within one plotter
// unit, a portrait row is not turned, and the DXF file of both sheets is read
// by ezdxf with every point on the sheet.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "shared/env_settings.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
using shared::dxf::WorkRecord;

namespace {

struct Segment {
    double x1, y1, x2, y2;
};

// The pen-down segments of an HP-GL "PLOTOUT.GL" ("PD x1,y1,x2,y2;").
std::vector<Segment> PlotSegments(const QString& path) {
    std::vector<Segment> s;
    const QRegularExpression pd(QStringLiteral("^PD ?(-?[\\d.]+) ?, ?(-?[\\d.]+) ?, ?(-?[\\d.]+) ?, ?(-?[\\d.]+) ?;$"));
    for (const QByteArray& raw : testing_support::ReadAll(path).split('\n')) {
        const auto m = pd.match(QString::fromLatin1(raw.trimmed()));
        if (m.hasMatch()) s.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                       m.captured(4).toDouble()});
    }
    return s;
}

class KzDxfSetubiFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        InstallPlotBodies();
        InstallDxfConverters();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("EQUIP");
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode,
                                         QStringLiteral("structure/output/plot_bodies/tests/fixtures/"),
                                         {"M1", "M2", "K5", "K6"});
        KozoPlanRead();
        SheetLayoutTable.clear();
        base::Trap trap;
        ASSERT_TRUE(KzScanDrawings(tp.dataPath(), ProjectCode, ModuleSize, trap));
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        base::SetReporter({});
    }
    void place(int slot, int orientation, int x, int y) {
        SheetLayoutTable(slot, 1) = int16_t(x);
        SheetLayoutTable(slot, 2) = int16_t(y);
        SheetLayoutTable(slot, 3) = int16_t(orientation);
        SheetLayoutTable(slot, 6) = 1;
        SheetLayoutTable(slot, 7) = 2;
    }
    std::vector<WorkRecord> convert(KzDxfContext& ctx) {
        base::Trap trap;
        EXPECT_TRUE(KzDxfPass(ctx, trap));
        return shared::dxf::ReadWork(ctx.work.bytes(), false);
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
};

}  // namespace

TEST_F(KzDxfSetubiFiles, EveryLineLiesOnASegmentOfThePaperPlot) {
    ASSERT_EQ(SheetLayoutTable(13, 8), 1);
    ASSERT_EQ(SheetLayoutTable(18, 8), 1);
    for (int slot : {13, 18}) {
        SheetLayoutTable(13, 6) = SheetLayoutTable(18, 6) = 0;
        place(slot, 1, 150, 250);
        shared::plot::PlotSettings s;
        s.paper = 3;
        s.commandSet = 2;
        KzPlotContext pc(s, tp.dataPath(), ProjectCode, ModuleSize, 1);
        base::Trap trap;
        const QString gl = tp.file("PLOTOUT.GL");
        ASSERT_TRUE(KzPlotPass(pc, gl, trap));
        const std::vector<Segment> plot = PlotSegments(gl);
        ASSERT_GT(plot.size(), 50u);

        KzDxfContext ctx(3, ModuleSize, 1, tp.dataPath(), ProjectCode);
        const auto records = convert(ctx);
        EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
        int lines = 0, arcs = 0, texts = 0, missed = 0;
        for (const WorkRecord& r : records) {
            if (r.kind == 5 || r.kind == 4) ++arcs;
            if (r.kind == 6 || r.kind == 7) ++texts;
            if (r.kind < 1 || r.kind > 3) continue;
            ++lines;
            const double ax = (r.v[0] + 19500) / 10, ay = (r.v[1] + 13600) / 10;
            const double bx = (r.v[2] + 19500) / 10, by = (r.v[3] + 13600) / 10;
            const auto near = [](double x, double y, double px, double py) {
                return std::fabs(x - px) <= 1.0001 && std::fabs(y - py) <= 1.0001;
            };
            const bool found = std::any_of(plot.begin(), plot.end(), [&](const Segment& p) {
                return (near(ax, ay, p.x1, p.y1) && near(bx, by, p.x2, p.y2)) ||
                       (near(ax, ay, p.x2, p.y2) && near(bx, by, p.x1, p.y1));
            });
            if (!found) {
                ++missed;
                ADD_FAILURE() << slot << ": " << ax << "," << ay << " - " << bx << "," << by;
                if (missed > 5) break;
            }
        }
        EXPECT_GT(lines, 50) << slot;
        EXPECT_GT(arcs, 0) << slot;
        EXPECT_GT(texts, 0) << slot;
        EXPECT_EQ(missed, 0) << slot;
        // The equipment table goes back empty; the drawing files stay.
        EXPECT_TRUE(ctx.equipment.floors[1].empty());
        EXPECT_TRUE(QFile::exists(tp.dataPath() + "EQUIP.K5"));
    }
}

TEST_F(KzDxfSetubiFiles, APortraitRowIsNotTurnedAndTheFileReadsWithEzdxf) {
    place(13, 1, 150, 250);
    KzDxfContext upright(3, ModuleSize, 1, tp.dataPath(), ProjectCode);
    const auto a = convert(upright);
    SheetLayoutTable(13, 3) = 2;
    KzDxfContext portrait(3, ModuleSize, 1, tp.dataPath(), ProjectCode);
    const auto b = convert(portrait);
    EXPECT_EQ(upright.work.text(), portrait.work.text());
    ASSERT_FALSE(a.empty());

    place(18, 1, 330, 250);  // upright: in DXF a portrait row is not turned
    KzDxfContext both(3, ModuleSize, 1, tp.dataPath(), ProjectCode);
    base::Trap trap;
    ASSERT_TRUE(KzDxfPass(both, trap));
    const QString work = tp.file("DXF.DUM");
    both.work.commit(work);
    const QString dxf = tp.file("EQUIP_K.DXF");
    KzDxfWrite(work, dxf, {1, 3, 1, QStringLiteral("EQUIP_K.DXF")});
    const QString golden =
        testing_support::SourceFile(QStringLiteral("structure/output/dxf/tests/fixtures/equip_a3.dxf"));
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, testing_support::ReadAll(dxf));
    EXPECT_EQ(testing_support::ReadAll(dxf), testing_support::ReadAll(golden));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QStringLiteral("shared/dxf/tests/check_dxf.py")), dxf});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList o = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(o.contains(QStringLiteral("audit 0"))) << o.join(u'\n').toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("outside 0"))) << o.join(u'\n').toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("fitzero 0")));
    EXPECT_FALSE(o.filter(QStringLiteral("count ARC 1 ")).isEmpty()) << o.join(u'\n').toStdString();
    // Coordinates worked by hand, read back by ezdxf. Both rows at scale code
    // 2: step 1820 / 2000 × 4.16667 / 2 = 1.8958348; A3 margins 10 and 5, so
    // the electrical row at (150, 250) has its origin at (100, 1000) and the
    // plumbing row at (330, 250) at (1900, 1000), tenths of a millimetre; the
    // drawings' extents start at (0, 0). The wiring line (kind 12) from
    // (300, 2000) to (1100, 2000), 30 to 110 drawing units across at 200
    // down: X = 30 × 1.8958348 + 100 = 156.875 and 308.5418, Y = 1000 −
    // 379.167 = 620.833; written as 10 X − 19500 and 10 Y − 13600.
    QProcess lp;
    lp.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/output/dxf/tests/dxf_lines.py")), dxf});
    ASSERT_TRUE(lp.waitForFinished(30000));
    EXPECT_EQ(lp.exitCode(), 0) << lp.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(lp.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("line -17931.250 -7391.670 -16414.582 -7391.670")));
    // The plumbing drawing's line of the same kind and place, 1800 tenths further right.
    EXPECT_TRUE(lines.contains(QStringLiteral("line 68.750 -7391.670 1585.418 -7391.670")));
    // The waist wall (kind 8, x 0, y 600 .. 1200): both face lines dotted,
    // as on paper. Half wall 96 / 1820 x 105 / 2 = 2.76923 drawing units,
    // 5.25 tenths on the sheet: X = 100 -+ 5.25, written -18552.5 and
    // -18447.5; each runs from y 60 + 2.76923 to 120 - 2.76923 drawing
    // units, Y = 1000 - 62.769 x 1.8958348 = 881.0 and 777.75.
    QProcess lt;
    lt.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/output/dxf/tests/dxf_lines.py")), dxf,
              QStringLiteral("linetypes")});
    ASSERT_TRUE(lt.waitForFinished(30000));
    const QStringList types = QString::fromUtf8(lt.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const char* face : {"-18552.500", "-18447.500"})
        EXPECT_TRUE(types.contains(QStringLiteral("linetype %1 -4790.001 %1 -5822.502 DOT").arg(QLatin1String(face))))
            << face << "\n" << types.filter(QStringLiteral("linetype -185")).join(u'\n').toStdString();
    // The same sheet as SXF on white: numbering, comment frames and closing features.
    both.work.commit(work);
    const QString sfc = tp.file("EQUIP_K.SFC");
    KzDxfWrite(work, sfc, {3, 3, 2, QStringLiteral("EQUIP_K.SFC")});
    QProcess rd;
    rd.start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QStringLiteral("shared/sxf/tests/check_sfc.py")), sfc});
    ASSERT_TRUE(rd.waitForFinished(30000));
    const QStringList s = QString::fromUtf8(rd.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(s.contains(QStringLiteral("ok"))) << s.join(u'\n').toStdString();
    EXPECT_FALSE(s.filter(QStringLiteral("count arc_feature ")).isEmpty());
    EXPECT_TRUE(s.contains(QStringLiteral("count sfig_locate_feature 4")));
    // The waist wall's face lines in the SXF of the electrical sheet, in mm
    // from the sheet's corner: x (-18552.5 + 19500) / 100 = 9.475 and 10.525,
    // y 88.1 to 77.775; both of the dotted line kind (line type 18), as the
    // sheet's other dotted lines.
    const QRegularExpression face(QStringLiteral(
        "line_feature\\('1','(\\d+)','(\\d+)','\\d+',' ?([\\d.]+)',' ?([\\d.]+)',' ?([\\d.]+)',' ?([\\d.]+)'\\)"));
    QStringList faceTypes;
    for (const QString& line : kz_sheet_test::Lines(sfc)) {
        const QRegularExpressionMatch m = face.match(line);
        if (!m.hasMatch()) continue;
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        const double x2 = m.captured(5).toDouble(), y2 = m.captured(6).toDouble();
        for (const double x : {9.475, 10.525})
            if (std::fabs(x1 - x) < 1e-3 && std::fabs(x2 - x) < 1e-3 && std::fabs(y1 - 88.1) < 1e-3 &&
                std::fabs(y2 - 77.775) < 1e-3)
                faceTypes << m.captured(1) + u'/' + m.captured(2);
    }
    EXPECT_EQ(faceTypes.join(u' ').toStdString(), "6/18 6/18");
    EXPECT_TRUE(errors.isEmpty());
}
