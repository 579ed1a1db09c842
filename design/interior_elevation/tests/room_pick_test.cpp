// The room pick's table work: numbers, room search, culling with the
// cut-back, packing and the wall-end columns.
#include "design/interior_elevation/room_pick.h"

#include "base/run_error.h"
#include "design/project/design_model.h"

#include <gtest/gtest.h>

namespace design::interior_elevation {
namespace {

TEST(TenkNumbers, HalfWallAndCeiling) {
    EXPECT_EQ(HalfWall(105, 1820), 28);
    EXPECT_EQ(HalfWall(105, 2010), 25);
    EXPECT_EQ(CeilingZ(1800), 2970);
    EXPECT_EQ(CeilingZ(1820), 2984);
    EXPECT_EQ(CeilingZ(2010), 3104);
    const auto p = PickPoint(12.25, 40.05);
    EXPECT_EQ(p[0], 122);  // 122.5 -> even
    EXPECT_EQ(p[1], 400);  // 400.5 -> even
}

TEST(TenkRoomSearch, Cases) {
    // A 2 x 3 room, then a larger room overlapping it, a stair, a veranda,
    // a triangle whose third vertex widens the box.
    const std::vector<TenkRoomRow> rooms = {
        {1000, 1000, 2920, 3880, 12, 0, 0, 1},  // stairs: skipped
        {1000, 1000, 1960, 2440, 2, 0, 0, 2},
        {1000, 1000, 4000, 4000, 3, 0, 0, 3},
        {5000, 1000, 6000, 2000, 18, 0, 0, 4},  // veranda: skipped
        {7000, 1000, 8000, 2000, 5, 9000, 3000, 5},
        {10000, 1000, 11000, 2000, 23, 0, 0, 6},  // out of range
    };
    struct Case {
        int x, y;
        std::optional<int> row;
    } cases[] = {
        {1500, 1500, 1},  // lower row wins over row 2
        {1000, 1000, 1},  // boundary
        {1960, 2440, 1},
        {1961, 2440, 2},
        {5500, 1500, std::nullopt},
        {8900, 2900, 4},  // only inside the widened box
        {10500, 1500, std::nullopt},
        {4001, 4000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindRoom(rooms, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.row)
            << c.x << "," << c.y;
    EXPECT_EQ(FindRoom({{1000, 1000, 2000, 2000, 12, 0, 0, 1}}, 1500, 1500), std::nullopt);
    const RoomBox b = RoomBoxOf(rooms[4]);
    EXPECT_EQ(b.maxX, 9000);
    EXPECT_EQ(b.maxY, 3000);
}

// A box cut by an oblique wall into two triangular rooms (the second with
// its third vertex below the first's): a click picks the triangle it lies
// in, edges included, whichever comes first in the table; the second one
// used to be out of reach, every click in the box picking the first. A
// triangle whose third vertex lies west of the plan's origin holds the
// clicks there too.
TEST(TenkRoomSearch, ATriangleHoldsTheClicksInsideIt) {
    const std::vector<TenkRoomRow> rooms = {
        {4800, 1920, 5760, 1920, 3, 5760, 2880, 10001},   // upper right half
        {4800, 1920, 5760, 2880, 22, 4800, 2880, 10002},  // lower left half
        {0, 0, 960, 0, 3, -960, 960, 10000},              // reaching west of x = 0
    };
    struct Case {
        int x, y;
        std::optional<int> row;
    } cases[] = {
        {5600, 2000, 0}, {4900, 2800, 1}, {5000, 2700, 1}, {5700, 2100, 0},
        {5280, 2400, 0},  // on the oblique wall: both hold it, the first wins
        {4800, 2800, 1},  // on the second's edge
        {-300, 500, 2},   {300, 100, 2}, {-300, 100, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindRoom(rooms, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.row)
            << c.x << "," << c.y;
    EXPECT_EQ(RoomBoxOf(rooms[2]).minX, -960);
}

TenkElemRow Wall(int x1, int y1, int x2, int y2, int kind = 1) {
    return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
            static_cast<int16_t>(y2), static_cast<int16_t>(kind), 0, 0, 0, 0};
}

bool Has(const std::vector<TenkElemRow>& v, const TenkElemRow& e) {
    for (const auto& r : v)
        if (r == e) return true;
    return false;
}

TEST(TenkCulling, RoomOwnWallsStayAndGetOneColumnPerCorner) {
    const RoomBox b{1000, 2000, 1000, 3000};
    std::vector<TenkElemRow> elems = {
        Wall(1000, 1000, 2000, 1000), Wall(2000, 1000, 2000, 3000),
        Wall(1000, 3000, 2000, 3000), Wall(1000, 1000, 1000, 3000),
        Wall(1000, 1000, 0, 0, 3),  // a column already at one corner
        Wall(0, 0, 0, 0, 0),        // an empty row
    };
    const auto out = RoomPlanSet(elems, b);
    ASSERT_EQ(out.size(), 8u);  // four walls, the given column, three new ones
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], elems[i]);
    EXPECT_TRUE(Has(out, Wall(2000, 1000, 0, 0, 3)));
    EXPECT_TRUE(Has(out, Wall(2000, 3000, 0, 0, 3)));
    EXPECT_TRUE(Has(out, Wall(1000, 3000, 0, 0, 3)));
    int atCorner = 0;
    for (const auto& r : out) atCorner += r == Wall(1000, 1000, 0, 0, 3);
    EXPECT_EQ(atCorner, 1);
}

TEST(TenkCulling, WallRunningPastTheCornerIsCutBackNotLost) {
    const RoomBox b{1000, 2000, 1000, 3000};
    // The left wall runs on down to 0 (it also bounds the room below); the
    // top wall runs on to the right to 4000. A wall wholly below is deleted.
    std::vector<TenkElemRow> elems = {
        Wall(1000, 0, 1000, 3000), Wall(1000, 1000, 4000, 1000),
        Wall(1500, 0, 1500, 900), Wall(2500, 1000, 4000, 1000, 8),
    };
    const auto out = RoomPlanSet(elems, b);
    EXPECT_TRUE(Has(out, Wall(1000, 1000, 1000, 3000)));
    EXPECT_TRUE(Has(out, Wall(1000, 1000, 2000, 1000)));
    for (const auto& r : out) EXPECT_NE(r[0], 1500) << "wall wholly beyond side 1 stays";
    EXPECT_FALSE(Has(out, Wall(2500, 1000, 4000, 1000, 8)));
}

TEST(TenkCulling, OcclusionByNearerWallsButNeverByHangingOrWaistWalls) {
    const RoomBox b{1000, 2000, 1000, 3000};
    struct Case {
        int kind;
        bool farKept;
    } cases[] = {{1, false}, {8, true}, {18, true}, {2, false}};
    for (const auto& c : cases) {
        // Far wall behind the room's own low-y wall; the near one covers its midpoint.
        std::vector<TenkElemRow> elems = {Wall(1000, 1000, 2000, 1000, c.kind), Wall(1000, 500, 2000, 500)};
        const auto out = RoomPlanSet(elems, b);
        EXPECT_EQ(Has(out, Wall(1000, 500, 2000, 500)), c.farKept) << c.kind;
        EXPECT_TRUE(Has(out, elems[0])) << c.kind;
    }
}

// A wall drawn through beyond the room's own wall, running on far past the
// room's end so that its own middle lies beside the room, is hidden by the
// room's wall like a short one: its middle is taken over the part that runs
// along the room. It used to be kept and stand in front of the room's wall
// on its face (cut back to the room's end by a later side), hiding the wall
// and its door. Where the room's side is open over that middle, the wall
// beyond stays, seen through the opening.
TEST(TenkCulling, AWallDrawnThroughBeyondTheRoomsWallIsHiddenByIt) {
    const RoomBox b{1000, 2000, 1000, 3000};
    const struct {
        TenkElemRow own, far;
        bool farKept;
    } cases[] = {
        {Wall(1000, 3000, 2000, 3000), Wall(-4000, 4000, 2000, 4000), false},  // side 3, middle at -1000
        {Wall(1000, 1000, 2000, 1000), Wall(1000, 500, 9000, 500), false},     // side 1, middle at 5000
        {Wall(2000, 1000, 2000, 3000), Wall(2500, 2000, 2500, 9000), false},   // side 2
        {Wall(1000, 1000, 1000, 3000), Wall(500, -6000, 500, 1500), false},    // side 4
        {Wall(1000, 3000, 1400, 3000), Wall(-4000, 4000, 2000, 4000), true},   // open over the room's middle
    };
    for (const auto& c : cases) {
        const auto out = RoomPlanSet({c.own, c.far}, b);
        EXPECT_TRUE(Has(out, c.own));
        // Any wall left on the far wall's line, whole or cut back.
        const bool across = c.far[1] == c.far[3];
        bool kept = false;
        for (const auto& r : out)
            kept = kept || (r[4] == 1 && (across ? r[1] == c.far[1] && r[3] == c.far[3] : r[0] == c.far[0] && r[2] == c.far[2]));
        EXPECT_EQ(kept, c.farKept) << c.far[0] << "," << c.far[1] << " " << c.far[2] << "," << c.far[3];
    }
}

TEST(TenkCulling, BayWindowWallsGetNoColumns) {
    const RoomBox b{1000, 2000, 1000, 3000};
    const auto out = RoomPlanSet({Wall(1200, 1000, 1800, 1000, 301)}, b);
    ASSERT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace design::interior_elevation

namespace design::interior_elevation {
namespace {

TEST(TenkRoomPick, ReadsCopiesOfTheFloorAndLeavesTheTablesAlone) {
    ResetDesignModel();
    ShapePlanTables();
    const int floor = 2;
    const int16_t room[8] = {1000, 1000, 2920, 3880, 2, 0, 0, 1};
    for (int f = 1; f <= 8; ++f) RoomTable(f, floor, 1) = room[f - 1];
    RoomNext(floor) = 2;
    const int16_t walls[3][9] = {{1000, 1000, 2920, 1000, 1}, {1000, 0, 1000, 3880, 1}, {1500, 0, 1500, 900, 1}};
    for (int e = 0; e < 3; ++e)
        for (int f = 1; f <= 9; ++f) PlanElementTable(f, floor, e + 1) = walls[e][f - 1];
    PlanElementNext(1, floor) = 4;

    EXPECT_FALSE(PickRoom(floor, 50.0, 50.0).has_value());
    const auto pick = PickRoom(floor, 150.0, 200.0);
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->room[0], 1000);
    EXPECT_EQ(pick->room[3], 3880);
    // Two walls kept (one cut back), three columns at their ends.
    ASSERT_EQ(pick->elems.size(), 5u);
    EXPECT_EQ(pick->elems[1], (TenkElemRow{1000, 1000, 1000, 3880, 1, 0, 0, 0, 0}));
    // The design tables are untouched.
    EXPECT_EQ(PlanElementTable(2, floor, 2), 0);
    EXPECT_EQ(PlanElementNext(1, floor), 4);
    EXPECT_EQ(RoomNext(floor), 2);
}

}  // namespace
}  // namespace design::interior_elevation
