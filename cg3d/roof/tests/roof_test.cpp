#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"

#include <QtGui/QImage>
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <vector>

using namespace cg3d;

namespace {

RoofPolygon Poly(std::initializer_list<std::array<int, 3>> pts) {
    RoofPolygon r;
    int i = 0;
    for (const auto& p : pts) r.p[size_t(i++)] = {int16_t(p[0]), int16_t(p[1]), int16_t(p[2])};
    r.last = i - 1;
    r.closed = true;
    return r;
}
RoofPolygon XY(std::initializer_list<std::array<int, 2>> pts) {
    RoofPolygon r;
    int i = 0;
    for (const auto& p : pts) r.p[size_t(i++)] = {int16_t(p[0]), int16_t(p[1]), 1000};
    r.last = i - 1;
    return r;
}
using Pts = std::vector<std::array<int, 2>>;
Pts PtsOf(const RoofPolygon& r) {
    Pts v;
    for (int i = 0; i <= r.last; ++i) v.push_back({r.p[size_t(i)].x, r.p[size_t(i)].y});
    return v;
}

struct Split {
    std::vector<Pts> pieces;
    Pts band;
    std::vector<std::array<int, 7>> seams;
};
Split RunSplit(const RoofPolygon& face) {
    ClearRoofTables(1);
    Split out;
    RoofFaceSink sink{[&](const RoofPolygon& b) { out.band = PtsOf(b); },
                      [&](RoofPolygon& p) {
                          ReducePiece(p);
                          out.pieces.push_back(PtsOf(p));
                      }};
    RoofFaceSplit(face, 1, sink);
    for (int i = 1; i <= RoofLineCount[1]; ++i) {
        std::array<int, 7> row{};
        for (int f = 1; f <= 7; ++f) row[size_t(f - 1)] = RoofLineTable(1, f, i);
        out.seams.push_back(row);
    }
    return out;
}

// A 10-field record in the model's roof plan.
void PutRecord(CgModel& m, int slot, std::array<int16_t, 8> v) {
    for (int k = 1; k <= 8; ++k) m.RoofOutline(k, slot) = v[size_t(k - 1)];
    m.roofCounters[0] = std::max<int16_t>(m.roofCounters[0], int16_t(slot + 1));
}
// The stored height code of a height in mm (module 1820).
int16_t Code(int mm) { return int16_t(6150 - mm * 960 / 1820); }

}  // namespace

TEST(RoofTables, ConversionsOfTheStoredValues) {
    EXPECT_EQ(RoofHeight(5190, 1820), 1820);
    EXPECT_EQ(RoofHeight(6150, 1820), 0);
    EXPECT_EQ(RoofPlanX(15), 2);
    EXPECT_EQ(RoofPlanX(25), 2);
    EXPECT_EQ(RoofPlanY(15), -2);
    EXPECT_THROW(RoofHeight(-26618, 960), base::RunError);
}

TEST(RoofTables, LinePassRowsClassesAndEdgeStore) {
    CgModel m;
    m.reset();
    m.ProjectSettings[9] = 2;
    m.RoofOutline.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
    PutRecord(m, 1, {1000, 2000, 5190, 3000, 2000, 5190, 3, 1});
    PutRecord(m, 2, {1000, 2000, 5190, 3000, 2000, 5190, 13, 1});  // same ridge again, kind 13 -> 3
    PutRecord(m, 3, {3000, 2000, 5190, 1000, 2000, 5190, 3, 1});   // reversed: a second entry
    PutRecord(m, 4, {0, 0, 6150, 100, 0, 6150, 1, 1});             // eaves: nothing
    PutRecord(m, 5, {0, 0, 6150, 0, 100, 6150, 2, 12});            // verge of floor 2
    PutRecord(m, 6, {0, 0, 6150, 0, 100, 6150, 10, 1});            // kind 0: skipped
    ClearRoofTables(2);
    ClearRoofEdgeStore();
    RoofLinePass(m, 2, 6);
    ASSERT_EQ(RoofLineCount[1], 3);
    const int16_t row[7] = {100, -200, 1820, 300, -200, 1820, 2};
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(RoofLineTable(1, f, 1), row[f - 1]);
    EXPECT_EQ(RoofLineTable(1, 7, 2), 2);
    ASSERT_EQ(RoofEdgeStoreCount[1], 2);
    const float entry[7] = {100, -200, 1820, 300, -200, 1820, 3};
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(RoofEdgeStore(1, f, 1), entry[f - 1]);
    EXPECT_EQ(RoofEdgeStore(1, 1, 2), 300);
    ASSERT_EQ(RoofLineCount[2], 1);
    EXPECT_EQ(RoofLineTable(2, 7, 1), 4);
    EXPECT_EQ(RoofEdgeStoreCount[2], 0);
}

TEST(RoofTables, LinePassDropsRowsPastTwoHundred) {
    CgModel m;
    m.reset();
    m.ProjectSettings[9] = 1;
    m.RoofOutline.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
    for (int i = 1; i <= 205; ++i) PutRecord(m, i, {int16_t(i * 10), 0, 5190, int16_t(i * 10), 100, 5190, 3, 1});
    ClearRoofTables(1);
    ClearRoofEdgeStore();
    RoofLimitsReached = {};
    RoofLinePass(m, 1, 205);
    EXPECT_EQ(RoofLineCount[1], 200);
    EXPECT_EQ(RoofEdgeStoreCount[1], 200);
    EXPECT_TRUE(RoofLimitsReached.lines);
    EXPECT_TRUE(RoofLimitsReached.edges);
    EXPECT_FALSE(RoofLimitsReached.message().isEmpty());
    RoofLimitsReached = {};
}

TEST(RoofPlanCleanUp, MergesTypeFortyFourAndDeletesColumnsInOpenings) {
    CgModel m;
    m.reset();
    m.ProjectSettings[9] = 1;
    const auto put = [&](int i, std::array<int16_t, 7> v) {
        for (int k = 1; k <= 7; ++k) m.PlanElementTable(k, 1, i) = v[size_t(k - 1)];
        m.planNext[1] = std::max<int16_t>(m.planNext[1], int16_t(i + 1));
    };
    put(1, {100, 0, 300, 0, 1, 44, 0});     // type 44 from (100,0) to (300,0)
    put(2, {300, 0, 600, 0, 2, 85, 1});     // opening touching its far end
    put(3, {0, 0, 100, 0, 2, 85, 1});       // second opening at the near end: first in order wins
    put(4, {1000, 500, 1000, 500, 3, 0, 0});  // column at (1000, 500)
    put(5, {1000, 0, 1000, 2000, 2, 0, 0});   // door along y through it
    put(6, {2000, 500, 2000, 500, 3, 0, 0});  // column at a door's end
    put(7, {2000, 500, 2000, 2000, 2, 0, 0});
    put(8, {3000, 0, 3200, 0, 1, 44, 0});   // type 44 next to an opening with code 80: stays
    put(9, {3200, 0, 3500, 0, 2, 80, 1});
    RoofPlanCleanUp(m);
    EXPECT_EQ(m.PlanElementTable(5, 1, 1), 0);
    EXPECT_EQ(m.PlanElementTable(1, 1, 2), 100);  // the first opening in order grows over it
    EXPECT_EQ(m.PlanElementTable(3, 1, 3), 100);  // the second is left as it was
    EXPECT_EQ(m.PlanElementTable(5, 1, 4), 0);
    EXPECT_EQ(m.PlanElementTable(5, 1, 6), 3);
    EXPECT_EQ(m.PlanElementTable(5, 1, 8), 1);
}

TEST(RoofFaceSplit, PiecesAndSeamsOfTheWorkedShapes) {
    struct Case {
        const char* name;
        RoofPolygon face;
        std::vector<Pts> pieces;
        std::vector<std::array<int, 4>> seams;
    } cases[] = {
        {"rectangle", XY({{10, 0}, {0, 0}, {0, 10}, {10, 10}}), {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}}, {}},
        {"triangle", XY({{0, 0}, {10, 0}, {5, 8}}), {{{10, 0}, {0, 0}, {5, 8}}}, {}},
        {"reversed rectangle", XY({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}}, {}},
        {"house", XY({{10, 0}, {0, 0}, {0, 10}, {5, 15}, {10, 10}}),
         {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{0, 10}, {5, 15}, {10, 10}}},
         {{0, 10, 10, 10}}},
        {"kite", XY({{10, 0}, {0, 5}, {10, 10}, {20, 5}}), {{{10, 0}, {0, 5}, {20, 5}}, {{0, 5}, {10, 10}, {20, 5}}},
         {{0, 5, 20, 5}}},
        {"slanted top", XY({{10, 0}, {0, 0}, {0, 10}, {10, 20}}),
         {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{0, 10}, {10, 20}, {10, 10}}},
         {{0, 10, 10, 10}}},
        {"mid-height points", XY({{10, 0}, {0, 0}, {0, 10}, {0, 20}, {10, 20}, {10, 10}}),
         {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{10, 10}, {0, 10}, {0, 20}, {10, 20}}},
         {{0, 10, 10, 10}}},
        {"two points", XY({{0, 0}, {10, 0}}), {}, {}},
    };
    for (const Case& c : cases) {
        const Split s = RunSplit(c.face);
        EXPECT_EQ(s.pieces, c.pieces) << c.name;
        ASSERT_EQ(s.seams.size(), c.seams.size()) << c.name;
        for (size_t i = 0; i < s.seams.size(); ++i) {
            EXPECT_EQ(s.seams[i][0], c.seams[i][0]) << c.name;
            EXPECT_EQ(s.seams[i][1], c.seams[i][1]) << c.name;
            EXPECT_EQ(s.seams[i][3], c.seams[i][2]) << c.name;
            EXPECT_EQ(s.seams[i][4], c.seams[i][3]) << c.name;
            EXPECT_EQ(s.seams[i][6], 1) << c.name;
        }
    }
}

TEST(RoofFaceSplit, CrossingHeightsAndBandOrder) {
    // The closing edge (10, 20) -> (10, 0) crosses level 10: height halfway.
    const Split s = RunSplit(Poly({{10, 0, 1000}, {0, 0, 1000}, {0, 10, 2000}, {10, 20, 3001}}));
    ASSERT_EQ(s.seams.size(), 1u);
    EXPECT_EQ(s.seams[0][5], 2000);  // (1000 + 3001) / 2 = 2000.5 -> 2000 (half to even)
    EXPECT_EQ(s.band, (Pts{{10, 0}, {0, 0}, {0, 10}, {10, 20}}));
}

TEST(RoofFaceSplit, TwoLevelFaceLosesInnerLevelPoints) {
    const Split s = RunSplit(XY({{10, 0}, {5, 0}, {0, 0}, {0, 10}, {10, 10}}));
    EXPECT_EQ(s.pieces, (std::vector<Pts>{{{10, 0}, {0, 0}, {0, 10}, {10, 10}}}));
}

TEST(RoofFaceSplit, AFaceWhoseCrossingsPassFiftyOnePointsIsDropped) {
    // 51 points on 51 levels: right side up at odd y, left side down at even y.
    RoofPolygon face;
    int i = 0;
    for (int k = 0; k < 25; ++k) face.p[size_t(i++)] = {100, int16_t(2 * k + 1), 1000};
    for (int k = 25; k >= 0; --k) face.p[size_t(i++)] = {0, int16_t(2 * k), 1000};
    face.last = i - 1;
    RoofLimitsReached = {};
    const Split s = RunSplit(face);
    EXPECT_TRUE(s.pieces.empty());
    EXPECT_TRUE(s.band.empty());
    EXPECT_TRUE(RoofLimitsReached.outline);
    RoofLimitsReached = {};
}

TEST(RoofPieces, ReductionRowsAndSlopeDir) {
    RoofPolygon a = XY({{10, 0}, {0, 0}, {0, 10}, {5, 0}});
    ReducePiece(a);
    EXPECT_EQ(PtsOf(a), (Pts{{5, 0}, {0, 0}, {0, 10}}));
    RoofPolygon b = XY({{10, 0}, {0, 0}, {5, 0}, {5, 10}});
    ReducePiece(b);
    EXPECT_EQ(PtsOf(b), (Pts{{10, 0}, {5, 0}, {5, 10}}));

    ClearRoofTables(1);
    ASSERT_TRUE(RecordRoofPiece(Poly({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 1));
    EXPECT_EQ(RoofFaceCount[1], 1);
    EXPECT_EQ(RoofFaceTable(1, 9, 1), 9);
    EXPECT_EQ(RoofFaceTable(1, 10, 1), 0);
    for (int i = 2; i <= 200; ++i) RecordRoofPiece(Poly({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 1);
    RoofLimitsReached = {};
    EXPECT_FALSE(RecordRoofPiece(Poly({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 1));
    EXPECT_TRUE(RoofLimitsReached.faces);
    RoofLimitsReached = {};

    EXPECT_EQ(SlopeDir(Poly({{10, 0, 5}, {0, 0, 5}, {0, 10, 5}, {10, 10, 5}})), 3);   // flat: case a
    EXPECT_EQ(SlopeDir(Poly({{10, 0, 5}, {0, 0, 5}, {0, 10, 9}, {10, 10, 9}})), 1);   // rising beyond
    EXPECT_EQ(SlopeDir(Poly({{10, 0, 5}, {0, 5, 5}, {3, 9, 9}})), 0);                 // no case
    EXPECT_EQ(SlopeDir(Poly({{0, 0, 5}, {0, 10, 5}, {10, 10, 1}, {10, 0, 1}})), 2);   // case b
    const auto uv = RoofTextureUV(1, 5.274725f, 0, 0, 1820);
    EXPECT_NEAR(uv[0], 1.0f, 1e-6);
    const auto uv0 = RoofTextureUV(0, 0, 5.274725f, 0, 1820);
    EXPECT_NEAR(uv0[1], -1.0f, 1e-6);
}

TEST(RoofTracing, RecordOrders) {
    const int16_t z = 5190;
    const auto run = [&](std::vector<std::array<int16_t, 6>> recs) {
        base::Table<int16_t, 2> t;
        t.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
        int i = 1;
        for (const auto& r : recs) {
            for (int k = 0; k < 6; ++k) t(k + 1, i) = r[size_t(k)];
            t(7, i) = 1;
            t(8, i) = 1;
            ++i;
        }
        std::vector<Pts> faces;
        TraceRoofFaces(t, int(recs.size()), 1, 1820, nullptr, [&](const RoofPolygon& f) { faces.push_back(PtsOf(f)); });
        return faces;
    };
    // A (0,0) B (0,1000) C (1000,1000) D (1000,0) in stored units.
    const std::array<int16_t, 6> AB{0, 0, z, 0, 1000, z}, BC{0, 1000, z, 1000, 1000, z},
        CD{1000, 1000, z, 1000, 0, z}, DA{1000, 0, z, 0, 0, z};
    const auto rev = [](std::array<int16_t, 6> r) {
        return std::array<int16_t, 6>{r[3], r[4], r[5], r[0], r[1], r[2]};
    };
    const Pts abcd{{0, 0}, {0, -100}, {100, -100}, {100, 0}};
    EXPECT_EQ(run({AB, BC, CD, DA}), std::vector<Pts>{abcd});
    EXPECT_EQ(run({rev(AB), rev(BC), rev(CD), rev(DA)}), std::vector<Pts>{abcd});
    EXPECT_TRUE(run({AB, CD, BC, DA}).empty());
}

// ------------------------------------------------------------------ queries

namespace {

void Lines(std::vector<std::array<int16_t, 7>> rows) {
    ClearRoofTables(1);
    for (const auto& r : rows) {
        const int i = ++RoofLineCount[1];
        for (int f = 1; f <= 7; ++f) RoofLineTable(1, f, i) = r[size_t(f - 1)];
    }
    BuildFloor = 1;
}
void Faces(std::vector<std::array<int16_t, 12>> rows) {
    RoofFaceCount[1] = 0;
    for (const auto& r : rows) {
        const int i = ++RoofFaceCount[1];
        for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, i) = r[size_t(f - 1)];
    }
}

}  // namespace

TEST(RoofQueries, YchkLineOnLinesAndFaces) {
    RoofFoundationHeight = 1;
    float H = 123;
    Lines({{10, 0, 3000, 10, 100, 4000, 2}, {500, 500, 0, 600, 500, 0, 4}});
    EXPECT_NEAR(YchkLine(10, 25, H, 10, 25), 3250 - 1, 1e-3);
    EXPECT_EQ(H, 0);
    EXPECT_NEAR(YchkLine(10, 0, H, 10, 0), 3000 - 1, 1e-3);
    Lines({{10, 0, 3000, 10, 100, 4000, 3}, {500, 500, 0, 600, 500, 0, 4}});
    EXPECT_EQ(YchkLineNO(10, 0), 0);
    EXPECT_EQ(YchkLineNO(10, 25), 3250);
    Lines({{0, 0, 3000, 60, 80, 5000, 2}, {500, 500, 0, 600, 500, 0, 4}});
    EXPECT_NEAR(YchkLine(30, 40, H, 30, 40), 4000 - 1, 1e-3);
    EXPECT_EQ(YchkLine(30, 41, H, 30, 41), 0);
    // 4000, 5000 (also the wall-attached height), 4500 -> 4500.
    Lines({{0, 0, 4000, 0, 100, 4000, 2}, {0, 0, 5000, 0, 100, 5000, 2}, {0, 0, 4500, 0, 100, 4500, 2},
           {0, 0, 5000, 0, 200, 5000, 3}});
    EXPECT_NEAR(YchkLine(0, 50, H, 0, 50), 4500 - 1, 1e-3);
    // One line only counts as none.
    Lines({{10, 0, 3000, 10, 100, 4000, 2}});
    EXPECT_EQ(YchkLine(10, 25, H, 10, 25), 0);
    // Faces: the second query wins within 80 mm; foundation 500.
    Lines({});
    Faces({{10, 10, 3000, 10, 110, 3000, 110, 110, 3000, 110, 10, 3000}});
    RoofFoundationHeight = 500;
    EXPECT_NEAR(YchkLine(60, 60, H, 60, 60), 2500, 1e-3);
    Lines({{60, 0, 4000, 60, 200, 4000, 2}, {500, 500, 0, 600, 500, 0, 4}});
    Faces({{10, 10, 3500, 10, 110, 3500, 110, 110, 3500, 110, 10, 3500}});
    EXPECT_NEAR(YchkLine(60, 60, H, 60, 60), 3000, 1e-3);
    // The second face query within 80 mm (strict) replaces the first.
    Lines({});
    Faces({{10, 10, 3000, 10, 110, 4000, 110, 110, 4000, 110, 10, 3000}});
    RoofFoundationHeight = 1;
    EXPECT_NEAR(YchkLine(60, 25, H, 60, 20), 3150 - 1, 1e-3);
    EXPECT_NEAR(YchkLine(60, 28, H, 60, 20), 3100 - 1, 1e-3);
}

TEST(RoofQueries, YchkMenAndYchkMen2) {
    Lines({});
    EXPECT_EQ(YchkMen(1, 1, 0), 0);
    Faces({{10, 10, 3000, 10, 110, 4000, 110, 110, 4000, 110, 10, 3000}});
    EXPECT_NEAR(YchkMen(60, 60, 0), 3500, 1e-3);
    EXPECT_NEAR(YchkMen2(60, 60, 0), 3500, 1e-3);
    EXPECT_EQ(YchkMen(60, 110, 0), 0);
    EXPECT_NEAR(YchkMen2(60, 110, 0), 4000, 1e-3);
    Faces({{10, 10, 3000, 10, 110, 3000, 110, 110, 3000, 110, 10, 3000},
           {10, 10, 4200, 10, 110, 4200, 110, 110, 4200, 110, 10, 4200}});
    EXPECT_NEAR(YchkMen(60, 60, 2500), 3000, 1e-3);
    EXPECT_NEAR(YchkMen(60, 60, 3500), 4200, 1e-3);
    EXPECT_EQ(YchkMen(60, 60, 5000), 0);
    EXPECT_NEAR(YchkMen(60, 60, 3000), 3000, 1e-3);  // exactly at H counts
}

// A hip's end face: a triangle from the eave along the end wall (3000 mm)
// to the ridge's end (4000 mm), turned four ways and with its apex stored
// as each of its three corners. A point on the line of the ridge inside the
// face gets the face's height from both queries, as the points beside it
// do; the line through the apex used to find no second crossing there.
TEST(RoofQueries, AHipsEndFaceGivesItsHeightOnTheLineOfItsApex) {
    Lines({});
    // Eave corners, apex, then the point asked and its height.
    struct Turn {
        std::array<int, 2> a, b, apex, at;
    };
    const std::vector<Turn> turns = {
        {{0, 0}, {0, 200}, {100, 100}, {50, 100}},       // the ridge running on to +x
        {{200, 0}, {200, 200}, {100, 100}, {150, 100}},  // to -x
        {{0, 0}, {200, 0}, {100, 100}, {100, 50}},       // to +y
        {{0, 200}, {200, 200}, {100, 100}, {100, 150}},  // to -y
    };
    for (const Turn& t : turns) {
        const std::array<int, 3> a{t.a[0], t.a[1], 3000}, b{t.b[0], t.b[1], 3000}, c{t.apex[0], t.apex[1], 4000};
        for (const auto& [p1, p2, p3] : {std::array{a, b, c}, std::array{c, a, b}, std::array{b, c, a}}) {
            SCOPED_TRACE(testing::Message() << "apex " << c[0] << "," << c[1] << " stored as corner "
                                            << (p1 == c ? 1 : p2 == c ? 2 : 3));
            std::array<int16_t, 12> row{};
            for (int k = 0; k < 3; ++k) {
                row[size_t(k)] = int16_t(p1[size_t(k)]);
                row[size_t(3 + k)] = int16_t(p2[size_t(k)]);
                row[size_t(6 + k)] = int16_t(p3[size_t(k)]);
            }
            Faces({row});
            const float x = float(t.at[0]), y = float(t.at[1]);
            EXPECT_NEAR(YchkMen(x, y, 0), 3500, 1e-3);
            EXPECT_NEAR(YchkMen2(x, y, 0), 3500, 1e-3);
            // A unit short of the apex, on its line.
            const float nx = float(c[0]) + (x - float(c[0])) / 50, ny = float(c[1]) + (y - float(c[1])) / 50;
            EXPECT_NEAR(YchkMen(nx, ny, 0), 3990, 1e-3);
            EXPECT_NEAR(YchkMen2(nx, ny, 0), 3990, 1e-3);
        }
    }
}

TEST(RoofQueries, YchkLineToCrossings) {
    float xc, yc, xn, yn;
    Lines({{120, 0, 0, 120, 100, 0, 4}, {500, 500, 0, 600, 500, 0, 1}});
    ASSERT_EQ(YchkLineTo(0, 50, 200, 50, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 119);
    EXPECT_EQ(yc, 50);
    EXPECT_EQ(xn, 121);
    EXPECT_EQ(yn, 50);
    ASSERT_EQ(YchkLineTo(200, 50, 0, 50, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 121);
    EXPECT_EQ(xn, 119);
    Lines({{120, 50, 0, 120, 100, 0, 4}, {500, 500, 0, 600, 500, 0, 1}});
    EXPECT_EQ(YchkLineTo(0, 50, 200, 50, xc, yc, xn, yn), 0);
    Lines({{10, -50, 0, 10, 100, 0, 2}, {500, 500, 0, 600, 500, 0, 1}});
    ASSERT_EQ(YchkLineTo(10, 0, 10, 300, xc, yc, xn, yn), 1);
    EXPECT_EQ(yc, 99);
    EXPECT_EQ(yn, 101);
    EXPECT_EQ(YchkLineTo(10, 20, 10, 80, xc, yc, xn, yn), 0);
    // Hips.
    Lines({{0, 0, 0, 60, 60, 0, 2}, {500, 500, 0, 600, 500, 0, 1}});
    EXPECT_EQ(YchkLineTo(30, 10, 30, 100, xc, yc, xn, yn), 0);
    ASSERT_EQ(YchkLineTo2(30, 10, 30, 100, xc, yc, xn, yn), 1);
    EXPECT_EQ(yc, 29);
    EXPECT_EQ(yn, 31);
    EXPECT_EQ(YchkLineTo2(30, 0, 30, 100, xc, yc, xn, yn), 0);
    EXPECT_EQ(YchkLineTo2(30, 0, 30, 20, xc, yc, xn, yn), 0);
    Lines({{0, 60, 0, 60, 0, 0, 2}, {500, 500, 0, 600, 500, 0, 1}});
    ASSERT_EQ(YchkLineTo2(30, 10, 30, 100, xc, yc, xn, yn), 1);
    EXPECT_EQ(yc, 29);
}

// A gable wall right under its verge: the ridge ends on the wall, which
// YchkLineTo does not take for a crossing; YchkRidgeEnd cuts there only where
// a verge runs along the wall, and the verge gives the heights along it.
TEST(RoofQueries, RidgeEndingOverAGableWall) {
    float xc, yc, xn, yn;
    RoofFoundationHeight = 1;
    // Ridge (120, 50)-(120, 100) ending on the wall y = 50; verge (0, 50)-(120, 50)-(240, 50).
    const std::array<int16_t, 7> ridge{120, 50, 4800, 120, 100, 4800, 2};
    const std::array<int16_t, 7> verge1{0, 50, 3000, 120, 50, 4800, 4}, verge2{120, 50, 4800, 240, 50, 3000, 4};
    Lines({ridge, verge1, verge2});
    EXPECT_EQ(YchkLineTo(0, 50, 240, 50, xc, yc, xn, yn), 0);
    ASSERT_EQ(YchkRidgeEnd(0, 50, 240, 50, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 119);
    EXPECT_EQ(yc, 50);
    EXPECT_EQ(xn, 121);
    ASSERT_EQ(YchkRidgeEnd(240, 50, 0, 50, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 121);
    EXPECT_EQ(xn, 119);
    // A wall ending at the ridge's foot, a wall on another line, a slanted wall: none.
    EXPECT_EQ(YchkRidgeEnd(0, 50, 120, 50, xc, yc, xn, yn), 0);
    EXPECT_EQ(YchkRidgeEnd(0, 60, 240, 60, xc, yc, xn, yn), 0);
    EXPECT_EQ(YchkRidgeEnd(0, 40, 240, 60, xc, yc, xn, yn), 0);
    // Heights along the verge (less the 1 mm foundation), ends included; none off it.
    EXPECT_DOUBLE_EQ(YchkVergeOver(0, 50, true), 2999);
    EXPECT_DOUBLE_EQ(YchkVergeOver(60, 50, true), 3899);
    EXPECT_DOUBLE_EQ(YchkVergeOver(119, 50, true), 4784);
    EXPECT_DOUBLE_EQ(YchkVergeOver(60, 50, false), 0);
    EXPECT_DOUBLE_EQ(YchkVergeOver(60, 51, true), 0);
    // Without the verge (a ridge meeting an inner wall), or with the ridge
    // running on past the wall: no cut by this query.
    Lines({ridge, {500, 500, 0, 600, 500, 0, 1}});
    EXPECT_EQ(YchkRidgeEnd(0, 50, 240, 50, xc, yc, xn, yn), 0);
    Lines({{120, 0, 4800, 120, 100, 4800, 2}, verge1, verge2});
    EXPECT_EQ(YchkRidgeEnd(0, 50, 240, 50, xc, yc, xn, yn), 0);
    // Along the plan's y: a ridge square to the wall x = 10, with its verge.
    Lines({{10, 40, 4000, 80, 40, 4000, 2}, {10, 0, 3000, 10, 40, 4000, 4}, {10, 40, 4000, 10, 80, 3000, 4}});
    ASSERT_EQ(YchkRidgeEnd(10, 0, 10, 80, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 10);
    EXPECT_EQ(yc, 39);
    EXPECT_EQ(yn, 41);
    EXPECT_DOUBLE_EQ(YchkVergeOver(10, 20, false), 3499);
}

// Two roofs meeting over a wall's end: the roof over the wall's own stretch
// gives the end's height, not the lower one that only starts there. A
// verge that only starts at the end and runs away from the wall is not
// over it; a face's edge that runs on over the wall goes before a corner or
// an edge that only touches the end. And a lower roof set against a wall
// (its edge a wall-attached line) leaves the height to another roof's eave
// along the wall there; alone, it still leaves the wall to go on up.
TEST(RoofQueries, AtAWallsEndWhereTwoRoofsMeetTheRoofOverTheWallGivesTheHeight) {
    RoofFoundationHeight = 1;
    // The main roof's verge (0, 50)-(200, 50) rising from 3000 to 4000; a
    // wing's verge along the same line from the wall's end (100, 50) on,
    // from 2000.
    const std::array<int16_t, 7> mainVerge{0, 50, 3000, 200, 50, 4000, 4}, wingVerge{100, 50, 2000, 300, 50, 3000, 4};
    Lines({mainVerge, wingVerge});
    EXPECT_DOUBLE_EQ(YchkVergeOver(100, 50, 0, 50, 100, 50), 3499);  // the wall from x 0 to 100
    EXPECT_DOUBLE_EQ(YchkVergeOver(100, 50, 100, 50, 0, 50), 3499);  // drawn the other way
    EXPECT_DOUBLE_EQ(YchkVergeOver(100, 50, 100, 50, 300, 50), 1999);  // the wall on from x 100: both over it
    EXPECT_DOUBLE_EQ(YchkVergeOver(50, 50, 0, 50, 100, 50), 3249);  // not an end: as before
    Lines({wingVerge});
    EXPECT_DOUBLE_EQ(YchkVergeOver(100, 50, 0, 50, 100, 50), 0);
    // The main roof's eave edge along y 50 at 3136; a wing's face with its
    // corner on the wall's end at 2954 and its verge along the eave line.
    Lines({{500, 500, 0, 600, 500, 0, 1}});
    Faces({{0, 50, 3136, 200, 50, 3136, 200, 0, 3500, 0, 0, 3500},
           {100, 50, 2954, 100, 150, 2954, 150, 150, 4000, 150, 50, 4000}});
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 50, 94, 50), 3135);   // the wall from the west
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 50, 106, 50), 2953);  // on east, under the wing's edge too
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 50, 100, 56), 2953);  // a wall across: the lowest edge
    // A gable's eave along the wall x 100 at 3000, and a porch set against
    // the wall from y 50 to 150, its edge there at 3200.
    Lines({{100, 50, 3200, 100, 150, 3200, 3}});
    Faces({{100, 0, 3000, 100, 200, 3000, 50, 200, 3576, 50, 0, 3576}, {100, 150, 3200, 100, 50, 3200, 148, 100, 3392, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 60, 100, 66), 2999);
    Faces({{100, 150, 3200, 100, 50, 3200, 148, 100, 3392, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 60, 100, 66), 0);
    Faces({});
}

// The same on walls of other directions: the ridge's end on a gable wall at
// 45 degrees under its verges, and a wall abutment square to a wall at
// another angle, the cut points a unit along the wall's longer coordinate
// on either side, both on the wall's line.
TEST(RoofQueries, RidgeEndingOverASlantedWall) {
    float xc, yc, xn, yn;
    RoofFoundationHeight = 1;
    // Wall (0, 0)-(200, 200); ridge (100, 100)-(50, 150) square to it; verges along it.
    const std::array<int16_t, 7> ridge{100, 100, 4800, 50, 150, 4800, 2};
    const std::array<int16_t, 7> verge1{0, 0, 3000, 100, 100, 4800, 4}, verge2{100, 100, 4800, 200, 200, 3000, 4};
    Lines({ridge, verge1, verge2});
    ASSERT_EQ(YchkRidgeEnd(0, 0, 200, 200, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 99);
    EXPECT_EQ(yc, 99);
    EXPECT_EQ(xn, 101);
    EXPECT_EQ(yn, 101);
    ASSERT_EQ(YchkRidgeEnd(200, 200, 0, 0, xc, yc, xn, yn), 1);
    EXPECT_EQ(xc, 101);
    EXPECT_EQ(xn, 99);
    // Heights along the verges, ends included; none off them or across them.
    EXPECT_DOUBLE_EQ(YchkVergeOver(50, 50, 0, 0, 200, 200), 3899);
    EXPECT_DOUBLE_EQ(YchkVergeOver(0, 0, 0, 0, 200, 200), 2999);
    EXPECT_DOUBLE_EQ(YchkVergeOver(50, 52, 0, 0, 200, 200), 0);
    EXPECT_DOUBLE_EQ(YchkVergeOver(50, 50, 0, 100, 100, 0), 0);
    // A wall ending at the ridge's foot, one beside it: none.
    EXPECT_EQ(YchkRidgeEnd(0, 0, 100, 100, xc, yc, xn, yn), 0);
    EXPECT_EQ(YchkRidgeEnd(0, 10, 200, 210, xc, yc, xn, yn), 0);
    // Without the verges: none; a hip meeting the wall at 45 degrees: none.
    Lines({ridge, {500, 500, 0, 600, 500, 0, 1}});
    EXPECT_EQ(YchkRidgeEnd(0, 0, 200, 200, xc, yc, xn, yn), 0);
    Lines({{100, 100, 4800, 100, 180, 4800, 2}, verge1, verge2});
    EXPECT_EQ(YchkRidgeEnd(0, 0, 200, 200, xc, yc, xn, yn), 0);
    // A wall abutment (100, 50)-(60, 130) square to the wall (0, 0)-(300, 150).
    Lines({{100, 50, 4000, 60, 130, 4000, 3}, {500, 500, 0, 600, 500, 0, 1}});
    ASSERT_EQ(YchkRidgeEnd(0, 0, 300, 150, xc, yc, xn, yn), 1);
    EXPECT_FLOAT_EQ(xc, 99);
    EXPECT_FLOAT_EQ(yc, 49.5f);
    EXPECT_FLOAT_EQ(xn, 101);
    EXPECT_FLOAT_EQ(yn, 50.5f);
    // The roof's outline over a wall's end on a face's slanted edge, as on
    // an edge along an axis: the edge's height there.
    Lines({{500, 500, 0, 600, 500, 0, 1}, {500, 600, 0, 600, 600, 0, 1}});
    Faces({{0, 0, 3000, 200, 200, 3400, 200, 0, 4000, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 100, 94, 94), 3199);
    EXPECT_DOUBLE_EQ(YchkOutlineOver(200, 100, 200, 94), 3699);
    EXPECT_DOUBLE_EQ(YchkOutlineOver(100, 103, 94, 97), 0);
    Faces({});
}

// ------------------------------------------------------------------ meshes

namespace {

struct RoofScene : ::testing::Test {
    QWidget view;
    SceneModel scene;
    CgModel model;
    void SetUp() override {
        ResetProgramState();
        view.resize(160, 120);
        UsedTextureList.clear();
        ASSERT_TRUE(scene.wrapper().Init(&view));
        scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
        model.reset();
        model.ProjectSettings[9] = 1;
        model.RoofOutline.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
        ClearRoofTables(1);
        ClearRoofEdgeStore();
        BuildFloor = 1;
    }
    void TearDown() override { ResetProgramState(); }
};

}  // namespace

TEST_F(RoofScene, RidgeCapOfTheWorkedExample) {
    CgOptions[0] = 1;
    CgOptions[26] = 1;
    RoofEdgeStoreCount[1] = 1;
    const float e[7] = {100, 50, 3000, 200, 50, 3000, 3};
    for (int f = 1; f <= 7; ++f) RoofEdgeStore(1, f, 1) = e[f - 1];
    RoofCaps(scene, model, 1);
    // Bar, two end blocks: 3 x 8 vertices.
    rm::MeshBuilder& g = *scene.GroupMeshBuilder;
    ASSERT_EQ(g.GetVertexCount(), 24);
    EXPECT_FLOAT_EQ(g.GetVertex(0).x, 11.0f);
    EXPECT_NEAR(g.GetVertex(0).y, 16.5242, 1e-3);
    EXPECT_FLOAT_EQ(g.GetVertex(0).z, 5.5f);
    EXPECT_FLOAT_EQ(g.GetVertex(4).z, 5.2f);
    EXPECT_NEAR(g.GetVertex(4).y, 17.0242, 1e-3);
    EXPECT_FLOAT_EQ(g.GetVertex(8).x, 10.9f);
    EXPECT_FLOAT_EQ(g.GetVertex(8).z, 5.6f);
    EXPECT_NEAR(g.GetVertex(12).y, 17.1242, 1e-3);
    EXPECT_FLOAT_EQ(g.GetVertex(16).x, 19.1f);
    // Option 26 off: nothing.
    scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
    CgOptions[26] = 0;
    RoofCaps(scene, model, 1);
    EXPECT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 0);
}

TEST_F(RoofScene, HipCapTrimmedDiagonallyWithABlockAtItsLowerEnd) {
    CgOptions[0] = 1;
    CgOptions[26] = 1;
    RoofEdgeStoreCount[1] = 1;
    const float e[7] = {0, 0, 3000, 100, 100, 4000, 4};
    for (int f = 1; f <= 7; ++f) RoofEdgeStore(1, f, 1) = e[f - 1];
    RoofCaps(scene, model, 1);
    const rm::MeshBuilder& g = *scene.GroupMeshBuilder;
    // The bar and one block: the upper end is joined (it is the higher end).
    ASSERT_EQ(g.GetVertexCount(), 16);
    // End 1 moves (7, 7) in, at the height 10 units in (3071); the bar's
    // half-width is 3 on each axis.
    EXPECT_FLOAT_EQ(g.GetVertex(0).x, 0.4f);
    EXPECT_FLOAT_EQ(g.GetVertex(0).z, 1.0f);
    EXPECT_NEAR(g.GetVertex(0).y, 96.0 / 1820 * 3071 / 10 + 0.7, 1e-4);
    EXPECT_FLOAT_EQ(g.GetVertex(1).x, 9.7f);
    // The block's outer corner (3, 9) at the height 9 units in (3064).
    EXPECT_FLOAT_EQ(g.GetVertex(8).x, 0.3f);
    EXPECT_FLOAT_EQ(g.GetVertex(8).z, 0.9f);
    EXPECT_NEAR(g.GetVertex(8).y, 96.0 / 1820 * 3064 / 10 + 0.7, 1e-4);
    // A roof face above the hip's lower half (to (50, 50)) covers it there:
    // the cap is built from where both lower corners of its bar (3 units
    // off the line on each axis) come out from under it, onto its edges,
    // the hip at (47, 47), and that end meets the roof (no block).
    scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
    RoofFaceCount[1] = 1;
    const int16_t face[12] = {-50, -50, 5000, -50, 50, 5000, 50, 50, 5000, 50, -50, 5000};
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = face[f - 1];
    RoofCaps(scene, model, 1);
    ASSERT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 8);
    EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(0).x, 4.4f);
    EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(0).z, 5.0f);
    EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(1).x, 9.7f);
    // A face over the whole hip covers it all: nothing is built.
    scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
    const int16_t over[12] = {-50, -50, 5000, -50, 150, 5000, 150, 150, 5000, 150, -50, 5000};
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = over[f - 1];
    RoofCaps(scene, model, 1);
    EXPECT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 0);
}

TEST_F(RoofScene, SoffitOfAGableEnd) {
    // Eaves (100,-200)-(300,-200) at 3000 mm, depth 600; a verge rising to (100,-300) at 4500 mm.
    const int16_t z3000 = int16_t(6150 - 1582), z4500 = int16_t(6150 - 2374);  
    PutRecord(model, 1, {1000, 2000, z3000, 3000, 2000, z3000, 1, 6001});
    PutRecord(model, 2, {1000, 2000, z3000, 1000, 3000, z4500, 2, 1});
    // Module 1820 has no code for exactly 3000 and 4500 mm: 2999 and 4501.
    EXPECT_EQ(RoofHeight(z3000, 1820), 2999);
    EXPECT_EQ(RoofHeight(z4500, 1820), 4501);
    YaneUra(scene, model);
    ASSERT_EQ(EavesLineCount[1], 1);
    EXPECT_EQ(EavesLineTable(1, 7, 1), 100);
    EXPECT_EQ(EavesLineTable(1, 8, 1), -232);
    EXPECT_EQ(EavesLineTable(1, 11, 1), 3480);
    // The end without a sloping line keeps the eaves end itself.
    EXPECT_EQ(EavesLineTable(1, 9, 1), 300);
    EXPECT_EQ(EavesLineTable(1, 10, 1), -200);
    EXPECT_EQ(EavesLineTable(1, 12, 1), 2999);
    EXPECT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 4 + 6);
}

TEST_F(RoofScene, SlabAndBandMeshesOfAFace) {
    CgOptions[0] = 1;
    CgOptions[23] = 1;
    CgOptions[26] = 0;
    CgOptions[28] = 0;
    const int16_t z = Code(3000);
    // A flat square face stored edge by edge.
    PutRecord(model, 1, {0, 0, z, 0, 1000, z, 1, 1});
    PutRecord(model, 2, {0, 1000, z, 1000, 1000, z, 1, 1});
    PutRecord(model, 3, {1000, 1000, z, 1000, 0, z, 1, 1});
    PutRecord(model, 4, {1000, 0, z, 0, 0, z, 1, 1});
    Yane(scene, model, {});
    EXPECT_EQ(RoofPieceAdded, 1);
    ASSERT_EQ(RoofFaceCount[1], 1);
    // Band 8 vertices 4 faces, slab 8 vertices 4 faces.
    EXPECT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 16);
    EXPECT_EQ(scene.GroupMeshBuilder->GetFaceCount(), 8);
    const rm::Face& band0 = scene.GroupMeshBuilder->GetFace(0);
    EXPECT_EQ((std::array<int, 4>{band0.GetVertexIndex(0), band0.GetVertexIndex(1), band0.GetVertexIndex(2),
                                  band0.GetVertexIndex(3)}),
              (std::array<int, 4>{0, 4, 5, 1}));
    const float top = scene.GroupMeshBuilder->GetVertex(8).y;
    EXPECT_NEAR(top, 96.0 / 1820 * RoofHeight(z, 1820) / 10 + 0.8, 1e-4);
    // The floor hidden: the row is kept, no mesh, no piece mark.
    CgOptions[0] = 0;
    RoofPieceAdded = 0;
    scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
    Yane(scene, model, {});
    EXPECT_EQ(RoofFaceCount[1], 1);
    EXPECT_EQ(RoofPieceAdded, 0);
    EXPECT_EQ(scene.GroupMeshBuilder->GetVertexCount(), 0);
}

TEST_F(RoofScene, OneRecordIsNoRoof) {
    PutRecord(model, 1, {0, 0, 5190, 0, 1000, 5190, 3, 1});
    Yane(scene, model, {});
    EXPECT_EQ(RoofLineCount[1], 0);
    EXPECT_EQ(RoofPieceAdded, 0);
}

TEST(RoofTracing, AnOutlineOfMoreThanFiftyOnePointsIsDroppedWithAMessage) {
    // Sixty points around a square, one record each.
    std::vector<std::array<int16_t, 2>> pts;
    for (int i = 0; i < 15; ++i) pts.push_back({int16_t(i * 100), 0});
    for (int i = 0; i < 15; ++i) pts.push_back({1500, int16_t(i * 100)});
    for (int i = 0; i < 15; ++i) pts.push_back({int16_t(1500 - i * 100), 1500});
    for (int i = 0; i < 15; ++i) pts.push_back({0, int16_t(1500 - i * 100)});
    base::Table<int16_t, 2> t;
    t.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
    const int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        const auto& a = pts[size_t(i)];
        const auto& b = pts[size_t((i + 1) % n)];
        const int16_t v[8] = {a[0], a[1], 5190, b[0], b[1], 5190, 1, 1};
        for (int k = 0; k < 8; ++k) t(k + 1, i + 1) = v[k];
    }
    RoofLimitsReached = {};
    int faces = 0;
    TraceRoofFaces(t, n, 1, 1820, nullptr, [&](const RoofPolygon&) { ++faces; });
    EXPECT_EQ(faces, 0);
    EXPECT_TRUE(RoofLimitsReached.outline);
    platform::ScriptedMsgBoxes boxes;
    ShowRoofLimits();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("５１点")));
    EXPECT_FALSE(RoofLimitsReached.any());
    ShowRoofLimits();
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(RoofScene, TexturedTopOneTilePerMetre) {
    testing_support::TempProgramFolder pf;
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::red);
    const QString path = pf.file(QStringLiteral("roof.bmp"));
    ASSERT_TRUE(tile.save(path, "BMP"));
    CgOptions[0] = 1;
    CgOptions[23] = 0;
    CgOptions[26] = 0;
    CgOptions[28] = 0;
    TextureTable.use[7] = 1;
    TextureTable.path[7] = path;
    const int16_t z = Code(3000);
    PutRecord(model, 1, {0, 0, z, 0, 1000, z, 1, 1});
    PutRecord(model, 2, {0, 1000, z, 1000, 1000, z, 1, 1});
    PutRecord(model, 3, {1000, 1000, z, 1000, 0, z, 1, 1});
    PutRecord(model, 4, {1000, 0, z, 0, 0, z, 1, 1});
    Yane(scene, model, {});
    EXPECT_EQ(UsedTextureList.count, 1);
    const rm::MeshBuilder& g = *scene.GroupMeshBuilder;
    // Band faces 0-3, then the slab's top (4, 5) and underside (6, 7).
    EXPECT_TRUE(g.GetFace(4).GetTexture() != nullptr);
    // A flat piece: SlopeDir 3, u = 1 - X / s.
    const rm::Vec3 v = g.GetVertex(8);
    EXPECT_NEAR(g.GetTextureCoordinates(8)[0], 1.0 - v.x / (9600.0 / 1820), 1e-5);
    const CgColor c2 = CgColorTable[2];
    EXPECT_EQ(g.GetFace(6).GetColor(), rm::ColorRGB(c2.r, c2.g, c2.b));
}
