#include "shared/geometry/wall_under_verge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using shared::geometry::PlanElementLine;
using shared::geometry::WallUnderVerge;

// A verge along y from (0, 0) to (0, 1440), its face lying toward +x (the
// line moved in to x = 100), and the walls under it: the nearest parallel
// wall of kind 1 within two modules (960) in and beside the verge along a
// tenth of its length at least; none where no wall qualifies. The same
// verge turned to run along x and an oblique one give the same distances.
TEST(WallUnderVerge, NearestParallelWallWithinTwoModulesIn) {
    struct Case {
        const char* what;
        std::vector<PlanElementLine> walls;
        double expected;  // -1: none
    };
    const Case cases[] = {
        {"a wall at the verge", {{0, 0, 0, 1440, 1}}, 0},
        {"a wall one module in", {{480, 0, 480, 1440, 1}}, 480},
        {"the nearer of two", {{910, 0, 910, 1440, 1}, {480, -480, 480, 1920, 101}}, 480},
        {"two modules in", {{960, 0, 960, 1440, 1}}, 960},
        {"past two modules", {{962, 0, 962, 1440, 1}}, -1},
        {"outside the verge", {{-480, 0, -480, 1440, 1}}, -1},
        {"just outside, within 2", {{-2, 0, -2, 1440, 1}}, 0},
        {"not parallel", {{400, 0, 480, 1440, 1}}, -1},
        {"a partition's opening (kind 2)", {{480, 0, 480, 1440, 2}}, -1},
        {"no kind", {{480, 0, 480, 1440, 0}}, -1},
        {"beside a tenth of the verge", {{480, 1296, 480, 2880, 1}}, 480},
        {"beside less than a tenth", {{480, 1300, 480, 2880, 1}}, -1},
        {"beside it beyond its end", {{480, 1440, 480, 2880, 1}}, -1},
        {"no walls", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = WallUnderVerge(0, 0, 0, 1440, 100, 0, 100, 1440, c.walls);
        EXPECT_EQ(got.has_value(), c.expected >= 0);
        if (got && c.expected >= 0) {
            EXPECT_NEAR(*got, c.expected, 1e-9);
        }
        // Turned a quarter round: (x, y) to (-y, x), the face toward +y.
        std::vector<PlanElementLine> turned;
        for (const PlanElementLine& w : c.walls) turned.push_back({-w.y1, w.x1, -w.y2, w.x2, w.field5});
        const auto t = WallUnderVerge(0, 0, -1440, 0, 0, 100, -1440, 100, turned);
        EXPECT_EQ(t.has_value(), c.expected >= 0) << "turned";
        if (t && c.expected >= 0) {
            EXPECT_NEAR(*t, c.expected, 1e-9) << "turned";
        }
    }
    // An oblique verge (3 across, 4 along) with a wall 480 in.
    const std::vector<PlanElementLine> oblique = {{0 + 0.8 * 480, 0 - 0.6 * 480, 600 + 0.8 * 480, 800 - 0.6 * 480, 1}};
    const auto o = WallUnderVerge(0, 0, 600, 800, 80, -60, 680, 740, oblique);
    ASSERT_TRUE(o.has_value());
    EXPECT_NEAR(*o, 480, 1e-6);
}

// A verge of no length, or a line that does not move into a face, finds
// nothing: it has no side to look into.
TEST(WallUnderVerge, NoDirectionFindsNothing) {
    const std::vector<PlanElementLine> walls = {{480, 0, 480, 1440, 1}};
    EXPECT_FALSE(WallUnderVerge(0, 0, 0, 0, 100, 0, 100, 0, walls));
    EXPECT_FALSE(WallUnderVerge(0, 0, 0, 1440, 0, 0, 0, 1440, walls));
}

}  // namespace
