// The roof lines over the floor plan on paper and in DXF where two lean-tos
// turn a corner of the storey above on a hip: the roof plan's records of
// tools/projgen/houses/lean_to_step.txt (a south lean-to over x -480 ..
// 5280, y -480 .. 960, its level high edge 4092 mm at y 960 running on past
// floor 2's corners at x 960 and 3840 over a west and an east lean-to whose
// verges rise under it along y 960 from eaves at 3000 mm). The roof turns
// each corner on a hip from floor 2's corner down to the eaves' corner, as
// the screen's roof plan, the elevations and 3D show it: the plot and the
// DXF draw each hip and no line along the seams. The DXF is read back by
// ezdxf.
#include "design/dxfout/plan/plan_dxf.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_passes.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace design::plan {
namespace {

int16_t Code(int mm) { return int16_t(std::lround(6150.0 - mm * 960.0 / 1820)); }

// The roof plan's records: x1 y1 mm, x2 y2 mm, kind, face; floor 1.
void StoreLeanTos() {
    const int r[][8] = {
        {-480, -480, 3000, 5280, -480, 3000, 1, 1}, {5280, -480, 3000, 5280, 960, 4092, 2, 1},
        {5280, 960, 4092, -480, 960, 4092, 3, 1},   {-480, 960, 4092, -480, -480, 3000, 2, 1},
        {-480, 960, 3000, 960, 960, 4092, 2, 2},    {960, 960, 4092, 960, 3360, 4092, 6, 2},
        {960, 3360, 4092, -480, 3360, 3000, 2, 2},  {-480, 3360, 3000, -480, 960, 3000, 1, 2},
        {5280, 960, 3000, 5280, 3360, 3000, 1, 3},  {5280, 3360, 3000, 3840, 3360, 4092, 2, 3},
        {3840, 3360, 4092, 3840, 960, 4092, 6, 3},  {3840, 960, 4092, 5280, 960, 3000, 2, 3},
    };
    ShapeRoofTables(40, 10);
    int n = 1;
    for (const auto& v : r) {
        const int16_t f[9] = {int16_t(v[0]), int16_t(v[1]), Code(v[2]), int16_t(v[3]), int16_t(v[4]), Code(v[5]),
                              int16_t(v[6] + 100 * v[7]), 1, 3500};
        for (int k = 0; k < 9; ++k) RoofPlanData.lines(1, k + 1, n) = f[k];
        ++n;
    }
    RoofPlanNext(1, 1, 1) = int16_t(n);
}

struct Seg {
    double x1, y1, x2, y2;  // plan units
};

// Whether the lines drawn hold each hip and none along the seams.
void ExpectTheHipsAndNoSeam(const std::vector<Seg>& lines, double tolerance) {
    const auto drawn = [&](double ax, double ay, double bx, double by) {
        for (const Seg& s : lines)
            if ((std::hypot(s.x1 - ax, s.y1 - ay) < tolerance && std::hypot(s.x2 - bx, s.y2 - by) < tolerance) ||
                (std::hypot(s.x1 - bx, s.y1 - by) < tolerance && std::hypot(s.x2 - ax, s.y2 - ay) < tolerance))
                return true;
        return false;
    };
    EXPECT_TRUE(drawn(960, 960, -480, -480)) << "the west hip";
    EXPECT_TRUE(drawn(3840, 960, 5280, -480)) << "the east hip";
    for (const Seg& s : lines) {
        if (std::abs(s.y1 - 960) > tolerance || std::abs(s.y2 - 960) > tolerance) continue;
        const double lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
        EXPECT_FALSE(lo < 960 - 12 && hi > -480 + 12) << "a line along the west seam: " << lo << " .. " << hi;
        EXPECT_FALSE(lo < 5280 - 12 && hi > 3840 + 12) << "a line along the east seam: " << lo << " .. " << hi;
    }
}

class RoofOverThePlan : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
        StoreLeanTos();
    }
    void TearDown() override {
        base::SetReporter({});
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ResetDesignModel();
    }
};

// On paper: the floor's dotted roof lines, plotted at tenths of a canvas
// unit from the sheet's corner (x / 10, 1000 - y / 10).
TEST_F(RoofOverThePlan, ThePlotDrawsTheHipsAndNoSeam) {
    PlanXform xf;
    xf.o = 1, xf.s = 2, xf.k = 1, xf.xoff = 0, xf.yoff = 1000, xf.W = 50;
    const QStringList out = design::testing::PlotLines({3, 2, 2, 1}, [&](shared::plot::PlotFile& f) {
        PlanPlotter p(f, xf);
        base::Trap trap;
        RoofPass(f, p, PlanGeom{}, 1, trap);
    });
    std::vector<Seg> lines;
    static const QRegularExpression pd(QStringLiteral(R"(^PD\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*;$)"));
    for (const QString& l : out) {
        const QRegularExpressionMatch m = pd.match(l);
        if (!m.hasMatch()) continue;
        lines.push_back({m.captured(1).toDouble() * 10, (1000 - m.captured(2).toDouble()) * 10,
                         m.captured(3).toDouble() * 10, (1000 - m.captured(4).toDouble()) * 10});
    }
    ASSERT_FALSE(lines.empty()) << out.join(u'\n').toStdString();
    ExpectTheHipsAndNoSeam(lines, 12);
    if (::testing::Test::HasFailure()) ADD_FAILURE() << out.join(u'\n').toStdString();
    // The records stay as entered.
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 13);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 5), 202);
}

// In DXF: floor 1 at 1/100 on A3, its roof lines on, read back by ezdxf.
TEST_F(RoofOverThePlan, TheDxfDrawsTheHipsAndNoSeam) {
    testing_support::TempProgramFolder tmp;
    SheetLayoutTable(1, 1) = 200, SheetLayoutTable(1, 2) = 150, SheetLayoutTable(1, 3) = 1;
    SheetLayoutTable(1, 6) = 1, SheetLayoutTable(1, 7) = 2;
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    StdDxfBody(w, 1, 1);
    const QString work = tmp.file(QStringLiteral("DXF.DUM")), path = tmp.file(QStringLiteral("PLAN.DXF"));
    w.commit(work);
    StdDxfWrite(work, path, {1, 3, 1, QStringLiteral("ABC___M.DXF")});
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), path});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // Back from the sheet (hundredths of a millimetre about the A3 sheet's
    // centre) to plan units.
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const auto x = [&](double X) { return ((X + 19500) / 10 - fr.x0) / fr.f * 10 + fr.xmin; };
    const auto y = [&](double Y) { return (fr.y0 - (Y + 13600) / 10) / fr.f * 10 + fr.ymin; };
    std::vector<Seg> lines;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 7) << line.toStdString();
        lines.push_back({x(f[3].toDouble()), y(f[4].toDouble()), x(f[5].toDouble()), y(f[6].toDouble())});
    }
    ASSERT_FALSE(lines.empty());
    ExpectTheHipsAndNoSeam(lines, 12);
}

}  // namespace
}  // namespace design::plan
