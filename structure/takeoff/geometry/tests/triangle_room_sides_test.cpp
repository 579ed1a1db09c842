// The take-off's rooms beside a wall between two triangular rooms: each side
// point finds the triangle on its side, in every turn, mirror, place and
// corner order of the plan and on every storey, by the walk over the rooms
// and by the filed rooms alike; with one triangle alone the other side is
// outside.
#include "shared/geometry/tests/split_square.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/geometry/segment_sides.h"

#include <gtest/gtest.h>

using namespace structure;

TEST(TriangleRoomSides, WallBetweenTwoTriangularRoomsHasARoomOnEachSide) {
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    for (const split_square::Case& c : split_square::Cases())
        for (int f = 1; f <= 3; ++f)
            for (int alone = 0; alone <= 2; ++alone) {
                SCOPED_TRACE(c.name + " floor " + std::to_string(f) + (alone ? " one triangle" : ""));
                RoomCount(f) = 1;
                for (int t = 0; t < 2; ++t) {
                    if (alone == t + 1) continue;
                    const auto& v = c.tri[size_t(t)];
                    const int i = RoomCount(f);
                    const int r[8] = {v[0].x, v[0].y, v[1].x, v[1].y, 2 + t, v[2].x, v[2].y, 10001 + t};
                    for (int k = 0; k < 8; ++k) RoomTable(k + 1, f, i) = int16_t(r[k]);
                    RoomCount(f) = int16_t(i + 1);
                }
                const float x1 = float(c.wall[0].x), y1 = float(c.wall[0].y);
                const float x2 = float(c.wall[1].x), y2 = float(c.wall[1].y);
                const SegmentSideTypes walk = SegmentSides(f, x1, y1, x2, y2);
                const SegmentSideTypes filed = FloorRoomSides(f).Sides(x1, y1, x2, y2);
                for (const SegmentSideTypes& s : {walk, filed}) {
                    EXPECT_EQ((s.side1 != 0) + (s.side2 != 0), alone ? 1 : 2);
                    EXPECT_NE(s.side1, s.side2);
                }
                EXPECT_EQ(walk.side1, filed.side1);
                EXPECT_EQ(walk.side2, filed.side2);
            }
}
