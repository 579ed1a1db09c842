// The hidden-line kernel as the interior faces use it: the outline tests of
// the occlusion step and of the ceiling lookup on their squares, and the
// wall tops with their join.
#include "design/elevation/elevation_work.h"
#include "design/interior_elevation/face_polys.h"
#include "design/interior_elevation/face_scan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace design::interior_elevation {
namespace {

namespace hl = shared::hidden_line;

TEST(TenkOutline, PointInOutlineOnItsRectangle) {
    hl::Scene s(InteriorPolicy());
    ASSERT_EQ(PolyAdd(s, {100, 500, 100}, {500, 500, 100}, {500, 500, 400}, {100, 500, 400}), 1);
    hl::PolyPlaneSet(s, 1);
    struct Case {
        double x, z;
        bool inside;
    } cases[] = {
        {300, 250, true},  {300, 50, false}, {600, 250, false}, {510, 250, true},
        {514, 250, false}, {100, 250, true}, {110, 395, true},  {300, 112, true},
    };
    for (const Case& c : cases) EXPECT_EQ(hl::PolyInside(s, 1, c.x, c.z), c.inside) << c.x << "," << c.z;
}

TEST(TenkOutline, PointUnderPolygonOnItsSquare) {
    hl::Scene s(InteriorPolicy());
    // The square (0, 0) .. (100, 100) in x and depth, tilted in z so that it has a plane.
    ASSERT_EQ(PolyAdd(s, {0, 0, 100}, {100, 0, 100}, {100, 100, 200}, {0, 100, 200}), 1);
    hl::PolyPlaneSet(s, 1);
    struct Case {
        double x, d;
        bool inside;
    } cases[] = {{50, 50, true}, {2, 50, true}, {50, 102, true}, {50, 104, false}, {200, 50, false}};
    for (const Case& c : cases) EXPECT_EQ(hl::PlanInside(s, 1, c.x, c.d), c.inside) << c.x << "," << c.d;
}

TEST(TenkFaceHide, PiecesCutOffAreTestedAgainstTheLaterPolygons) {
    hl::Scene s(InteriorPolicy());
    s.AppendLine({0, 100, 500, 1000, 100, 500, 10});
    // Polygon 1 cuts the line in two; polygon 2 lies in front of the first piece.
    ASSERT_EQ(PolyAdd(s, {400, 50, 0}, {600, 50, 0}, {600, 50, 1000}, {400, 50, 1000}), 1);
    ASSERT_EQ(PolyAdd(s, {-100, 50, 0}, {300, 50, 0}, {300, 50, 1000}, {-100, 50, 1000}), 2);
    ASSERT_TRUE(FaceHide(s));
    std::vector<std::array<int, 2>> visible;
    for (int i = 1; i < s.lineNext; ++i)
        if (s.lines[i].kind != 0) visible.push_back({s.lines[i].h1, s.lines[i].h2});
    std::sort(visible.begin(), visible.end());
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_NEAR(visible[0][0], 300, 1);
    EXPECT_NEAR(visible[0][1], 400, 1);
    EXPECT_NEAR(visible[1][0], 600, 1);
    EXPECT_EQ(visible[1][1], 1000);
}

// Coinciding crossings at the far end of a segment count once only when the
// segment's far end lies outside the outline, those at its near end when its
// near end does. The segment runs along z 100 from x 0 (outside) to 200, over
// the top of a polygon whose outline has two sides on that line (50 .. 150 ..
// 250): the corners at 150 (twice, one from each side) and 50 lie inside it.
// The far end 200 lies on the outline, so the pair at 150 is dropped and the
// segment shows from 0 to the corner at 50.
TEST(TenkFaceHide, CoincidingCrossingsAtTheFarEndTakeTheFarEndsSide) {
    hl::Scene s(InteriorPolicy());
    s.AppendLine({0, 100, 100, 200, 100, 100, 1});
    ASSERT_EQ(PolyAdd(s, {150, 50, 300}, {250, 50, 100}, {150, 50, 100}, {50, 50, 100}), 1);
    ASSERT_TRUE(FaceHide(s));
    std::vector<std::array<int, 2>> visible;
    for (int i = 1; i < s.lineNext; ++i)
        if (s.lines[i].kind != 0) visible.push_back({s.lines[i].h1, s.lines[i].h2});
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0][0], 0);
    EXPECT_EQ(visible[0][1], 50);
}

TEST(TenkWallTops, JoinAt29NotAt30AndCeilingTops) {
    for (int gap : {29, 30}) {
        std::vector<elevation::WallTopRow> rows = {{1000, 500, 2000, 500, 1, 0, 0},
                                                   {int16_t(2000 + gap), 500, 3000, 500, 2, 0, 0},
                                                   {3000, 500, 3000, 900, 3, 0, 0},  // edge-on side: never joined
                                                   {4000, 600, 5000, 700, 4, 0, 0}}; // oblique: never joined
        elevation::WallTopsMerge(
            rows, 2984, [](int16_t) { return 1; }, [](const elevation::WallTopRow&) { return hl::LookupResult{}; });
        for (const auto& r : rows) {
            EXPECT_EQ(r.top1, 2984);
            EXPECT_EQ(r.top2, 2984);
        }
        if (gap == 29) {
            EXPECT_EQ(rows[0].h2, 3000);
            EXPECT_EQ(rows[1].elem, 0);
        } else {
            EXPECT_EQ(rows[0].h2, 2000);
            EXPECT_EQ(rows[1].elem, 2);
        }
        EXPECT_EQ(rows[3].elem, 4);
    }
    // Bay-window rows other than waist walls are dropped.
    std::vector<elevation::WallTopRow> bay = {{0, 0, 100, 0, 1, 0, 0}, {200, 0, 300, 0, 2, 0, 0}};
    elevation::WallTopsMerge(
        bay, 2984, [](int16_t e) { return e == 1 ? 301 : 318; },
        [](const elevation::WallTopRow&) { return hl::LookupResult{}; });
    EXPECT_EQ(bay[0].elem, 0);
    EXPECT_EQ(bay[1].elem, 2);
}

}  // namespace
}  // namespace design::interior_elevation
