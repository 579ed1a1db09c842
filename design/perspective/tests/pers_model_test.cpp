// The exterior model builder, the view and projection, and the hand-over.
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_proj.h"
#include "design/perspective/tests/test_house.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace design::pers {
namespace {

class PersModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse();
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }
    std::vector<int> errors;
};

TEST_F(PersModelTest, HipRoofFacesEdgesTilesAndWallPass) {
    const auto planBefore = PlanElementTable;
    const auto roofBefore = RoofPlanData.lines;
    const int16_t planNext = PlanElementNext(1, 1), roomNext = RoomNext(1), roofNext = RoofPlanNext(1, 1, 1);
    WorkModel m;
    GaiModel(m);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(m.built);
    EXPECT_EQ(DrawingKind, 1);
    // Faces 1 and 2 are the end triangles, 3 and 4 the long trapezoids,
    // each starting with end 2 and end 1 of its first record.
    EXPECT_EQ(m.faceVertices(1), 3);
    EXPECT_EQ(m.faceVertices(2), 3);
    EXPECT_EQ(m.faceVertices(3), 4);
    EXPECT_EQ(m.faceVertices(4), 4);
    EXPECT_EQ(m.faces(1, 1, 1), 520);
    EXPECT_EQ(m.faces(2, 1, 1), 4480);
    EXPECT_EQ(m.faces(2, 1, 2), 1520);
    EXPECT_EQ(m.faces(1, 3, 3), 2000);  // the west end of the ridge
    EXPECT_EQ(m.faces(1, 3, 4), 4000);
    EXPECT_EQ(m.faceNext, 5 + 8);  // and each fascia's board and soffit faces
    EXPECT_EQ(m.roofFaceNext, 5);
    // Shared lines held twice in one direction give one edge: 4 fascias,
    // 4 hips and the ridge, each fascia followed by its 4 board lines and its
    // soffit line; then the 8 tile lines, the 8 wall-end verticals (each
    // corner from both of its walls) and the 8 foundation lines.
    EXPECT_EQ(m.edgeNext, 1 + 9 + 4 * 5 + 8 + 8 + 8);
    EXPECT_EQ(m.edges(7, 1), 1);
    EXPECT_EQ(m.edges(7, 23), 3);   // the ridge after the south face's records
    EXPECT_EQ(m.edges(7, 30), 15);
    for (int e = 1; e < m.edgeNext; ++e) EXPECT_LE(m.edges(1, e), m.edges(4, e)) << e;
    // Centre and extent from the walls, written to the drawing's parameters.
    EXPECT_EQ(m.centreX, 3000);
    EXPECT_EQ(m.centreY, 3000);
    EXPECT_EQ(m.extent, 4000);
    EXPECT_EQ(DrawingParams(1, 3), 3000);
    EXPECT_EQ(DrawingParams(1, 6), 4000);
    // Wall lines and floor-1 spans at the foundation top 5886.
    EXPECT_EQ(m.wallLineCount(1), 5);
    EXPECT_EQ(m.wallLines(3, 1, 2), 5000);
    EXPECT_EQ(m.foundationNext, 5);
    EXPECT_EQ(m.foundation(5, 1), 5886);
    // The design is left as it was.
    EXPECT_EQ(PlanElementNext(1, 1), planNext);
    EXPECT_EQ(RoomNext(1), roomNext);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), roofNext);
    for (int r = 1; r < roofNext; ++r)
        for (int k = 1; k <= 10; ++k) ASSERT_EQ(RoofPlanData.lines(1, k, r), roofBefore(1, k, r));
    for (int e = 1; e < planNext; ++e)
        for (int k = 1; k <= 9; ++k) ASSERT_EQ(PlanElementTable(k, 1, e), planBefore(k, 1, e));
    EXPECT_EQ(ProjectSettings(9), 1);
}

// A floor count of 0 or 6 in the settings is built as three floors and
// left as 3 in the settings.
TEST_F(PersModelTest, ImpossibleFloorCountIsBuiltAsThreeAndLeftRepaired) {
    for (int n : {0, 6, -1}) {
        SCOPED_TRACE(n);
        pers_test::LoadTestHouse();
        ProjectSettings(9) = static_cast<int16_t>(n);
        WorkModel m;
        GaiModel(m);
        EXPECT_TRUE(errors.empty());
        ASSERT_TRUE(m.built);
        EXPECT_EQ(ProjectSettings(9), 3);
        EXPECT_EQ(m.wallLineCount(1), 5);
    }
}

TEST_F(PersModelTest, DuplicateRecordsSameDirectionOnceSwappedTwice) {
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    auto rec = [](int r, std::array<int16_t, 9> v) {
        for (int k = 1; k <= 9; ++k) RoofPlanData.lines(1, k, r) = v[k - 1];
    };
    rec(1, {0, 0, 4000, 1000, 0, 4000, 101, 0, 1});
    rec(2, {39, 39, 4009, 1039, 0, 4000, 201, 0, 1});  // within 40 / 10: a duplicate
    rec(3, {1000, 0, 4000, 0, 0, 4000, 301, 0, 1});     // swapped ends: kept
    rec(4, {0, 0, 4000, 40, 900, 4000, 104, 0, 0});     // mark 0: in no edge
    RoofPlanNext(1, 1, 1) = 5;
    RoofPlanNext(1, 1, 3) = 1;
    WorkModel m;
    GaiModel(m);
    ASSERT_TRUE(m.built);
    // The two fascias' trims (a soffit where the hip meets the first) and the
    // test house's wall ends and foundation.
    EXPECT_EQ(m.edgeNext, 3 + 5 + 4 + 16);
}

TEST_F(PersModelTest, RoofFaceKeepsTwentyVerticesAndStopsAtGap) {
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    // A closed 12-sided outline of face 1, then a face 2 with a gap.
    int r = 1;
    for (int i = 0; i < 12; ++i, ++r) {
        const int16_t v[9] = {static_cast<int16_t>(i * 100), 0, 4000, static_cast<int16_t>((i + 1) % 12 * 100), 0, 4000,
                              101, 0, 1};
        for (int k = 1; k <= 9; ++k) RoofPlanData.lines(1, k, r) = v[k - 1];
    }
    const int16_t g1[9] = {0, 500, 4000, 100, 500, 4000, 201, 0, 1}, g2[9] = {300, 500, 4000, 400, 500, 4000, 201, 0, 1};
    for (int k = 1; k <= 9; ++k) RoofPlanData.lines(1, k, r) = g1[k - 1], RoofPlanData.lines(1, k, r + 1) = g2[k - 1];
    RoofPlanNext(1, 1, 1) = static_cast<int16_t>(r + 2);
    RoofPlanNext(1, 1, 3) = 3;
    WorkModel m;
    GaiModel(m);
    EXPECT_EQ(m.faceVertices(1), 12);
    EXPECT_EQ(m.faces(1, 1, 12), 200);
    EXPECT_EQ(m.faceVertices(2), 2);
}

TEST(PersFloors, LevelsAndFloorCountRepairedLocally) {
    base::Table<int16_t, 1> s;
    s.ReDim(std::array<base::Bounds, 1>{base::Bounds{1, 15}});
    s(1) = 500;
    s(2) = 3000;
    s(3) = 6000;
    EXPECT_EQ(GaiFloorLevels(1, s, 1820).floorLevel, 5886);
    EXPECT_EQ(GaiFloorLevels(1, s, 1820).wallBottom, 6150);
    s(1) = 0;
    EXPECT_EQ(GaiFloorLevels(1, s, 1820).floorLevel, 6150);
    EXPECT_EQ(GaiFloorLevels(2, s, 1820).floorLevel, base::I16(6150 - 3000 * 960.0 / 1820));
    for (int n : {0, 6, -1}) {
        s(9) = static_cast<int16_t>(n);
        EXPECT_EQ(GaiFloorCount(s), 3);
        EXPECT_EQ(s(9), n);
    }
    s(9) = 2;
    EXPECT_EQ(GaiFloorCount(s), 2);
}

TEST(PersAppenders, OrderAndCapacities) {
    WorkModel m;
    m.edges.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 8}, base::Bounds{1, EdgeSlots}});
    m.faces.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 3}, base::Bounds{1, FaceSlots}, base::Bounds{1, 20}});
    m.faceVertices.ReDim(std::array<base::Bounds, 1>{base::Bounds{1, FaceSlots}});
    GaiLine(m, 500, 10, 1, 100, 20, 2, 10, 2);
    EXPECT_EQ(m.edges(1, 1), 100);
    EXPECT_EQ(m.edges(3, 1), 2);
    EXPECT_EQ(m.edges(7, 1), 2010);
    GaiLine(m, 100, 90, 1, 100, 20, 2, 1);
    EXPECT_EQ(m.edges(2, 2), 20);
    EXPECT_EQ(m.edges(3, 2), 2);
    EXPECT_EQ(m.edges(6, 2), 1);
    m.edgeNext = ModelEdgeCapacity;
    GaiLine(m, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(m.edgeNext, ModelEdgeCapacity + 1);
    GaiLine(m, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(m.edgeNext, ModelEdgeCapacity + 1);
    EXPECT_EQ(m.droppedEdges, 1);
    const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.faceNext = FaceSlots - 1;
    GaiMen4(m, c);
    EXPECT_EQ(m.faceNext, FaceSlots);
    EXPECT_EQ(m.faceVertices(FaceSlots - 1), 4);
    GaiMen4(m, c);
    EXPECT_EQ(m.faceNext, FaceSlots);
    EXPECT_EQ(m.droppedFaces, 1);
}

// ---- View and projection -------------------------------------------------------------------

// Joining a collinear piece into the line (0, 0)-(1000, 0) at one of its
// ends: a piece that continues the line takes it on to the piece's far end
// (within the slack inside the line too, as a column's point); a piece
// overlapping the line from the shared end (a window drawn on a wall that
// runs through it) leaves the line covering both.
TEST(PersJoin, CollinearPieceContinuesOrIsCovered) {
    struct Case {
        bool first;
        int fx;          // the piece's far end, on y 0
        int x1, x2;      // the line after the join
    };
    const Case cases[] = {
        {true, -500, -500, 1000},   // continues the line backwards
        {false, 1500, 0, 1500},     // continues it forwards
        {true, 20, 20, 1000},       // a point within the slack of the first end
        {false, 980, 0, 980},       // and of the second end
        {true, 600, 0, 1000},       // lies in the line from its first end
        {false, 400, 0, 1000},      // from its second end
        {true, 1400, 0, 1400},      // reaches past the second end from the first
        {false, -300, -300, 1000},  // past the first end from the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.fx);
        int16_t x1 = 0, y1 = 0, x2 = 1000, y2 = 0;
        JoinCollinear(x1, y1, x2, y2, c.first, c.fx, 0, 30);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(y1, 0);
        EXPECT_EQ(y2, 0);
    }
}

TEST(PersView, WorkedExample) {
    const PersView v = GaiView(ViewSliders{45, 50, 50, 50}, 3000, 2000, 5000);
    EXPECT_NEAR(v.tx, 6535.53, 0.01);
    EXPECT_NEAR(v.ty, 1292.89, 0.01);
    EXPECT_NEAR(v.eyr, -18000, 0.01);
    EXPECT_NEAR(v.exr, 3000, 0.1);  // up to the error of pi = 3.14159
    EXPECT_NEAR(v.P, -32780.16, 0.01);
    EXPECT_NEAR(v.t0, -0.739008, 1e-6);
    EXPECT_EQ(v.offset, -6956);
    struct Case {
        int x, y, z;
        ProjectedPoint want;
    };
    const Case cases[] = {
        {3000, 2000, 5150, {3000, 2771, 1000}},
        {3000, 2000, 6150, {3000, 2771, 1739}},
        {2000, 1000, 5000, {1955, 2771, 889}},
        {4000, 1000, 5000, {3000, 3649, 701}},
    };
    for (const Case& c : cases) {
        const auto p = ProjectPoint(v, c.x, c.y, c.z);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, c.want) << c.x << "," << c.y << "," << c.z << ": " << p->x << " " << p->depth << " " << p->z;
    }
}

TEST(PersView, BackSidesZoomAndEye) {
    EXPECT_EQ(BackSides(45), std::make_pair(3, 4));
    EXPECT_EQ(BackSides(90), std::make_pair(3, 4));
    EXPECT_EQ(BackSides(180), std::make_pair(1, 4));
    EXPECT_EQ(BackSides(270), std::make_pair(1, 2));
    EXPECT_EQ(BackSides(360), std::make_pair(2, 3));
    EXPECT_EQ(ZoomOf(1), 1.0);
    EXPECT_DOUBLE_EQ(ZoomOf(2), 1.2);
    EXPECT_DOUBLE_EQ(ZoomOf(100), 60.0);
    const PersView v = GaiView(ViewSliders{45, 50, 50, 50}, 3000, 3000, 4000);
    EXPECT_NEAR(v.ex, 3000 - 14142.1, 0.2);
    EXPECT_NEAR(v.ey, 3000 + 14142.1, 0.2);
    EXPECT_NEAR(v.eyr, 3000 - 20000, 0.01);
}

TEST(PersView, PointAtOrBehindTheEyeIsLeftOut) {
    const PersView v = GaiView(ViewSliders{45, 50, 50, 1}, 0, 0, 4000);
    // The eye stands 15100 from the centre at 45 degrees: (-10677, 10677).
    EXPECT_FALSE(ProjectPoint(v, -10677, 10677, 5000));
    EXPECT_FALSE(ProjectPoint(v, -20000, 20000, 5000));
    EXPECT_TRUE(ProjectPoint(v, 0, 0, 5000));
    WorkModel m;
    m.edges.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 8}, base::Bounds{1, EdgeSlots}});
    m.extent = 4000;
    GaiLine(m, -20000, 20000, 5000, 0, 0, 5000, 1);
    GaiLine(m, 0, 0, 5000, 100, 0, 5000, 1);
    m.edgeNext = 3;
    GaiProj(m, ViewSliders{45, 50, 50, 1}, nullptr);
    EXPECT_EQ(m.projNext, 2);
}

TEST(PersView, TileCheck) {
    struct Case {
        int16_t f[7];
        bool keep;
    };
    const Case cases[] = {
        {{0, 100, 50, 0, 100, 900, 15}, true},     // same depth
        {{0, 100, 50, 0, 2000, 400, 15}, true},     // small vertical span
        {{0, 100, 2000, 0, 1000, 100, 15}, true},   // its line meets the eye plane above the eye
        {{0, 1000, 2000, 0, 100, 100, 15}, false},  // z and depth fall together
    };
    for (const Case& c : cases) EXPECT_EQ(GaiTileChk(c.f, -18000, 5000), c.keep);
}

TEST_F(PersModelTest, ProjectionDrawsFrontEdgesOnly) {
    WorkModel m;
    GaiModel(m);
    platform::Canvas canvas(200, 150);
    canvas.Scale(-328, -129, 968, 735);
    canvas.startRecording();
    GaiProj(m, ViewSliders{}, &canvas);
    EXPECT_GT(m.projNext, 1);
    int lines = 0;
    for (const auto& call : canvas.calls()) lines += call.op == QStringLiteral("Line");
    EXPECT_EQ(lines, m.projNext - 1);
    // With a side code at the back the edge is skipped.
    m.edges(7, 1) = 3001;
    const int before = m.projNext;
    GaiProj(m, ViewSliders{}, nullptr);
    EXPECT_EQ(m.projNext, before - 1);
}

// ---- Hand-over -------------------------------------------------------------------------------

TEST(PersHandOver, LinesOrientedShortOnesDroppedAndLimit) {
    ResetStartState();
    WorkModel m;
    m.proj.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 7}, base::Bounds{1, EdgeSlots}});
    auto edge = [&](int i, int x1, int z1, int x2, int z2, int code = 1) {
        const int16_t v[7] = {static_cast<int16_t>(x1), 0, static_cast<int16_t>(z1), static_cast<int16_t>(x2), 0,
                              static_cast<int16_t>(z2), static_cast<int16_t>(code)};
        for (int k = 0; k < 7; ++k) m.proj(k + 1, i) = v[k];
    };
    edge(1, 100, 50, 103, 53);
    edge(2, 100, 50, 105, 50);
    edge(3, 300, 900, 200, 100);
    edge(4, 50, 800, 50, 100);
    edge(5, 0, 0, 900, 900, 0);
    m.projNext = 6;
    EXPECT_EQ(GaiToEdit(m), 0);
    EXPECT_EQ(DrawingKind, 4);
    EXPECT_EQ(DrawingLineNext, 4);
    const int16_t want[3][5] = {{100, 4050, 105, 4050, 1}, {200, 4100, 300, 4900, 1}, {50, 4100, 50, 4800, 1}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(DrawingLineList(k + 1, i + 1), want[i][k]) << i << "," << k;

    // 3500 visible edges: all handed over. 5200: 4999, with a message.
    for (int i = 1; i <= EdgeSlots; ++i) edge(i, i, 0, i + 10, 0);
    m.projNext = 3501;
    EXPECT_EQ(GaiToEdit(m), 0);
    EXPECT_EQ(DrawingLineNext, 3501);
    platform::ScriptedMsgBoxes boxes;
    m.proj.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 7}, base::Bounds{1, 5200}});
    for (int i = 1; i <= 5200; ++i) edge(i, i % 3000, 0, i % 3000 + 10, 0);
    m.projNext = 5201;
    EXPECT_EQ(GaiToEdit(m), 201);
    EXPECT_EQ(DrawingLineNext, 5000);
    ASSERT_EQ(boxes.shown().size(), 1);

    // Nothing visible: an empty list.
    m.projNext = 1;
    GaiToEdit(m);
    EXPECT_EQ(DrawingLineNext, 1);
}

}  // namespace
}  // namespace design::pers

namespace design::pers {

// Comparing each roof record only with those whose first x is near its own
// leaves the model and the marks of comparing every pair: random outlines of
// fascias, verges and hips with duplicates (same and swapped ends, within and
// just past the tolerances), records without a mark and without a kind.
TEST_F(PersModelTest, RoofLinesNearInXGiveTheModelOfComparingEveryPair) {
    unsigned seed = 3;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    RoofPlanNext(1, 1, 1) = 1;
    RoofPlanNext(1, 1, 3) = 1;
    WorkModel shaped;
    GaiModel(shaped);
    ASSERT_TRUE(shaped.built);
    int dropped = 0;
    for (int round = 0; round < 30; ++round) {
        base::Table<int16_t, 3> t = RoofPlanData.lines;
        const int records = 10 + round * 15;
        std::vector<int> marked(std::size_t(records) + 1);
        for (int r = 1; r <= records; ++r) {
            std::array<int, 9> v{};
            if (r > 1 && next(3) == 0) {  // near another record, ends kept or swapped
                const int o = 1 + next(r - 1);
                const bool swap = next(2) == 0;
                for (int k = 0; k < 3; ++k) v[std::size_t(k)] = t(1, (swap ? 4 : 1) + k, o), v[std::size_t(k + 3)] = t(1, (swap ? 1 : 4) + k, o);
                v[0] += next(81) - 40, v[1] += next(81) - 40, v[2] += next(21) - 10;
                v[3] += next(81) - 40, v[4] += next(81) - 40, v[5] += next(21) - 10;
            } else {
                v[0] = next(20) * 300, v[1] = next(20) * 300, v[2] = 4000 + next(3) * 300;
                v[3] = v[0] + (next(3) - 1) * 900, v[4] = v[1] + (next(3) - 1) * 900, v[5] = 4000 + next(3) * 300;
            }
            v[6] = next(10) == 0 ? 0 : (1 + next(5)) * 100 + 1 + next(3);
            v[7] = 4801;
            v[8] = next(8) == 0 ? 0 : 1;
            for (int k = 1; k <= 9; ++k) t(1, k, r) = int16_t(v[std::size_t(k - 1)]);
            marked[std::size_t(r)] = v[8];
        }
        base::Table<int16_t, 3> tAll = t;
        WorkModel near = shaped, all = shaped;
        // A trim out of range stops the pass (the builder's trap reports it):
        // both stop at the same record.
        const auto run = [&](WorkModel& m, base::Table<int16_t, 3>& table, bool everyPair) {
            try {
                GaiRoofLines(m, table, records + 1, 1820, everyPair);
            } catch (const std::exception&) {
                return false;
            }
            return true;
        };
        ASSERT_EQ(run(near, t, false), run(all, tAll, true)) << round;
        ASSERT_EQ(near.edgeNext, all.edgeNext) << round;
        for (int e = 1; e < all.edgeNext; ++e)
            for (int k = 1; k <= 8; ++k) ASSERT_EQ(near.edges(k, e), all.edges(k, e)) << round << " " << e << " " << k;
        for (int r = 1; r <= records; ++r) {
            ASSERT_EQ(t(1, 9, r), tAll(1, 9, r)) << round << " " << r;
            dropped += t(1, 7, r) != 0 && t(1, 9, r) == 0 && marked[std::size_t(r)] != 0;
        }
    }
    EXPECT_GT(dropped, 200);
}

}  // namespace design::pers
