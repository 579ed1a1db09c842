// The site plan on paper: its reader, the boundary with vertex circles, the
// diagonals, the length figures, the north arrow and the title block.
#include "design/output/site_plot.h"

#include "base/numbers.h"
#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/records.h"
#include "design/state.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace design {
namespace {

using shared::plot::EtxText;
using shared::plot::PlotFile;
using shared::plot::PlotSettings;
using testing_support::TempProgramFolder;

const PlotSettings Hp{3, 2, 2, 1}, Gp1{3, 1, 2, 1};
const QString E = EtxText;

using design::testing::PlotLines;

SlotTransform Unit(int s = 2) {
    SlotTransform t;
    t.o = 1;
    t.s = int16_t(s);
    t.k = 1;
    t.X0 = 1000;
    t.Y0 = 2000;
    return t;
}

// A site: vertices (tenths), edge lengths (m, mm), diagonals (a, b, m, mm).
SitePlotData Site(std::initializer_list<std::pair<int, int>> pts, std::initializer_list<std::pair<int, int>> edges,
                  std::initializer_list<std::array<int, 4>> diags = {}) {
    SitePlotData d;
    for (auto [x, y] : pts) d.vertices.push_back({int16_t(x), int16_t(y), 0, 0, 1});
    for (auto [m, mm] : edges) d.edges.push_back({int16_t(m), int16_t(mm), 0, 0, 3});
    for (auto g : diags) d.diagonals.push_back({int16_t(g[0]), int16_t(g[1]), int16_t(g[2]), int16_t(g[3]), 4});
    d.header[5] = 100;
    return d;
}

int Count(const QStringList& l, const QString& prefix) {
    int n = 0;
    for (const QString& s : l) n += s.startsWith(prefix);
    return n;
}

QByteArray SiteFile(const QList<LineBlockRecord>& recs, int16_t words12to15 = 0) {
    QByteArray b(256, '\0');
    b[2 * 12 - 1] = char(words12to15);
    for (const LineBlockRecord& r : recs) b += r.pack();
    return b;
}

TEST(SitePlotReader, HeaderOnlyKindsAndOrder) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("ABC.M8"));
    testing_support::WriteAll(path, SiteFile({}));
    EXPECT_FALSE(SiteFileRead(path).has_value());
    EXPECT_TRUE(QFile::exists(path));  // left alone
    EXPECT_FALSE(SiteFileRead(tmp.file(QStringLiteral("NONE.M8"))).has_value());
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("NONE.M8"))));
    LineBlockRecord r;
    r.entry[0] = {0, 0, 0, 0, 1};
    r.entry[2] = {100, 0, 0, 0, 1};  // a hole before it
    r.entry[3] = {0, 0, 0, 100, 2};
    r.entry[4] = {5, 0, 0, 0, 3};
    r.entry[5] = {9, 9, 0, 0, 1};  // out of order: not counted
    r.entry[6] = {1, 2, 3, 4, 4};
    r.entry[7] = {0, 0, 0, 0, 7};
    testing_support::WriteAll(path, SiteFile({r}));
    const auto d = SiteFileRead(path);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->vertices.size(), 2u);
    EXPECT_EQ(d->north.size(), 1u);
    EXPECT_EQ(d->edges.size(), 1u);
    EXPECT_EQ(d->diagonals.size(), 1u);
}

TEST(SitePlot, TriangleRectangleAndDiagonals) {
    // A triangle: three lines, three circles of 7, its diagonal not drawn.
    const QStringList tri = PlotLines(Hp, [](PlotFile& f) {
        SikiPlotData(f, Site({{0, 0}, {1000, 0}, {0, 1000}}, {}, {{1, 3, 10, 0}}), Unit());
    });
    EXPECT_EQ(Count(tri, "PD;AA"), 3);
    EXPECT_EQ(Count(tri, "PD 1000 , 2000 , 1100 , 2000 ;"), 1);
    const int lt5 = int(tri.indexOf(QStringLiteral("LT5,1;")));
    ASSERT_GE(lt5, 0);
    EXPECT_EQ(tri[lt5 + 1], QStringLiteral("LT;"));  // no diagonal between
    // The circles: radius 7 about each vertex the pen stands on.
    EXPECT_EQ(tri.mid(0, 5), (QStringList{"LT;", "PU 1000 , 2000 ;", "PD 1000 , 2000 , 1100 , 2000 ;",
                                          "PU 1107 , 2000 ;", "PD;AA 1100 , 2000 , 360 ;"}));
    // A rectangle: diagonal 1-3 drawn in line type 6, 1-2 and 1-4 skipped.
    const auto rect = Site({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, {}, {{1, 2, 1, 0}, {1, 3, 11, 180}, {1, 4, 1, 0}});
    const QStringList hp = PlotLines(Hp, [&](PlotFile& f) { SikiPlotData(f, rect, Unit()); });
    const int at = int(hp.indexOf(QStringLiteral("LT5,1;")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(hp.mid(at, 4),
              (QStringList{"LT5,1;", "PU 1000 , 2000 ;", "PD 1000 , 2000 , 1100 , 1950 ;", "LT;"}));
    const QStringList gp = PlotLines(Gp1, [&](PlotFile& f) { SikiPlotData(f, rect, Unit()); });
    const int g = int(gp.indexOf(QStringLiteral("L 6 ")));
    ASSERT_GE(g, 0);
    EXPECT_EQ(gp[g + 1], QStringLiteral("B 200 "));
    EXPECT_EQ(Count(gp.mid(0, g + 4), "D "), 5);  // four sides and the diagonal
    // No edge lengths: no figures at all, also none for the diagonal.
    EXPECT_EQ(Count(hp, "LB 11180 "), 0);
    EXPECT_EQ(Count(hp, "DI"), 1 + 0);  // only the title's direction (DI1,0;)
}

TEST(SitePlot, LengthFigures) {
    // An edge of 12.345 m along x: "LB 12345 ", half width 75, centred above the line.
    const auto d = Site({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, {{12, 345}, {5, 0}, {12, 345}, {5, 0}},
                        {{1, 3, 40, 250}});
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { SikiPlotData(f, d, Unit()); });
    const int at = int(l.indexOf(QStringLiteral("LB 12345 ") + E));
    ASSERT_GE(at, 3);
    EXPECT_EQ(l[at - 3], QStringLiteral("ES0;"));
    // Midpoint (50, 0) -> (1050, 2000); 75 back along x and 5 up.
    EXPECT_EQ(l[at - 2], QStringLiteral("PU 975 , 2005 ;"));
    EXPECT_EQ(l[at - 1], QStringLiteral("DI 1 , 0 ;"));
    EXPECT_EQ(l[at + 1], QStringLiteral("DI;"));
    // The vertical edge reads upward (90 degrees), the diagonal above 16 bits keeps its value.
    EXPECT_EQ(Count(l, "DI 0 , .99 ;"), 2);
    EXPECT_EQ(Count(l, "LB 40250 "), 1);
    // Then the direction back to 0 tenths.
    EXPECT_GE(l.indexOf(QStringLiteral("DI 1 , 0 ;"), at), 0);
    // 1/200: the figures' size divided by 1.5.
    const QStringList s4 = PlotLines(Hp, [&](PlotFile& f) { SikiPlotData(f, d, Unit(4)); });
    EXPECT_GE(s4.indexOf(QStringLiteral("SI .106666666666667 , .106666666666667 ;")), 0);
    EXPECT_GE(s4.indexOf(QStringLiteral("SI .16 , .16 ;")), 0);  // the title: .24 / 1.5
}

TEST(SitePlot, TitleBlockLabels) {
    for (int s = 1; s <= 4; ++s) {
        const QStringList l = PlotLines(Hp, [&](PlotFile& f) { SikiTitle(f, Unit(s), Site({}, {})); });
        EXPECT_EQ(Count(l, QStringLiteral("LB 1/%1").arg(s * 50) + E), 1) << s;
    }
    EXPECT_EQ(SiteAreaLabel(123.45), QStringLiteral("  123.45 "));
    EXPECT_EQ(SiteAreaLabel(56 + 70 / 100.0), QStringLiteral("    56.7 "));
    EXPECT_EQ(SiteAreaLabel(123), QStringLiteral("   123 "));
    EXPECT_EQ(SiteAreaLabel(12345.5), QStringLiteral("  12345.5 "));  // n 8: no blanks added
    // The entered area before the computed one; glyphs of the title as strokes.
    SitePlotData d = Site({}, {});
    d.header[5] = 56;
    d.header[6] = 70;
    d.header[7] = 123;
    d.header[8] = 45;
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { SikiTitle(f, Unit(), d); });
    EXPECT_EQ(l[0], QStringLiteral("DI1,0;"));
    EXPECT_EQ(l[1], QStringLiteral("PU 700 , 1850 ;"));  // 30 mm left of the middle, 15 mm below
    EXPECT_EQ(l[2], QStringLiteral("SI .24 , .24 ;"));
    EXPECT_EQ(Count(l, "LB  123.45 "), 1);
    EXPECT_GT(Count(l, "PD"), 30);
}

TEST(SitePlot, NorthArrowAndRayCrossings) {
    EXPECT_DOUBLE_EQ(SheetDirAngle(10, 5), 3.14159 / 2);
    EXPECT_DOUBLE_EQ(SheetDirAngle(-10, -5), 3 * 3.14159 / 2);
    EXPECT_DOUBLE_EQ(SheetDirAngle(100, 0), 0);
    EXPECT_NEAR(SheetDirAngle(-100, 0), 3.14159, 1e-12);
    EXPECT_NEAR(SheetDirAngle(100, -100), 2 * 3.14159 - std::atan(1.0), 1e-12);
    // A level ray through the circle: solved, the far crossing.
    auto p = RayCircleFar({-10, 0}, {100, 0}, {0, 0}, 10);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 10, 1e-5);
    EXPECT_NEAR(p->y, 0, 1e-5);
    // Vertical, from the top.
    p = RayCircleFar({0, 10}, {0, -100}, {0, 0}, 10);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, -10, 1e-5);
    // A miss.
    EXPECT_FALSE(RayCircleFar({-10, 50}, {100, 50}, {0, 0}, 10).has_value());
    // An arrow of 90 canvas units (45 around its midpoint) pointing up: shaft,
    // crossbar, head.
    SitePlotData d = Site({}, {});
    d.north.push_back({0, 900, 0, 0, 2});
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { SikiPlotData(f, d, Unit()); });
    const int at = int(l.indexOf(QStringLiteral("PU 1000 , 2000 ;")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[at + 1], QStringLiteral("PD 1000 , 1910 ;"));
    // The crossbar lies across the shaft near its middle, symmetric.
    const QStringList bar = {l[at + 2], l[at + 3]};
    EXPECT_TRUE(bar[0].startsWith(QStringLiteral("PU"))) << bar[0].toStdString();
    EXPECT_TRUE(bar[1].startsWith(QStringLiteral("PD"))) << bar[1].toStdString();
    EXPECT_EQ(l[at + 4], QStringLiteral("PU 1000 , 2000 ;"));
    EXPECT_EQ(Count(l.mid(at + 5, 2), "PD"), 2);
    // Two ends far apart from the circle: only the shaft.
    SitePlotData miss = Site({}, {});
    miss.north.push_back({0, 900, 0, 900, 2});
    const QStringList m = PlotLines(Hp, [&](PlotFile& f) { SikiPlotData(f, miss, Unit()); });
    EXPECT_EQ(Count(m, "PD 1000 , 1910 ;"), 1);
}

class SitePlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        PlotCommandSet = Hp;
        SheetLayoutTable(17, 1) = 150;
        SheetLayoutTable(17, 2) = 80;
        SheetLayoutTable(17, 3) = 1;
        SheetLayoutTable(17, 6) = 1;
        SheetLayoutTable(17, 7) = 2;
    }
    void TearDown() override { SheetLayoutTable.clear(); }
    TempProgramFolder tmp;
};

TEST_F(SitePlotFiles, HeaderOnlyDrawsNothing) {
    const QString path = tmp.file(QStringLiteral("ABC.M8"));
    testing_support::WriteAll(path, SiteFile({}));
    EXPECT_TRUE(PlotLines(Hp, [&](PlotFile& f) { SikiPlot(f, path); }).isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    // A turned site: x and y exchanged, y from the width.
    LineBlockRecord r;
    r.entry[0] = {100, 0, 0, 0, 1};
    r.entry[1] = {100, 100, 0, 0, 1};
    r.entry[2] = {0, 100, 0, 0, 1};
    testing_support::WriteAll(path, SiteFile({r}));
    SheetLayoutTable(17, 3) = 2;
    SheetLayoutTable(17, 10) = 100;  // W = 10
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { SikiPlot(f, path); });
    // Vertex 1 (10, 0) becomes (0, 0): the slot's corner (100, 2700).
    EXPECT_EQ(l[1], QStringLiteral("PU 100 , 2700 ;"));
}

}  // namespace
}  // namespace design
