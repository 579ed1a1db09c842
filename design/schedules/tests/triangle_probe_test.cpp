// The room-area schedule's triangle test on the probes of a wall between two
// triangular rooms: each probe lies in the triangle on its side and not in
// the other, in every turn, mirror, place and corner order of the plan.
#include "design/schedules/room_area.h"
#include "shared/geometry/tests/split_square.h"

#include <gtest/gtest.h>

namespace design::schedules {
namespace {

TEST(RoomAreaTriangle, ProbesBesideTheWallBetweenTwoTriangles) {
    for (const split_square::Case& c : split_square::Cases()) {
        SCOPED_TRACE(c.name);
        const ProbePoints p = WallProbes(c.wall[0].x, c.wall[0].y, c.wall[1].x, c.wall[1].y);
        const auto in = [&](int t, int x, int y) {
            const auto& v = c.tri[size_t(t)];
            return TrianglePointTest(v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, x, y);
        };
        // Each probe in exactly one of the two triangles, the two in different ones.
        EXPECT_EQ(in(0, p.x1, p.y1) + in(1, p.x1, p.y1), 1);
        EXPECT_EQ(in(0, p.x2, p.y2) + in(1, p.x2, p.y2), 1);
        EXPECT_NE(in(0, p.x1, p.y1), in(0, p.x2, p.y2));
    }
}

}  // namespace
}  // namespace design::schedules
