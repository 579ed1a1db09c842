// The floor plan's plot writer and body: the sheet transform of a floor, the
// line, chain, arc and fill commands in both command sets, and the floor and
// element passes of PlotStdBody with one error step per element.
#include "design/output/plan/plan_plot.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/output/face_plot.h"
#include "design/output/install.h"
#include "design/output/output_run.h"
#include "design/output/sheet_layout.h"
#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design::plan {
namespace {

using shared::plot::EtxText;
using shared::plot::PlotFile;
using shared::plot::PlotSettings;
using testing_support::TempProgramFolder;

const PlotSettings Hp{3, 2, 2, 1}, Gp4{3, 1, 2, 4};
const QString E = EtxText;

using design::testing::PlotLines;

PlanXform Xf(int o = 1, double k = 2, int xoff = 100, int yoff = 2000, int W = 50) {
    PlanXform x;
    x.o = int16_t(o);
    x.k = k;
    x.xoff = int16_t(xoff);
    x.yoff = int16_t(yoff);
    x.W = int16_t(W);
    return x;
}

QStringList Plot(const PlotSettings& s, const PlanXform& xf, const std::function<void(PlanPlotter&)>& body) {
    return PlotLines(s, [&](PlotFile& f) {
        PlanPlotter p(f, xf);
        body(p);
    });
}

TEST(PlanPlot, SheetTransformOfAFloor) {
    SheetLayoutTable.clear();
    SheetLayoutTable(1, 1) = 200, SheetLayoutTable(1, 2) = 150, SheetLayoutTable(1, 3) = 1;
    SheetLayoutTable(1, 7) = 2;
    SheetLayoutTable(1, 9) = 1000, SheetLayoutTable(1, 10) = 2005, SheetLayoutTable(1, 11) = 300;
    PlanXform a3 = StdPlanXform(1, 3, 1820);
    EXPECT_EQ(a3.xoff, 600);
    EXPECT_EQ(a3.yoff, 2000);
    EXPECT_NEAR(a3.k, 1.8958349, 1e-7);
    EXPECT_EQ(a3.x0, 1000);
    EXPECT_EQ(a3.y0, 300);
    EXPECT_EQ(a3.W, 100);  // 100.5 rounds to even
    PlanXform a1 = StdPlanXform(1, 1, 1820);
    EXPECT_EQ(a1.xoff, 1282);
    EXPECT_EQ(a1.yoff, 3985);
    EXPECT_DOUBLE_EQ(PaperFactor(4), 1.4157);
    EXPECT_DOUBLE_EQ(PaperFactor(0), 1.4157);
    const PlanXform a4 = StdPlanXform(1, 4, 1820);
    EXPECT_EQ(a4.xoff, base::CInt((200 - 136) / 1.4157 * 10));
    SheetLayoutTable.clear();
}

TEST(PlanPlot, LinesInBothCommandSets) {
    EXPECT_EQ(Plot(Hp, Xf(), [](PlanPlotter& p) { p.PlotLine(10, 20, 30, 20); }),
              QStringList({"PU 120 , 1960 ;", "PD 120 , 1960 , 160 , 1960 ;"}));
    EXPECT_EQ(Plot(Hp, Xf(2), [](PlanPlotter& p) { p.PlotLine(10, 20, 30, 20); }),
              QStringList({"PU 140 , 1920 ;", "PD 140 , 1920 , 140 , 1960 ;"}));
    EXPECT_EQ(Plot(Gp4, Xf(), [](PlanPlotter& p) { p.PlotLine(10, 20, 30, 20); }),
              QStringList({"M 480 , 7840 " + E, "D 480 , 7840 , 640 , 7840 " + E}));
    // Halves to even: 12.5 -> 12, 13.5 -> 14.
    EXPECT_EQ(Plot(Hp, Xf(1, 1, 0, 0), [](PlanPlotter& p) { p.PlotLine(12.5f, -13.5f, 13.5f, -12.5f); }),
              QStringList({"PU 12 , 14 ;", "PD 12 , 14 , 14 , 12 ;"}));
    EXPECT_EQ(Plot(Hp, Xf(), [](PlanPlotter& p) { p.PlotLineTenth(100, 200, 300, 200); }),
              QStringList({"PU 120 , 1960 ;", "PD 120 , 1960 , 160 , 1960 ;"}));
    // A closed outline: one move and four draws, the pen down between them.
    const QStringList q = Plot(Hp, Xf(), [](PlanPlotter& p) {
        p.PlotQuad({0, 0}, {10, 0}, {10, 10}, {0, 10});
        EXPECT_EQ(p.KeepPenDown, 0);
    });
    EXPECT_EQ(q, QStringList({"PU 100 , 2000 ;", "PD 100 , 2000 , 120 , 2000 ;", "PD 120 , 2000 , 120 , 1980 ;",
                              "PD 120 , 1980 , 100 , 1980 ;", "PD 100 , 1980 , 100 , 2000 ;"}));
    // A GP-GL coordinate beyond 8191 with the step 4 overflows.
    try {
        Plot(Gp4, Xf(1, 1, 9000, 0), [](PlanPlotter& p) { p.PlotLine(0, 0, 1, 0); });
        FAIL();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(PlanPlot, FillQuadAngles) {
    struct Case {
        double dx, dy;
        int o;
        int a;
    } cases[] = {{1, 0, 1, 3600}, {-1, 0, 1, 1800}, {0, 1, 1, 2700}, {0, -1, 1, 900}, {1, 0, 2, 2700},
                 {0, -1, 2, 0},   {0, 0, 1, 900},   {1, 1, 1, 3150}};
    for (const Case& c : cases) {
        const QStringList l =
            Plot(Gp4, Xf(c.o, 1, 0, 2000), [&](PlanPlotter& p) { p.FillQuad({0, 0}, {1, 0}, {1, 1}, {0, 1}, c.dx, c.dy); });
        ASSERT_EQ(l.size(), 2);
        EXPECT_TRUE(l[1].startsWith(QStringLiteral("%23,1, %1 ,").arg(c.a))) << l[1].toStdString();
    }
}

TEST(PlanPlot, FillQuadCommands) {
    const auto quad = [](PlanPlotter& p) { p.FillQuad({1234.6f, 0}, {1300, 0}, {1300, 10}, {1234.6f, 10}, 1, 0); };
    const QStringList hp = Plot(Hp, Xf(1, 1, 0, 2000), quad);
    EXPECT_EQ(hp, QStringList({"PU 1235 , 2000 ;", "PM0;",
                               "PD 1234 , 2000 , 1300 , 2000 , 1300 , 1990 , 1234 , 1990 , 1234 , 2000 ;",
                               "PU;PM2;", "FT3,1,45;FP;EP;" + E}));
    const QStringList gp = Plot(Gp4, Xf(1, 1, 0, 2000),
                                [](PlanPlotter& p) { p.FillQuad({1000.25f, 0}, {1001, 0}, {1001, 1}, {1000, 1}, 1, 0); });
    EXPECT_EQ(gp, QStringList({"M 4000 , 8000 " + E,
                               "%23,1, 3600 , 4001 , 8000 , 4004 , 8000 , 4004 , 7996 , 4000 , 7996 " + E}));
}

TEST(PlanPlot, Arcs) {
    // Sweeps in whole degrees, halves to even.
    for (auto [a2, w] : std::vector<std::pair<int, int>>{{4, 0}, {15, 2}, {25, 2}, {900, 90}}) {
        const QStringList l = Plot(Hp, Xf(1, 1, 0, 2000), [&](PlanPlotter& p) { p.PlotArc(100, 100, 10, 0, int16_t(a2)); });
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0], QStringLiteral("PU 110 , 1900 ;"));
        EXPECT_EQ(l[1], QStringLiteral("PD;AA 100 , 1900 , %1 ;").arg(w)) << a2;
    }
    // A2 below A1 runs through 0; the start at 90 degrees lies above the centre
    // (sin of pi / 2 with pi = 3.14159 falls just short of 1, and is floored).
    EXPECT_EQ(Plot(Hp, Xf(1, 1, 0, 2000), [](PlanPlotter& p) { p.PlotArc(100, 100, 10, 900, 0); }),
              QStringList({"PU 100 , 1909 ;", "PD;AA 100 , 1900 , 270 ;"}));
    // GP-GL: the move, then "W" in 14-column zones; a turned drawing adds 900.
    const QStringList gp = Plot(Gp4, Xf(2, 1.5, 0, 2000, 50), [](PlanPlotter& p) { p.PlotArc(10, 20, 4, 0, 3600); });
    ASSERT_EQ(gp.size(), 2);
    EXPECT_EQ(gp[0], "M 120 , 7760 " + E);
    EXPECT_EQ(gp[1], "W 120          7760          24            24            900           4500 " + E);
}

// ---- The body ----

class PlanBody : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 3;
        ModuleSize = 1820;
        PlanType = 1;
        for (int f = 1; f <= 5; ++f) {
            SheetLayoutTable(f, 1) = 200, SheetLayoutTable(f, 2) = 150, SheetLayoutTable(f, 3) = 1;
            SheetLayoutTable(f, 7) = 1, SheetLayoutTable(f, 10) = 2000;
            PlanElementNext(1, f) = 1;
            RoomNext(f) = 1;
        }
        OutputPlanTable = PlanElementTable;
    }
    void TearDown() override {
        base::SetReporter({});
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        PlanType = 2;
        ResetDesignModel();
    }
    void add(int f, std::array<int, 8> v) {
        const int n = PlanElementNext(1, f);
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, n) = int16_t(v[k]);
        PlanElementNext(1, f) = int16_t(n + 1);
        OutputPlanTable = PlanElementTable;
    }
    QStringList body(const PlotSettings& s = Hp) {
        PlotCommandSet = s;
        return PlotLines(s, [](PlotFile& f) { PlotStdBody(f); });
    }
};

TEST_F(PlanBody, PlacedFloorsOnlyUpToTheFloorCount) {
    add(1, {0, 0, 960, 0, 6, 0, 0, 0});
    add(4, {0, 0, 960, 0, 6, 0, 0, 0});
    EXPECT_TRUE(body().isEmpty());  // nothing placed
    SheetLayoutTable(4, 6) = 1;     // slot 4 of a three-floor project
    EXPECT_TRUE(body().isEmpty());
    SheetLayoutTable(1, 6) = 1;
    const QStringList l = body();
    EXPECT_EQ(l.size(), 7);  // three lines, the pen select
    EXPECT_EQ(l.last(), QStringLiteral("SP1;"));
    // t' x k at 1/50 is 10.50001: the face starts at (611, 2011).
    EXPECT_EQ(l[0], QStringLiteral("PU 611 , 2011 ;"));
}

TEST_F(PlanBody, EmptyAndUnknownElementsWriteNothing) {
    SheetLayoutTable(1, 6) = 1;
    add(1, {0, 0, 960, 0, 0, 0, 0, 0});
    add(1, {0, 0, 960, 0, 100, 0, 0, 0});
    EXPECT_EQ(body(), QStringList({"SP1;"}));
    // A reinforced-concrete column without walls around it: its whole rectangle.
    add(1, {0, 0, 960, 0, 16, 910, 910, 0});
    EXPECT_EQ(body().size(), 4 * 2 + 1);
}

TEST_F(PlanBody, ZeroLengthElementIsOneFailedStep) {
    SheetLayoutTable(1, 6) = 1;
    add(1, {0, 0, 960, 0, 6, 0, 0, 0});
    add(1, {500, 500, 500, 500, 4, 0, 0, 0});
    add(1, {0, 100, 960, 100, 7, 0, 0, 0});
    std::vector<int> reports;
    base::SetReporter([&](int n) {
        reports.push_back(n);
        return base::TrapAnswer::Ignore;
    });
    const QStringList l = body();
    EXPECT_EQ(reports, std::vector<int>{11});
    EXPECT_EQ(l.size(), 6 + 4 + 1);  // the window, the shutter with its line types, the pen select
    EXPECT_EQ(l[6], QStringLiteral("LT3,0.3;"));
    EXPECT_EQ(l[9], QStringLiteral("LT;"));
    // Leaving ends the whole run.
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    EXPECT_THROW(body(), PlotRunLeft);
}

TEST_F(PlanBody, WallStylesAndTheDottedHangingWall) {
    SheetLayoutTable(1, 6) = 1;
    add(1, {0, 0, 960, 0, 1, 0, 0, 0});
    add(1, {0, 500, 960, 500, 8, 0, 0, 0});
    PlanType = 1;
    QStringList l = body();
    EXPECT_EQ(l.size(), 8 + 3 * 5 + 6 + 1);  // four lines, three studs, the dotted faces, SP1
    EXPECT_EQ(l[23], QStringLiteral("LT2,0.2;"));
    EXPECT_EQ(l[28], QStringLiteral("LT;"));
    PlanType = 12;  // 白抜 with the roof: the walls are the outline pass's
    l = body();
    EXPECT_EQ(l.size(), 4 * 2 + 6 + 1);  // the wall's two caps and two sides, the hanging wall, SP1
    PlanType = 3;
    l = body(Gp4);
    ASSERT_EQ(l.size(), 2 + 8 + 1);
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("%23,1, 3600 ,")));
}

TEST_F(PlanBody, TheRunsPlanHookDrawsTheFloors) {
    RegisterOutput();
    ASSERT_TRUE(PlotFamilies().plans);
    SheetLayoutTable(1, 6) = 1;
    add(1, {0, 0, 960, 0, 6, 0, 0, 0});
    PlotCommandSet = Hp;
    const QStringList viaHook = PlotLines(Hp, [](PlotFile& f) { PlotFamilies().plans(f); });
    PlotFamilies() = {};
    Hooks() = ShellHooks{};
    EXPECT_EQ(viaHook, body());
    EXPECT_EQ(viaHook.size(), 7);
}

}  // namespace
}  // namespace design::plan
