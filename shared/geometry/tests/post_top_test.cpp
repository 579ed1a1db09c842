// A post's top under the roofs over its corners and centre.
#include <gtest/gtest.h>

#include "shared/geometry/post_top.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace shared::geometry;

namespace {

// Two roofs: a low one over y >= 0 rising 1 in 2 as y grows, and a high one
// over x <= 0; a post of half size 10 at (x, y).
std::optional<double> TwoRoofs(double x, double y) {
    std::optional<double> r;
    if (y >= 0) r = 100 + y / 2;
    // Where the two overlap the lower height wins: the high roof replaces the low one only past y
    // = 800, where 100 + y / 2 exceeds 500. With x > 0 and y < 0 neither applies and the result
    // stays empty.
    if (x <= 0 && (!r || 500 < *r)) r = 500;
    return r;
}

}  // namespace

TEST(PostTop, FlatTopIsTheLowestRoofOverAnyProbeElseTheStoreyTop) {
    // With half size 10 the post at (50, 50) has its lowest corners at y 40, so 100 + 40 / 2 =
    // 120. At (50, 0) the covered corners give 105, and only the centre probe finds the edge's
    // 100.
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
        EXPECT_DOUBLE_EQ(PostTop(PostProbes(c.x, c.y, 10, 10), 1000, TwoRoofs), c.top);
    }
    // Unequal half sizes, 2 and 3, so that swapping x and y would show. Probe 0 is the low x, low
    // y corner, probe 2 the one opposite, probe 4 the centre.
    const auto p = PostProbes(5, 7, 2, 3);
    EXPECT_DOUBLE_EQ(p[0].x, 3);
    EXPECT_DOUBLE_EQ(p[0].y, 4);
    EXPECT_DOUBLE_EQ(p[2].x, 7);
    EXPECT_DOUBLE_EQ(p[2].y, 10);
    EXPECT_DOUBLE_EQ(p[4].x, 5);
    EXPECT_DOUBLE_EQ(p[4].y, 7);
    // An offset from the centre must lead back to the index of its own corner; the centre probe is
    // left out.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PostCornerAt(p[size_t(i)].x - 5, p[size_t(i)].y - 7), i);
}

TEST(PostTop, EachCornerUnderTheRoofOverItNoneRisingOutOfARoofOverThePost) {
    const RoofOverPoint hip = [](double x, double y) -> std::optional<double> {
        if (x < -100 || x > 100 || y < -100 || y > 100) return std::nullopt;
        return 300 - std::max(std::abs(x), std::abs(y)) / 2;  // eaves 250 all round
    };
    // Around x = 0 all four corners read 105 and only the centre reads 100, so this case fails if
    // the centre probe is ignored.
    const RoofOverPoint valley = [](double x, double) -> std::optional<double> { return 100 + std::abs(x) / 2; };
    const struct {
        const char* what;
        RoofOverPoint roof;
        double x, y;
        // In the order of the probes. On the hip, corner 3 at (40, 55) lies over the face sloping
        // along y: 300 - 55 / 2 = 272.5.
        std::array<double, 4> top;
    } cases[] = {
        {"in the middle of a sloping face: each corner meets the face over it, no gap", TwoRoofs, 50, 50,
         {120, 120, 130, 130}},
        {"on the low roof's edge: the bare corners no higher than the lowest roof over the post, the top "
         "flat so as not to cross the edge",
         TwoRoofs, 50, 0, {100, 100, 100, 100}},
        {"the low roof's edge through a post under the high roof beyond it: flat under the low roof",
         TwoRoofs, 0, 0, {100, 100, 100, 100}},
        {"under the high roof only", TwoRoofs, -50, -50, {500, 500, 500, 500}},
        {"no roof over any probe: the storey top", TwoRoofs, 50, -50, {1000, 1000, 1000, 1000}},
        {"across a hip line: each corner under the face over it", hip, 50, 45, {280, 270, 270, 272.5}},
        {"in a valley: flat under the valley", valley, 0, 0, {100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto top = PostCornerTops(PostProbes(c.x, c.y, 10, 10), 1000, c.roof, 0.5);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(top[i], c.top[i], 1e-9) << "corner " << i;
    }
}
