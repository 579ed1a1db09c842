#include "shared/geometry/room_triangle.h"
#include "shared/geometry/tests/split_square.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shared::geometry::InRoomTriangle;

template <typename T>
bool In(const std::array<split_square::Corner, 3>& v, double x, double y) {
    return InRoomTriangle<T>(T(x), T(y), T(v[0].x), T(v[0].y), T(v[1].x), T(v[1].y), T(v[2].x), T(v[2].y));
}

// The two points 80 units either side of the diagonal wall's middle, as the
// side tests take them (the slanted offsets), each lie in the triangle on
// their side and not in the other, in double and in single precision, in
// every turn, mirror, place and corner order of the split square. The
// square's corners lie in both triangles but the one a triangle stores as
// its third corner; the points 2 units beyond the square's sides in neither.
TEST(RoomTriangle, PointsBesideTheWallBetweenTwoTriangles) {
    for (const split_square::Case& c : split_square::Cases()) {
        SCOPED_TRACE(c.name);
        const double x1 = c.wall[0].x, y1 = c.wall[0].y, x2 = c.wall[1].x, y2 = c.wall[1].y;
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        const double m = (y2 - y1) / (x2 - x1), d = std::sqrt(80.0 * 80.0 / (m * m + 1));
        const double p[2][2] = {{mx - m * d, my + d}, {mx + m * d, my - d}};
        // Which triangle holds p[0]: the one whose corner off the diagonal
        // lies on p[0]'s side.
        const auto offCorner = [&](int t) {
            for (const auto& v : c.tri[size_t(t)])
                if (!((v.x == c.wall[0].x && v.y == c.wall[0].y) || (v.x == c.wall[1].x && v.y == c.wall[1].y)))
                    return v;
            return c.tri[size_t(t)][0];
        };
        const auto side = [&](double x, double y) { return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1) > 0; };
        const split_square::Corner k0 = offCorner(0);
        const int first = side(p[0][0], p[0][1]) == side(k0.x, k0.y) ? 0 : 1;
        for (int k = 0; k < 2; ++k) {
            const auto& mine = c.tri[size_t(k == 0 ? first : 1 - first)];
            const auto& other = c.tri[size_t(k == 0 ? 1 - first : first)];
            EXPECT_TRUE(In<double>(mine, p[k][0], p[k][1])) << "double, point " << k;
            EXPECT_TRUE(In<float>(mine, p[k][0], p[k][1])) << "float, point " << k;
            EXPECT_FALSE(In<double>(other, p[k][0], p[k][1])) << "double, point " << k;
            EXPECT_FALSE(In<float>(other, p[k][0], p[k][1])) << "float, point " << k;
        }
        for (int t = 0; t < 2; ++t) {
            const auto& v = c.tri[size_t(t)];
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(In<double>(v, v[size_t(k)].x, v[size_t(k)].y), k != 2) << "corner " << k;
                EXPECT_EQ(In<float>(v, v[size_t(k)].x, v[size_t(k)].y), k != 2) << "corner " << k;
            }
            // 2 units beyond the middle of each side of the square, away from its centre.
            const double cx = (c.outline[0].x + c.outline[2].x) / 2.0, cy = (c.outline[0].y + c.outline[2].y) / 2.0;
            for (int s = 0; s < 4; ++s) {
                const auto& a = c.outline[size_t(s)];
                const auto& b = c.outline[size_t((s + 1) % 4)];
                const double qx = (a.x + b.x) / 2.0, qy = (a.y + b.y) / 2.0;
                const double ox = (qx - cx) / 480 * 2, oy = (qy - cy) / 480 * 2;
                EXPECT_FALSE(In<double>(v, qx + ox, qy + oy)) << "beyond side " << s;
                EXPECT_FALSE(In<float>(v, qx + ox, qy + oy)) << "beyond side " << s;
            }
        }
    }
}

// Points on the edges of a triangle count as inside, whichever corner is
// stored third, in both precisions; a point a unit past an edge does not, and
// a degenerate triangle holds nothing.
TEST(RoomTriangle, EdgesInsideAndJustBeyondOutside) {
    struct Case {
        const char* what;
        double px, py;
        bool in;
    } cases[] = {
        {"middle of the edge along x", 480, 0, true},
        {"middle of the edge along y", 0, 480, true},
        {"middle of the slanted edge", 480, 480, true},
        {"a unit below the edge along x", 480, -1, false},
        {"a unit left of the edge along y", -1, 480, false},
        {"a unit past the slanted edge", 481, 480, false},
        {"well inside", 200, 300, true},
    };
    const split_square::Corner tri[3] = {{0, 0}, {960, 0}, {0, 960}};
    const int orders[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& o : orders)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::array<split_square::Corner, 3> v{tri[o[0]], tri[o[1]], tri[o[2]]};
            EXPECT_EQ(In<double>(v, c.px, c.py), c.in);
            EXPECT_EQ(In<float>(v, c.px, c.py), c.in);
        }
    const std::array<split_square::Corner, 3> flat{{{0, 0}, {960, 0}, {480, 0}}};
    EXPECT_FALSE(In<double>(flat, 200, 0));
    EXPECT_FALSE(In<double>(flat, 200, 1));
}

}  // namespace
