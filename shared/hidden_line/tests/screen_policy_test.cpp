// The screen method of the perspectives under their three policies: the
// depth test's exits, the cut at the plane, the outline crossings and the
// pieces, the cover test, the planes and the pass.
#include "base/numbers.h"
#include "shared/hidden_line/hidden_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace shared::hidden_line {
namespace {

using V = std::array<int16_t, 3>;

struct Named {
    const char* name;
    Policy (*make)();
    double tol;
};
const Named kPolicies[] = {{"exterior", ExteriorPolicy, 10}, {"birdseye", BirdsEyePolicy, 10}, {"interior", InteriorPolicy, 20}};

// A square face at depth 1000 over h and z 1000..2000.
int Square(Scene& s) {
    const int p = s.AppendPolygon({{1000, 1000, 1000}, {2000, 1000, 1000}, {2000, 1000, 2000}, {1000, 1000, 2000}}, 0);
    PolyPlaneSet(s, p);
    return p;
}

TestOutcome Against(Scene& s, const Line& l, int p = 1) {
    s.lineNext = 1;
    s.AppendLine(l);
    return PolyDepthTest(s, 1, p);
}

TEST(HiddenLineScreen, DepthTestExitsPerPolicy) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        Square(s);
        const int16_t t = static_cast<int16_t>(n.tol);
        // Degenerate: within 10 in every coordinate, hidden by the first face.
        TestOutcome r = Against(s, {500, 3000, 500, 510, 3010, 510, 1});
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, 0);
        // Both ends at the face's nearest depth (within the tolerance): no effect.
        r = Against(s, {1200, int16_t(1000 + t), 1500, 1800, int16_t(1000 - t), 1500, 1});
        EXPECT_EQ(r.result, DepthResult::CannotHide);
        // Nearer than the whole face.
        r = Against(s, {1200, 500, 1500, 1800, 600, 1500, 1});
        EXPECT_EQ(r.result, DepthResult::CannotHide);
        // Extents: an edge starting exactly at the face's right side is tested, one past it is not.
        r = Against(s, {2000, 3000, 1500, 2600, 3000, 1500, 1});
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, 1);
        r = Against(s, {2001, 3000, 1500, 2600, 3000, 1500, 1});
        EXPECT_EQ(r.result, DepthResult::CannotHide);
        // Behind and across: two pieces, the last in the line.
        r = Against(s, {500, 3000, 1500, 2500, 3000, 1500, 7});
        ASSERT_EQ(r.result, DepthResult::Clipped);
        ASSERT_EQ(r.count, 2);
        EXPECT_DOUBLE_EQ(r.pieces[1].h1, 500);
        EXPECT_DOUBLE_EQ(r.pieces[1].h2, 1000);
        EXPECT_DOUBLE_EQ(r.pieces[2].h1, 2000);
        EXPECT_EQ(s.lines[1].h1, 2000);
        EXPECT_EQ(s.lines[1].h2, 2500);
        // Wholly behind the outline: hidden.
        r = Against(s, {1200, 3000, 1200, 1800, 3000, 1800, 1});
        EXPECT_EQ(r.count, 0);
    }
}

TEST(HiddenLineScreen, EdgeOnFaceAndPlanes) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        // A face seen along its surface: |b| = 2 x screen area, small.
        const int16_t w = static_cast<int16_t>(n.tol / 2);  // area n.tol/2 x 1 x 2 = tol: edge-on
        int p = s.AppendPolygon({{1000, 1000, 1000}, {int16_t(1000 + w), 1000, 1000}, {1000, 5000, 1001}, {1000, 5000, 1000}}, 0);
        PolyPlaneSet(s, p);
        EXPECT_LE(std::abs(s.polys[p].b), n.tol);
        EXPECT_EQ(Against(s, {900, 3000, 900, 1100, 3000, 1100, 1}, p).result, DepthResult::EdgeOn);
        // A plane through the origin keeps its face; collinear first vertices switch it off.
        p = s.AppendPolygon({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, 0);
        PolyPlaneSet(s, p);
        EXPECT_EQ(s.polys[p].count, 4);
        p = s.AppendPolygon({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 0, 100}}, 0);
        PolyPlaneSet(s, p);
        EXPECT_EQ(s.polys[p].count, 0);
        EXPECT_EQ(s.polys[p].maxH, 200);  // the extent is still written
    }
    // The exterior's faces keep up to 20 vertices; n = 9 closes in slot 10.
    const Policy ext = ExteriorPolicy();
    Scene s(ext);
    std::vector<V> nine;
    for (int k = 0; k < 9; ++k) nine.push_back({int16_t(1000 + 100 * std::cos(k * 0.69)), 500, int16_t(1000 + 100 * std::sin(k * 0.69))});
    const int p = s.AppendPolygon(nine, 0);
    PolyPlaneSet(s, p);
    EXPECT_EQ(s.polys[p].v[10], s.polys[p].v[1]);
    EXPECT_EQ(s.polys[p].count, 9);
}

// Edges of houses seen in the exterior perspective, each against the one
// face that hid too much of it: which h along the edge stay drawn.
TEST(HiddenLineScreen, EdgesPassingACornerOrOnAFaceBegunAlongALine) {
    struct Case {
        const char* name;
        std::vector<V> face;
        Line edge;
        std::vector<int> seen, lost;  // h along the edge
    };
    const Case cases[] = {
        // A tile line behind a wall passes the wall's top corner within a
        // few units, its midpoint on the wall's top edge: beside the wall
        // but for that touch, it is drawn whole.
        {"past a wall's corner",
         {{4553, -2893, 904}, {2854, -1154, 593}, {2854, -1154, 1482}, {4553, -2893, 1973}},
         {2749, -1047, 666, 2975, -874, 521, 15},
         {2760, 2800, 2850, 2860, 2900, 2960},
         {}},
        // A wall's base line on the wall itself, whose first three corners
        // climb a steep gable nearly along one line: the plane through them
        // tilted off the wall, and the line was lost across it.
        {"on a face begun along a line",
         {{2324, 2253, 749}, {2610, 1912, -116}, {2918, 1543, -988}, {3252, 1143, 953}, {3252, 1143, 2017}, {2324, 2253, 1695}},
         {2059, 2569, 1603, 3616, 709, 2143, 100},
         {2100, 2400, 2800, 3200, 3500},
         {}},
        // A tile line going in under a nearer roof face right at its
        // corner: the stretch before the corner is drawn, the part under the
        // face is not.
        {"in at a corner",
         {{2677, 7062, 259}, {2119, 6624, 657}, {3317, 5517, 556}, {3868, 6115, 102}},
         {2578, 8100, 189, 3347, 7589, 745, 15},
         {2600, 2640, 2665, 3200, 3300},
         {2700, 2850, 3050}},
        // A tile line behind a hip's end face seen nearly edge-on, a sliver
        // a few units thick that it crosses near a corner: cut at the face's
        // plane, the part behind it kept up to where it meets the sliver,
        // the front part joined again to the piece it starts from, not to
        // the one ending the tolerance short of it; the line came back
        // whole beside a copy of the sliver's stretch, again and again,
        // until the table was full and the line lost.
        {"past a sliver's corner",
         {{5385, 4624, 592}, {5062, 4306, 654}, {5444, 4306, 573}},
         {5253, 4848, 471, 5462, 4700, 603, 15},
         {5270, 5300, 5340, 5380, 5415, 5440, 5455},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Policy pol = ExteriorPolicy();
        Scene s(pol);
        const int p = s.AppendPolygon(c.face, 0);
        PolyPlaneSet(s, p);
        ASSERT_NE(s.polys[p].count, 0);
        s.AppendLine(c.edge);
        ASSERT_TRUE(HiddenLinePass(s));
        auto drawn = [&](int h) {
            for (int i = 1; i < s.lineNext; ++i) {
                const Line& l = s.lines[i];
                if (l.kind != 0 && std::min(l.h1, l.h2) <= h && h <= std::max(l.h1, l.h2)) return true;
            }
            return false;
        };
        for (int h : c.seen) EXPECT_TRUE(drawn(h)) << "lost at h " << h;
        for (int h : c.lost) EXPECT_FALSE(drawn(h)) << "drawn at h " << h;
    }
}

TEST(HiddenLineScreen, CutAtThePlaneRejoinsTheFrontPart) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        Square(s);
        // A triangle: the half h + z > 3000 of the square lies outside its outline.
        const int tri = s.AppendPolygon({{1000, 1000, 1000}, {2000, 1000, 1000}, {1000, 1000, 2000}}, 0);
        PolyPlaneSet(s, tri);
        // Start 50 in front of the plane, end 50 behind, beside the outline: crossing side 2,
        // the front part joins the one visible piece again and the edge is whole.
        TestOutcome r = Against(s, {1800, 950, 1800, 1950, 1050, 1800, 1}, tri);
        ASSERT_EQ(r.result, DepthResult::Clipped);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h1, 1800);
        EXPECT_EQ(s.lines[1].d1, 950);
        EXPECT_EQ(s.lines[1].h2, 1950);
        EXPECT_EQ(s.lines[1].d2, 1050);
        // The reverse order (crossing side 1).
        r = Against(s, {1800, 1050, 1800, 1950, 950, 1800, 1}, tri);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].d1, 1050);
        EXPECT_EQ(s.lines[1].d2, 950);
        // In front over the face, behind only inside its outline: the front part alone stays.
        r = Against(s, {1500, 900, 1500, 1600, 1100, 1500, 1});
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h1, 1500);
        EXPECT_EQ(s.lines[1].d1, 900);
        EXPECT_EQ(s.lines[1].h2, 1550);
        EXPECT_EQ(s.lines[1].d2, 1000);
        // An edge in the face's plane is never hidden by it.
        EXPECT_EQ(Against(s, {1200, 1000, 1200, 1800, 1000, 1800, 1}).result, DepthResult::CannotHide);
    }
}

TEST(HiddenLineScreen, PieceDepthsAlongTheLongerAxis) {
    // Depth interpolated along h when |dh| is beyond the tolerance, else along z.
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        Square(s);
        const int16_t t = static_cast<int16_t>(n.tol);
        // |dh| = tol: along z; the line runs from above the face to below it, behind it.
        TestOutcome r = Against(s, {1500, 2000, 500, int16_t(1500 + t), 4000, 2500, 1});
        ASSERT_EQ(r.count, 2);
        EXPECT_NEAR(r.pieces[1].d2, 2000 + 2000 * 500.0 / 2000, 1);  // at z 1000
        // |dh| = tol + 1: along h, so the depth follows h, whatever z says.
        r = Against(s, {1500, 2000, 500, int16_t(1500 + t + 1), 4000, 2500, 1});
        ASSERT_EQ(r.count, 2);
        const double along = r.pieces[1].h2 - 1500;
        EXPECT_NEAR(r.pieces[1].d2, 2000 + 2000 * along / (t + 1), 1);
    }
}

TEST(HiddenLineScreen, CrossingsAtAVertexOrAnEndAreDropped) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        Square(s);
        // Behind the face through its corner (1000, 1000) into it: no crossing
        // there, but the ends lie on either side, so the edge is cut where it
        // enters the face and the part outside it is kept (judged by its
        // midpoint, the corner itself, it was lost whole).
        TestOutcome r = Against(s, {500, 3000, 500, 1500, 3000, 1500, 1});
        EXPECT_EQ(r.result, DepthResult::Clipped);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h1, 500);
        EXPECT_EQ(s.lines[1].z1, 500);
        EXPECT_NEAR(s.lines[1].h2, 1000, n.tol);
        EXPECT_NEAR(s.lines[1].z2, 1000, n.tol);
        // Ending 5 inside the left side: the crossing at the end is dropped, the
        // midpoint lies outside, the edge stays whole.
        r = Against(s, {500, 3000, 1500, 1005, 3000, 1500, 1});
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h1, 500);
        EXPECT_EQ(s.lines[1].h2, 1005);
        // Ending well inside: cut at the side.
        r = Against(s, {500, 3000, 1500, 1100, 3000, 1500, 1});
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h2, 1000);
        // Parallel to a side (|det| within the tolerance) and on it: no crossing, the
        // midpoint on the outline counts as covered.
        r = Against(s, {1200, 3000, 1000, 1800, 3000, 1000, 1});
        EXPECT_EQ(r.count, 0);
    }
}

// A steep side (80 across, 250 down): an edge that meets it 8 across from
// its lower vertex but 30 up along it crosses it there. Judged along the
// side's small width that crossing lay "at the vertex" and was dropped, and
// the edge, whose midpoint lies outside, was kept whole although its end
// lies well inside the face.
TEST(HiddenLineScreen, SteepSideCrossingNearAVertexAcross) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        const int p = s.AppendPolygon({{1000, 1000, 1000}, {1080, 1000, 1250}, {1600, 1000, 1250}, {1600, 1000, 1000}}, 0);
        PolyPlaneSet(s, p);
        // Level at z 1220, behind the face, from h 600 to h 1300: it meets the
        // steep side at h 1070.4, 30 above its lower vertex (1080, 1250).
        TestOutcome r = Against(s, {600, 3000, 1220, 1300, 3000, 1220, 1}, p);
        EXPECT_EQ(r.result, DepthResult::Clipped);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(s.lines[1].h1, 600);
        EXPECT_NEAR(s.lines[1].h2, 1070, 2);
    }
}

TEST(HiddenLineScreen, CoverTestVertexSideNotch) {
    const Policy pol = ExteriorPolicy();
    Scene s(pol);
    Square(s);
    // A concave outline with a notch from below (z grows downwards):
    // (0,0) (300,0) (300,300) (200,300) (150,100) (100,300) (0,300).
    const int notch = s.AppendPolygon({{0, 500, 0}, {300, 500, 0}, {300, 500, 300}, {200, 500, 300}, {150, 500, 100},
                                       {100, 500, 300}, {0, 500, 300}}, 0);
    PolyPlaneSet(s, notch);
    struct Case {
        int p;
        double h, z;
        bool inside;
    };
    const Case cases[] = {
        {1, 1500, 1500, true},   // inside
        {1, 1002, 998, true},    // within 3 of a vertex
        {1, 1500, 1003, true},   // within 3 of a side
        {1, 1000, 1500, true},   // on the vertical side: the sides above and below count
        {1, 900, 1500, false},   // left of it
        {1, 1500, 900, false},   // above it: crossings on one side only
        {1, 1500, 996, false},   // just beyond the slack
        {notch, 150, 200, false},  // in the notch: two crossings on one side
        {notch, 150, 50, true},
        {notch, 50, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.h << " " << c.z);
        EXPECT_EQ(OutlineInside(s, c.p, c.h, c.z, 2, 3, false), c.inside);
    }
}

// Outlines with a nearly upright side (its two ends 1 to 3 units apart in h,
// within the cover test's slack of 3): a point over the face whose h lies
// within that side's own span is covered, one beside the side is not. The
// side used to be left out of the test, so such a point lost a crossing.
TEST(HiddenLineScreen, CoverTestNearlyUprightSides) {
    const Policy pol = ExteriorPolicy();
    struct Outline {
        const char* name;
        std::vector<V> v;
    };
    const Outline outlines[] = {
        // A quadrilateral leaning 2 units over 1000 on its left.
        {"left lean 2", {{1000, 500, 1000}, {2000, 500, 1000}, {2000, 500, 2000}, {1002, 500, 2000}}},
        // Its mirror, leaning 3 units on its right.
        {"right lean 3", {{1000, 500, 1000}, {2003, 500, 1000}, {2000, 500, 2000}, {1000, 500, 2000}}},
        // A six-corner face with a 1-unit lean on each end, its top stepped.
        {"six corners",
         {{1000, 500, 1000}, {1500, 500, 800}, {2000, 500, 1000}, {2001, 500, 2000}, {1500, 500, 2000},
          {999, 500, 2000}}},
    };
    struct Case {
        int outline;
        double h, z;
        bool inside;
    };
    const Case cases[] = {
        {0, 1001, 1200, true},    // within the lean's span; the side stands at 1000.4 there
        {0, 1001.5, 1300, true},
        {0, 1000.5, 1100, true},
        {0, 996, 1500, false},    // beyond the slack left of the side
        {1, 2001.5, 1200, true},  // the right side stands at 2002.4 there
        {1, 2001, 1500, true},    // the side at 2001.5
        {1, 2006, 1500, false},
        {2, 1000.5, 1500, true},  // the left lean from 1000 to 999
        {2, 2000.5, 1500, true},  // the right lean from 2000 to 2001
        {2, 1500, 900, true},
        {2, 1200, 800, false},    // above the roof-like top
    };
    for (const Case& c : cases) {
        const Outline& o = outlines[c.outline];
        SCOPED_TRACE(testing::Message() << o.name << " " << c.h << " " << c.z);
        Scene s(pol);
        const int p = s.AppendPolygon(o.v, 0);
        PolyPlaneSet(s, p);
        EXPECT_EQ(OutlineInside(s, p, c.h, c.z, 2, 3, false), c.inside);
    }
}

// A line behind a face with a nearly upright side, meeting no side of it
// and lying over the face along that side (its middle within the side's
// span in h): hidden whole under every policy, as it lies wholly behind the
// face. Before, it was kept whole, judged by its middle alone.
TEST(HiddenLineScreen, ALineAlongANearlyUprightSideIsHiddenBehindIt) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        const int p = s.AppendPolygon({{1000, 1000, 1000}, {2000, 1000, 1000}, {2000, 1000, 2000}, {1003, 1000, 2000}}, 0);
        PolyPlaneSet(s, p);
        // Upright at h 1002 from z 1100 to 1600, depth 3000 (behind): the
        // side stands at h 1000.3 .. 1001.8 there.
        TestOutcome r = Against(s, {1002, 3000, 1100, 1002, 3000, 1600, 1}, p);
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, 0);
        // A slanting one from (1001, 1200) to (1400, 1800), its middle well
        // inside: hidden as before.
        r = Against(s, {1001, 3000, 1200, 1400, 3000, 1800, 1}, p);
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, 0);
    }
}

TEST(HiddenLineScreen, PassAppendsPiecesAndGrowsTheList) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        Policy pol = n.make();
        std::vector<int> drawn;
        pol.afterLine = [&](Scene&, int i) { drawn.push_back(i); };
        pol.yieldAfterLine = false;
        Scene s(pol);
        Square(s);
        s.AppendLine({500, 3000, 1500, 2500, 3000, 1500, 7});   // across behind: two pieces
        s.AppendLine({1200, 3000, 1200, 1800, 3000, 1800, 3});  // wholly behind: hidden
        s.AppendLine({500, 500, 1500, 2500, 500, 1500, 4});     // in front: kept
        ASSERT_TRUE(HiddenLinePass(s));
        EXPECT_EQ(s.lineNext, 5);
        EXPECT_EQ(s.lines[1].h1, 2000);
        EXPECT_EQ(s.lines[2].kind, 0);
        EXPECT_EQ(s.lines[4].kind, 7);
        EXPECT_EQ(s.lines[4].h1, 500);
        EXPECT_EQ(s.lines[4].h2, 1000);
        EXPECT_EQ(drawn, (std::vector<int>{1, 3, 4}));
    }
    // Past the old fixed lists (3850, 2800, 1500) the pieces are still appended.
    const Policy pol = InteriorPolicy();
    Scene s(pol);
    Square(s);
    for (int i = 0; i < 1600; ++i) s.AppendLine({500, 3000, int16_t(1100 + i % 800), 2500, 3000, int16_t(1100 + i % 800), 1});
    ASSERT_TRUE(HiddenLinePass(s));
    EXPECT_EQ(s.lineNext, 3201);
}

TEST(HiddenLineScreen, RoofLookupTakesTheLowestSurfaceWithTheLooseRule) {
    const Policy pol = ExteriorPolicy();
    Scene s(pol);
    // Two overlapping roof planes in plan (h, d), z down: z = 3000 - h/10 and a flat one at 2500.
    int p = s.AppendPolygon({{0, 0, 3000}, {1000, 0, 2900}, {1000, 1000, 2900}, {0, 1000, 3000}}, 0);
    PolyPlaneSet(s, p);
    p = s.AppendPolygon({{500, 0, 2500}, {1500, 0, 2500}, {1500, 1000, 2500}, {500, 1000, 2500}}, 0);
    PolyPlaneSet(s, p);
    LookupPolicy lp;
    lp.lastPoly = 2;
    lp.lowestSurface = true;
    lp.outlineSlack = 10;
    struct Case {
        double h, d;
        double z;
        int hits;
    };
    const Case cases[] = {
        {200, 500, 2980, 1},    // under the slope only
        {700, 500, 2930, 2},    // under both: the lower surface (larger z)
        {1200, 500, 2500, 1},   // under the flat one
        {2000, 500, -1000, 0},  // under none: the caller's value
        {1500, 1000, 2500, 1},  // on the corner and the bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.d);
        const LookupResult r = HeightLookup(s, lp, c.h, c.d, 0, 0, -1000, -1000, false);
        EXPECT_NEAR(r.z1, c.z, 0.01);
        EXPECT_EQ(r.hits1, c.hits);
    }
    // A plane with c = 0 (standing on the plan) gives the caller's vertical height.
    p = s.AppendPolygon({{3000, 0, 0}, {4000, 0, 0}, {4000, 0, 1000}, {3000, 0, 1000}}, 0);
    PolyPlaneSet(s, p);
    EXPECT_EQ(s.polys[p].c, 0);
    lp.lastPoly = 3;
    lp.verticalZ1 = 1234;
    const LookupResult r = HeightLookup(s, lp, 3500, 0, 0, 0, -1000, -1000, false);
    EXPECT_EQ(r.hits1, 1);
    EXPECT_EQ(r.z1, 1234);
}

TEST(HiddenLineScreen, PiecesRoundHalfToEven) {
    EXPECT_EQ(base::I16(12.5), 12);
    EXPECT_EQ(base::I16(13.5), 14);
    EXPECT_EQ(base::I16(-2.5), -2);
}

// A face seen at a grazing angle: its fourth vertex, rounded to the screen's
// units, lies 200 behind the plane through the first three. Its sides are
// still its own outline: the side from the fourth vertex back to the first
// is not hidden by the face, nor is the side between the first two; the
// same line 50 deeper is an edge behind the face and is hidden.
TEST(HiddenLineScreen, AFacesOwnSidesAreNotHiddenByIt) {
    for (const Named& n : kPolicies) {
        SCOPED_TRACE(n.name);
        const Policy pol = n.make();
        Scene s(pol);
        const int p =
            s.AppendPolygon({{1000, 1000, 1000}, {2000, 1000, 1000}, {2000, 2000, 1100}, {1000, 2000, 1080}}, 0);
        PolyPlaneSet(s, p);
        ASSERT_NEAR((s.polys[p].d - s.polys[p].a * 1000 - s.polys[p].c * 1080) / s.polys[p].b, 1800, 1);
        EXPECT_EQ(Against(s, {1000, 2000, 1080, 1000, 1000, 1000, 4}, p).result, DepthResult::CannotHide);
        EXPECT_EQ(Against(s, {1000, 1000, 1000, 1000, 2000, 1080, 4}, p).result, DepthResult::CannotHide);
        EXPECT_EQ(Against(s, {1000, 1000, 1000, 2000, 1000, 1000, 3}, p).result, DepthResult::CannotHide);
        const TestOutcome behind = Against(s, {1000, 2050, 1080, 1000, 1050, 1000, 4}, p);
        EXPECT_EQ(behind.result, DepthResult::Clipped);
        EXPECT_EQ(behind.count, 0);
    }
}

// A concave outline (a hip-and-gable face's six corners, or a notch) met by
// the vertical through a point where a vertex or an upright side stands on
// it: an upright side whose neighbours go on to either side is one
// crossing, and a vertex (or upright side) its neighbours both leave to the
// same side is none. The point is judged inside or out as a point just
// beside that vertical is, and a line behind the face there is hidden.
// (The exterior perspective reads all of a face's corners; the bird's-eye
// and interior views take four.)
TEST(HiddenLineScreen, ConcaveOutlinesAtAVertexOnThePointsVertical) {
    struct Case {
        const char* what;
        std::vector<V> outline;
        double h, z;
        bool in;
    };
    const std::vector<V> sixCorners = {{2720, 1000, 36},    {4810, 1000, -722},  {3765, 1000, -1017},
                                       {3225, 1000, -1452}, {2179, 1000, -1164}, {2720, 1000, -688}};
    const std::vector<V> notch = {{0, 1000, 0}, {2000, 1000, 0}, {2000, 1000, 2000}, {0, 1000, 2000},
                                  {0, 1000, 1200}, {1000, 1000, 1000}, {0, 1000, 800}};
    const Case cases[] = {
        {"under an upright side, both its neighbours across", sixCorners, 2720, -1100, true},
        {"beside that vertical", sixCorners, 2700, -1100, true},
        {"beside it on the other side", sixCorners, 2740, -1100, true},
        {"below the face on that vertical", sixCorners, 2720, -1400, false},
        {"past a notch's tip, the tip's sides both to the left", notch, 1000, 1500, true},
        {"before the notch's tip", notch, 1000, 500, true},
        {"just beside the tip's vertical", notch, 1001, 1500, true},
    };
    const Policy pol = ExteriorPolicy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(pol);
        const int p = s.AppendPolygon(c.outline, 0);
        PolyPlaneSet(s, p);
        EXPECT_EQ(PolyInside(s, p, c.h, c.z), c.in);
        EXPECT_EQ(OutlineInside(s, p, c.h, c.z, 2, pol.insideSlack, false), c.in);
        // A short upright at the point, far behind the face.
        if (!c.in) continue;
        const int16_t h = int16_t(c.h), z = int16_t(c.z);
        const TestOutcome r = Against(s, {h, 4000, int16_t(z - 40), h, 4000, int16_t(z + 40), 1}, p);
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, 0);
    }
}

}  // namespace
}  // namespace shared::hidden_line
