// The arc through three points, by the policies of its callers.
#include "shared/three_point_arc/three_point_arc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace shared {
namespace {

struct Pick {
    int x1, y1, x2, y2, mx, my;
};

TEST(ThreePointArc, AnnotationPolicy) {
    struct Case {
        Pick p;
        std::optional<ArcElement> want;
    };
    const Case cases[] = {
        // Over the top of a level chord.
        {{0, 0, 1000, 0, 500, -200}, ArcElement{500, 519, 720, 804, 3335}},
        // Bulging to the left of a vertical chord.
        {{0, 0, 0, 1000, -200, 500}, ArcElement{519, 501, 720, 2373, 4905}},
        // The middle point on the chord's line in whole degrees.
        {{0, 0, 1000, 0, 500, 0}, std::nullopt},
        {{0, 0, 1000, 0, 500, 4}, std::nullopt},
        // Its foot beyond the end point.
        {{0, 0, 1000, 0, 1200, -100}, std::nullopt},
        // Level with the start and left of it, under a chord that is not vertical.
        {{0, 0, 1000, -300, -300, 0}, std::nullopt},
        // More than 90 degrees off the chord, and on the start point.
        {{0, 0, 1000, 0, -100, -500}, std::nullopt},
        {{0, 0, 1000, 0, 0, 0}, std::nullopt},
        // A radius above 30000.
        {{0, 0, 4000, 0, 2000, -40}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Pick& p = c.p;
        EXPECT_EQ(EnkoSet(p.x1, p.y1, p.x2, p.y2, p.mx, p.my), c.want) << p.mx << "," << p.my;
        // Start and end picked the other way round give the same arc.
        EXPECT_EQ(EnkoSet(p.x2, p.y2, p.x1, p.y1, p.mx, p.my), c.want) << p.mx << "," << p.my;
    }
}

// Whatever side the middle point lies on, the stored arc runs through it.
TEST(ThreePointArc, AnnotationArcPassesNearTheMiddlePoint) {
    const Pick picks[] = {{0, 0, 1000, 0, 500, -200}, {0, 0, 1000, 0, 500, 200}, {0, 0, 0, 1000, -200, 500},
                          {0, 0, 0, 1000, 200, 500},  {0, 0, 800, 600, 500, 100}, {0, 0, 800, 600, 300, 500},
                          {0, 600, 800, 0, 300, 100}, {0, 600, 800, 0, 500, 500}};
    for (const Pick& p : picks) {
        const auto a = EnkoSet(p.x1, p.y1, p.x2, p.y2, p.mx, p.my);
        ASSERT_TRUE(a) << p.mx << "," << p.my;
        const double dx = p.mx - a->cx, dy = p.my - a->cy;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), a->radius, 10.0);
        double am = std::atan2(-dy, dx);
        if (am < 0) am += 2 * 3.14159;
        const double s = a->start / 1000.0, e = (a->kind - 1005) / 1000.0;
        const bool inside = s <= e ? (am >= s - 0.02 && am <= e + 0.02) : (am >= s - 0.02 || am <= e + 0.02);
        EXPECT_TRUE(inside) << p.mx << "," << p.my << " start " << s << " end " << e << " middle " << am;
        EXPECT_EQ(a->kind % 10, 5);
    }
}

// The face editor takes a level chord's middle point as it stands and keeps
// the chord order of the ends where it can.
TEST(ThreePointArc, FacePolicy) {
    EXPECT_EQ(EnkoSet(0, 0, 100, 0, 50, -50, FaceArcPolicy), (ArcElement{50, 0, 50, 0, 4145}));
    EXPECT_EQ(EnkoSet(0, 0, 100, 0, 50, 50, FaceArcPolicy), (ArcElement{50, 0, 50, 3142, 1005}));
    EXPECT_EQ(EnkoSet(0, 0, 100, 0, 150, 0, FaceArcPolicy), std::nullopt);
}

}  // namespace
}  // namespace shared
