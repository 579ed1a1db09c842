// The floor plans of the DXF/SXF run: the floor frame, the record forms, the
// wall styles, skipped faulty elements, outline entries and roof lines.
#include "design/dxfout/plan/plan_dxf.h"

#include "base/run_error.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design::plan {
namespace {

using shared::dxf::WorkRecord;
using shared::dxf::WorkWriter;

class PlanDxf : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
        place(1);
        OutputPlanTable = PlanElementTable;
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ResetDesignModel();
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

TEST_F(PlanDxf, FaultyElementsAreSkipped) {
    elem(1, {500, 500, 500, 500, 2, 0, 0, 0});       // an opening of no length
    elem(1, {500, 500, 0, 10000, 3, 0, 105, 0});     // a column of no width
    elem(1, {500, 500, 0, 10000, 16, 300, 0, 0});    // an RC column of no depth
    elem(1, {500, 500, 0, 10000, 17, 0, 0, 0});      // a round RC column of no radius
    EXPECT_TRUE(body(1).empty());
    EXPECT_TRUE(body(2).empty());
    elem(1, {500, 500, 0, 10000, 3, 105, 105, 0});
    EXPECT_FALSE(body(1).empty());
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

}  // namespace
}  // namespace design::plan
