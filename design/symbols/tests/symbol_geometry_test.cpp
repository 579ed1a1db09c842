// The preview primitives and the turns of registered symbols, through the
// canvas recorder and tables of cases.
#include "design/symbols/preview_draw.h"
#include "design/symbols/symbol_turn.h"

#include "platform/canvas.h"

#include <gtest/gtest.h>

namespace design::symbols {
namespace {

std::vector<double> Args(const platform::CanvasCall& c) { return c.args; }

TEST(SymbolPreview, WallBands) {
    platform::Canvas cv(100, 100);
    platform::Canvas::Recorder rec(cv);
    Hei01(cv, 10, 10, 10, 10, 2.6, 0);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].op, "Box");
    EXPECT_EQ(Args(rec.calls()[0]), (std::vector<double>{7, 7, 13, 13}));
    rec.clear();
    Hei01(cv, 0, 0, 30, 40, 2.6, 6);
    ASSERT_EQ(rec.calls().size(), 4u);
    EXPECT_EQ(rec.calls()[0].op, "Line");
    EXPECT_EQ(Args(rec.calls()[0]), (std::vector<double>{2, -2, 32, 38}));
    const std::vector<std::array<double, 2>> ends{{28, 42}, {-2, 2}, {2, -2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.calls()[i + 1].op, "LineTo");
        EXPECT_EQ(rec.calls()[i + 1].args[2], ends[i][0]);
        EXPECT_EQ(rec.calls()[i + 1].args[3], ends[i][1]);
        EXPECT_EQ(rec.calls()[i + 1].color, platform::QBColor(6));
    }
}

TEST(SymbolPreview, ColumnsDoorsAndStyles) {
    platform::Canvas cv(100, 100);
    platform::Canvas::Recorder rec(cv);
    Hei15(cv, 5, 5, 1820, 1820, 3);
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_DOUBLE_EQ(rec.calls()[0].args[2], 48.0);
    EXPECT_NEAR(rec.calls()[1].args[2], 43.2, 1e-9);

    // A double door: the dotted opening, two leaves of two lines, two swing arcs.
    rec.clear();
    Hei04(cv, 0, 0, 96, 0, 21000, 2.6, 0, 6);
    int dotted = 0, lines = 0, arcs = 0;
    for (const auto& c : rec.calls()) {
        if (c.op == "Line" && c.drawStyle == platform::draw_style::Dot) ++dotted;
        else if (c.op == "Line") ++lines;
        else if (c.op == "Arc") ++arcs;
    }
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(lines, 4);
    ASSERT_EQ(arcs, 2);
    // The two hinges sit at the two jambs.
    std::vector<double> hinges;
    for (const auto& c : rec.calls())
        if (c.op == "Arc") hinges.push_back(c.args[0]);
    EXPECT_LT(hinges[0], 10);
    EXPECT_GT(hinges[1], 86);

    // A single door has one leaf.
    rec.clear();
    Hei04(cv, 0, 0, 96, 0, 1000, 2.6, 0, 6);
    arcs = 0;
    for (const auto& c : rec.calls()) arcs += c.op == "Arc";
    EXPECT_EQ(arcs, 1);

    // A dotted line leaves the box solid again.
    rec.clear();
    Dline2(cv, 0, 0, 10, 0, 0);
    Dline0(cv, 0, 5, 10, 5, 0);
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].drawStyle, platform::draw_style::Dot);
    EXPECT_EQ(rec.calls()[1].drawStyle, platform::draw_style::Solid);
    EXPECT_EQ(cv.DrawStyle(), platform::draw_style::Solid);

    // A plain column is a filled square; a directed one an outline with diagonals.
    rec.clear();
    Hei03(cv, 10, 10, 0, 0, 2.6, 0, 6);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].op, "BoxF");
    rec.clear();
    Hei03(cv, 10, 10, 1000, 0, 2.6, 0, 6);
    ASSERT_EQ(rec.calls().size(), 6u);
    EXPECT_EQ(rec.calls()[2].color, platform::QBColor(0));
    EXPECT_EQ(rec.calls()[0].color, platform::QBColor(6));

    // The filled round column leaves the fill transparent; the hatched column ends.
    rec.clear();
    Hei17(cv, 5, 5, 300, 1820, 3);
    EXPECT_EQ(cv.FillStyle(), platform::fill_style::Transparent);
    Hei16(cv, 50, 50, 600, 600, 1820, 3);
    Hei16(cv, 50, 50, 600, 0, 1820, 3);
}

using Rows = std::vector<Row>;

Row R6(int x1, int y1, int x2, int y2, int kind, int p = 0) {
    return Row{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), int16_t(p), 0};
}

TEST(SymbolTurn, FrameSizesFootprintsAndWalls) {
    struct Case {
        int degrees, w, h;
        Footprint fp;
        std::array<int, 4> wall;
    };
    const Case cases[] = {
        {0, 48, 24, {0, 24, 48, 0}, {0, 0, 480, 0}},
        {90, 24, 48, {24, 48, 0, 0}, {0, 0, 0, 480}},
        {180, 48, 24, {48, 0, 0, 24}, {0, 240, 480, 240}},
        {270, 24, 48, {0, 0, 24, 48}, {240, 0, 240, 480}},
    };
    for (const Case& c : cases) {
        Rows rows{R6(0, 0, 480, 240, 1), R6(0, 0, 480, 0, 1)};
        RebasePlanRows(rows);
        const FrameSize s = TurnPlanRows(rows, c.degrees);
        EXPECT_EQ(s.w, c.w) << c.degrees;
        EXPECT_EQ(s.h, c.h) << c.degrees;
        const Footprint fp = SymbolFootprint(s, c.degrees);
        EXPECT_EQ(fp.x1, c.fp.x1) << c.degrees;
        EXPECT_EQ(fp.y1, c.fp.y1) << c.degrees;
        EXPECT_EQ(fp.x2, c.fp.x2) << c.degrees;
        EXPECT_EQ(fp.y2, c.fp.y2) << c.degrees;
        EXPECT_EQ((std::array<int, 4>{rows[1][0], rows[1][1], rows[1][2], rows[1][3]}), c.wall) << c.degrees;
        // The frame is back at the origin, corners ordered.
        EXPECT_EQ(rows[0][0], 0);
        EXPECT_EQ(rows[0][1], 0);
        EXPECT_EQ(rows[0][2], c.w * 10);
        EXPECT_EQ(rows[0][3], c.h * 10);
    }
    // At 180 the symbol lands in the box (x - 48, y)-(x, y + 24).
    const Origin o = InsertionOrigin(100, 50, SymbolFootprint({48, 24}, 180), 180);
    EXPECT_EQ(o.x, 520);
    EXPECT_EQ(o.y, 500);
    const Origin o0 = InsertionOrigin(100.4f, 50.5f, SymbolFootprint({48, 24}, 0), 0);
    EXPECT_EQ(o0.x, 1000);
    EXPECT_EQ(o0.y, 260);
    EXPECT_EQ(RotationOf(QStringLiteral("90")), 90);
    EXPECT_EQ(RotationOf(QStringLiteral("360")), 0);
    EXPECT_EQ(RotationOf(QStringLiteral("-90")), 0);
}

TEST(SymbolTurn, ReversedDoorsFlipTheirHand) {
    struct Case {
        int kind, p, degrees, expected;
    };
    const Case cases[] = {
        {4, 11500, 180, 500},   {4, 21500, 180, 20500}, {4, 1000, 180, 10000}, {5, 10000, 180, 1000},
        {11, 1000, 270, 1000},  {4, 11500, 90, 500},  {2, 3000, 180, 3000},  {1, 11500, 180, 11500},
    };
    for (const Case& c : cases) {
        Rows rows{R6(0, 0, 480, 480, 1), R6(0, 0, 480, 0, c.kind, c.p)};
        TurnPlanRows(rows, c.degrees);
        EXPECT_EQ(rows[1][5], c.expected) << c.kind << " " << c.p << " at " << c.degrees;
    }
    // 270: a horizontal door (0,0)-(480,0) turns to (0,0)-(0,480), still in order.
    Rows rows{R6(0, 0, 480, 480, 1), R6(0, 0, 480, 0, 4, 11000)};
    TurnPlanRows(rows, 270);
    EXPECT_EQ(rows[1][5], 11000);
    // Columns keep their column data; a sliding door keeps its point order.
    Rows cols{R6(0, 0, 480, 480, 1), R6(100, 0, 7071, 7071, 3), R6(0, 0, 480, 0, 2, 2000)};
    TurnPlanRows(cols, 90);
    EXPECT_EQ(cols[1][2], 7071);
    EXPECT_EQ(cols[1][3], 7071);
    EXPECT_EQ((std::array<int, 4>{cols[1][0], cols[1][1], cols[2][0], cols[2][1]}),
              (std::array<int, 4>{0, 380, 0, 480}));
    EXPECT_EQ(cols[2][3], 0);
}

TEST(SymbolTurn, AnnotationArcs) {
    // Frame 0..400 square; an arc whose end code ends in 4 keeps its angles.
    Rows rows{Row{0, 0, 0, 400, 400, 0, 1}, Row{100, 0, 50, 0, 1004, 0, 5}, Row{100, 0, 50, 0, 1005, 0, 5},
              Row{0, 0, 0, 400, 0, 0, 1}};
    RebaseAnnotationRows(rows);
    const FrameSize s = QuarterTurnAnnotationRows(rows);
    EXPECT_EQ(s.w, 40);
    EXPECT_EQ(s.h, 40);
    EXPECT_EQ(rows[1][3], 0);
    EXPECT_EQ(rows[1][4], 1004);
    EXPECT_EQ(rows[1][0], 0);    // centre (100, 0) -> (0, -100) -> re-based on (0, -400)
    EXPECT_EQ(rows[1][1], 300);
    EXPECT_EQ(rows[2][3], 1571);
    EXPECT_EQ(rows[2][4], 2575);
    // The line (0,0)-(400,0) turns to (0,0)-(0,-400), ordered and re-based.
    EXPECT_EQ((std::array<int, 4>{rows[3][0], rows[3][1], rows[3][3], rows[3][4]}),
              (std::array<int, 4>{0, 0, 0, 400}));
    // The library scale: 50 units to 1000 mm at a module of 2000 mm.
    Rows scaled{Row{0, 0, 0, 500, 500, 0, 2}, Row{250, 250, 100, 0, 7288, 0, 5}};
    ScaleAnnotationRows(scaled, 2000);
    EXPECT_EQ(scaled[0][0], 10);
    EXPECT_EQ(scaled[0][3], 490);
    EXPECT_EQ(scaled[1][2], 96);
    EXPECT_EQ(scaled[1][4], 7288);
}

TEST(SymbolTurn, PlacedElements) {
    const Rows rows{R6(0, 0, 480, 240, 1), R6(0, 0, 480, 0, 1, 0), R6(100, 100, 7071, 7071, 3),
                    R6(0, 240, 480, 240, 19), R6(0, 0, 0, 240, 301, 0)};
    const auto wooden = PlacedElements(rows, {1000, 2000}, 7, true);
    ASSERT_EQ(wooden.size(), 6u);
    EXPECT_EQ((std::array<int, 5>{wooden[0].f[0], wooden[0].f[1], wooden[0].f[2], wooden[0].f[3], wooden[0].f[4]}),
              (std::array<int, 5>{1000, 2000, 1480, 2000, 1}));
    EXPECT_EQ(wooden[0].f[8], 7);
    EXPECT_EQ(wooden[1].f[4], 3);
    EXPECT_EQ(wooden[2].f[0], 1480);
    EXPECT_FALSE(wooden[2].hasField9);
    EXPECT_EQ(wooden[3].f[2], 0);  // a column stores no second point
    EXPECT_EQ(wooden[3].f[8], 999);
    EXPECT_TRUE(wooden[4].annotation);
    EXPECT_EQ(wooden[4].f[4], 1);
    EXPECT_EQ(wooden[5].f[4], 301);  // a projecting wall gets no end columns
    EXPECT_EQ(PlacedElements(rows, {0, 0}, 7, false).size(), 4u);
    EXPECT_TRUE(PlacedElements(Rows{R6(0, 0, 480, 240, 1)}, {0, 0}, 1, true).empty());
}

// Round, steel and concrete columns (kinds 12-17) stand on their first point
// alone, their second point (0, 0) as plan input stores it: a turn moves them
// with the symbol, never onto that unused point, and a placed one stores no
// second point.
TEST(SymbolTurn, OnePointColumnsTurnWithTheSymbol) {
    struct Case {
        int degrees;
        std::array<int, 6> columns;  // first points of the kinds 15, 17 and 12 below
    };
    // Frame 192 x 144 units; (x, y) turns to (y, 1920 - x), (1920 - x, 1440 - y)
    // and (1440 - y, x) at 90, 180 and 270.
    const Case cases[] = {
        {0, {240, 240, 1680, 240, 1680, 1200}},
        {90, {240, 1680, 240, 240, 1200, 240}},
        {180, {1680, 1200, 240, 1200, 240, 240}},
        {270, {1200, 240, 1200, 1680, 240, 1680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Rows rows{R6(0, 0, 1920, 1440, 1), R6(240, 240, 0, 0, 15, 120), R6(1680, 240, 0, 0, 17, 150),
                  R6(1680, 1200, 0, 0, 12, 100)};
        RebasePlanRows(rows);
        TurnPlanRows(rows, c.degrees);
        EXPECT_EQ((std::array<int, 6>{rows[1][0], rows[1][1], rows[2][0], rows[2][1], rows[3][0], rows[3][1]}),
                  c.columns);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(rows[i][2], 0);
            EXPECT_EQ(rows[i][3], 0);
        }
        EXPECT_EQ(rows[1][5], 120);
        const auto placed = PlacedElements(rows, {1000, 2000}, 5, true);
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_EQ((std::array<int, 6>{placed[0].f[0], placed[0].f[1], placed[0].f[2], placed[0].f[3],
                                      placed[0].f[4], placed[0].f[5]}),
                  (std::array<int, 6>{1000 + c.columns[0], 2000 + c.columns[1], 0, 0, 15, 120}));
    }
}

}  // namespace
}  // namespace design::symbols
