// The exterior model's side classification beside triangular rooms: a wall
// between two of them has rooms on both sides and is dropped as interior, in
// every turn, mirror, place and corner order of the plan; with one triangle
// alone it stays an outer wall.
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/test_house.h"
#include "shared/geometry/tests/split_square.h"

#include "base/run_error.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design::pers {
namespace {

TEST(PersTriangleRooms, WallBetweenTwoTriangularRoomsIsInterior) {
    pers_test::LoadTestHouse();
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const PlanWork house = CopyPlan();
    for (const split_square::Case& c : split_square::Cases())
        for (int alone = 0; alone <= 2; ++alone) {
            SCOPED_TRACE(c.name + (alone ? " one triangle" : ""));
            PlanWork w = house;
            w.floors = 1;
            int r = 1;
            for (int t = 0; t < 2; ++t) {
                if (alone == t + 1) continue;
                const auto& v = c.tri[size_t(t)];
                const int f[9] = {0, v[0].x, v[0].y, v[1].x, v[1].y, 3, v[2].x, v[2].y, 10001 + t};
                for (int k = 1; k <= 8; ++k) w.rooms(k, 1, r) = int16_t(f[k]);
                ++r;
            }
            w.roomNext(1) = int16_t(r);
            const int e[6] = {0, c.wall[0].x, c.wall[0].y, c.wall[1].x, c.wall[1].y, 1};
            for (int k = 1; k <= 9; ++k) w.plan(k, 1, 1) = int16_t(k <= 5 ? e[k] : 0);
            w.planNext(1, 1) = 2;
            GaiSideChk(w);
            EXPECT_EQ(w.plan(5, 1, 1), alone ? 1 : 0);
        }
    base::SetReporter({});
}

}  // namespace
}  // namespace design::pers
