// The floor passes after the plan elements: annotation lines, marks, arcs and
// rectangles, the outline regions, the coloured-line passes, the dotted roof
// lines, the traced text characters and the dimension labels, and the "白抜"
// wall bands with the reinforced-concrete columns in the body.
#include "design/output/plan/plan_passes.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/output/face_plot.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

namespace design::plan {
namespace {

using shared::plot::EtxText;
using shared::plot::PlotFile;
using shared::plot::PlotSettings;
using testing_support::TempProgramFolder;
using Fields = std::array<int16_t, 6>;

const PlotSettings Hp{3, 2, 2, 1}, Gp{3, 1, 2, 1}, Gp4{3, 1, 2, 4};

using design::testing::PlotLines;

PlanXform Xf(int o = 1, double k = 1, int xoff = 0, int yoff = 1000, int W = 50, int s = 2) {
    PlanXform x;
    x.o = int16_t(o);
    x.s = int16_t(s);
    x.k = k;
    x.xoff = int16_t(xoff);
    x.yoff = int16_t(yoff);
    x.W = int16_t(W);
    return x;
}

QStringList Plot(const PlotSettings& s, const PlanXform& xf, const std::function<void(PlotFile&, PlanPlotter&)>& body) {
    return PlotLines(s, [&](PlotFile& f) {
        PlanPlotter p(f, xf);
        body(f, p);
    });
}

QStringList Annot(const Fields& f, const PlotSettings& s = Hp, const PlanXform& xf = Xf()) {
    return Plot(s, xf, [&](PlotFile& out, PlanPlotter& p) { AnnotationElement(out, p, f); });
}

TEST(PlanAnnotation, LinesMarksAndRectangles) {
    EXPECT_TRUE(Annot({0, 100, 200, 300, 200, 0}).isEmpty());
    EXPECT_TRUE(Annot({0, 100, 200, 300, 200, -3}).isEmpty());
    const QStringList solid({"PU 10 , 980 ;", "PD 10 , 980 , 30 , 980 ;"});
    for (int16_t v : {1, 4, 5, 6, 7, 13, 16}) EXPECT_EQ(Annot({0, 100, 200, 300, 200, v}), solid) << v;
    for (int16_t v : {2, 3}) {
        const QStringList l = Annot({0, 100, 200, 300, 200, v});
        ASSERT_EQ(l.size(), 4);
        EXPECT_NE(l[0], QStringLiteral("LT;"));
        EXPECT_EQ(l.mid(1, 2), solid);
        EXPECT_EQ(l[3], QStringLiteral("LT;"));
    }
    // Coloured lines and unknown kinds write nothing in the annotation pass.
    for (int16_t v : {11, 12, 15, 17, 999}) EXPECT_TRUE(Annot({0, 100, 200, 300, 200, v}).isEmpty()) << v;
    // Triangle 2 at (100, 200): corners (6, 16), (14, 20), (6, 24) in canvas units.
    EXPECT_EQ(Annot({0, 100, 200, 2, 2, 8}), QStringList({"PU 6 , 984 ;", "PD 6 , 984 , 14 , 980 ;",
                                                          "PD 14 , 980 , 6 , 976 ;", "PD 6 , 976 , 6 , 984 ;"}));
    // Rectangle: one pen-down path of four lines.
    EXPECT_EQ(Annot({0, 100, 200, 300, 400, 14}),
              QStringList({"PU 10 , 980 ;", "PD 10 , 980 , 30 , 980 ;", "PD 30 , 980 , 30 , 960 ;",
                           "PD 30 , 960 , 10 , 960 ;", "PD 10 , 960 , 10 , 980 ;"}));
}

TEST(PlanAnnotation, ArcsAndCircles) {
    const auto arc = [](const PlanXform& xf, int16_t a1, int16_t a2, bool steps) {
        return Plot(Gp, xf, [&](PlotFile&, PlanPlotter& p) { p.PlotArc(10, 20, 5, a1, a2, steps); });
    };
    // Field 4 = 0, field 5 = 1005 + 1571: 0 to 900.
    EXPECT_EQ(Annot({0, 100, 200, 50, 0, 1005 + 1571}, Gp), arc(Xf(), 0, 900, true));
    // A field 5 ending in 4 is a full circle, whatever field 4.
    EXPECT_EQ(Annot({0, 100, 200, 50, 777, 1014}, Gp), arc(Xf(), 0, 3600, false));
    // Turned: the circle keeps 0 to 3600, the arc turns by 900.
    const QStringList circle = Annot({0, 100, 200, 50, 777, 1014}, Gp, Xf(2));
    ASSERT_EQ(circle.size(), 2);
    EXPECT_TRUE(circle[1].contains(QRegularExpression(QStringLiteral(" 0 +3600 "))));
    const QStringList turned = Annot({0, 100, 200, 50, 0, 1005 + 1571}, Gp, Xf(2));
    EXPECT_TRUE(turned[1].contains(QRegularExpression(QStringLiteral(" 900 +1800 "))));
}

TEST(PlanAnnotation, TextCharacters) {
    // A blank has no dark pixel: only the direction reset.
    EXPECT_EQ(Annot({0, 100, 200, 0, 32, 9}), QStringList({"DI;"}));
    const auto xs = [](const QStringList& l) {
        std::vector<int> v;
        for (const QString& s : l) {
            const QStringList p = s.mid(2).split(',');
            if (s.startsWith("PD") && p.size() >= 4) v.push_back(p[0].trimmed().toInt()), v.push_back(p[2].trimmed().toInt());
        }
        return v;
    };
    const auto span = [&](const QStringList& l) {
        const auto v = xs(l);
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    const int16_t kuchi = static_cast<int16_t>(0x8CFB - 0x10000);  // 口
    const QStringList a = Annot({0, 100, 200, 0, kuchi, 9}), b = Annot({0, 100, 200, 2, kuchi, 9});
    ASSERT_GT(a.size(), 2);
    EXPECT_EQ(a.last(), QStringLiteral("DI;"));
    // Field 3 = 2: 32 canvas units (32 plot units at k = 1) further right.
    EXPECT_NEAR(xs(b).front() - xs(a).front(), 32, 1);
    // 1/200: a 2 mm cell against 3 mm.
    const QStringList small = Annot({0, 100, 200, 0, kuchi, 9}, Hp, Xf(1, 1, 0, 1000, 50, 4));
    EXPECT_NEAR(double(span(small)) / span(a), 2.0 / 3, 0.08);
    // Turned with the plan: the stroke of "一" runs along the paper's y.
    const int16_t ichi = static_cast<int16_t>(0x88EA - 0x10000);
    const auto pd = [](const QStringList& l) {
        for (const QString& s : l)
            if (s.startsWith("PD")) return s.mid(2).split(',');
        return QStringList();
    };
    const QStringList up = pd(Annot({0, 100, 200, 0, ichi, 9})), side = pd(Annot({0, 100, 200, 0, ichi, 9}, Hp, Xf(2)));
    ASSERT_EQ(up.size(), 4);
    ASSERT_EQ(side.size(), 4);
    EXPECT_EQ(up[1].trimmed(), up[3].section(';', 0, 0).trimmed());
    EXPECT_EQ(side[0].trimmed(), side[2].trimmed());
}

TEST(PlanAnnotation, DimensionFigures) {
    const PlanXform xf = Xf(1, 2, 100, 2000);
    QStringList l = Annot({0, 1000, 500, 10, 182, 10}, Hp, xf);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QStringLiteral("SI .16 , .16 ;"));
    EXPECT_EQ(l[1], QStringLiteral("ES0;"));
    EXPECT_EQ(l[2], QStringLiteral("PU 295 , 1840 ;"));  // (xoff + 200 - 5, yoff - 100 - 60)
    EXPECT_EQ(l[3], QStringLiteral("DI0,1;"));
    EXPECT_EQ(l[4], "LB 1820 " + EtxText);
    EXPECT_EQ(l[5], QStringLiteral("DI;"));
    // 913 along x: no direction, 45 left and 5 up.
    l = Annot({0, 1000, 500, 3, 91, 10}, Hp, xf);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[2], QStringLiteral("PU 255 , 1905 ;"));
    EXPECT_EQ(l[3], "LB 913 " + EtxText);
    // 1/200: the smaller size; four digits are 40 units half long.
    const PlanXform x4 = Xf(1, 2, 100, 2000, 50, 4);
    l = Annot({0, 1000, 500, 10, 182, 10}, Hp, x4);
    EXPECT_EQ(l[0], QStringLiteral("SI .106666666666667 , .106666666666667 ;"));
    EXPECT_EQ(l[2], QStringLiteral("PU 295 , 1860 ;"));
    EXPECT_TRUE(Annot({0, 1000, 500, 10, 182, 10}, Gp, x4)[0].contains(QStringLiteral("15.3333333333333")));
    EXPECT_TRUE(Annot({0, 1000, 500, 10, 182, 10}, Gp4, x4)[0].contains(QStringLiteral("61.3333333333333")));
    // Field 4 above 3276 overflows the value.
    try {
        Annot({0, 1000, 500, 10, 3277, 10}, Hp, xf);
        FAIL();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// ---- In the floor pass ----

class PlanPassBody : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 1;
        ModuleSize = 1820;
        PlanType = 1;
        SheetLayoutTable(1, 1) = 200, SheetLayoutTable(1, 2) = 150, SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1, SheetLayoutTable(1, 7) = 2, SheetLayoutTable(1, 10) = 2000;
        OutputPlanTable = PlanElementTable;
    }
    void TearDown() override {
        base::SetReporter({});
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        PlanType = 2;
        ResetDesignModel();
    }
    void sym(std::array<int, 5> v) {
        const int n = SymbolElementNext(1, 1);
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, 1, n) = int16_t(v[k]);
        SymbolElementNext(1, 1) = int16_t(n + 1);
    }
    void elem(std::array<int, 8> v) {
        const int n = PlanElementNext(1, 1);
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, n) = int16_t(v[k]);
        PlanElementNext(1, 1) = int16_t(n + 1);
        OutputPlanTable = PlanElementTable;
    }
    QStringList body(const PlotSettings& s = Hp) {
        PlotCommandSet = s;
        return PlotLines(s, [](PlotFile& f) { PlotStdBody(f); });
    }
};

TEST_F(PlanPassBody, ColourLinesTwiceWhenBothKindsOccur) {
    sym({0, 0, 1000, 0, 11});
    QStringList l = body();
    EXPECT_EQ(l.size(), 1 + 2 + 1);  // SP1, the line, the floor's SP1
    sym({0, 500, 1000, 500, 12});
    l = body();
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l[0], QStringLiteral("SP1;"));
    EXPECT_EQ(l[5], QStringLiteral("SP1;"));
    EXPECT_EQ(l.mid(1, 4), l.mid(6, 4));
    EXPECT_EQ(l.last(), QStringLiteral("SP1;"));
}

TEST_F(PlanPassBody, OutlineRegions) {
    RoomNext(1) = 3;
    const int16_t region[] = {400, 10200, 10600, 10200, 10350, 10500, 10400, 10500};
    for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = region[k];
    RoomTable(5, 1, 2) = 100;  // an ordinary room: nothing
    const QStringList l = Plot(Hp, Xf(), [](PlotFile& out, PlanPlotter& p) {
        base::Trap trap;
        RoomRegionPass(out, p, PlanGeom{}, 1, trap);
    });
    EXPECT_EQ(l, QStringList({"PU 40 , 980 ;", "PD 40 , 980 , 60 , 980 ;", "PD 60 , 980 , 35 , 950 ;",
                              "PD 35 , 950 , 40 , 950 ;", "PD 40 , 950 , 40 , 980 ;"}));
    // A negative stored value gives the same corner.
    RoomTable(4, 1, 1) = -10200;
    RoomTable(5, 1, 1) = -10350;
    EXPECT_EQ(Plot(Hp, Xf(), [](PlotFile& out, PlanPlotter& p) {
                  base::Trap trap;
                  RoomRegionPass(out, p, PlanGeom{}, 1, trap);
              }),
              l);
}

TEST_F(PlanPassBody, RoofLinesDottedOnRequest) {
    ShapeRoofTables(10, 10);
    PlanType = 11;
    EXPECT_EQ(body(), QStringList({"SP1;"}));  // no roof records
    const int16_t rec1[] = {0, 0, 0, 1000, 0, 0, 3, 21}, rec2[] = {0, 0, 0, 1000, 0, 0, 3, 2};
    for (int k = 0; k < 8; ++k) RoofPlanData.lines(1, k + 1, 1) = rec1[k], RoofPlanData.lines(1, k + 1, 2) = rec2[k];
    RoofPlanNext(1, 1, 1) = 3;
    QStringList l = body();
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1);  // floor 1 only (field 8 modulo 10)
    EXPECT_EQ(l[3], QStringLiteral("LT;"));
    PlanType = 1;  // なし
    EXPECT_EQ(body(), QStringList({"SP1;"}));
}

TEST_F(PlanPassBody, OutlinedWallsAndColumnsOpenToEachOther) {
    PlanType = 2;
    elem({0, 0, 1000, 0, 1, 0, 0, 0});
    elem({1000, 0, 1000, 0, 16, 300, 300, 0});
    QStringList l = body();
    // Three wall lines (the cap inside the column is gone), five column pieces.
    EXPECT_EQ(l.size(), 3 * 2 + 5 * 2 + 1);
    PlanType = 1;  // 標準: the column stays whole
    l = body();
    OutputPlanTable(5, 1, 2) = 0;
    EXPECT_EQ(l.size() - body().size(), 4 * 2);
}

// A wall drawn through a window, as the plan input stores it, is outlined
// as the two pieces either side of the window, each capped half a thickness
// into it, in every wall style: no wall line runs across the window.
TEST_F(PlanPassBody, OutlinedWallsStopAtTheirOpenings) {
    elem({0, 0, 3840, 0, 1, 0, 0, 0});
    elem({960, 0, 1920, 0, 6, 0, 0, 0});
    static const QRegularExpression number(QStringLiteral(R"(-?[\d.]+)"));
    PlotCommandSet = Hp;
    const PlanXform xf = StdPlanXform(1, Hp.paper, 1820);
    const double left = 96 * xf.k + xf.xoff, right = 192 * xf.k + xf.xoff;  // the window's ends
    for (int16_t style : {1, 2, 3}) {
        PlanType = style;
        const QStringList l = body();
        int across = 0, strokes = 0;
        for (const QString& line : l) {
            if (!line.startsWith(QStringLiteral("PD"))) continue;
            // The x values of a line or of a filled polygon's corners.
            QList<double> xs;
            int i = 0;
            for (auto it = number.globalMatch(line); it.hasNext(); ++i) {
                const double v = it.next().captured().toDouble();
                if (i % 2 == 0) xs << v;
            }
            if (xs.size() < 2) continue;
            ++strokes;
            across += *std::min_element(xs.begin(), xs.end()) < left - 1 && *std::max_element(xs.begin(), xs.end()) > right + 1;
        }
        EXPECT_EQ(across, 0) << style;
        EXPECT_GT(strokes, 0) << style;
    }
    // 白抜: two caps and two sides for each piece, the window's two faces and centre line.
    PlanType = 2;
    EXPECT_EQ(body().size(), 2 * 4 * 2 + 3 * 2 + 1);
}

TEST_F(PlanPassBody, EveryWallOfAFloorIsOutlined) {
    // More walls than a 500-wall list held: the last ones are drawn too.
    PlanType = 2;
    SheetLayoutTable(1, 7) = 4;
    for (int i = 0; i < 520; ++i) elem({(i % 40) * 200, (i / 40) * 200, (i % 40) * 200 + 100, (i / 40) * 200, 1, 0, 0, 0});
    EXPECT_EQ(body().size(), 520 * 4 * 2 + 1);
}

}  // namespace
}  // namespace design::plan
