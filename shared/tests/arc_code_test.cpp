// End points of coded arcs.
#include "shared/arc_code.h"

#include <gtest/gtest.h>

#include <cmath>

namespace shared {
namespace {

TEST(ArcCode, EndPointsByQuadrant) {
    // Each end is (cx + r cos a, cy - r sin a) but for rounding, whatever its quadrant.
    for (double a : {0.0, 0.3, 1.2, 2.0, 2.9, 3.5, 4.4, 5.0, 6.0}) {
        const ArcEndPoints p = ArcEnds(1000, 2000, 600, a, a);
        EXPECT_NEAR(p.x1, 1000 + 600 * std::cos(a), 1.01) << a;
        EXPECT_NEAR(p.y1, 2000 - 600 * std::sin(a), 1.01) << a;
    }
    // Ordered by x, then by y.
    EXPECT_EQ(ArcEnds(0, 0, 100, 0.0, 3.14159), (ArcEndPoints{-100, 0, 100, 0}));
    EXPECT_EQ(ArcEnds(0, 0, 100, 3.14159 * 1.5, 3.14159 * 0.5), (ArcEndPoints{0, -100, 0, 100}));
    // From the stored fields: start 900 mrad, kind 1005 + 5400.
    EXPECT_EQ(ArcEndsOfElement(1500, 1500, 600, 900, 6405), (ArcEndPoints{1873, 1030, 1881, 1964}));
    EXPECT_TRUE(IsArcKind(6405));
    EXPECT_FALSE(IsArcKind(7284));
    EXPECT_FALSE(IsArcKind(5));
}

}  // namespace
}  // namespace shared
