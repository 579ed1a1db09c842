// The floor plans of the new-user house (design/shell/tests/fixtures/
// new_user_house, entered by clicks) through the DXF/SXF run as the layout
// window prepares them, read back by outside readers: ezdxf for the DXF and
// the independent ".sfc" reader for the SXF.
#include "design/dxfout/plan/plan_dxf.h"

#include "base/testing/test_support.h"
#include "design/dxfout/std_convert.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace design::plan {
namespace {

struct Post {
    QString kind;  // plain, square, half-v, half-h
    double x = 0, y = 0;
};

class PlanDxfNewUserHouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
        ResetStartState();
        ResetDesignModel();
        FolderList(1) = tp.dataPath();
        ProjectCode = QStringLiteral("HOUSE1");
        ModuleSize = 1820;
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        // What the layout window does before the run: the plan loaded, the
        // output copy prepared, the sheet table filled from the files.
        DrawingKind = 0;
        ZumenLoad();
        StdWallPrep();
        base::Trap trap;
        ASSERT_TRUE(FillSheetTable(FolderList(1), ProjectCode, ModuleSize, trap));
        // Floor 1 on the left of the A3 sheet, floor 2 on the right, at 1/100.
        for (int f = 1; f <= 2; ++f) {
            SheetLayoutTable(f, 1) = f == 1 ? 150 : 330;
            SheetLayoutTable(f, 2) = 100;
            SheetLayoutTable(f, 6) = 1;
            SheetLayoutTable(f, 7) = 2;
        }
    }
    void TearDown() override {
        base::SetReporter({});
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ResetDesignModel();
    }

    // The file written from the floors in `style`: DXF or SXF.
    QString Write(int style, bool sxf) {
        shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
        StdDxfBody(w, style, 0);
        const QString work = tp.file(QStringLiteral("DXF.DUM"));
        const QString path = tp.file(sxf ? QStringLiteral("HOUSE1M.SFC") : QStringLiteral("HOUSE1M.DXF"));
        w.commit(work);
        StdOutputParams p;
        p.format = sxf ? 3 : 1;
        p.paper = 3;
        p.defaultName = sxf ? QStringLiteral("HOUSE1M.SFC") : QStringLiteral("HOUSE1M.DXF");
        p.stamp = QDateTime(QDate(2026, 12, 17), QTime(21, 8, 7));
        StdDxfWrite(work, path, p);
        return path;
    }

    // The posts an outside reader finds in the file: boxes of the wall
    // thickness (a square, halved for a half column) drawn by four lines.
    static std::vector<Post> Posts(const QString& path, double side) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/find_posts.py")), path,
                  QString::number(side, 'g', 12)});
        EXPECT_TRUE(py.waitForFinished(60000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        std::vector<Post> out;
        for (const QString& l : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = l.split(u' ');
            if (f.size() == 3 && f[0] != QStringLiteral("lines")) out.push_back({f[0], f[1].toDouble(), f[2].toDouble()});
        }
        return out;
    }

    // The columns the plan input stored on floor f: kind 3 (plain) and 9, 10
    // (half), with the sizes of fields 6 and 7 left 0.
    static std::vector<std::array<int, 3>> StoredPosts(int f) {
        std::vector<std::array<int, 3>> out;
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int kind = OutputPlanTable(5, f, e) % 100;
            if (kind == 3 || kind == 9 || kind == 10)
                out.push_back({kind, OutputPlanTable(1, f, e), OutputPlanTable(2, f, e)});
        }
        return out;
    }

    testing_support::TempProgramFolder tp;
    QList<int> errors;
};

// Every post of both floors is in the DXF and in the SXF, where it stands in
// the plan: a plain column as a square of the wall thickness with both
// diagonals (filled in the 塗潰 style), a half column as a box half as wide
// across its direction, centred on the column's canvas point.
TEST_F(PlanDxfNewUserHouse, EveryPostOfBothFloorsIsWritten) {
    // The posts as the plan input stored them: 13 on floor 1, 6 on floor 2,
    // every one without a size.
    const auto one = StoredPosts(1), two = StoredPosts(2);
    ASSERT_EQ(one.size(), 13u);
    ASSERT_EQ(two.size(), 6u);
    for (int f = 1; f <= 2; ++f)
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int kind = OutputPlanTable(5, f, e) % 100;
            if (kind == 3 || kind == 9 || kind == 10) {
                EXPECT_EQ(OutputPlanTable(6, f, e), 0);
                EXPECT_EQ(OutputPlanTable(7, f, e), 0);
            }
        }
    // The wall thickness 2h in canvas units, times the floor's scale, in
    // hundredths of a millimetre of paper (the DXF's unit), in millimetres
    // for the SXF.
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, ModuleSize, ProjectSettings(8));
    ASSERT_EQ(DxfFloorFrameOf(2, 3, ModuleSize, ProjectSettings(8)).f, fr.f);
    const double side = 10 * 2 * fr.h * fr.f;
    for (const int style : {1, 3}) {
        for (const bool sxf : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << style << (sxf ? " SXF" : " DXF"));
            const double unitSide = sxf ? side / 100 : side;
            const std::vector<Post> found = Posts(Write(style, sxf), unitSide);
            // Sheet point of a plan point (tenths) of floor f, in the file's unit.
            // A half column stands on the whole canvas unit nearest to its point.
            const auto at = [&](int f, int x, int y, bool whole) {
                const DxfFloorFrame ff = DxfFloorFrameOf(f, 3, ModuleSize, ProjectSettings(8));
                const auto canvas = [&](double v) { return whole ? std::nearbyint(v / 10) : v / 10; };
                const double X = 10 * ff.X(canvas(x - ff.xmin)) - 19500;
                const double Y = 10 * ff.Y(canvas(y - ff.ymin)) - 13600;
                return sxf ? std::array<double, 2>{(X + 19500) / 100, (Y + 13600) / 100} : std::array<double, 2>{X, Y};
            };
            int matched = 0;
            for (int f = 1; f <= 2; ++f)
                for (const auto& [kind, x, y] : f == 1 ? one : two) {
                    const auto p = at(f, x, y, kind != 3);
                    const QString want = kind == 9    ? QStringLiteral("half-v")
                                         : kind == 10 ? QStringLiteral("half-h")
                                         : style == 3 ? QStringLiteral("square")
                                                      : QStringLiteral("plain");
                    int hits = 0;
                    for (const Post& q : found)
                        if (q.kind == want && std::fabs(q.x - p[0]) < unitSide / 10 && std::fabs(q.y - p[1]) < unitSide / 10)
                            ++hits;
                    EXPECT_EQ(hits, 1) << "floor " << f << " kind " << kind << " at " << x << "," << y;
                    matched += hits;
                }
            EXPECT_EQ(matched, 19);
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The walls of the new-user house were drawn from corner to corner and the
// doors and windows placed on them afterwards. In every wall style no wall
// line of the DXF runs across an opening: a line lying in the wall's band
// that reaches past both ends of an opening would be the wall drawn through it.
TEST_F(PlanDxfNewUserHouse, NoWallLineCrossesAnOpening) {
    struct Opening {
        int f;
        double ax, ay, bx, by;  // sheet ends, DXF units
    };
    std::vector<Opening> openings;
    double band = 0;  // half the wall thickness on the sheet, DXF units
    for (int f = 1; f <= 2; ++f) {
        const DxfFloorFrame ff = DxfFloorFrameOf(f, 3, ModuleSize, ProjectSettings(8));
        band = 10 * ff.h * ff.f;
        const auto X = [&](int x) { return 10 * ff.X((x - ff.xmin) / 10.0) - 19500; };
        const auto Y = [&](int y) { return 10 * ff.Y((y - ff.ymin) / 10.0) - 13600; };
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int kind = OutputPlanTable(5, f, e) % 100;
            if (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)
                openings.push_back({f, X(OutputPlanTable(1, f, e)), Y(OutputPlanTable(2, f, e)),
                                    X(OutputPlanTable(3, f, e)), Y(OutputPlanTable(4, f, e))});
        }
    }
    // Floor 1 has the sliding window (with its inner shoji), the hinged door
    // and the entrance door, floor 2 its three windows.
    const auto on = [&](int f) { return std::count_if(openings.begin(), openings.end(), [&](const Opening& o) { return o.f == f; }); };
    ASSERT_GE(on(1), 3);
    ASSERT_EQ(on(2), 3);
    for (const int style : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), Write(style, false)});
        ASSERT_TRUE(py.waitForFinished(60000));
        ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 100);
        int near = 0;
        for (const Opening& o : openings) {
            const double L = std::hypot(o.bx - o.ax, o.by - o.ay);
            ASSERT_GT(L, 0);
            const double ux = (o.bx - o.ax) / L, uy = (o.by - o.ay) / L;
            const auto along = [&](double x, double y) { return (x - o.ax) * ux + (y - o.ay) * uy; };
            const auto off = [&](double x, double y) { return std::fabs(-(x - o.ax) * uy + (y - o.ay) * ux); };
            for (const QString& l : lines) {
                const QStringList v = l.split(u' ');
                const double x1 = v[3].toDouble(), y1 = v[4].toDouble(), x2 = v[5].toDouble(), y2 = v[6].toDouble();
                if (off(x1, y1) > band * 1.05 || off(x2, y2) > band * 1.05) continue;
                const double s1 = along(x1, y1), s2 = along(x2, y2);
                if (std::max(s1, s2) < 0 || std::min(s1, s2) > L) continue;
                ++near;
                EXPECT_FALSE(std::min(s1, s2) < -band / 2 && std::max(s1, s2) > L + band / 2)
                    << "floor " << o.f << " opening " << o.ax << "," << o.ay << " - " << o.bx << "," << o.by
                    << " crossed by " << l.toStdString();
            }
        }
        EXPECT_GT(near, 6 * 2);  // the openings' own figures are there
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The SXF file of the floors is dated month first, on the 24-hour clock.
TEST_F(PlanDxfNewUserHouse, TheSfcIsDatedMonthFirst) {
    const QStringList lines =
        QString::fromLatin1(testing_support::ReadAll(Write(1, true))).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[4], QStringLiteral("FILE_NAME('HOUSE1M.SFC',"));
    EXPECT_EQ(lines[5], QStringLiteral("    '12-17-2026T21:08:07',"));
}

// The site plan of the new-user house (a box of 6720 x 4800 tenths, four
// edge lengths, no diagonal, no north mark) placed at (150, 100) on A3 at
// 1/100: f = 1820 / 2000 x 4.16667 / 2 = 1.89583485, x0 = 100, y0 = 2500,
// extent origin (-2080, 870). The boundary's sheet points are taken in double
// precision (only the relative canvas values are single), the length texts'
// ends in single precision.
TEST_F(PlanDxfNewUserHouse, SitePlanValuesAsWorkedByHand) {
    SheetLayoutTable(17, 1) = 150, SheetLayoutTable(17, 2) = 100;
    SheetLayoutTable(17, 6) = 1, SheetLayoutTable(17, 7) = 2;
    ASSERT_EQ(SheetLayoutTable(17, 9), -2080);
    ASSERT_EQ(SheetLayoutTable(17, 11), 870);
    const auto site = SiteFileRead(FolderList(1) + QStringLiteral("HOUSE1.M8"));
    ASSERT_TRUE(site);
    const SheetPlacement sp = SheetPlacement::Of(17, 3, ModuleSize);
    shared::dxf::WorkWriter w(sp.sheet);
    base::Trap trap;
    SiteConvert(w, *site, sp, trap);
    const auto r = shared::dxf::ReadWork(w.bytes());
    ASSERT_EQ(r.size(), 8u + 4u + 1u);
    // Vertex 2 at canvas (672, 0): X = 100 + 672 f = 1374.0010192, written
    // 13740.010192 - 19500; vertex 3 at (672, 480): Y = 2500 - 480 f = 1589.999272.
    const double X2 = -5759.989808, Y3 = 2299.99272;
    const std::array<double, 4> lines[4] = {
        {-18500, 11400, X2, 11400}, {X2, 11400, X2, Y3}, {X2, Y3, -18500, Y3}, {-18500, Y3, -18500, 11400}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const shared::dxf::WorkRecord& line = r[2 * i];
        EXPECT_EQ(line.kind, 1);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(line.v[k], lines[i][k], 1e-7);
        // The circle at the end vertex, on whole sheet units, radius 70.
        const shared::dxf::WorkRecord& circle = r[2 * i + 1];
        EXPECT_EQ(circle.kind, 4);
        EXPECT_DOUBLE_EQ(circle.v[0], lines[i][2] < -10000 ? -18500 : -5760);
        EXPECT_DOUBLE_EQ(circle.v[1], lines[i][3] > 10000 ? 11400 : 2300);
        EXPECT_DOUBLE_EQ(circle.v[2], 70);
    }
    // The first edge's length 12740 (12 x 1000 + 740): angle 0, centred on
    // the midpoint (336, 0) by h = toInt(5 / 2 x 14) = 35 and lifted 5.
    const shared::dxf::WorkRecord& text = r[8];
    EXPECT_EQ(text.kind, 6);
    EXPECT_EQ(text.text, QStringLiteral("12740"));
    EXPECT_NEAR(text.v[0], -12479.994837659, 1e-6);
    EXPECT_NEAR(text.v[1], 11450.000928756, 1e-6);
    EXPECT_DOUBLE_EQ(text.v[2], 0);
    EXPECT_DOUBLE_EQ(text.v[3], 275);
    EXPECT_EQ(r.back().kind, 7);
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace design::plan

namespace design::plan {
namespace {

// The floor-1 plan of a house description written as DXF in `style` at 1/100
// on an A3 sheet, as the layout window prepares it, and its LINE entities as
// ezdxf reads them back, sorted.
QStringList ObliqueHouseLines(const QByteArray& text, const QString& code, int style) {
    testing_support::TempProgramFolder tp;
    testing_support::WriteAll(tp.file(QStringLiteral("house.txt")), text);
    projgen::GenerateProject(tp.file(QStringLiteral("house.txt")), tp.dataPath());
    ResetStartState();
    ResetDesignModel();
    FolderList(1) = tp.dataPath();
    ProjectCode = code;
    ModuleSize = 1820;
    PlotCommandSet = {};
    PlotCommandSet.paper = 3;
    QList<int> errors;
    base::SetReporter([&errors](int n) {
        errors.append(n);
        return base::TrapAnswer::Leave;
    });
    DrawingKind = 0;
    ZumenLoad();
    StdWallPrep();
    base::Trap trap;
    EXPECT_TRUE(FillSheetTable(FolderList(1), ProjectCode, ModuleSize, trap));
    SheetLayoutTable(1, 1) = 200;
    SheetLayoutTable(1, 2) = 100;
    SheetLayoutTable(1, 6) = 1;
    SheetLayoutTable(1, 7) = 2;
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    StdDxfBody(w, style, 0);
    const QString work = tp.file(QStringLiteral("DXF.DUM")), path = tp.file(code + QStringLiteral("M.DXF"));
    w.commit(work);
    StdOutputParams p;
    p.format = 1;
    p.paper = 3;
    p.defaultName = code + QStringLiteral("M.DXF");
    p.stamp = QDateTime(QDate(2026, 12, 17), QTime(21, 8, 7));
    StdDxfWrite(work, path, p);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), path});
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    base::SetReporter({});
    SheetLayoutTable.clear();
    PlotCommandSet = {};
    ResetDesignModel();
    EXPECT_TRUE(errors.isEmpty());
    return lines;
}

// tools/projgen/houses/oblique_corner.txt: the corner cut at 45 degrees by
// a wall drawn whole through the window on it. The window's ends meet no wall
// end, so the output's wall pre-pass lengthens it by half a wall (25) at each
// end, 18 in x and in y along the cut: to (3102, 2658) - (3618, 2142). In
// every wall style the plan DXF holds the lines of oblique_corner_split.txt
// with the cut split at those points instead (where the window's ends meet
// the wall pieces' and stay): the cut's wall lines stop at the window, and
// nothing closes them across it.
TEST(PlanDxfObliqueWall, DrawnThroughItsWindowAsTheWallSplitAtIt) {
    const QByteArray through =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner.txt")));
    QByteArray split = testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner_split.txt")));
    for (const auto& [from, to] : {std::pair{"wall 3840 1920 3600 2160", "wall 3840 1920 3618 2142"},
                                   std::pair{"wall 3120 2640 2880 2880", "wall 3102 2658 2880 2880"},
                                   std::pair{"plan 3120 2640 3600 2160", "plan 3102 2658 3618 2142"}}) {
        ASSERT_TRUE(split.contains(from)) << from;
        split.replace(from, to);
    }
    for (const int style : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        const QStringList a = ObliqueHouseLines(through, QStringLiteral("OBLQ01"), style);
        const QStringList b = ObliqueHouseLines(split, QStringLiteral("OBLQ02"), style);
        ASSERT_GT(a.size(), 20);
        for (const QString& l : a)
            if (!b.contains(l)) ADD_FAILURE() << "drawn through only: " << l.toStdString();
        for (const QString& l : b)
            if (!a.contains(l)) ADD_FAILURE() << "split only: " << l.toStdString();
    }
}

}  // namespace
}  // namespace design::plan
