// Geometry of the interior perspective: sliders, pick rule, wedge, clipping,
// turn and projection.
#include "design/interior/nai_geom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace design::interior {
namespace {

TEST(NaiSteps, SlidersAndPick) {
    const int zoom[][2] = {{1, 1}, {4, 2}, {5, 3}, {9, 5}, {25, 15}, {50, 30}, {100, 60}};
    for (auto& c : zoom) EXPECT_EQ(NaiZoom(c[0]), c[1]) << c[0];
    EXPECT_EQ(NaiEyeHeight(50), 5600);
    EXPECT_EQ(NaiEyeHeight(75), 5325);
    EXPECT_EQ(NaiEyeHeight(100), 5050);
    // 3.9 units apart in x and 5 in y: taken; both under 4: ignored.
    EXPECT_TRUE(NaiPickAccepted(1000, 1000, 1039, 1050));
    EXPECT_FALSE(NaiPickAccepted(1000, 1000, 1039, 961));
    EXPECT_TRUE(NaiPickAccepted(1000, 1000, 1000, 1040));
}

TEST(NaiWedge, RightWrapsAndBelow) {
    NaiClipper v;
    v.WedgeSet(1000, 1000, 5325, 2000, 1000);  // straight right
    EXPECT_DOUBLE_EQ(v.theta, 0);
    EXPECT_LT(v.a2, v.a1);
    EXPECT_DOUBLE_EQ(v.up, 2 * kPi);
    EXPECT_DOUBLE_EQ(v.lo, 0);
    EXPECT_TRUE(v.InWedge(2000, 1500));   // +26.6 degrees
    EXPECT_TRUE(v.InWedge(2000, 500));    // -26.6 degrees (wraps through 0)
    EXPECT_FALSE(v.InWedge(1000, 2000));  // 90 degrees
    EXPECT_FALSE(v.InWedge(0, 1000));     // behind

    v.WedgeSet(1000, 1000, 5325, 1000, 2000);  // straight below in plan
    EXPECT_NEAR(v.a1 * 180 / kPi, 40, 1e-9);
    EXPECT_NEAR(v.a2 * 180 / kPi, 140, 1e-9);
    EXPECT_EQ(v.lo, v.a1);
    EXPECT_EQ(v.up, v.a2);

    v.WedgeSet(0, 0, 5325, 100, -50);
    EXPECT_GT(v.theta, 3 * kPi / 2);
    EXPECT_LT(v.theta, 2 * kPi);

    // Side plane 1 holds the eye, the ray end and the point above their middle.
    v.WedgeSet(1000, 1000, 5325, 1000, 2000);
    const Plane& p = v.plane[1];
    auto on = [&](double x, double y, double z) { return p.a * x + p.b * y + p.c * z - p.d; };
    EXPECT_NEAR(on(1000, 1000, 5325), 0, 1e-6);
    EXPECT_NEAR(on(v.e1x, v.e1y, 5325), 0, 1e-6);
    EXPECT_NEAR(on(std::nearbyint((1000 + v.e1x) / 2.0), std::nearbyint((1000 + v.e1y) / 2.0), 8325), 0, 1e-6);
    EXPECT_EQ(NaiAngle(0, 0), 3 * kPi / 2);
}

// Eye at (1000, 1000) looking down the plan (+y): the wedge is 40..140 degrees.
NaiClipper Down() {
    NaiClipper v;
    v.WedgeSet(1000, 1000, 5325, 1000, 2000);
    return v;
}

TEST(NaiClipWedge, Results) {
    struct Case {
        Segment in;
        int result;
        Segment out;
    };
    const Case cases[] = {
        // wholly inside, far away: unchanged
        {{900, 3000, 5000, 1100, 3000, 5000}, 3, {900, 3000, 5000, 1100, 3000, 5000}},
        // inside to outside (to the left of the view): cut at edge ray 2 (140 deg)
        {{1000, 2000, 5000, -2000, 2000, 5000}, 1, {1000, 2000, 5000, -192, 2000, 5000}},
        // across the whole wedge, both ends outside: both on the edge rays
        {{-2000, 2000, 5000, 4000, 2000, 5000}, 2, {2192, 2000, 5000, -192, 2000, 5000}},
        // behind the eye
        {{0, 500, 5000, 2000, 500, 5000}, 0, {0, 500, 5000, 2000, 500, 5000}},
        // wholly to one side
        {{3000, 1100, 5000, 3000, 1500, 5000}, 0, {3000, 1100, 5000, 3000, 1500, 5000}},
    };
    for (const auto& c : cases) {
        NaiClipper v = Down();
        Segment s = c.in;
        EXPECT_EQ(v.Clip(s), c.result) << c.in.x1 << "," << c.in.y1;
        if (c.result) {
            EXPECT_EQ(s.x1, c.out.x1);
            EXPECT_EQ(s.y1, c.out.y1);
            EXPECT_EQ(s.x2, c.out.x2);
            EXPECT_EQ(s.y2, c.out.y2);
        }
    }
    // One end exactly on an edge ray: the segment is kept whole.
    NaiClipper v = Down();
    Segment s{1000, 2000, 5000, v.e1x, v.e1y, 5000};
    EXPECT_GE(v.Clip(s), 1);
}

TEST(NaiClipWedge, ShortSegmentNearEyeAxis) {
    NaiClipper v = Down();
    Segment s{1005, 3000, 5000, 1020, 3010, 5010};  // spans 15 in x, 10 in z, 5 from eye x
    EXPECT_EQ(v.Clip(s), 0);
    Segment t{1015, 3000, 5000, 1030, 3010, 5010};  // first end 15 from eye x
    EXPECT_EQ(v.Clip(t), 3);
}

TEST(NaiClipRays, HitsAndNearPlane) {
    NaiClipper v = Down();
    // Edge ray 1 (40 deg) meets a wall 150 below the eye at about 233: ignored.
    Segment near{0, 1150, 5000, 3000, 1150, 5000};
    v.Clip(near);
    EXPECT_EQ(v.hitDist[1], 30000);
    Segment wall{-3000, 2000, 5000, 5000, 2000, 5000};
    v.Clip(wall);
    EXPECT_EQ(v.hitDist[1], std::lround(1000 / std::sin(40 * kPi / 180)));
    EXPECT_EQ(v.hitY[1], 2000);
    EXPECT_EQ(v.hitY[2], 2000);
    // A wall that the ray misses beyond its end does not count.
    NaiClipper w = Down();
    Segment shortWall{1000, 1500, 5000, 1100, 1500, 5000};
    w.Clip(shortWall);
    EXPECT_EQ(w.hitDist[1], 30000);
    EXPECT_EQ(w.hitDist[2], 30000);

    // Mode 2: the near points stay the hits at y = 2000, but the near plane
    // stands square to the line of sight 240 in front of the eye, at y = 1240:
    // what stands in the room between the eye and the walls (a column, a
    // piece of furniture) is kept.
    v.clipMode = 2;
    Segment inFront{900, 1100, 5000, 1100, 1100, 5000};
    EXPECT_EQ(v.Clip(inFront), 0);
    Segment crossing{1000, 1100, 5000, 1000, 3000, 4000};
    EXPECT_EQ(v.Clip(crossing), 1);
    EXPECT_EQ(crossing.y1, 1240);
    EXPECT_EQ(crossing.y2, 3000);
    Segment beforeTheWalls{900, 1500, 5000, 1100, 1500, 5000};
    EXPECT_EQ(v.Clip(beforeTheWalls), 3);
    Segment beyond{900, 2500, 5000, 1100, 2500, 5000};
    EXPECT_EQ(v.Clip(beyond), 3);
    EXPECT_EQ(v.hitY[1], 2000);
    EXPECT_EQ(v.hitY[2], 2000);

    // An eye between walls 250 to each side: the edge rays meet them 326 out,
    // 210 ahead, and the near plane comes in to them.
    NaiClipper n = Down();
    Segment left{750, 0, 5000, 750, 4000, 5000}, right{1250, 0, 5000, 1250, 4000, 5000};
    n.Clip(left);
    n.Clip(right);
    n.clipMode = 2;
    Segment justBefore{950, 1200, 5000, 1050, 1200, 5000}, justBeyond{950, 1220, 5000, 1050, 1220, 5000};
    EXPECT_EQ(n.Clip(justBefore), 0);
    EXPECT_EQ(n.Clip(justBeyond), 3);
}

// The wall's ends as the wedge clip leaves them are the crossings with the
// edge rays rounded to whole units; the rays' own crossings lie up to half a
// unit beyond them and still hit the wall.
TEST(NaiClipRays, HitsAtTheRoundedEndsOfAClippedWall) {
    struct Case {
        int16_t ex, ey, tx, ty;
        Segment wall;
    };
    const Case cases[] = {
        {1520, 3270, 1520, 3990, {4800, 3840, 5000, 0, 3840, 5000}},    // 570 in front, both ends outside
        {2100, 3640, 2100, 5640, {2720, 1350, 5000, 2720, 4230, 5000}},  // a side wall, one end inside
        {910, 3250, 910, 5250, {0, 3840, 5000, 4800, 3840, 5000}},
    };
    for (const Case& c : cases) {
        NaiClipper v;
        v.WedgeSet(c.ex, c.ey, 5325, c.tx, c.ty);
        Segment s = c.wall;
        ASSERT_GE(v.Clip(s), 1);
        EXPECT_TRUE(v.hitDist[1] < 30000 || v.hitDist[2] < 30000) << c.ex << "," << c.ey;
        for (int i = 1; i <= 2; ++i) {
            if (v.hitDist[i] == 30000) continue;
            // The hit lies on the wall's line, on the edge ray.
            const double a = i == 1 ? v.a1 : v.a2;
            EXPECT_NEAR(v.hitX[i], c.ex + v.hitDist[i] * std::cos(a), 1.5) << c.ex << "," << c.ey << " ray " << i;
            EXPECT_NEAR(v.hitY[i], c.ey + v.hitDist[i] * std::sin(a), 1.5) << c.ex << "," << c.ey << " ray " << i;
        }
    }
}

TEST(NaiClipRays, DefaultNearPoints) {
    // Hits of both rays stay however close: a room 0.91 m wide seen along
    // its length, its side walls met 313 out along the rays, 480 apart.
    NaiClipper v;
    v.WedgeSet(560, 3030, 5325, 560, 1030);
    for (Segment wall : {Segment{320, 2790, 5000, 320, 4230, 5000}, Segment{800, 2790, 5000, 800, 4230, 5000}}) v.Clip(wall);
    ASSERT_EQ(v.hitDist[1], 313);
    ASSERT_EQ(v.hitDist[2], 313);
    v.RayDefault();
    EXPECT_EQ(v.hitX[1], 320);
    EXPECT_EQ(v.hitX[2], 800);
    EXPECT_EQ(v.hitY[1], 2829);
    // The near plane then keeps the far wall 240 ahead.
    v.clipMode = 2;
    Segment far{320, 2790, 5000, 800, 2790, 5000};
    EXPECT_EQ(v.Clip(far), 3);
    // With a ray that met no wall both go 960 out along the edge rays.
    NaiClipper none = Down();
    none.RayDefault();
    EXPECT_EQ(none.hitY[1], std::lround(1000 + 960 * std::sin(none.a1)));
    EXPECT_EQ(none.hitX[2], std::lround(1000 + 960 * std::cos(none.a2)));
}

TEST(NaiTurnProject, StraightAheadPlaneAndCanvas) {
    NaiClipper v;
    v.WedgeSet(1000, 1000, 5325, 2000, 1000);  // looking right
    int16_t x, y;
    NaiTurn(v, 1500, 1000, x, y);  // 500 straight ahead
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1500);
    NaiTurn(v, 1000, 1200, x, y);  // 200 to the right of the view
    EXPECT_EQ(x, 1200);
    EXPECT_EQ(y, 1000);

    // Ray ends (400, 2000) and (1600, 2000) from the eye (1000, 1000):
    // D = 1000, L = 1200, g - ey = 1600.
    EXPECT_DOUBLE_EQ(NaiPicPlane(1000, 1000, 400, 2000, 1600, 2000, 25), 1000 + 1600);
    EXPECT_DOUBLE_EQ(NaiPicPlane(1000, 1000, 400, 2000, 1600, 2000, 50), 1000 + 3200);
    // The same far out on a large plan, where the ends' sum passes 16 bits.
    EXPECT_DOUBLE_EQ(NaiPicPlane(30000, 22000, 29400, 23000, 30600, 23000, 25), 22000 + 1600);

    int16_t px = 1000, py = 2600, pz = 6150;  // on the picture plane, straight ahead
    ASSERT_TRUE(NaiProject(2600, 1000, 1000, 5325, px, py, pz));
    EXPECT_EQ(px, 1000);
    EXPECT_EQ(py, 1000);
    EXPECT_EQ(pz, 6150);
    EXPECT_DOUBLE_EQ(NaiCanvasX(px, 1000), 536);
    EXPECT_DOUBLE_EQ(NaiCanvasY(pz), 465);
    int16_t qx = 1000, qy = 1000, qz = 6150;  // at the eye's depth: not projected
    EXPECT_FALSE(NaiProject(2600, 1000, 1000, 5325, qx, qy, qz));
    EXPECT_EQ(qy, 1000);
}

}  // namespace
}  // namespace design::interior
