/*
 * Checks two line helpers against results worked out by hand: LineShrink, which draws a line's
 * ends in where they meet wall ends of the plan, and Hpxy, which shifts ends by a fixed 6 per
 * axis.
 */
#include <gtest/gtest.h>

#include "cg3d/builders/segments.h"
#include "cg3d/shell/plan_load.h"

using namespace cg3d;

namespace {

// Appends at planNext, the next free row, and moves it on. Coordinates are in table units, ten to
// a canvas unit.
void AddElement(CgModel& m, int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind) {
    const int i = m.planNext[size_t(floor)]++;
    m.PlanElementTable(1, floor, i) = x1;
    m.PlanElementTable(2, floor, i) = y1;
    m.PlanElementTable(3, floor, i) = x2;
    m.PlanElementTable(4, floor, i) = y2;
    m.PlanElementTable(5, floor, i) = kind;
}

}  // namespace

TEST(CgSegments, LineShrinkOnlyAtWallEnds) {
    CgModel m;
    // Rows count from 1, so 1 here means an empty floor.
    m.planNext[1] = 1;
    // Walls ending at (0, 0) and at (30, -40) in canvas units (plan y negated).
    AddElement(m, 1, -100, 0, 0, 0, 1);
    AddElement(m, 1, 300, 400, 300, 900, 101);
    float x1 = 0, y1 = 0, x2 = 30, y2 = -40;
    // The line is 50 long (30, 40, 50), so 5 along it is 3 in x and 4 in y at each end.
    LineShrink(m, 1, x1, y1, x2, y2, 5);
    EXPECT_FLOAT_EQ(x1, 3);
    EXPECT_FLOAT_EQ(y1, -4);
    EXPECT_FLOAT_EQ(x2, 27);
    EXPECT_FLOAT_EQ(y2, -36);

    // Only end 2 meets a wall end; end 1 lies on nothing.
    float a1 = 30, b1 = -100, a2 = 30, b2 = -40;
    LineShrink(m, 1, a1, b1, a2, b2, 5);
    EXPECT_EQ(b1, -100);
    EXPECT_FLOAT_EQ(b2, -45);
    // The ends of an opening (kind 2) are not wall ends: unchanged.
    AddElement(m, 1, 500, 0, 600, 0, 2);
    float c1 = 50, d1 = 0, c2 = 60, d2 = 0;
    LineShrink(m, 1, c1, d1, c2, d2, 5);
    EXPECT_EQ(c1, 50);
    EXPECT_EQ(c2, 60);
    // Zero length: unchanged.
    float p = 0, q = 0, r = 0, s = 0;
    // The point lies on a wall end, so only its missing direction keeps it in place.
    LineShrink(m, 1, p, q, r, s, 5);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(r, 0);
}

// Each axis moves by 6 toward the other end whatever the slope, and equal coordinates stay. For a
// single point, y spreads to 7 - 6 = 1 and 7 + 6 = 13.
TEST(CgSegments, HpxyCases) {
    struct Case {
        float in[4], out[4];
    } cases[] = {{{10, 0, 10, 100}, {10, 6, 10, 94}},
                 {{100, 5, 0, 5}, {94, 5, 6, 5}},
                 {{0, 0, 100, 50}, {6, 6, 94, 44}},
                 {{7, 7, 7, 7}, {7, 1, 7, 13}}};
    for (const Case& c : cases) {
        float o[4];
        Hpxy(c.in[0], c.in[1], c.in[2], c.in[3], o[0], o[1], o[2], o[3]);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(o[k], c.out[k]) << c.in[0] << "," << c.in[1] << " " << k;
    }
}
