#include "shared/geometry/upper_storey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using shared::geometry::UpperStorey;
using Spans = std::vector<std::pair<double, double>>;

// An upper storey of two rooms, x 0..2880 by y 0..2880 and a triangle cut
// across the corner beyond it (2880, 0), (4320, 0), (2880, 1440), with a
// stair hall x 0..2880, y 2880..3360 entered without a room but walled along
// x 0 and x 2880 (a window on the latter); a porch room and a bay window's room, which carry nothing,
// and the bay window's wall; a 吹抜 over floor 1, which counts.
UpperStorey Storey() {
    UpperStorey up;
    up.AddRoom(0, 0, 2880, 2880, 3, 0, 0, 0);
    up.AddRoom(2880, 0, 4320, 0, 3, 2880, 1440, 10000);
    up.AddElement(0, 2880, 0, 3360, 1);
    up.AddElement(2880, 2880, 2880, 3360, 2);
    up.AddRoom(0, 4000, 960, 4960, 6, 0, 0, 0);   // ポーチ
    up.AddRoom(0, 5000, 960, 5960, 19, 0, 0, 0);  // 出窓
    up.AddElement(-240, 5000, -240, 5960, 301);   // the bay's wall
    up.AddRoom(0, 6000, 960, 6960, 15, 0, 0, 0);  // 吹抜
    up.AddRoom(0, 7000, 960, 7960, 0, 0, 0, 0);   // an empty row
    return up;
}

TEST(UpperStorey, TheStretchesOfAWallThatTheStoreyAboveStandsOver) {
    const UpperStorey up = Storey();
    const struct {
        const char* what;
        double ax, ay, bx, by;
        Spans spans;
    } cases[] = {
        {"along a room's edge", 0, 0, 0, 2880, {{0, 1}}},
        {"under a room", 960, 0, 960, 2880, {{0, 1}}},
        {"on, through the hall's wall, to its end", 0, 0, 0, 3360, {{0, 1}}},
        {"along a window of the storey above", 2880, 2880, 2880, 3360, {{0, 1}}},
        {"on out beyond the storey above", 0, 0, 0, 4800, {{0, 0.7}}},
        {"from outside under it and out again", -960, 1440, 4800, 1440, {{1.0 / 6, 2.0 / 3}}},
        {"along the triangle's slanted edge", 4320, 0, 2880, 1440, {{0, 1}}},
        {"beside the triangle, outside it", 4320, 960, 4320, 1440, {}},
        {"square off the room's edge, outside", 1440, 2880, 1440, 3840, {}},
        {"under the stair hall, walled only at its sides", 1440, 2880, 1440, 3360, {}},
        {"a wall's width off the hall's wall", 60, 2880, 60, 3360, {}},
        {"under a porch", 480, 4000, 480, 4960, {}},
        {"under a bay window, along its wall", -240, 5000, -240, 5960, {}},
        {"under a 吹抜", 480, 6000, 480, 6960, {{0, 1}}},
        {"under an empty row", 480, 7000, 480, 7960, {}},
        {"a point", 100, 100, 100, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Spans got = up.Over(c.ax, c.ay, c.bx, c.by);
        ASSERT_EQ(got.size(), c.spans.size());
        // Within the tolerance of the outlines along the wall (more at a
        // sharp corner, grown by it).
        const double slack = 2 * UpperStorey::Tolerance / std::hypot(c.bx - c.ax, c.by - c.ay) + 1e-9;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.spans[i].first, slack);
            EXPECT_NEAR(got[i].second, c.spans[i].second, slack);
        }
        EXPECT_EQ(up.OverAll(c.ax, c.ay, c.bx, c.by), (c.spans == Spans{{0.0, 1.0}}));
    }
    // Points: in a room or on its outline, on a wall's line between its
    // ends, or neither.
    for (const auto& [x, y, holds] : {std::tuple{1440.0, 1440.0, true}, {0.0, 0.0, true}, {2880.0, 2880.0, true},
                                      {3500.0, 100.0, true}, {4000.0, 1000.0, false}, {0.0, 3360.0, true},
                                      {1440.0, 3100.0, false}, {0.0, 3400.0, false}, {-240.0, 5500.0, false},
                                      {480.0, 4500.0, false}}) {
        SCOPED_TRACE(testing::Message() << "point " << x << ", " << y);
        EXPECT_EQ(up.Holds(x, y), holds);
    }
    EXPECT_TRUE(UpperStorey().empty());
    EXPECT_TRUE(UpperStorey().Over(0, 0, 0, 2880).empty());
}

}  // namespace

namespace {

using shared::geometry::PlanPolygon;
using shared::geometry::SignedArea;

// The storey above as the roof clip sees it: a room x 0..2880, y 0..2880,
// the triangle beyond its corner and a porch, which carries nothing.
TEST(UpperStorey, ThePartsOfARoofFaceTheStoreyAboveDoesNotStandOver) {
    const UpperStorey up = Storey();
    const struct {
        const char* what;
        PlanPolygon face;
        double area;  // by hand
    } cases[] = {
        {"wholly beyond", {{-960, 0}, {-480, 0}, {-480, 960}, {-960, 960}}, 480.0 * 960},
        {"wholly under the room", {{100, 100}, {1000, 100}, {1000, 1000}}, 0},
        {"half under the room", {{-960, 0}, {960, 0}, {960, 960}, {-960, 960}}, 960.0 * 960},
        {"a hip's end under the room's corner", {{-960, -960}, {960, -960}, {0, 0}}, 960.0 * 1920 / 2},
        {"across the room and the triangle", {{0, -480}, {4320, -480}, {4320, 1440}, {0, 1440}}, 4320.0 * 480 + 1440.0 * 1440 / 2},
        {"under the porch, which carries nothing", {{0, 4000}, {960, 4000}, {960, 4960}}, 960.0 * 960 / 2},
        {"clockwise, round the room", {{-480, -480}, {-480, 3360}, {3360, 3360}, {3360, -480}}, 3840.0 * 3840 - 2880.0 * 2880 - (1440.0 * 480 - 480.0 * 480 / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parts = up.Uncovered(c.face);
        double sum = 0;
        for (const PlanPolygon& p : parts) {
            EXPECT_GT(SignedArea(p) * SignedArea(c.face), 0) << "winding kept";
            sum += std::abs(SignedArea(p));
            for (size_t i = 0; i < p.size(); ++i) {
                // No part reaches inside the room (the stair hall and 吹抜 lie elsewhere).
                const double x = p[i][0], y = p[i][1];
                EXPECT_FALSE(x > 0.5 && x < 2879.5 && y > 0.5 && y < 2879.5) << x << "," << y;
            }
        }
        EXPECT_NEAR(sum, c.area, 1e-6 * c.area);
        EXPECT_NEAR(up.UncoveredArea(c.face), c.area, 1e-6 * c.area);
    }
    EXPECT_TRUE(up.UnderRooms(1440, 1440));
    EXPECT_FALSE(up.UnderRooms(0, 1440)) << "its outline";
    EXPECT_FALSE(up.UnderRooms(480, 4400)) << "a porch";
    EXPECT_TRUE(up.UnderRooms(3000, 200)) << "the triangle";
}

}  // namespace

namespace {

using Walls = std::vector<std::array<double, 4>>;

// The four walls of a box, the south one (y = y2) stopping `gap` short of
// its east end.
Walls BoxWalls(double x1, double y1, double x2, double y2, double gap = 0) {
    return {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2 - gap, y2, x1, y2}, {x1, y2, x1, y1}};
}

// A stair room and four treads as the stair setting stores them: the room
// (type 12), then a row per tread, its corners coded from 10000 and field 2
// negative when the stair goes down.
std::vector<shared::geometry::RoomFields> Stair(int x1, int y1, int x2, int y2, bool down) {
    std::vector<shared::geometry::RoomFields> rows{{x1, y1, x2, y2, 12, 0, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        const int a = x1 + k * (x2 - x1) / 4, b = x1 + (k + 1) * (x2 - x1) / 4;
        rows.push_back({a, (down ? -1 : 1) * (y1 + 10000), -(b + 10000), -(y1 + 10000), -(b + 10000),
                        -(y2 + 10000), -(a + 10000), y2 + 10000});
    }
    return rows;
}

}  // namespace

// Walls close a point in when no way leads out from it wider than the
// tolerance: a box, its corners meeting within the tolerance; not a box
// with a doorway-wide gap, not the notch of an L, not a point outside.
TEST(WalledRound, APointIsClosedInOnlyWithNoWayOut) {
    Walls l = {{0, 0, 2000, 0}, {2000, 0, 2000, 1000}, {2000, 1000, 1000, 1000},
               {1000, 1000, 1000, 2000}, {1000, 2000, 0, 2000}, {0, 2000, 0, 0}};
    const struct {
        const char* what;
        Walls walls;
        double x, y;
        bool closed;
    } cases[] = {
        {"inside a box", BoxWalls(0, 0, 1000, 800), 500, 400, true},
        {"a box whose corner is 4 units open", BoxWalls(0, 0, 1000, 800, 4), 500, 400, true},
        {"a box open 100 units", BoxWalls(0, 0, 1000, 800, 100), 500, 400, false},
        {"beside a box", BoxWalls(0, 0, 1000, 800), 1500, 400, false},
        {"inside an L", l, 500, 1500, true},
        {"in the notch of an L", l, 1500, 1500, false},
        {"no walls", {}, 0, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::geometry::WalledRound(c.walls, c.x, c.y), c.closed) << c.what;
}

// A stair stands for the storey above where it rises into it: going up,
// under a room of that storey or walled round by its walls; not going down
// (the room a stair stores on its upper floor), nor under nothing.
TEST(WalledRound, AStairRisesOnlyIntoAStoreyStandingOverIt) {
    using Rows = std::vector<shared::geometry::RoomFields>;
    const Rows room = {{0, 0, 2000, 2000, 3, 0, 0, 0}};
    const struct {
        const char* what;
        Rows floor, above;
        Walls walls;
        size_t rising;
    } cases[] = {
        {"up, walled round above", Stair(0, 0, 960, 480, false), {}, BoxWalls(0, 0, 960, 480), 1},
        {"up, under a room above", Stair(0, 0, 960, 480, false), room, {}, 1},
        {"up, under nothing", Stair(0, 0, 960, 480, false), {}, BoxWalls(2000, 0, 3000, 1000), 0},
        {"down, walled round above", Stair(0, 0, 960, 480, true), {}, BoxWalls(0, 0, 960, 480), 0},
        {"down, under a room above", Stair(0, 0, 960, 480, true), room, {}, 0},
    };
    for (const auto& c : cases) {
        Rows floor = c.floor;
        floor.push_back({0, 600, 960, 960, 3, 0, 0, 0});  // a room after the treads
        const auto up = shared::geometry::StairsRisingIntoStoreyAbove(floor, c.above, c.walls);
        EXPECT_EQ(up.size(), c.rising) << c.what;
        if (!up.empty()) {
            EXPECT_EQ(up[0][4], 12) << c.what;
        }
    }
}
