// The room lookup of the wall builders beside a wall between two triangular
// rooms: the two points the wall panel tries either side of the wall's middle
// each find the triangle on their side, in every turn, mirror, place and
// corner order of the plan.
#include "cg3d/builders/room_lookup.h"
#include "cg3d/testing/scene_fixtures.h"
#include "shared/geometry/tests/split_square.h"

#include <gtest/gtest.h>

namespace {

using TriangleRoomsLookup = cg3d_testing::BuilderFixture;

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

TEST_F(TriangleRoomsLookup, EachSideOfTheDiagonalFindsItsTriangle) {
    cg3d::BuildFloor = 1;
    for (const split_square::Case& c : split_square::Cases()) {
        SCOPED_TRACE(c.name);
        model.roomNext[1] = 1;
        for (int t = 0; t < 2; ++t) {
            const auto& v = c.tri[size_t(t)];
            addRoom(1, {int16_t(v[0].x), int16_t(v[0].y), int16_t(v[1].x), int16_t(v[1].y), int16_t(2 + t),
                        int16_t(v[2].x), int16_t(v[2].y), int16_t(10001 + t)});
        }
        // The wall in scene units (plan / 100, y reversed) and the panel's two points.
        const float X1 = c.wall[0].x / 100.0f, Y1 = -c.wall[0].y / 100.0f;
        const float X2 = c.wall[1].x / 100.0f, Y2 = -c.wall[1].y / 100.0f;
        const float ox = 2 * Sign(Y1 - Y2), oz = Sign(X2 - X1);
        const float mx = (X1 + X2) / 2 * 10, mz = (Y1 + Y2) / 2 * 10;
        const int16_t k1 = cg3d::HYchk(model, mx + ox, mz + oz), k2 = cg3d::HYchk(model, mx - ox, mz - oz);
        EXPECT_NE(k1, 0);
        EXPECT_NE(k2, 0);
        EXPECT_NE(k1, k2);
    }
}

}  // namespace
