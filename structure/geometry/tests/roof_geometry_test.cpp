// The plan-view tests of the roof data generation, by tables of cases.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/geometry/roof_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace structure::geom;

// The code tells where T meets S, which runs from x = 0 to 100: 1 at S's end or beyond it, 2 at
// S's start, 0 for the rest. T's extent counts at the far side but not at the start: T from y = 60
// to 160 gives 0 at x = 200, yet 2 at x = 0.
TEST(RoofGeometry, LineMeetTest) {
    const PointD s1{0, 0}, s2{100, 0};
    struct Case {
        const char* name;
        PointD s1, s2, t1, t2;
        int result;
    } cases[] = {
        {"one horizontal line", s1, s2, {200, 0}, {300, 0}, 0},
        {"beyond S's end, within T", s1, s2, {200, -50}, {200, 50}, 1},
        {"inside S", s1, s2, {50, -50}, {50, 50}, 0},
        {"at S's start", s1, s2, {0, -50}, {0, 50}, 2},
        {"at S's start whatever T's extent", s1, s2, {0, 60}, {0, 160}, 2},
        {"outside T's range", s1, s2, {200, 60}, {200, 160}, 0},
        {"S pointing back, T behind it", {100, 0}, {0, 0}, {-100, -50}, {-100, 50}, 1},
        {"S pointing back, T ahead of its start", {100, 0}, {0, 0}, {200, -50}, {200, 50}, 0},
        {"at S's end", s1, s2, {100, -50}, {100, 50}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineMeetTest(c.s1, c.s2, c.t1, c.t2, 1).result, c.result);
    }
    // One line for both segments makes the determinant and both numerators 0, so there is no
    // single meeting point to report. The last argument is 3 here, and a tolerance of 15 is
    // expected with it.
    const LineMeet m = LineMeetTest(s1, s2, {200, 0}, {300, 0}, 3);
    EXPECT_EQ(m.det, 0);
    EXPECT_EQ(m.numX, 0);
    EXPECT_EQ(m.numY, 0);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.tolerance, 15);
    // The meeting point is not held back to S's end at x = 100: it is reported where the two lines
    // really cross, at x = 200.
    const LineMeet x = LineMeetTest(s1, s2, {200, -50}, {200, 50}, 1);
    EXPECT_DOUBLE_EQ(x.x, 200);
    EXPECT_DOUBLE_EQ(x.y, 0);
}

// In mode 1 the code tells a crossing inside the first segment (1) from one beyond its end (3) or
// at its end (5). Mode 2 gives 0 for the last two. Segments on one line give 2 in both modes, even
// when they do not touch, as with 0 to 100 and 200 to 300.
TEST(RoofGeometry, SegmentCrossCodes) {
    const PointD a{0, 0}, b{100, 0};
    struct Case {
        PointD c, d;
        int mode1, mode2;
    } cases[] = {
        {{50, -50}, {50, 50}, 1, 1},
        {{200, -50}, {200, 50}, 3, 0},
        {{100, -50}, {100, 50}, 5, 0},
        {{200, 0}, {300, 0}, 2, 2},    // one line
        {{0, 100}, {100, 100}, 0, 0},  // parallel, apart
        {{50, 10}, {50, 50}, 0, 0},    // misses the second segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c.x);
        EXPECT_EQ(SegmentCross(a, b, c.c, c.d, 1).code, c.mode1);
        EXPECT_EQ(SegmentCross(a, b, c.c, c.d, 2).code, c.mode2);
    }
    const Crossing x = SegmentCross(a, b, {50, -50}, {50, 50}, 2);
    EXPECT_DOUBLE_EQ(x.x, 50);
    EXPECT_DOUBLE_EQ(x.y, 0);
    // A nearly vertical first segment is judged by its y-range: code 4.
    EXPECT_EQ(SegmentCross({0, 0}, {0, 100}, {-50, 200}, {50, 200}, 1).code, 4);
}

// Nearness to a vertex counts as inside apart from the tolerance argument: (990, 1012) lies 12
// past the far edge and the tolerance is 0, yet true is expected because the corner (1000, 1000)
// is close.
TEST(RoofGeometry, PointInFace) {
    const std::vector<PointD> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    struct Case {
        const char* name;
        PointD p;
        int tolerance;
        bool inside;
    } cases[] = {
        {"inside", {500, 400}, 0, true},
        {"near vertex 1", {10, 15}, 0, true},
        {"near vertex 3", {990, 1012}, 0, true},
        {"beyond the far edge", {1500, 1400}, 0, false},
        {"behind vertex 1", {-200, -100}, 0, false},
        {"on the far side", {1000, 500}, 0, true},
        {"outside beside", {1500, 500}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInFace(c.p, square, c.tolerance), c.inside);
    }
    // A ray through vertex 3 crosses edges 2-3 and 3-4 at one point: counted once.
    EXPECT_TRUE(PointInFace({500, 500}, square, 0));
    // The wider tolerance must not change the answer for a point well inside the face.
    EXPECT_TRUE(PointInFace({500, 500}, square, 10));
    // A concave (L-shaped) face: the notch is outside.
    const std::vector<PointD> ell{{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}};
    // Both arms of the L are inside, while (1500, 1500) is not, although it lies within the 2000
    // by 2000 bounds. A check by bounds alone would fail here.
    EXPECT_TRUE(PointInFace({500, 1500}, ell, 10));
    EXPECT_TRUE(PointInFace({1500, 500}, ell, 10));
    EXPECT_FALSE(PointInFace({1500, 1500}, ell, 10));
    // Fewer than three vertices: only near vertex 1.
    EXPECT_TRUE(PointInFace({5, 5}, {{0, 0}, {100, 0}}, 0));
    // The point lies on the segment itself, but two vertices enclose no area, so being on the line
    // is not enough.
    EXPECT_FALSE(PointInFace({50, 0}, {{0, 0}, {100, 0}}, 0));
}

// The sloping side is x + y = 1000, so (200, 200) is inside with a sum of 400 and (800, 800) is
// outside with 1600. Boundary points do not all answer alike, so callers cannot count on a corner
// being inside.
TEST(RoofGeometry, PointInTriangle) {
    const PointD a{0, 0}, b{1000, 0}, c{0, 1000};
    EXPECT_TRUE(PointInTriangle({200, 200}, a, b, c));
    EXPECT_TRUE(PointInTriangle({500, 0}, a, b, c));  // on the edge a-b
    EXPECT_FALSE(PointInTriangle({800, 800}, a, b, c));
    EXPECT_FALSE(PointInTriangle({0, 1000}, a, b, c));  // the corner c itself
    EXPECT_FALSE(PointInTriangle({-100, 500}, a, b, c));
}

// Result 1 means B covers all of A, 2 that it covers one end, 3 that it lies within A, and 0 that
// there is no overlap. The returned a1 and a2 are the common stretch, so 0 to 1000 against 600 to
// 1400 gives 600 to 1000. With result 0 they are A itself, with its ends in ascending order.
TEST(RoofGeometry, RunOverlap) {
    struct Case {
        const char* name;
        PointD a1, a2, b1, b2;
        int result;
        PointD na1, na2;
    } cases[] = {
        {"equal", {0, 0}, {1000, 0}, {0, 0}, {1000, 0}, 1, {0, 0}, {1000, 0}},
        {"B inside A", {0, 0}, {1000, 0}, {300, 0}, {700, 0}, 3, {300, 0}, {700, 0}},
        {"A reversed comes back ordered", {1000, 0}, {0, 0}, {2000, 0}, {3000, 0}, 0, {0, 0}, {1000, 0}},
        {"ends 5 apart do not overlap", {0, 0}, {500, 0}, {505, 0}, {900, 0}, 0, {0, 0}, {500, 0}},
        {"one apart, parallel", {0, 0}, {500, 0}, {0, 1}, {500, 1}, 0, {0, 0}, {500, 0}},
        {"crossing", {0, 0}, {500, 0}, {250, -100}, {250, 100}, 0, {0, 0}, {500, 0}},
        {"start covered", {0, 0}, {1000, 0}, {-200, 0}, {400, 0}, 2, {0, 0}, {400, 0}},
        {"end covered", {0, 0}, {1000, 0}, {600, 0}, {1400, 0}, 2, {600, 0}, {1000, 0}},
        {"A inside B", {0, 100}, {0, 500}, {0, 0}, {0, 900}, 1, {0, 100}, {0, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOverlapResult r = RunOverlap(c.a1, c.a2, c.b1, c.b2);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.a1.x, c.na1.x);
        EXPECT_EQ(r.a1.y, c.na1.y);
        EXPECT_EQ(r.a2.x, c.na2.x);
        EXPECT_EQ(r.a2.y, c.na2.y);
    }
    // B from 300 to 700 leaves two uncovered pieces of A: 0 to 300 in r1a and r1b, and 700 to 1000
    // in r2a and r2b.
    const RunOverlapResult in = RunOverlap({0, 0}, {1000, 0}, {300, 0}, {700, 0});
    EXPECT_EQ(in.r1a.x, 0);
    EXPECT_EQ(in.r1b.x, 300);
    EXPECT_EQ(in.r2a.x, 700);
    EXPECT_EQ(in.r2b.x, 1000);
    // With one end covered a single piece is left, and it comes in the r1 pair even though it lies
    // at A's far end.
    const RunOverlapResult start = RunOverlap({0, 0}, {1000, 0}, {-200, 0}, {400, 0});
    EXPECT_EQ(start.r1a.x, 400);
    EXPECT_EQ(start.r1b.x, 1000);
}

// Verdict 0 drops the candidate p because q covers it, 1 keeps what q leaves of it, 2 splits it in
// two, and 3 leaves it alone because the segments are not on one line. For example, 0 to 1000
// against 800 to 1500 is trimmed to 0 to 800. Touching end to end is verdict 1 with nothing cut
// off.
TEST(RoofGeometry, SegmentOverlap) {
    struct Case {
        const char* name;
        PointD p1, p2, q1, q2;
        int verdict;
        double x1, x2;  // the candidate's ends along x afterwards
    } cases[] = {
        {"shared hip dropped", {100, 200}, {500, 600}, {100, 200}, {500, 600}, 0, 100, 500},
        {"shared hip reversed dropped", {500, 600}, {100, 200}, {100, 200}, {500, 600}, 0, 100, 500},
        {"trimmed at the start", {0, 0}, {2000, 0}, {0, 0}, {1000, 0}, 1, 1000, 2000},
        {"inside an earlier one", {200, 0}, {600, 0}, {0, 0}, {1000, 0}, 0, 200, 600},
        {"split", {0, 0}, {1000, 0}, {400, 0}, {600, 0}, 2, 0, 400},
        {"end to end", {0, 0}, {1000, 0}, {1000, 0}, {2000, 0}, 1, 0, 1000},
        {"parallel 30 apart", {0, 0}, {1000, 0}, {0, 30}, {1000, 30}, 3, 0, 1000},
        {"not parallel", {0, 0}, {1000, 0}, {0, 0}, {0, 1000}, 3, 0, 1000},
        {"trimmed at the end", {0, 0}, {1000, 0}, {800, 0}, {1500, 0}, 1, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EdgeOverlapResult r = SegmentOverlap(c.p1, c.p2, c.q1, c.q2);
        EXPECT_EQ(r.verdict, c.verdict);
        // A dropped candidate has no ends to use, so x1 and x2 are not compared in those rows.
        if (r.verdict != 0) {
            EXPECT_EQ(r.p1.x, c.x1);
            EXPECT_EQ(r.p2.x, c.x2);
        }
    }
    // The first piece, 0 to 400, stays in p1 and p2 as the table checks; the second comes back in
    // rest1 and rest2.
    const EdgeOverlapResult split = SegmentOverlap({0, 0}, {1000, 0}, {400, 0}, {600, 0});
    EXPECT_EQ(split.rest1.x, 600);
    EXPECT_EQ(split.rest2.x, 1000);
}

// Angles run from 0 up to 2 pi, so a direction below the x axis gives a large positive angle, not
// a negative one: (10, -10) is 7/4 pi. The zero vector has no direction and is given the same
// angle as straight down.
TEST(RoofGeometry, FallAngle) {
    EXPECT_DOUBLE_EQ(FallAngle(0, 5), RoofPi / 2);
    EXPECT_DOUBLE_EQ(FallAngle(0, -5), 3 * RoofPi / 2);
    EXPECT_DOUBLE_EQ(FallAngle(0, 0), 3 * RoofPi / 2);
    EXPECT_DOUBLE_EQ(FallAngle(10, 0), 0);
    EXPECT_DOUBLE_EQ(FallAngle(-10, 0), RoofPi);
    EXPECT_NEAR(FallAngle(10, -10), 2 * RoofPi - std::atan(1.0), 1e-12);
    EXPECT_NEAR(FallAngle(-10, -10), RoofPi + std::atan(1.0), 1e-12);
}

TEST(RoofGeometry, TooManyCrossingsRaiseTheSubscriptError) {
    // A comb: the ray from vertex 1 through p crosses more than 50 teeth.
    std::vector<PointD> comb{{0, 0}};
    // Edge i rises from x = 100 + 40i to 120 + 40i and the next one falls back, so the line y = 0
    // is crossed 60 times going up and 59 times coming down.
    for (int i = 0; i < 60; ++i) {
        comb.push_back({double(100 + 40 * i), -1000});
        comb.push_back({double(120 + 40 * i), 1000});
    }
    // The returned bool is ignored; what counts is that the call ends in run-time error 9.
    EXPECT_EQ(testing_support::ErrorOf([&] { PointInFace({50, 0}, comb, 0); }), 9);
}
