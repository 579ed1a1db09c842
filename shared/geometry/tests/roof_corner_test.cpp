// Where two roofs of a floor turn a corner of the storey above on a hip.
#include "shared/geometry/roof_corner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace shared::geometry;

namespace {

// A piece from its corners (x, y, height), its plane through the first three
// that stand on no one plan line.
RoofPieceOutline Piece(const std::vector<std::array<double, 3>>& corners) {
    RoofPieceOutline p;
    for (const auto& c : corners) p.plan.push_back({c[0], c[1]});
    p.plane = RoofPlane::Through(corners[0], corners[1], corners[2]);
    return p;
}

// Turned a quarter `turns` times about the origin ((x, y) to (-y, x)) and
// mirrored across x = 0 after; a mirrored outline is given in reverse, so
// that it keeps its winding.
RoofPieceOutline Turned(RoofPieceOutline p, int turns, bool mirrored) {
    const RoofPlane plane = p.plane;
    std::vector<std::array<double, 3>> corners;
    for (auto& c : p.plan) {
        const double z = plane(c[0], c[1]);
        for (int k = 0; k < turns; ++k) c = {-c[1], c[0]};
        if (mirrored) c[0] = -c[0];
        corners.push_back({c[0], c[1], z});
    }
    if (mirrored) std::reverse(corners.begin(), corners.end());
    return Piece(corners);
}

}  // namespace

// Two lean-tos on a floor against a storey standing over x 96..288, y
// 0..192 (plan units of 19 mm, heights mm, 4 in 10 up: 7.583 mm a unit): the
// west one over x 0..96, y 0..192, rising from its eave at x 0 (3000) to its
// high edge at x 96 (3728); the south one over x 0..288, y 192..288, its
// level high edge at y 192 (3728) running on past the storey's corner (96,
// 192) over the west one's verge, which rises along y 192 from 3000 at x 0.
// The south one turns the corner on the west one's plane over the triangle
// (0, 192), (96, 192), (0, 288), on a hip from (96, 192, 3728) to (0, 288,
// 3000); the west one, whose edge along the seam rises, turns nothing.
// Whatever way the pair faces, mirrored or not.
TEST(RoofCorner, ALeanTosLevelHighEdgeOverItsNeighboursVergeTurnsTheCornerOnAHip) {
    const RoofPieceOutline west = Piece({{0, 0, 3000}, {96, 0, 3728}, {96, 192, 3728}, {0, 192, 3000}});
    const RoofPieceOutline south = Piece({{0, 192, 3728}, {288, 192, 3728}, {288, 288, 3000}, {0, 288, 3000}});
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << turns << " turn(s)" << (mirrored ? ", mirrored" : ""));
            const std::vector<RoofPieceOutline> pieces = {Turned(west, turns, mirrored), Turned(south, turns, mirrored)};
            const auto turnsFound = CornerTurns(pieces);
            ASSERT_EQ(turnsFound.size(), 1u);
            const CornerTurn& t = turnsFound[0];
            EXPECT_EQ(t.piece, 1);
            EXPECT_EQ(t.lower, 0);
            EXPECT_NEAR(std::abs(SignedArea(t.turned)), 96 * 96 / 2.0, 0.5);
            // The hip's ends, as turned: the storey's corner high, the eaves' corner low.
            auto at = [&](double x, double y) {
                for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{-y, x};
                return std::pair{mirrored ? -x : x, y};
            };
            const auto [tx, ty] = at(96, 192);
            const auto [fx, fy] = at(0, 288);
            const auto& high = t.hip[0][2] > t.hip[1][2] ? t.hip[0] : t.hip[1];
            const auto& low = t.hip[0][2] > t.hip[1][2] ? t.hip[1] : t.hip[0];
            EXPECT_NEAR(high[0], tx, 0.01);
            EXPECT_NEAR(high[1], ty, 0.01);
            EXPECT_NEAR(high[2], 3728, 0.5);
            EXPECT_NEAR(low[0], fx, 0.01);
            EXPECT_NEAR(low[1], fy, 0.01);
            EXPECT_NEAR(low[2], 3000, 0.5);
        }
}

// Meetings that leave no triangle open, or one a wall closes: no corner is
// turned there.
TEST(RoofCorner, NoHipWhereNoTriangleStandsOpenBetweenTheSlopes) {
    const RoofPieceOutline south = Piece({{0, 192, 3728}, {288, 192, 3728}, {288, 288, 3000}, {0, 288, 3000}});
    const struct Case {
        const char* what;
        RoofPieceOutline other;
    } cases[] = {
        // Its high edge along the seam as high as the south one's: closed all along.
        {"a neighbour's level high edge at the same height",
         Piece({{0, 0, 3000}, {288, 0, 3000}, {288, 192, 3728}, {0, 192, 3728}})},
        // A neighbour lower all along the seam by one step: a wall under the
        // high edge closes that (a roof against the storey's wall), no
        // triangle.
        {"a neighbour lower by one step all along",
         Piece({{0, 0, 2500}, {288, 0, 2500}, {288, 192, 3000}, {0, 192, 3000}})},
        // Sharing no edge: a roof beside, apart.
        {"a neighbour apart", Piece({{-200, 0, 3000}, {-104, 0, 3728}, {-104, 192, 3728}, {-200, 192, 3000}})},
        // The neighbour's plane under the south one everywhere over it (a
        // wing's roof entered under the main eave): the south one keeps its roof.
        {"a neighbour whose plane runs under the whole piece",
         Piece({{0, 0, 2000}, {96, 0, 2500}, {96, 192, 2500}, {0, 192, 2000}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(CornerTurns({c.other, south}).empty());
    }
}

// A part of a piece cut where its plane and a lower one meet: the turned
// side, the rest and the meeting line's stretch across the part, corners on
// the line once.
TEST(RoofCorner, APartSplitsAlongThePlanesMeetingLine) {
    constexpr double k = 728.0 / 96;  // mm a unit
    const RoofPlane own{0, -k, 3728 + k * 192}, lower{k, 0, 3000};
    const PlanPolygon square{{0, 192}, {288, 192}, {288, 288}, {0, 288}};
    const CornerSplit s = SplitAtCorner(square, own, lower);
    EXPECT_NEAR(std::abs(SignedArea(s.turned)), 96 * 96 / 2.0, 0.5);
    EXPECT_NEAR(std::abs(SignedArea(s.rest)), 288 * 96 - 96 * 96 / 2.0, 0.5);
    EXPECT_EQ(s.turned.size(), 3u);
    EXPECT_EQ(s.rest.size(), 4u);
    ASSERT_EQ(s.hip.size(), 2u);
    // The whole part on one side: nothing turned, no hip.
    const CornerSplit none = SplitAtCorner({{200, 200}, {288, 200}, {288, 288}, {200, 288}}, own, lower);
    EXPECT_TRUE(none.turned.empty());
    EXPECT_EQ(none.rest.size(), 4u);
    EXPECT_TRUE(none.hip.empty());
}
