// Hidden-line removal: planes, the depth test, the outline clip, the pass
// and the height lookup, with an oracle from geometry alone.
#include "shared/hidden_line/hidden_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace shared::hidden_line {
namespace {

using V = std::array<int16_t, 3>;

int AddPoly(Scene& s, std::vector<V> verts) {
    int p = s.AppendPolygon(verts, 0);
    PolyPlaneSet(s, p);
    return p;
}

TEST(HiddenLinePlanes, ThreeCasesAndCaps) {
    Policy pol;
    Scene s(pol);
    struct Case {
        std::vector<V> v;
        double a, b, c, d;
        int count;  // after the plane is set
    };
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 0, -100, 0, 0, 0},      // through the origin: disabled
        {{{10, 50, 30}, {20, 50, 30}, {10, 60, 20}}, 0, 100, 100, 8000, 3},   // front slope
        {{{10, 50, 20}, {20, 50, 20}, {10, 60, 30}}, 0, -100, 100, -3000, 3}, // turned away
        {{{10, 50, 30}, {20, 50, 30}}, 0, 0, 0, 0, 0},                 // two vertices
    };
    for (const Case& c : cases) {
        int p = AddPoly(s, c.v);
        const Polygon& poly = s.polys[p];
        EXPECT_EQ(poly.a, c.a);
        EXPECT_EQ(poly.b, c.b);
        EXPECT_EQ(poly.c, c.c);
        EXPECT_EQ(poly.d, c.d);
        EXPECT_EQ(poly.count, c.count);
    }
    // Twelve vertices: the plane and extents use nine, slot 10 closes.
    std::vector<V> many;
    for (int k = 0; k < 12; ++k) many.push_back({int16_t(1000 + k * 10), 500, int16_t(2000 + (k == 10 ? 900 : 0))});
    int p = AddPoly(s, many);
    EXPECT_EQ(s.polys[p].v[10], s.polys[p].v[1]);
    EXPECT_EQ(s.polys[p].maxH, 1080);
    EXPECT_EQ(s.polys[p].maxZ, 2000);

    // The pass clears the back-facing and the disabled ones, and marks free slots.
    std::vector<int> cleared;
    s.polys[p].count = 4;
    PlanePass(s, 1, [&](int q) { cleared.push_back(q); });
    EXPECT_EQ(cleared, (std::vector<int>{3, 5}));  // turned away; collinear first vertices
    EXPECT_EQ(s.polys[s.polyNext].d, kNoPlane);
    EXPECT_EQ(s.polys[200].d, kNoPlane);
    EXPECT_EQ(s.polys[201].d, 0);
}

TEST(HiddenLinePlanes, BoxToleranceLeavesNearVerticesOut) {
    Policy pol;
    pol.boxTolerance = 13;
    Scene s(pol);
    int p = AddPoly(s, {{1000, 500, 1000}, {1010, 500, 1000}, {1010, 500, 2000}, {1000, 500, 2000}});
    EXPECT_EQ(s.polys[p].maxH, 1000);  // a 10-unit step does not widen with 13
    Policy pol0;
    Scene s0(pol0);
    p = AddPoly(s0, {{1000, 500, 1000}, {1010, 500, 1000}, {1010, 500, 2000}, {1000, 500, 2000}});
    EXPECT_EQ(s0.polys[p].maxH, 1010);
}

// A wall square at depth 1000 spanning h and z 1000..2000.
Scene& Wall(Scene& s) {
    AddPoly(s, {{1000, 1000, 1000}, {2000, 1000, 1000}, {2000, 1000, 2000}, {1000, 1000, 2000}});
    return s;
}

TEST(HiddenLineClip, Cases) {
    struct Case {
        const char* name;
        Line line;
        int count;
        Line after;  // the line after the test (its last piece)
    };
    const Case cases[] = {
        {"through both sides", {500, 2000, 1500, 2500, 2000, 1500, 1}, 2, {2000, 2000, 1500, 2500, 2000, 1500, 1}},
        {"start inside", {1500, 2000, 1500, 2500, 2000, 1500, 1}, 1, {2000, 2000, 1500, 2500, 2000, 1500, 1}},
        {"covered", {1200, 2000, 1200, 1800, 2000, 1800, 1}, 0, {1200, 2000, 1200, 1800, 2000, 1800, 1}},
        {"in front", {500, 500, 1500, 2500, 500, 1500, 1}, 0, {}},
        {"in the plane", {500, 1005, 1500, 2500, 1005, 1500, 1}, 0, {}},
        {"touches a vertex only", {500, 2000, 500, 1000, 2000, 1000, 1}, 1, {500, 2000, 500, 1000, 2000, 1000, 1}},
        {"degenerate inside", {1500, 2000, 1500, 1505, 2000, 1505, 1}, 0, {1500, 2000, 1500, 1505, 2000, 1505, 1}},
        {"along the top edge", {500, 2000, 1000, 2500, 2000, 1000, 1}, 2, {2000, 2000, 1000, 2500, 2000, 1000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Policy pol;
        Scene s(pol);
        Wall(s);
        s.AppendLine(c.line);
        TestOutcome r = PolyDepthTest(s, 1, 1);
        if (c.after.kind == 0) {
            EXPECT_EQ(r.result, DepthResult::CannotHide);
            continue;
        }
        EXPECT_EQ(r.result, DepthResult::Clipped);
        EXPECT_EQ(r.count, c.count);
        const Line& l = s.lines[1];
        EXPECT_EQ(std::tie(l.h1, l.d1, l.z1, l.h2, l.d2, l.z2),
                  std::tie(c.after.h1, c.after.d1, c.after.z1, c.after.h2, c.after.d2, c.after.z2));
    }
}

TEST(HiddenLineClip, PlaneSplitJoinsTheFrontPart) {
    Policy pol;
    Scene s(pol);
    Wall(s);
    // From behind the wall (d 1500) to in front of it (d 500), across it in h.
    s.AppendLine({500, 1500, 1500, 2500, 500, 1500, 1});
    TestOutcome r = PolyDepthTest(s, 1, 1);
    ASSERT_EQ(r.result, DepthResult::Clipped);
    // Hidden from the left edge (h 1000) to the plane crossing (h 1500).
    ASSERT_EQ(r.count, 2);
    EXPECT_NEAR(r.pieces[1].h1, 500, 1);
    EXPECT_NEAR(r.pieces[1].h2, 1000, 1);
    EXPECT_EQ(s.lines[1].h1, 1500);
    EXPECT_EQ(s.lines[1].h2, 2500);
    EXPECT_EQ(s.lines[1].d2, 500);
}

// A roof face of an exterior perspective (and of a bird's-eye view) seen from a low eye at a grazing
// angle (its b small beside a and c: a unit across the screen is about 17
// units of depth) and tile lines lying on it, their ends rounded to the
// screen's units as the projection leaves them. Its own face cannot hide a
// tile line: the exterior's test takes an end within the tolerance plus a
// screen unit's depth of the plane as on it. (Judged by depth alone, 10
// units, the second line, 10.2 behind the plane at one end, was hidden
// whole.) A line well behind the face, within its outline, stays hidden.
TEST(HiddenLineClip, LineOnItsOwnFaceAtAGrazingAngle) {
    for (const Policy& pol : {ExteriorPolicy(), BirdsEyePolicy()}) {
        SCOPED_TRACE(pol.maxVerts);
        Scene s(pol);
        AddPoly(s, {{3581, 4098, -1018}, {939, 1773, -1588}, {2077, 501, -1169}, {4703, 3284, -638}});
        ASSERT_LT(std::abs(s.polys[1].b) * 10, std::abs(s.polys[1].a) + std::abs(s.polys[1].c));
        struct Case {
            Line line;
            bool kept;
        };
        const Case cases[] = {
            {{2400, 3059, -1272, 3542, 2054, -873, 15}, true},
            {{2465, 3116, -1258, 3606, 2122, -860, 15}, true},
            {{2529, 3172, -1244, 3670, 2189, -847, 15}, true},
            {{2465, 3316, -1258, 3606, 2322, -860, 15}, false},  // 200 behind
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line.h1);
            s.lineNext = 1;
            s.AppendLine(c.line);
            const TestOutcome r = PolyDepthTest(s, 1, 1);
            if (c.kept) {
                EXPECT_EQ(r.result, DepthResult::CannotHide);
            } else {
                EXPECT_EQ(r.result, DepthResult::Clipped);
                EXPECT_EQ(r.count, 0);
            }
        }
    }
}

// A hip face over the eaves outline seen from a low eye: its fourth corner,
// rounded to the screen's units, lies 21.7 units of depth off the plane the
// pass takes through the first three. Tile lines lying on the face end on
// its eave near that corner; judged by the plane alone their far ends lay
// 17 units behind it, past the tolerance and a screen unit's depth, and the
// face hid the lines it carries. The face's own warp counts as on it; a line
// well behind the face stays hidden.
TEST(HiddenLineClip, LineOnItsOwnWarpedFaceNearItsFourthCorner) {
    const Policy pol = ExteriorPolicy();
    Scene s(pol);
    AddPoly(s, {{2479, 3971, -321}, {1825, 3403, -398}, {1739, 540, 117}, {5024, 3971, 399}});
    struct Case {
        Line line;
        bool kept;
    };
    const Case cases[] = {
        {{2240, 3763, -349, 3651, 2537, 282, 15}, true},
        {{2479, 3971, -321, 3887, 2784, 302, 15}, true},
        {{2797, 3971, -231, 4040, 2944, 315, 15}, true},
        {{2240, 3963, -349, 3651, 2737, 282, 15}, false},  // 200 behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.h1);
        s.lineNext = 1;
        s.AppendLine(c.line);
        const TestOutcome r = PolyDepthTest(s, 1, 1);
        if (c.kept) {
            EXPECT_EQ(r.result, DepthResult::CannotHide);
        } else {
            EXPECT_EQ(r.result, DepthResult::Clipped);
            EXPECT_EQ(r.count, 0);
        }
    }
}

TEST(HiddenLineClip, EdgeOnAndNearer) {
    Policy pol;
    Scene s(pol);
    AddPoly(s, {{1000, 1000, 1000}, {1000, 2000, 1000}, {1000, 2000, 2000}});  // plane h = 1000, seen edge-on
    s.AppendLine({500, 3000, 1500, 2500, 3000, 1500, 1});
    EXPECT_EQ(PolyDepthTest(s, 1, 1).result, DepthResult::EdgeOn);
}

TEST(HiddenLineClip, InsideTest) {
    Policy pol;
    Scene s(pol);
    Wall(s);
    struct Case {
        double h, z;
        bool in;
    } cases[] = {{1500, 1500, true}, {1010, 1010, true}, {1500, 1012, true}, {1500, 985, false},
                 {2100, 1500, false}, {500, 1500, false}, {1987, 2013, true}};
    for (const auto& c : cases) EXPECT_EQ(PolyInside(s, 1, c.h, c.z), c.in) << c.h << "," << c.z;
    // Just beside the h of the lowest vertex of a triangle, far above it: the
    // two edges of that vertex count once.
    AddPoly(s, {{1500, 2200, 500}, {3000, 2200, 500}, {2300, 2200, 1700}});
    EXPECT_TRUE(PolyInside(s, 2, 2293, 1267));
    EXPECT_TRUE(PolyInside(s, 2, 2307, 1267));
    // Within the tolerance of a vertex whose one side rises steeply (slope
    // 3: its ray at h 2008 stands at 3024) and whose other side shares that
    // vertex: inside by the vertex alone (the rays at 3024 and 3162 both lie
    // below the point); 20 above the vertex, outside.
    AddPoly(s, {{2000, 2200, 3000}, {2100, 2200, 3300}, {1900, 2200, 3000}});
    EXPECT_TRUE(PolyInside(s, 3, 2008, 2995));
    EXPECT_FALSE(PolyInside(s, 3, 2008, 2980));
}

TEST(HiddenLineClip, SinglePrecisionPieces) {
    Policy pol;
    pol.singlePrecision = true;
    pol.admitByEnd = false;
    Scene s(pol);
    Wall(s);
    s.AppendLine({500, 2000, 1500, 2500, 2003, 1500, 1});
    TestOutcome r = PolyDepthTest(s, 1, 1);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.pieces[1].d2, double(float((2003.0 - 2000) / 2000 * 500 + 2000)));
}

TEST(HiddenLinePass, HooksPiecesAndHiddenLines) {
    Policy pol;
    std::vector<int> visited;
    pol.beforeLine = [](Scene& s, int i) {
        if (s.lines[i].kind > 108) s.lines[i].kind = 102;
    };
    pol.afterLine = [&](Scene&, int i) { visited.push_back(i); };
    Scene s(pol);
    Wall(s);
    s.AppendLine({500, 2000, 1500, 2500, 2000, 1500, 209});
    s.AppendLine({1200, 2000, 1200, 1800, 2000, 1800, 1});
    ASSERT_TRUE(HiddenLinePass(s));
    EXPECT_EQ(s.lines[1].kind, 102);
    EXPECT_EQ(s.lines[2].kind, 0);
    EXPECT_EQ(s.lineNext, 4);
    EXPECT_EQ(s.lines[3].h1, 500);
    EXPECT_EQ(s.lines[3].h2, 1000);
    EXPECT_EQ(s.lines[3].kind, 102);
    EXPECT_EQ(visited, (std::vector<int>{1, 3}));
}

TEST(HiddenLinePass, CapacityDropsPieces) {
    Policy pol;
    pol.lineCapacity = 3;
    pol.lastAppendLine = 2;
    Scene s(pol);
    Wall(s);
    s.AppendLine({500, 2000, 1500, 2500, 2000, 1500, 1});
    s.AppendLine({500, 2000, 1600, 2500, 2000, 1600, 1});
    ASSERT_TRUE(HiddenLinePass(s));
    EXPECT_EQ(s.lineNext, 3);
    EXPECT_EQ(s.lines[1].h1, 2000);
    EXPECT_TRUE(s.AppendLine({}));
    EXPECT_FALSE(s.AppendLine({}));
}

TEST(HiddenLineLookup, NearestToTheReferenceAndInsideRules) {
    Policy pol;
    Scene s(pol);
    // Two level planes seen from above over h, d 1000..2000: z 1000 and 3000.
    AddPoly(s, {{1000, 1000, 1000}, {2000, 1000, 1000}, {2000, 2000, 1000}, {1000, 2000, 1000}});
    AddPoly(s, {{1000, 1000, 3000}, {2000, 1000, 3000}, {2000, 2000, 3000}, {1000, 2000, 3000}});
    // A vertical one (c = 0) over h 3000..4000.
    AddPoly(s, {{3000, 1000, 1000}, {4000, 1000, 1000}, {4000, 1000, 2000}});
    LookupPolicy lp{1, 3, 2800, 2800, 3100};
    LookupResult r = HeightLookup(s, lp, 1500, 1500, 2500, 1500, -1000, -1000, true);
    EXPECT_EQ(r.z1, 3000);
    EXPECT_EQ(r.hits1, 2);
    EXPECT_EQ(r.hits2, 0);
    EXPECT_EQ(r.z2, -1000);
    r = HeightLookup(s, lp, 3500, 1000, 3500, 1000, -6000, -6000, true);
    EXPECT_EQ(r.z1, 2800);
    EXPECT_EQ(r.z2, 3100);
    struct Case {
        double h, d;
        bool in;
    } cases[] = {{1500, 1500, true}, {1000, 1000, true}, {1500, 2002, true}, {1500, 2010, false},
                 {2500, 1500, false}, {1500, 900, false}};
    for (const auto& c : cases) EXPECT_EQ(PlanInside(s, 1, c.h, c.d), c.in) << c.h << "," << c.d;
}

// Oracle: a sample is hidden when it lies inside a polygon's h-z outline by
// more than 13 and behind its plane by more than 13 (convex polygons).
struct Oracle {
    const Scene& s;
    int polys;
    // Within the tolerance band of an outline or a plane the answer is open.
    bool Clear(double h, double d, double z) const { return Hidden(h, d, z, -15) == Hidden(h, d, z, 15); }
    // margin < 0 widens the outline and lets points slightly in front count.
    bool Hidden(double h, double d, double z, double margin = 13) const {
        for (int p = 1; p <= polys; ++p) {
            const Polygon& poly = s.polys[p];
            const int n = poly.count;
            if (n == 0 || std::abs(poly.b) <= 13) continue;
            double area = 0;
            for (int k = 1; k <= n; ++k)
                area += double(poly.v[k][0]) * poly.v[k % n + 1][2] - double(poly.v[k % n + 1][0]) * poly.v[k][2];
            const double orient = area > 0 ? 1 : -1;
            bool inside = true;
            for (int k = 1; k <= n && inside; ++k) {
                const double ha = poly.v[k][0], za = poly.v[k][2], hb = poly.v[k % n + 1][0], zb = poly.v[k % n + 1][2];
                const double len = std::hypot(hb - ha, zb - za);
                const double inward = orient * ((hb - ha) * (z - za) - (zb - za) * (h - ha)) / len;
                if (inward <= margin) inside = false;
            }
            if (!inside) continue;
            const double planeD = (poly.d - poly.a * h - poly.c * z) / poly.b;
            if (d - planeD > margin) return true;
        }
        return false;
    }
};

TEST(HiddenLinePass, OracleOfSampledVisibility) {
    Policy pol;
  for (unsigned seed : {21u, 5u, 1u, 3u}) {
    SCOPED_TRACE(seed);
    Scene s(pol);
    Wall(s);                                                                           // upright wall
    AddPoly(s, {{2500, 1500, 1200}, {3800, 1500, 1200}, {3800, 2500, 2400}, {2500, 2500, 2400}});  // slope
    AddPoly(s, {{1500, 2200, 500}, {3000, 2200, 500}, {2300, 2200, 1700}});           // triangle behind
    const int polys = 3;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> H(200, 4200), Z(200, 2800), D(0, 3500);
    std::vector<Line> originals;
    for (int i = 0; i < 150; ++i) {
        Line l{int16_t(H(rng)), int16_t(D(rng)), int16_t(Z(rng)), 0, 0, 0, 1};
        if (i % 3 == 0) {  // level and upright lines too
            l.h2 = int16_t(H(rng)), l.d2 = int16_t(D(rng)), l.z2 = l.z1;
        } else if (i % 3 == 1) {
            l.h2 = l.h1, l.d2 = int16_t(D(rng)), l.z2 = int16_t(Z(rng));
        } else {
            l.h2 = int16_t(H(rng)), l.d2 = int16_t(D(rng)), l.z2 = int16_t(Z(rng));
        }
        originals.push_back(l);
        s.AppendLine(l);
    }
    ASSERT_TRUE(HiddenLinePass(s));
    Oracle o{s, polys};
    auto at = [](const Line& l, double t) {
        return std::array<double, 3>{l.h1 + t * (l.h2 - l.h1), l.d1 + t * (l.d2 - l.d1), l.z1 + t * (l.z2 - l.z1)};
    };
    auto len = [](const Line& l) { return std::hypot(double(l.h2 - l.h1), double(l.z2 - l.z1)); };
    // Stable: the same answer 20 units either way along the line.
    auto stable = [&](const Line& l, double t, bool& hidden) {
        const double L = len(l), dt = L > 0 ? 20 / L : 0;
        auto q = at(l, t);
        hidden = o.Hidden(q[0], q[1], q[2]);
        for (double u : {t - dt, t, t + dt}) {
            if (u < 0 || u > 1) continue;
            auto r = at(l, u);
            if (o.Hidden(r[0], r[1], r[2]) != hidden || !o.Clear(r[0], r[1], r[2])) return false;
        }
        return true;
    };
    int checked = 0;
    for (int i = 1; i < s.lineNext; ++i) {
        const Line& l = s.lines[i];
        if (l.kind == 0) continue;
        const double L = len(l);
        for (double step = 0; step <= L; step += 1) {
            bool hidden;
            if (stable(l, L > 0 ? step / L : 0, hidden)) {
                EXPECT_FALSE(hidden) << "line " << i << " at " << step << ": " << l.h1 << "," << l.d1 << "," << l.z1 << " - " << l.h2 << "," << l.d2 << "," << l.z2 << (i <= 150 ? " orig " : "") << (i <= 150 ? originals[i - 1].h1 : 0) << "," << (i <= 150 ? originals[i - 1].h2 : 0);
                ++checked;
                if (hidden) break;
            }
        }
    }
    // Every stably visible sample of an original line lies on an emitted line.
    auto covered = [&](double h, double z) {
        for (int i = 1; i < s.lineNext; ++i) {
            const Line& l = s.lines[i];
            if (l.kind == 0) continue;
            const double dh = l.h2 - l.h1, dz = l.z2 - l.z1, L2 = dh * dh + dz * dz;
            double t = L2 > 0 ? ((h - l.h1) * dh + (z - l.z1) * dz) / L2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(l.h1 + t * dh - h, l.z1 + t * dz - z) <= 2) return true;
        }
        return false;
    };
    int visible = 0;
    for (const Line& l : originals) {
        const double L = len(l);
        if (L < 30) continue;
        for (double step = 0; step <= L; step += 5) {
            bool hidden;
            if (!stable(l, step / L, hidden) || hidden) continue;
            auto q = at(l, step / L);
            ++visible;
            EXPECT_TRUE(covered(q[0], q[2])) << l.h1 << "," << l.z1 << "-" << l.h2 << "," << l.z2 << " at " << step << " d " << l.d1 << " " << l.d2;
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(visible, 5000);
  }
}

}  // namespace
}  // namespace shared::hidden_line
