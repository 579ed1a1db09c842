// Reinforced-concrete columns on the plan sheet, entered with the palette's
// column tools at corners of the new-user house: with "白抜" walls each
// column outline opens where a wall of the corner runs into it, with the
// other styles it is drawn whole. The expected pieces and arcs are worked
// by hand from the stored walls (module 1820, walls 105 mm: a half wall h of
// 28 tenths) and mapped onto the sheet with the floor's transform.
#include "design/output/plan/plan_plot.h"

#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "design/testing/plan_input_column.h"

#include <gtest/gtest.h>

#include <cmath>

namespace design::plan {
namespace {

using shared::plot::PlotFile;
using shared::plot::PlotSettings;

const PlotSettings Hp{3, 2, 2, 1};

// Tool 18 "ＲＣ柱": the width (x) goes in the box "横", the depth in "縦".
int EnterRcRect(float x, float y, int wideMm, int deepMm) {
    FormHeim palette;
    palette.Text1[1]->setText(QString::number(wideMm));
    palette.Text1[0]->setText(QString::number(deepMm));
    const int before = PlanElementNext(1, CurrentFloor);
    PickState.pickStep = static_cast<int16_t>(design::testing::SetPicks(18, 5, {{x, y}}));
    HeimInput();
    return PlanElementNext(1, CurrentFloor) > before ? before : 0;
}

// Whether `want` stands in `lines` as one unbroken run.
bool HasRun(const QStringList& lines, const QStringList& want) {
    for (int i = 0; i + want.size() <= lines.size(); ++i)
        if (lines.mid(i, want.size()) == want) return true;
    return false;
}

class RcColumnSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
        design::testing::OpenProject(tp.dataPath());
        ASSERT_EQ(ModuleSize, 1820);
        ASSERT_EQ(ProjectSettings(8), 105);
        SheetLayoutTable.clear();
        // Floor 1 alone, upright at 1/100, its origin at (-2000, 0).
        SheetLayoutTable(1, 1) = 200, SheetLayoutTable(1, 2) = 150, SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1, SheetLayoutTable(1, 7) = 2;
        SheetLayoutTable(1, 9) = -2000, SheetLayoutTable(1, 10) = 4000, SheetLayoutTable(1, 11) = 0;
        PlotCommandSet = Hp;
        xf = StdPlanXform(1, Hp.paper, ModuleSize);
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        PlanType = 2;
        ResetDesignModel();
    }
    QStringList body(int16_t planType) {
        PlanType = planType;
        OutputPlanTable = PlanElementTable;
        return design::testing::PlotLines(Hp, [](PlotFile& f) { PlotStdBody(f); });
    }
    // A piece (PlanCoord) as the sheet's pen-up move and line.
    QStringList piece(int x1, int y1, int x2, int y2) const {
        const auto X = [&](int x) { return int(std::nearbyint(float(x - xf.x0) / 10.f * xf.k + xf.xoff)); };
        const auto Y = [&](int y) { return int(std::nearbyint(xf.yoff - float(y - xf.y0) / 10.f * xf.k)); };
        return {QStringLiteral("PU %1 , %2 ;").arg(X(x1)).arg(Y(y1)),
                QStringLiteral("PD %1 , %2 , %3 , %4 ;").arg(X(x1)).arg(Y(y1)).arg(X(x2)).arg(Y(y2))};
    }
    // An arc about (cx, cy) from a1 to a2 tenths of a degree on paper, as its "AA" line.
    QString arc(int cx, int cy, int a1, int a2) const {
        const int X = int(std::nearbyint(float(float(cx - xf.x0) / 10.f * xf.k + xf.xoff)));
        const int Y = int(std::nearbyint(float(xf.yoff - float(cy - xf.y0) / 10.f * xf.k)));
        return QStringLiteral("PD;AA %1 , %2 , %3 ;").arg(X).arg(Y).arg(int(std::nearbyint((a2 - a1) / 10.0)));
    }
    testing_support::TempProgramFolder tp;
    PlanXform xf;
};

// A 300 mm square column at the corner (2720, 1350), where the wall from
// (800, 1350) ends and the wall to (2720, 4230) starts: 10 hx = 79.12, the
// square (2641, 1271)-(2799, 1429). The walls cut in the order they are
// stored: first the one to (2720, 4230), whose long sides, lengthened and
// widened by h, run at x 2692 and 2748 from y 1322: the side at y 1429
// opens between them, its part from x 2748 appended as piece 5. Then the one
// from (800, 1350), with its long sides at y 1322 and 1378 up to x 2748: the
// side at x 2641 opens between them, its part from y 1378 appended as piece 6.
TEST_F(RcColumnSheet, SquareColumnOpensToBothWallsOfItsCorner) {
    const int e = EnterRcRect(272, 135, 300, 300);
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(5, 1, e) % 100, 16);
    QStringList cut;
    for (const auto& p : {std::array{2641, 1271, 2641, 1322}, std::array{2641, 1429, 2692, 1429},
                          std::array{2799, 1429, 2799, 1271}, std::array{2799, 1271, 2641, 1271},
                          std::array{2748, 1429, 2799, 1429}, std::array{2641, 1378, 2641, 1429}})
        cut += piece(p[0], p[1], p[2], p[3]);
    EXPECT_TRUE(HasRun(body(2), cut));
    QStringList whole;
    for (const auto& p : {std::array{2641, 1271, 2641, 1429}, std::array{2641, 1429, 2799, 1429},
                          std::array{2799, 1429, 2799, 1271}, std::array{2799, 1271, 2641, 1271}})
        whole += piece(p[0], p[1], p[2], p[3]);
    for (int16_t style : {1, 3}) {  // 標準, 塗潰: no wall list, the square whole
        const QStringList l = body(style);
        EXPECT_TRUE(HasRun(l, whole)) << style;
        EXPECT_FALSE(HasRun(l, cut.mid(0, 2))) << style;
    }
}

// A round column 300 mm across (R 79) at the corner (-1120, 4230), where the
// wall from (-1120, 2790) ends and the wall to the window at -640 starts.
// The first wall's long sides (x -1092 and -1148) meet the circle at
// y 4156 (rounded): the plan interval from 249.27 to 290.73 degrees goes.
// The second's (y 4202 and 4258) meet it at x -1046, 20.73 degrees either
// side of the +x axis: it covers the circle through angle 0. Left are the
// plan arcs 20.73..249.27 and 290.73..339.27 degrees, on paper (y turned)
// from 110.7 to 339.3 and from 20.7 to 69.3 degrees.
TEST_F(RcColumnSheet, RoundColumnOpensToBothWallsOfItsCorner) {
    const int e = design::testing::EnterRoundColumn(19, -112, 423, 300);
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(5, 1, e) % 100, 17);
    // The arcs about the column's centre (the door swings have their own).
    const QString about = arc(-1120, 4230, 0, 0).chopped(4);
    const auto arcs = [&](const QStringList& l) {
        QStringList a;
        for (const QString& s : l)
            if (s.startsWith(about)) a << s;
        return a;
    };
    const QStringList cut = arcs(body(2));
    EXPECT_TRUE(cut.contains(arc(-1120, 4230, 1107, 3393))) << qPrintable(cut.join('\n'));
    EXPECT_TRUE(cut.contains(arc(-1120, 4230, 207, 693))) << qPrintable(cut.join('\n'));
    EXPECT_EQ(cut.size(), 2);
    for (int16_t style : {1, 3}) {
        const QStringList whole = arcs(body(style));
        EXPECT_EQ(whole, QStringList{arc(-1120, 4230, 0, 3600)}) << style;
    }
}

}  // namespace
}  // namespace design::plan
