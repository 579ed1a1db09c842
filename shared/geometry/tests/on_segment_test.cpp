#include "shared/geometry/on_segment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

using shared::geometry::RunsOnThrough;
using shared::geometry::SameWay;
using shared::geometry::StrictlyOnSegment;

// Points against segments of every direction: the tolerance across the line
// is exclusive, the ends are not between them, a segment of no length holds
// nothing.
TEST(OnSegment, PointsStrictlyBetweenTheEndsWithinTheTolerance) {
    struct Case {
        const char* what;
        double px, py, x1, y1, x2, y2, tol;
        bool on;
    };
    const Case cases[] = {
        {"middle of a wall along x", 500, 0, 0, 0, 1000, 0, 45, true},
        {"44 off it", 500, 44, 0, 0, 1000, 0, 45, true},
        {"45 off it", 500, 45, 0, 0, 1000, 0, 45, false},
        {"at its end", 1000, 0, 0, 0, 1000, 0, 45, false},
        {"past its end", 1001, 0, 0, 0, 1000, 0, 45, false},
        {"one short of its end, drawn backwards", 999, 10, 1000, 0, 0, 0, 45, true},
        {"on a wall along y", 20, 300, 0, 960, 0, 0, 42, true},
        {"the window's jamb on the cut", 3600, 2160, 3840, 1920, 2880, 2880, 45, true},
        {"the other jamb", 3120, 2640, 3840, 1920, 2880, 2880, 45, true},
        {"the cut's end", 2880, 2880, 3840, 1920, 2880, 2880, 45, false},
        {"44 across the cut (31 in x and in y)", 3631, 2191, 3840, 1920, 2880, 2880, 45, true},
        {"34 across the cut", 3624, 2184, 3840, 1920, 2880, 2880, 32, false},
        {"a segment of no length", 5, 5, 5, 5, 5, 5, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrictlyOnSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.tol), c.on) << c.what;
}

// Along a plan axis the rule is the one of comparing the one moving
// coordinate: across within the tolerance, strictly between the ends.
TEST(OnSegment, AlongAnAxisAsTheCoordinateComparison) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> v(-200, 200);
    for (int i = 0; i < 20000; ++i) {
        const int a = v(rng), b = v(rng), c = v(rng), px = v(rng), py = v(rng);
        const bool alongX = StrictlyOnSegment(px, py, a, c, b, c, 45);
        EXPECT_EQ(alongX, a != b && std::abs(py - c) < 45 && std::min(a, b) < px && px < std::max(a, b));
        const bool alongY = StrictlyOnSegment(px, py, c, a, c, b, 42);
        EXPECT_EQ(alongY, a != b && std::abs(px - c) < 42 && std::min(a, b) < py && py < std::max(a, b));
    }
}

TEST(OnSegment, SameWayInEitherSenseWithinAboutThreeDegrees) {
    EXPECT_TRUE(SameWay(0, 0, 1000, 0, 3000, 5, 0, 5));
    EXPECT_FALSE(SameWay(0, 0, 1000, 0, 0, 0, 0, 1000));
    EXPECT_TRUE(SameWay(3840, 1920, 2880, 2880, 3120, 2640, 3600, 2160));
    EXPECT_TRUE(SameWay(0, 0, 1000, 1000, 0, 0, 1000, 1040));   // 1.1 degrees
    EXPECT_FALSE(SameWay(0, 0, 1000, 1000, 0, 0, 1000, 1120));  // 3.2 degrees
    EXPECT_FALSE(SameWay(0, 0, 1000, 1000, 0, 0, 1000, 0));
    EXPECT_FALSE(SameWay(0, 0, 0, 0, 0, 0, 1000, 0));
    // A window's jamb on the cut it is drawn on, the wall running on past it;
    // a cross wall through the same point runs another way.
    EXPECT_TRUE(RunsOnThrough(3600, 2160, 3120, 2640, 3600, 2160, 3840, 1920, 2880, 2880, 45));
    EXPECT_FALSE(RunsOnThrough(3600, 2160, 3600, 2160, 3600, 1000, 3840, 1920, 2880, 2880, 45));
}

}  // namespace
