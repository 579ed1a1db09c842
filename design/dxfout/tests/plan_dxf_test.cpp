// The floor plans of the DXF/SXF run: the floor frame, the record forms, the
// wall styles, skipped faulty elements, outline entries and roof lines.
#include "design/dxfout/plan/plan_dxf.h"

#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/dxfout/tests/plan_dxf_fixture.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace design::plan {
namespace {

using shared::dxf::WorkRecord;
using shared::dxf::WorkWriter;

class PlanDxf : public PlanDxfFixture {
protected:
    void SetUp() override {
        PlanDxfFixture::SetUp();
        place(1);
        OutputPlanTable = PlanElementTable;
    }
    static void place(int f) {
        SheetLayoutTable(f, 1) = 140, SheetLayoutTable(f, 2) = 100, SheetLayoutTable(f, 3) = 1;
        SheetLayoutTable(f, 6) = 1, SheetLayoutTable(f, 7) = 2;
    }
    static void elem(int f, std::array<int, 8> v) {
        const int n = PlanElementNext(1, f);
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, n) = int16_t(v[k]);
        PlanElementNext(1, f) = int16_t(n + 1);
        OutputPlanTable = PlanElementTable;
    }
    static std::vector<WorkRecord> body(int style, int roof = 0) {
        WorkWriter w(shared::dxf::PaperSheet(3));
        StdDxfBody(w, style, roof);
        return shared::dxf::ReadWork(w.bytes());
    }
    static std::vector<WorkRecord> raw(int style, int roof = 0) {
        WorkWriter w(shared::dxf::PaperSheet(3));
        StdDxfBody(w, style, roof);
        std::vector<WorkRecord> all;
        // Count every record, repeated ones too (ReadWork drops a repeat).
        for (const QString& line : w.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            all.push_back(shared::dxf::ReadWork((line + QStringLiteral("\r\n")).toLatin1())[0]);
        return all;
    }
};

TEST_F(PlanDxf, FrameAndRecordForms) {
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    EXPECT_NEAR(fr.f, 1.89583485, 1e-9);
    EXPECT_EQ(fr.x0, 0);
    EXPECT_EQ(fr.y0, 2500);
    EXPECT_DOUBLE_EQ(fr.h, 105.0 * 96 / 1820 / 2);
    WorkWriter out(shared::dxf::PaperSheet(3));
    PlanDxfWriter w(out, fr);
    w.EmitLineTenths(960, 480, 960, 480);  // written although of zero length
    w.LineKind = 0;
    w.EmitLine(0, 0, 10, 0);
    w.LineKind = 3;
    w.EmitLine(0, 0, 10, 0);
    w.EmitLine(0, 0, 10, 0);
    w.PrintArc(0, 0, 2, 0, 3600, true);
    w.PrintArc(0, 0, 5, 0, 3600);
    w.PrintArc(0, 0, 5, 2700, 900);
    const auto r = shared::dxf::ReadWork(out.bytes());
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].kind, 1);
    EXPECT_NEAR(r[0].v[0], 10 * 182.0001456 - 19500, 1e-6);
    EXPECT_NEAR(r[0].v[1], 10 * 2408.9999272 - 13600, 1e-6);
    EXPECT_EQ(r[0].v[0], r[0].v[2]);
    EXPECT_EQ(r[1].kind, 1);  // 0 reads as solid
    EXPECT_EQ(r[2].kind, 3);
    EXPECT_EQ(r[3].kind, 1);  // reset after every line
    EXPECT_EQ(r[4].kind, 9);
    EXPECT_NEAR(r[4].v[2], 20 * fr.f, 1e-9);
    EXPECT_EQ(r[5].kind, 4);
    EXPECT_EQ(r[6].kind, 5);
    EXPECT_DOUBLE_EQ(r[6].v[3], 270);
    EXPECT_DOUBLE_EQ(r[6].v[4], 450);
}

TEST_F(PlanDxf, UnplacedFloorsAndFloorsAboveTheCountWriteNothing) {
    elem(2, {0, 0, 1000, 0, 1, 0, 0, 0});
    EXPECT_TRUE(body(1).empty());
    place(2);
    EXPECT_FALSE(body(1).empty());
    ProjectSettings(9) = 1;
    EXPECT_TRUE(body(1).empty());
}

TEST_F(PlanDxf, WallStyles) {
    elem(1, {0, 0, 960, 0, 1, 0, 0, 0});
    // 白抜: nothing per element, the outline pass writes the band: two sides and two caps.
    EXPECT_EQ(raw(2).size(), 4u);
    // 塗潰: four edges and eleven fill lines.
    EXPECT_EQ(raw(3).size(), 15u);
    const auto std1 = raw(1);
    EXPECT_GT(std1.size(), 4u);
    for (const WorkRecord& r : std1) EXPECT_EQ(r.kind, 1);
}

TEST_F(PlanDxf, StandardWallsStudsInnerLinesAndBayWalls) {
    // Table: length in tenths -> lines (four lines and four a stud).
    const std::pair<int, size_t> lengths[] = {{960, 4 + 3 * 4}, {480, 4 + 4}, {240, 4}, {1200, 4 + 4 * 4}};
    for (const auto& [len, lines] : lengths) {
        ResetDesignModel();
        ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
        elem(1, {0, 0, len, 0, 1, 0, 0, 0});
        EXPECT_EQ(raw(1).size(), lines) << len;
    }
    // Between two 和室 both inner lines lie 0.8h inside the faces; else 1.2.
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const auto innerGaps = [&] {
        const auto r = raw(1);
        // face, inner, face, inner: y in canvas units from the sheet value
        const auto y = [&](int i) { return (fr.y0 - (r[i].v[1] + 13600) / 10) / fr.f; };
        return std::pair{std::abs(y(1) - y(0)), std::abs(y(3) - y(2))};
    };
    auto [g1, g2] = innerGaps();
    EXPECT_NEAR(g1, 1.2, 1e-4);
    EXPECT_NEAR(g2, 1.2, 1e-4);
    RoomNext(1) = 3;
    const int16_t above[] = {0, -1000, 1200, 0, 2, 0, 0, 0}, below[] = {0, 0, 1200, 1000, 2, 0, 0, 0};
    for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = above[k], RoomTable(k + 1, 1, 2) = below[k];
    std::tie(g1, g2) = innerGaps();
    EXPECT_NEAR(g1, 0.8 * fr.h, 1e-4);
    EXPECT_NEAR(g2, 0.8 * fr.h, 1e-4);
    // A bay-window wall: one rectangle lengthened by h at both ends.
    ResetDesignModel();
    ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
    elem(1, {0, 0, 960, 0, 301, 0, 0, 0});
    const auto bay = raw(1);
    ASSERT_EQ(bay.size(), 4u);
    double lo = 1e9, hi = -1e9;
    for (const auto& r : bay) lo = std::min({lo, r.v[0], r.v[2]}), hi = std::max({hi, r.v[0], r.v[2]});
    EXPECT_NEAR((hi - lo) / 10 / fr.f, 96 + 2 * fr.h, 1e-3);
}

TEST_F(PlanDxf, ColumnKinds) {
    // A column: its square and the two diagonals; a bay-window column the square only.
    elem(1, {1000, 1000, 0, 10000, 3, 105, 105, 0});
    EXPECT_EQ(raw(1).size(), 6u);
    OutputPlanTable(5, 1, 1) = 303;
    EXPECT_EQ(raw(1).size(), 4u);
    // A round column: two circles, radius a and a - a / 10.
    ResetDesignModel();
    ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
    elem(1, {1000, 1000, 0, 10000, 15, 150, 0, 0});
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const auto round = raw(1);
    ASSERT_EQ(round.size(), 2u);
    const double a = 150 / 1820.0 * 48;
    EXPECT_EQ(round[0].kind, 4);
    EXPECT_NEAR(round[0].v[2], 10 * a * fr.f, 1e-3);
    EXPECT_NEAR(round[1].v[2], 10 * (a - a / 10) * fr.f, 1e-3);
    // An RC column stays whole in 標準 and opens where a wall ends in it in 白抜.
    ResetDesignModel();
    ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
    elem(1, {0, 0, 1000, 0, 1, 0, 0, 0});
    elem(1, {1000, 0, 0, 10000, 16, 300, 300, 0});
    EXPECT_EQ(raw(1).size(), 4u + 4 * 4u + 4u);  // the wall's four lines and four studs; the column's four
    EXPECT_EQ(raw(2).size(), 3u + 5u);      // three wall lines, the column's side in two pieces
}

TEST_F(PlanDxf, TheWashitsuSideDecidesTheDeeperLineWhateverTheStoredOrder) {
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const int16_t below[] = {0, 0, 1200, 1000, 2, 0, 0, 0};  // the 和室 on the side of larger y
    for (const bool reversed : {false, true}) {
        ResetDesignModel();
        ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
        RoomNext(1) = 2;
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = below[k];
        if (reversed) elem(1, {1200, 0, 0, 0, 1, 0, 0, 0});
        else elem(1, {0, 0, 1200, 0, 1, 0, 0, 0});
        const auto r = raw(1);
        std::vector<double> ys;  // plan y of the four lengthwise lines
        for (int i = 0; i < 4; ++i) ys.push_back((fr.y0 - (r[i].v[1] + 13600) / 10) / fr.f);
        std::sort(ys.begin(), ys.end());
        EXPECT_NEAR(ys[1] - ys[0], 1.2, 1e-4) << reversed;           // the Western side
        EXPECT_NEAR(ys[3] - ys[2], 0.8 * fr.h, 1e-4) << reversed;    // the 和室 side
    }
}

TEST_F(PlanDxf, DoorArcsMeetTheirLeavesWhateverTheStoredOrder) {
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const std::array<int, 8> doors[] = {{0, 0, 900, 0, 4, 0, 0, 0}, {900, 0, 0, 0, 4, 0, 0, 0},
                                        {0, 0, 0, 900, 4, 0, 0, 0}, {0, 900, 0, 0, 4, 0, 0, 0}};
    for (const auto& d : doors) {
        ResetDesignModel();
        ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
        elem(1, d);
        const auto r = raw(1);
        int arcs = 0;
        for (const WorkRecord& a : r) {
            if (a.kind != 5) continue;
            ++arcs;
            // Each end of the arc lies on an end of a line (the leaf or the wall face).
            for (const double deg : {a.v[3], a.v[4]}) {
                const double px = a.v[0] + a.v[2] * std::cos(deg * M_PI / 180);
                const double py = a.v[1] + a.v[2] * std::sin(deg * M_PI / 180);
                double best = 1e9;
                for (const WorkRecord& l : r)
                    if (l.kind != 5 && l.kind != 4)
                        best = std::min({best, std::hypot(l.v[0] - px, l.v[1] - py), std::hypot(l.v[2] - px, l.v[3] - py)});
                EXPECT_LT(best, 10 * fr.f + 1) << d[0] << "," << d[1] << " -> " << d[2] << "," << d[3] << " at " << deg;
            }
        }
        EXPECT_EQ(arcs, 1) << d[0] << "," << d[1];
    }
}

TEST_F(PlanDxf, FilledWallLinesLieBetweenTheEdges) {
    WorkWriter out(shared::dxf::PaperSheet(3));
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    PlanDxfWriter w(out, fr);
    w.FillQuad({0, 0}, {100, 0}, {100, 10}, {0, 10});
    const auto r = shared::dxf::ReadWork(out.bytes());
    ASSERT_EQ(r.size(), 15u);
    // The middle line first, then pairs stepping outwards; the outermost on the edges.
    const auto y = [&](const WorkRecord& rec) { return (rec.v[1] + 13600) / 10; };
    EXPECT_NEAR(y(r[4]), fr.Y(5), 1e-9);
    EXPECT_NEAR(y(r[5]), fr.Y(4), 1e-9);
    EXPECT_NEAR(y(r[6]), fr.Y(6), 1e-9);
    EXPECT_NEAR(y(r[13]), fr.Y(0), 1e-9);
    EXPECT_NEAR(y(r[14]), fr.Y(10), 1e-9);
}

// An opening of no length has no direction and writes nothing. A column is
// placed by its first point alone: the plain and half columns as the plan
// input stores them (sizes 0) take the wall thickness, and a sized column of
// size 0 writes its figure shrunk to a point, as the paper plot draws it.
TEST_F(PlanDxf, OpeningsOfNoLengthAreSkippedColumnsWithoutASizeAreWritten) {
    elem(1, {500, 500, 500, 500, 2, 0, 0, 0});
    EXPECT_TRUE(raw(1).empty());
    EXPECT_TRUE(raw(2).empty());
    const struct {
        std::array<int, 8> e;
        size_t lines, circles;
    } cases[] = {
        {{500, 500, 0, 10000, 3, 0, 0, 0}, 6, 0},      // a plain column: square and diagonals
        {{500, 500, 0, 10000, 303, 0, 0, 0}, 4, 0},    // a bay-window column: the square
        {{500, 500, 0, 0, 3, 0, 0, 0}, 6, 0},          // no direction stored
        {{500, 500, 0, 10000, 9, 0, 0, 0}, 4, 0},      // half columns
        {{500, 500, 0, 10000, 10, 0, 0, 0}, 4, 0},
        {{500, 500, 0, 10000, 3, 0, 105, 0}, 6, 0},    // a width of 0 beside a depth
        {{500, 500, 0, 10000, 12, 0, 0, 0}, 12, 0},    // an H-section column of size 0
        {{500, 500, 0, 10000, 14, 0, 0, 0}, 8, 0},
        {{500, 500, 0, 10000, 15, 0, 0, 0}, 0, 2},
        {{500, 500, 0, 10000, 16, 300, 0, 0}, 4, 0},   // an RC column of no depth
        {{500, 500, 0, 10000, 17, 0, 0, 0}, 0, 1},     // a round RC column of no radius
    };
    for (const auto& c : cases)
        for (const int style : {1, 2}) {
            ResetDesignModel();
            ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
            elem(1, c.e);
            size_t lines = 0, circles = 0;
            for (const WorkRecord& r : raw(style)) (r.kind == 4 ? circles : lines) += 1;
            EXPECT_EQ(lines, c.lines) << c.e[4] << " style " << style;
            EXPECT_EQ(circles, c.circles) << c.e[4] << " style " << style;
        }
    // In the filled style a plain column is a filled square.
    ResetDesignModel();
    ProjectSettings(8) = 105, ProjectSettings(9) = 2, ModuleSize = 1820;
    elem(1, {500, 500, 0, 10000, 3, 0, 0, 0});
    EXPECT_EQ(raw(3).size(), 15u);
}

TEST_F(PlanDxf, ManyWallsAreAllOutlined) {
    for (int i = 0; i < 600; ++i) elem(1, {0, 30 * i, 500, 30 * i, 1, 0, 0, 0});
    EXPECT_EQ(raw(2).size(), 600u * 4);
}

TEST_F(PlanDxf, OutlineEntriesAndRoofLines) {
    RoomNext(1) = 3;
    const int16_t region[] = {400, 10200, 10600, 10200, -10250, 10500, 10400, 10500};
    for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = region[k];
    RoomTable(5, 1, 2) = 100;  // an ordinary room: nothing
    EXPECT_EQ(raw(1).size(), 4u);
    RoomNext(1) = 1;
    place(2);
    ShapeRoofTables(10, 10);
    const int16_t rec1[] = {0, 0, 0, 1000, 0, 0, 3, 12}, rec2[] = {0, 0, 0, 1000, 500, 0, 3, 1};
    for (int k = 0; k < 8; ++k) RoofPlanData.lines(1, k + 1, 1) = rec1[k], RoofPlanData.lines(1, k + 1, 2) = rec2[k];
    RoofPlanNext(1, 1, 1) = 3;
    const auto r = raw(1, 1);
    ASSERT_EQ(r.size(), 2u);  // one a floor: field 8 modulo 10
    EXPECT_EQ(r[0].kind, 2);
    EXPECT_TRUE(raw(1, 0).empty());  // なし
}

TEST_F(PlanDxf, AnnotationKinds) {
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const auto one = [&](std::array<int16_t, 6> f, double textFactor = 1) {
        DxfFloorFrame g = fr;
        g.TextFactor = textFactor;
        WorkWriter out(shared::dxf::PaperSheet(3));
        PlanDxfWriter w(out, g);
        w.Annotation(f);
        return shared::dxf::ReadWork(out.bytes());
    };
    EXPECT_TRUE(one({0, 0, 0, 100, 0, 0}).empty());
    EXPECT_TRUE(one({0, 0, 0, 100, 0, 15}).empty());
    // Table of line kinds: 1 and 4 become the second layer, 2 and 3 keep their kinds.
    const std::pair<int16_t, int> kinds[] = {{1, 8}, {4, 8}, {16, 8}, {2, 2}, {3, 3}};
    for (const auto& [k, want] : kinds) {
        const auto r = one({0, 0, 0, 100, 0, k});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].kind, want) << k;
    }
    EXPECT_EQ(one({0, 0, 0, 0, 100, 14}).size(), 4u);
    EXPECT_EQ(one({0, 500, 500, 0, 2, 8}).size(), 3u);
    // Circles and arcs.
    EXPECT_EQ(one({0, 500, 500, 20, 777, 1004})[0].kind, 9);
    EXPECT_EQ(one({0, 500, 500, 30, 777, 1004})[0].kind, 4);
    const auto arc = one({0, 500, 500, 30, 0, 1005 + 1570});
    ASSERT_EQ(arc[0].kind, 5);
    EXPECT_DOUBLE_EQ(arc[0].v[3], 0);
    EXPECT_DOUBLE_EQ(arc[0].v[4], 90);
    // A character at position 3 of its text: 48 + 1 canvas units right.
    const auto ch = one({0, 1000, 500, 3, int16_t(0x41), 9});
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0].kind, 7);
    EXPECT_NEAR(ch[0].v[0], 10 * fr.X(100 + 49) - 19500, 1e-6);
    EXPECT_EQ(ch[0].text, QStringLiteral("A"));
    // A dimension figure: 182 / 10 is " 1820", w 28, vertical.
    const auto dim = one({0, 1000, 500, 10, 182, 10});
    ASSERT_EQ(dim.size(), 1u);
    EXPECT_EQ(dim[0].kind, 6);
    EXPECT_EQ(dim[0].text, QStringLiteral("1820"));  // written " 1820"; the reader drops the blank
    EXPECT_DOUBLE_EQ(dim[0].v[2], 90);
    EXPECT_NEAR(dim[0].v[1], 10 * (fr.y0 - 50 * fr.f - 28) - 13600, 1e-6);
    EXPECT_NEAR(one({0, 1000, 500, 10, 182, 10}, 1.5)[0].v[3], 275 / 1.5, 1e-9);
    // Above 32767: composed in 32 bits.
    {
        WorkWriter out(shared::dxf::PaperSheet(3));
        PlanDxfWriter w(out, fr);
        w.Annotation({0, 1000, 500, 7, 3277, 10});
        EXPECT_TRUE(out.text().contains(QStringLiteral(", 32777"))) << out.text().toStdString();
    }
}

// A two-floor house with every element kind, a 和室, square and round RC
// columns, annotation and roof lines, in each wall style with roofs.
class PlanDxfFiles : public PlanDxf {
protected:
    void house() {
        // Floor 1: a box of walls with openings, columns of each kind.
        const std::array<int, 8> one[] = {
            {0, 0, 3640, 0, 1, 0, 0, 0},         {3640, 0, 3640, 2730, 1, 0, 0, 0},
            {3640, 2730, 0, 2730, 1, 0, 0, 0},   {0, 2730, 0, 0, 1, 0, 0, 0},
            {1820, 0, 1820, 2730, 1, 0, 0, 0},   // the partition beside the 和室
            {300, 0, 1500, 0, 2, 1, 0, 0},       // sliding window with a shutter box
            {2730, 2730, 1980, 2730, 4, 0, 0, 0},  // door stored right to left
            {3640, 300, 3640, 1200, 5, 0, 0, 0}, {3640, 1500, 3640, 2400, 6, 0, 0, 0},
            {2100, 0, 3300, 0, 7, 0, 0, 0},      {0, 300, 0, 1200, 8, 0, 0, 0},
            {300, 2730, 1500, 2730, 11, 0, 0, 0}, {0, 1500, 0, 2400, 318, 0, 0, 0},
            {910, 1365, 0, 10000, 3, 105, 105, 0}, {1820, 1365, 0, 10000, 9, 105, 105, 0},
            {2730, 1365, 0, 10000, 12, 120, 120, 0}, {2730, 900, 0, 10000, 14, 150, 150, 0},
            {2730, 1800, 0, 10000, 15, 150, 0, 0}, {0, 0, 0, 10000, 16, 300, 300, 0},
            {3640, 2730, 0, 0, 17, 150, 0, 0},
        };
        for (const auto& e : one) elem(1, e);
        RoomNext(1) = 3;
        const int16_t washitsu[] = {0, 0, 1820, 2730, 2, 0, 0, 0};
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = washitsu[k];
        const int16_t region[] = {400, 10200, 10600, 10200, -10350, 10500, 10400, 10500};
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 2) = region[k];
        const std::array<int16_t, 5> syms[] = {
            {0, -100, 3640, -100, 4}, {0, -150, 3640, -150, 2}, {0, -200, 3640, -200, 3},
            {200, 200, 600, 500, 14}, {1000, 1000, 0, 2, 8},   {1200, 1000, 0, 3, 8},
            {1400, 1000, 0, 4, 8},    {1600, 1000, 0, 1, 8},   {2000, 2000, 20, 0, 1004},
            {2000, 2000, 100, 0, 1005 + 1570}, {500, 1500, 0, base::SjisCode(QStringLiteral("和")), 9},
            {500, 1500, 1, base::SjisCode(QStringLiteral("室")), 9}, {1820, -50, 1, 364, 10},
            {-50, 1365, 10, 273, 10},
        };
        for (const auto& v : syms) {
            const int n = SymbolElementNext(1, 1);
            for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, 1, n) = v[k];
            SymbolElementNext(1, 1) = int16_t(n + 1);
        }
        // Floor 2: an L of walls, roof lines of both floors.
        elem(2, {0, 0, 1820, 0, 1, 0, 0, 0});
        elem(2, {1820, 0, 1820, 1820, 1, 0, 0, 0});
        elem(2, {1820, 910, 2730, 910, 1, 0, 0, 0});
        elem(2, {0, 0, 0, 0, 17, 200, 0, 0});
        ShapeRoofTables(10, 10);
        const int16_t roof[3][8] = {{-300, -300, 0, 3940, -300, 0, 3, 1}, {-300, -300, 0, -300, 3030, 0, 3, 12},
                                    {0, 0, 0, 1820, 1820, 0, 0, 2}};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 8; ++k) RoofPlanData.lines(1, k + 1, r + 1) = roof[r][k];
        RoofPlanNext(1, 1, 1) = 4;
        SheetLayoutTable(1, 1) = 150, SheetLayoutTable(1, 9) = -300, SheetLayoutTable(1, 11) = -300;
        place(2);
        SheetLayoutTable(2, 1) = 330, SheetLayoutTable(2, 9) = -300, SheetLayoutTable(2, 11) = -300;
    }
    static QStringList Python(const QString& path) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QStringLiteral("shared/dxf/tests/check_dxf.py")), path});
        EXPECT_TRUE(py.waitForFinished(30000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    testing_support::TempProgramFolder tmp;
};

TEST_F(PlanDxfFiles, GoldenHouseInEachStyle) {
    house();
    const char* names[] = {"", "plan_standard.dxf", "plan_outlined.dxf", "plan_filled.dxf"};
    for (int style = 1; style <= 3; ++style) {
        WorkWriter w(shared::dxf::PaperSheet(3));
        StdDxfBody(w, style, 1);
        const auto records = shared::dxf::ReadWork(w.bytes());
        const QString work = tmp.file(QStringLiteral("DXF.DUM")), path = tmp.file(QStringLiteral("PLAN.DXF"));
        w.commit(work);
        StdDxfWrite(work, path, {1, 3, 1, QStringLiteral("ABC___M.DXF")});
        const QString golden =
            testing_support::SourceFile(QStringLiteral("design/dxfout/tests/fixtures/") + QString::fromLatin1(names[style]));
        if (qEnvironmentVariableIsSet("TLV_WRITE_GOLDEN")) testing_support::WriteAll(golden, testing_support::ReadAll(path));
        EXPECT_EQ(testing_support::ReadAll(path), testing_support::ReadAll(golden)) << names[style];
        const QStringList out = Python(path);
        EXPECT_TRUE(out.contains(QStringLiteral("audit 0"))) << out.join(u'\n').toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("outside 0")));
        QMap<QString, int> expected;
        for (const auto& r : records) {
            switch (r.kind) {
            case 1: case 3: expected[QStringLiteral("LINE 1")]++; break;
            case 2: expected[QStringLiteral("LINE 121")]++; break;
            case 8: expected[QStringLiteral("LINE 120")]++; break;
            case 4: expected[QStringLiteral("CIRCLE 1")]++; break;
            case 9: expected[QStringLiteral("CIRCLE 120")]++; break;
            case 5: expected[QStringLiteral("ARC 1")]++; break;
            case 6: case 7: expected[QStringLiteral("TEXT 90")]++; break;
            default: break;
            }
        }
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_TRUE(out.contains(QStringLiteral("count ") + it.key() + u' ' + QString::number(it.value())))
                << style << " " << it.key().toStdString() << " " << it.value() << "\n" << out.join(u'\n').toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("text 90 和")));
        {
            // The shutter (2100, 0)-(3300, 0), read back by ezdxf: one level
            // dotted line on the dotted layer, h inside both ends (the
            // sliding window's frame lines have that length too, solid).
            QProcess lines;
            lines.start(QStringLiteral("/usr/bin/python3"),
                        {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), path});
            ASSERT_TRUE(lines.waitForFinished(30000));
            const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
            const double want = (120 - 2 * fr.h) * fr.f * 10;
            int shutters = 0;
            for (const QString& l : QString::fromUtf8(lines.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList f = l.split(u' ');
                if (f.size() == 7 && f[4] == f[6] && std::fabs(std::fabs(f[5].toDouble() - f[3].toDouble()) - want) < 0.01) {
                    shutters += f[1] == QStringLiteral("121") && f[2] == QStringLiteral("DOT");
                    EXPECT_NE(f[2], QStringLiteral("DASHDOT")) << l.toStdString();
                }
            }
            EXPECT_EQ(shutters, 1) << names[style];
        }
        // The same work file as SXF, read by the independent checker.
        w.commit(work);
        const QString sfc = tmp.file(QStringLiteral("PLAN.SFC"));
        StdDxfWrite(work, sfc, {3, 3, 1, QStringLiteral("ABC___M.SFC")});
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {testing_support::SourceFile(QStringLiteral("shared/sxf/tests/check_sfc.py")), sfc});
        ASSERT_TRUE(py.waitForFinished(30000));
        const QStringList checked = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(checked.contains(QStringLiteral("ok"))) << checked.join(u'\n').toStdString();
        int lines = 0;
        for (const auto& r : records) lines += (r.kind == 1 || r.kind == 2 || r.kind == 3 || r.kind == 8) ? 1 : 0;
        EXPECT_TRUE(checked.contains(QStringLiteral("count line_feature ") + QString::number(lines)))
            << checked.join(u'\n').toStdString();
    }
}

TEST_F(PlanDxfFiles, OutlinedWallsFollowTheBandUnion) {
    // L corners, T junctions, a straight continuation, a free end, a square
    // RC column at a corner and a round one at a wall's end.
    const std::array<int, 8> walls[] = {
        {0, 0, 1820, 0, 1, 0, 0, 0},       {1820, 0, 3640, 0, 1, 0, 0, 0},    {3640, 0, 3640, 1365, 1, 0, 0, 0},
        {3640, 1365, 3640, 2730, 1, 0, 0, 0}, {3640, 2730, 1820, 2730, 1, 0, 0, 0},
        {1820, 2730, 0, 2730, 1, 0, 0, 0}, {0, 2730, 0, 0, 1, 0, 0, 0},       {1820, 0, 1820, 2730, 1, 0, 0, 0},
        {3640, 1365, 4550, 1365, 1, 0, 0, 0}, {2730, 1365, 3000, 1800, 1, 0, 0, 0},
        {0, 0, 0, 10000, 16, 300, 300, 0}, {4550, 1365, 0, 0, 17, 200, 0, 0},
    };
    for (const auto& e : walls) elem(1, e);
    const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
    const auto X = [&](double x) { return 10 * fr.X((x - fr.xmin) / 10) - 19500; };
    const auto Y = [&](double y) { return 10 * fr.Y((y - fr.ymin) / 10) - 13600; };
    QString shapes;
    const double h = 10 * fr.h * fr.f;
    for (const auto& e : walls) {
        if (e[4] == 1) {
            shapes += QStringLiteral("wall %1 %2 %3 %4 %5\n").arg(X(e[0])).arg(Y(e[1])).arg(X(e[2])).arg(Y(e[3])).arg(h);
        } else {
            const double a = e[5] / 1820.0 * 48 * 10;
            if (e[4] == 16)
                shapes += QStringLiteral("rect %1 %2 %3 %4\n").arg(X(e[0] - a)).arg(Y(e[1] - a)).arg(X(e[0] + a)).arg(Y(e[1] + a));
            else
                shapes += QStringLiteral("circle %1 %2 %3\n").arg(X(e[0])).arg(Y(e[1])).arg(a * fr.f);
        }
    }
    testing_support::WriteAll(tmp.file(QStringLiteral("shapes.txt")), shapes.toUtf8());
    WorkWriter w(shared::dxf::PaperSheet(3));
    StdDxfBody(w, 2, 0);
    const QString work = tmp.file(QStringLiteral("DXF.DUM")), path = tmp.file(QStringLiteral("PLAN.DXF"));
    w.commit(work);
    StdDxfWrite(work, path, {1, 3, 1, QStringLiteral("ABC___M.DXF")});
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/check_outline.py")), path,
              tmp.file(QStringLiteral("shapes.txt")), QString::number(10 * fr.f)});
    if (qEnvironmentVariableIsSet("TLV_KEEP_PLAN")) {
        QFile::remove(QStringLiteral("/tmp/i37view/plan.dxf"));
        QFile::copy(path, QStringLiteral("/tmp/i37view/plan.dxf"));
        QFile::remove(QStringLiteral("/tmp/i37view/shapes.txt"));
        QFile::copy(tmp.file(QStringLiteral("shapes.txt")), QStringLiteral("/tmp/i37view/shapes.txt"));
    }
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput());
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("off 0\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("uncovered 0\n"))) << out.toStdString();
}

}  // namespace
}  // namespace design::plan
