/*
 * Checks LineCross on a table of crossing and parallel lines, and checks that a coordinate
 * difference too large for 16 bits raises error 6 instead of wrapping.
 */
#include "shared/wall_bands/line_cross.h"

#include "base/run_error.h"

#include <gtest/gtest.h>

namespace shared::wall_bands {
namespace {

struct Case {
    CrossLine a, b;
    int16_t t;
    int16_t state;
    double cx, cy;
};

TEST(LineCross, Cases) {
    const Case cases[] = {
        {{0, 0, 10, 0}, {0, 5, 10, 5}, 0, 1, -1, -1},     // both level: end points compared, none near
        {{0, 0, 10, 0}, {0, 5, 10, 5}, 5, 0, 0, 0},       // first pair within 5
        {{0, 0, 10, 0}, {10, 3, 20, 3}, 3, 0, 10, 0},     // a's end meets b's start
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 0, 0, 5, 5},     // the X
        {{0, 0, 10, 10}, {1, 0, 11, 10}, 0, 2, -1, -1},   // slanted parallels
        {{100, 0, 100, 50}, {0, 20, 300, 20}, 0, 0, 100, 20},
    };
    for (const Case& c : cases) {
        // The start values show what the call wrote: 9 is no state that LineCross sets, and the
        // rows without a point expect to find -1, -1 still there.
        Cross r{-1, -1, 9};
        LineCross(c.a, c.b, c.t, r);
        EXPECT_EQ(r.state, c.state) << c.a.x1 << "," << c.b.x1 << " t " << c.t;
        EXPECT_DOUBLE_EQ(r.cx, c.cx);
        EXPECT_DOUBLE_EQ(r.cy, c.cy);
    }
}

TEST(LineCross, DifferenceBeyond16BitsIsAnOverflow) {
    Cross r;
    try {
        // The x difference of the first line is 60000, above the 16-bit maximum of 32767.
        LineCross({-30000, 0, 30000, 0}, {0, -10, 0, 10}, 0, r);
        FAIL();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

}  // namespace
}  // namespace shared::wall_bands
