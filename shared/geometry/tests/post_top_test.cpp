// A post's top under the roofs over its corners and centre.
#include <gtest/gtest.h>

#include "shared/geometry/post_top.h"

#include <optional>

using namespace shared::geometry;

TEST(PostTop, LowestRoofOverAnyProbeElseTheStoreyTop) {
    // Two roofs: a low one over y >= 0 rising 1 in 2 as y grows, and a high
    // one over x <= 0; a post of half size 10 at (x, y).
    const RoofOverPoint roofs = [](double x, double y) -> std::optional<double> {
        std::optional<double> r;
        if (y >= 0) r = 100 + y / 2;
        if (x <= 0 && (!r || 500 < *r)) r = 500;
        return r;
    };
    const struct {
        double x, y, top;
        const char* what;
    } cases[] = {
        {50, 50, 120, "in the middle of the low roof: its height at the lowest corner"},
        {50, 0, 100, "on the low roof's edge: the edge's height, the outer corners bare"},
        {0, 0, 100, "at the corner of both roofs: the lower, though one corner is under the higher only"},
        {-50, -50, 500, "under the high roof only"},
        {50, -50, 1000, "no roof over any probe: the storey top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(PostTop(PostProbes(c.x, c.y, 10, 10), 1000, roofs), c.top);
    }
    const auto p = PostProbes(5, 7, 2, 3);
    EXPECT_DOUBLE_EQ(p[0].x, 3);
    EXPECT_DOUBLE_EQ(p[0].y, 4);
    EXPECT_DOUBLE_EQ(p[2].x, 7);
    EXPECT_DOUBLE_EQ(p[2].y, 10);
    EXPECT_DOUBLE_EQ(p[4].x, 5);
    EXPECT_DOUBLE_EQ(p[4].y, 7);
}
