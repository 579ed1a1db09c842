// The elevations' exterior filter beside triangular rooms: a wall between two
// of them has rooms on both sides and is dropped, in every turn, mirror,
// place and corner order of the plan and on every storey; with one triangle
// alone it stays.
#include "design/elevation/elevation_work.h"
#include "shared/geometry/tests/split_square.h"

#include <gtest/gtest.h>

namespace design::elevation {
namespace {

TEST(ElevationTriangleRooms, WallBetweenTwoTriangularRoomsIsDropped) {
    for (const split_square::Case& c : split_square::Cases())
        for (int f = 1; f <= 3; ++f)
            for (int alone = 0; alone <= 2; ++alone) {
                SCOPED_TRACE(c.name + " floor " + std::to_string(f) + (alone ? " one triangle" : ""));
                PlanCopy p;
                p.rooms[size_t(f)].push_back({});
                for (int t = 0; t < 2; ++t) {
                    if (alone == t + 1) continue;
                    const auto& v = c.tri[size_t(t)];
                    p.rooms[size_t(f)].push_back({0, int16_t(v[0].x), int16_t(v[0].y), int16_t(v[1].x),
                                                  int16_t(v[1].y), 3, int16_t(v[2].x), int16_t(v[2].y),
                                                  int16_t(10001 + t)});
                }
                p.elements[size_t(f)].push_back({});
                p.elements[size_t(f)].push_back({0, int16_t(c.wall[0].x), int16_t(c.wall[0].y),
                                                 int16_t(c.wall[1].x), int16_t(c.wall[1].y), 1});
                ExteriorFilter(p, f);
                EXPECT_EQ(p.elements[size_t(f)][1][5], alone ? 1 : 0);
            }
}

}  // namespace
}  // namespace design::elevation
