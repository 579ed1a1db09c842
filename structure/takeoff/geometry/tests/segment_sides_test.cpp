// The rooms beside a segment of the take-off's plan and the triangle test.
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace structure;
using takeoff_test::Project;

TEST(SegmentSidePoints, VerticalHorizontalAndSloped) {
    const struct {
        float x1, y1, x2, y2;
        int p1x, p1y, p2x, p2y;
    } cases[] = {
        {1000, 0, 1000, 960, 950, 480, 1050, 480},  // vertical: side 1 the smaller x
        {0, 500, 960, 500, 480, 550, 480, 450},     // horizontal: side 1 the larger y
        // |dx| < 30 counts as vertical; the midpoint 1014.5 goes to the even 1014.
        {1000, 0, 1029, 960, 964, 480, 1064, 480},
        // 45 degrees: t = sqrt(1250) = 35.36; y 515 / 445, x = 480 - (y - 480).
        {0, 0, 960, 960, 445, 515, 515, 445},
        {0, 0, 0, 0, -50, 0, 50, 0},                // a point: vertical
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        const auto p = SidePoints(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(p[0].x, c.p1x);
        EXPECT_EQ(p[0].y, c.p1y);
        EXPECT_EQ(p[1].x, c.p2x);
        EXPECT_EQ(p[1].y, c.p2y);
    }
}

TEST(SegmentSidePoints, PointInTriangleCases) {
    // Triangle V1 (0,0), V2 (960,0), V3 (0,960).
    const struct {
        float px, py;
        int16_t in;
    } cases[] = {
        {100, 100, 1},    // strictly inside
        {0, 960, 0},      // at V3
        {-100, 1060, 0},  // on the line from the edge through V3, beyond V3
        {100, -50, 0},    // beyond the edge V1-V2
        {480, 0, 1},      // on the edge (inclusive)
        {600, 600, 0},    // beyond the hypotenuse
        {0, 500, 1},      // on the side V1-V3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(PointInTriangle(c.px, c.py, 0, 0, 960, 0, 0, 960), c.in);
    }
}

TEST(SegmentSideRooms, SharedExteriorTriangleOverlapAndEmpty) {
    Project p;
    EXPECT_EQ(SegmentSides(1, 1000, 0, 1000, 960).side1, 0);  // no rooms
    p.room(1, 0, 0, 1000, 960, 2);      // 和室 left of x = 1000
    p.room(1, 1000, 0, 2000, 960, 3);   // 洋室 right of it
    p.room(1, 2000, 0, 3000, 960, 6);   // a porch is never a side
    p.room(1, 0, 960, 1000, 1920, 18);  // nor a balcony
    // Shared wall: each room on its own side.
    SegmentSideTypes s = SegmentSides(1, 1000, 0, 1000, 960);
    EXPECT_EQ(s.side1, 2);
    EXPECT_EQ(s.side2, 3);
    // Exterior wall of the 和室 at y = 0: the room on side 1 (the larger y),
    // 0 outside.
    s = SegmentSides(1, 0, 0, 1000, 0);
    EXPECT_EQ(s.side1, 2);
    EXPECT_EQ(s.side2, 0);
    // Wall between the 洋室 and the porch: the porch is no side.
    s = SegmentSides(1, 2000, 0, 2000, 960);
    EXPECT_EQ(s.side1, 3);
    EXPECT_EQ(s.side2, 0);
    // Wall between the 和室 and the balcony.
    s = SegmentSides(1, 0, 960, 1000, 960);
    EXPECT_EQ(s.side1, 0);
    EXPECT_EQ(s.side2, 2);
    // A triangular 台所 (code 10000 or more) below y = 0: V1 (0,-960),
    // V2 (960,-960), V3 (0,0); the wall on its leg x = 0 has it on side 2.
    p.room(1, 0, -960, 960, -960, 4, 10011, 0, 0);
    s = SegmentSides(1, 0, -960, 0, 0);
    EXPECT_EQ(s.side1, 0);
    EXPECT_EQ(s.side2, 4);
    // Overlap: a later 廊下 over part of the 洋室. On the 洋室's outer wall
    // only one side is known after the 洋室, so the 廊下 overrides it.
    p.room(1, 1000, 0, 1500, 960, 13);
    s = SegmentSides(1, 1000, 0, 1400, 0);
    EXPECT_EQ(s.side1, 13);
    EXPECT_EQ(s.side2, 0);
    // Inside both, the 洋室 gave both sides and the search stopped there.
    s = SegmentSides(1, 1200, 0, 1200, 960);
    EXPECT_EQ(s.side1, 3);
    EXPECT_EQ(s.side2, 3);
}

TEST(SegmentSideRooms, FullRoomTableReadsUpToTheCounter) {
    Project p;
    RoomCount(1) = 1011;  // every slot used: the counter lies past the table
    RoomTable(5, 1, 1010) = 3;
    RoomTable(3, 1, 1010) = 2000;
    RoomTable(4, 1, 1010) = 2000;
    const SegmentSideTypes s = SegmentSides(1, 1000, 0, 1000, 960);
    EXPECT_EQ(s.side1, 3);
    EXPECT_EQ(s.side2, 3);
}

// Many segments of one floor through the rooms filed by their boxes: the
// same sides as the walk over every room, on random floors of rooms on a
// coarse lattice (overlapping, drawn backwards, flat, triangles flat or a
// single point, big halls over most of the floor, kinds that are no side)
// and segments along their edges, across them and sloped.
TEST(SegmentSideRooms, FiledRoomsAsTheWalkOverEveryRoom) {
    int both = 0, one = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        Project p;
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int unit = seed % 2 ? 480 : 240, span = seed % 3 == 0 ? 5 : 16;
        auto at = [&] { return pick(-2, span) * unit; };
        static const int types[] = {1, 2, 3, 3, 4, 13, 12, 15, 6, 18, 0, -3, 105, 100, -100};
        const int rooms = pick(0, 150);
        for (int r = 0; r < rooms; ++r) {
            int x1 = at(), y1 = at();
            int x2 = x1 + pick(0, pick(0, 9) == 0 ? span : 4) * unit, y2 = y1 + pick(0, 4) * unit;
            if (pick(0, 9) == 0) std::swap(x1, x2);
            const int shape = pick(0, 9);
            int code = pick(0, 40), x3 = 0, y3 = 0;
            if (shape <= 2) {
                code += 10000;
                x3 = shape == 0 ? x1 : shape == 1 ? (x1 + x2) / 2 : x1;
                y3 = shape == 0 ? y2 : shape == 1 ? (y1 + y2) / 2 : y1;
                if (shape == 2 && pick(0, 1)) x2 = x1, y2 = y1;
            }
            p.room(1, x1, y1, x2, y2, types[pick(0, int(std::size(types)) - 1)], code, x3, y3);
        }
        const FloorRoomSides filed(1);
        for (int s = 0; s < 400; ++s) {
            const float x1 = float(at()), y1 = float(at());
            const int dir = pick(0, 4);
            const float len = float(pick(1, 3) * unit) + (pick(0, 3) == 0 ? float(pick(-40, 40)) : 0.0f);
            const float x2 = dir == 1 ? x1 + float(pick(-20, 20)) : x1 + (dir == 2 ? -len : len);
            const float y2 = dir == 0 ? y1 + float(pick(-20, 20)) : dir == 3 ? y1 - len / 2 : y1 + len;
            const SegmentSideTypes a = filed.Sides(x1, y1, x2, y2), b = SegmentSides(1, x1, y1, x2, y2);
            ASSERT_EQ(a.side1, b.side1) << seed << ": " << x1 << ',' << y1 << ' ' << x2 << ',' << y2;
            ASSERT_EQ(a.side2, b.side2) << seed << ": " << x1 << ',' << y1 << ' ' << x2 << ',' << y2;
            both += b.side1 != 0 && b.side2 != 0;
            one += (b.side1 != 0) != (b.side2 != 0);
        }
    }
    EXPECT_GT(both, 1000);
    EXPECT_GT(one, 1000);
}
