/*
 * Runs the roof detail emitters on small hand-made roofs and compares the output with coordinates
 * worked out by hand. A test fills a RoofWork, which holds the polygon pool, ties a RoofDetailRun
 * to it for collecting line segments, sets the run's flags and inputs, and then calls the emitter.
 * Segments and polygon corners are both read from index 1. Z grows downward: ridge and hip tiles
 * have smaller z than the roof line, fascia and verge bands larger. The slope, angle and edge
 * inset helpers are checked directly.
 */
#include "design/elevation/roof_detail.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace design::elevation;
using Seg = std::array<int16_t, 7>;
using V3 = std::array<int16_t, 3>;

// Corner slot 0 is not used, so the loop runs from 1 up to and including count[p]; a polygon with
// count 0 gives an empty list.
std::vector<V3> Quad(const RoofWork& w, int p) {
    std::vector<V3> v;
    for (int i = 1; i <= w.count[p]; ++i) v.push_back({w.verts[p][i][0], w.verts[p][i][1], w.verts[p][i][2]});
    return v;
}

TEST(ElevationRoofDetail, EmittersRoundHalfToEvenAndOrderByX) {
    RoofWork w;
    w.polyNext = 7;
    RoofDetailRun run(w);
    // 500 is greater than 200, so the two ends are stored swapped. In the next call 12.5 goes to
    // 12, 13.5 to 14 and -2.5 to -2, where rounding halves away from zero would give 13, 14 and
    // -3.
    RoofSegAppend(run, {500, 100, 4000}, {200, 300, 3000}, 5);
    RoofSegAppend(run, {12.5, 13.5, -2.5}, {12.5, 0, 0}, 1);
    EXPECT_EQ(run.segs[1], (Seg{200, 300, 3000, 500, 100, 4000, 5}));
    EXPECT_EQ(run.segs[2], (Seg{12, 14, -2, 12, 0, 0, 1}));  // equal x keeps the order
    RoofQuadAppend(run, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    RoofQuadAppend(run, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    EXPECT_EQ(w.count[7], 4);
    EXPECT_EQ(w.number[8], 8);
    EXPECT_EQ(w.polyNext, 9);
    // The list stops at 1499; the pool at polygon 200.
    while (run.segNext() < 1500) RoofSegAppend(run, {0, 0, 0}, {1, 1, 1}, 1);
    // With segNext at 1500 the append is dropped and the counter stays put.
    RoofSegAppend(run, {0, 0, 0}, {1, 1, 1}, 1);
    EXPECT_EQ(run.segNext(), 1500);
    w.polyNext = 201;
    RoofQuadAppend(run, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    EXPECT_EQ(w.polyNext, 201);
}

TEST(ElevationRoofDetail, FasciaLevelAndReversed) {
    for (bool reversed : {false, true}) {
        RoofWork w;
        w.polyNext = 3;
        RoofDetailRun run(w);
        const P3 a{1000, 2000, 5000}, b{3000, 2000, 5000};
        // Swapping the ends leaves the two long lines as they are, since segments are stored by x.
        // The uprights have equal x at both ends and come out in call order, so they trade places,
        // and the polygon starts from whichever end was passed first.
        if (reversed) HanaDetail(run, b, a);
        else HanaDetail(run, a, b);
        ASSERT_EQ(run.segNext(), 5);
        EXPECT_EQ(run.segs[1], (Seg{1010, 2000, 5010, 2990, 2000, 5010, 1}));
        EXPECT_EQ(run.segs[2], (Seg{1010, 2000, 5040, 2990, 2000, 5040, 1}));
        EXPECT_EQ(run.segs[reversed ? 4 : 3], (Seg{1010, 2000, 5000, 1010, 2000, 5040, 1}));
        EXPECT_EQ(run.segs[reversed ? 3 : 4], (Seg{2990, 2000, 5000, 2990, 2000, 5040, 1}));
        const auto q = Quad(w, 3);
        ASSERT_EQ(q.size(), 4u);
        // The cast is required: a conditional int inside braces would be a narrowing conversion to
        // int16_t.
        EXPECT_EQ(q[0], (V3{int16_t(reversed ? 2990 : 1010), 2000, 5000}));
        EXPECT_EQ(q[2], (V3{int16_t(reversed ? 1010 : 2990), 2000, 5040}));
    }
    // A diagonal eave: the ends set in by 6 and 8.
    RoofWork w;
    RoofDetailRun run(w);
    // The run of 600 by 800 is 1000 long, so an inset of 10 along it gives 10 * 0.6 = 6 in x and
    // 10 * 0.8 = 8 in y.
    HanaDetail(run, {1000, 1000, 5000}, {1600, 1800, 5000});
    EXPECT_EQ(run.segs[1][0], 1006);
    EXPECT_EQ(run.segs[1][1], 1008);
}

TEST(ElevationRoofDetail, RidgeWithAndWithoutTiles) {
    // The work lives on the heap so that it can be handed back with the polygons the run wrote
    // into it; the segments are copied out because the run ends with the lambda.
    auto ridge = [](int nosi, int many, P3 a, P3 b) {
        auto w = std::make_unique<RoofWork>();
        RoofDetailRun run(*w);
        run.nosiFlag = nosi;
        run.roofLevelMany = many;
        MuneDetail(run, a, b);
        return std::make_pair(std::move(w), run.segs);
    };
    const P3 a{1000, 3000, 4000}, b{5000, 3000, 4000};
    {
        auto [w, s] = ridge(0, 0, a, b);
        // Slot 0, two bands, five courses, two uprights and two code-2 end lines. This is an
        // ASSERT because the checks below index up to 11.
        ASSERT_EQ(s.size(), 1u + 2 + 5 + 2 + 2);
        EXPECT_EQ(s[1], (Seg{1000, 3000, 3990, 5000, 3000, 3990, 1}));
        EXPECT_EQ(s[2], (Seg{1000, 3000, 3980, 5000, 3000, 3980, 1}));
        EXPECT_EQ(s[3], (Seg{1040, 3000, 3930, 4960, 3000, 3930, 1}));
        EXPECT_EQ(s[7], (Seg{1040, 3000, 3890, 4960, 3000, 3890, 1}));
        EXPECT_EQ(s[8], (Seg{1040, 3000, 3980, 1040, 3000, 3890, 1}));
        EXPECT_EQ(s[10], (Seg{1010, 3000, 3870, 1040, 3000, 3870, 2}));
        EXPECT_EQ(s[11], (Seg{4960, 3000, 3870, 4990, 3000, 3870, 2}));
        // An end piece stands across the ridge, 40 in from the end (1000 + 40) and 40 to either
        // side of y 3000.
        EXPECT_EQ(Quad(*w, 1), (std::vector<V3>{{1040, 2960, 4000}, {1040, 2960, 3980}, {1040, 3040, 3980}, {1040, 3040, 4000}}));
        EXPECT_EQ(Quad(*w, 2), (std::vector<V3>{{4960, 2960, 4000}, {4960, 2960, 3980}, {4960, 3040, 3980}, {4960, 3040, 4000}}));
        EXPECT_EQ(Quad(*w, 3), (std::vector<V3>{{1000, 3000, 4020}, {5000, 3000, 4020}, {5000, 3000, 3950}, {1000, 3000, 3950}}));
    }
    {
        // With roofLevelMany set the courses start 20 in from the ends instead of 40 and sit 20
        // lower (3950, not 3930). Two segments fewer are drawn, and one polygon is made instead of
        // three.
        auto [w, s] = ridge(0, 1, a, b);
        ASSERT_EQ(s.size(), 1u + 2 + 5 + 2);
        EXPECT_EQ(s[3], (Seg{1020, 3000, 3950, 4980, 3000, 3950, 1}));
        EXPECT_EQ(s[7][2], 3910);
        EXPECT_EQ(w->polyNext, 2);
        EXPECT_EQ(Quad(*w, 1)[2][2], 3970);
    }
    {
        // With nosiFlag set only the two bands and one polygon remain.
        auto [w, s] = ridge(1, 0, a, b);
        EXPECT_EQ(s.size(), 3u);
        EXPECT_EQ(w->polyNext, 2);
    }
    {
        // Along y: both end pieces span x 1960-2040 (the first built like the second).
        auto [w, s] = ridge(0, 0, {2000, 1000, 4000}, {2000, 4000, 4000});
        EXPECT_EQ(Quad(*w, 1), (std::vector<V3>{{1960, 1040, 4000}, {1960, 1040, 3980}, {2040, 1040, 3980}, {2040, 1040, 4000}}));
        EXPECT_EQ(Quad(*w, 2), (std::vector<V3>{{1960, 3960, 4000}, {1960, 3960, 3980}, {2040, 3960, 3980}, {2040, 3960, 4000}}));
        EXPECT_EQ(s[11], (Seg{2000, 3960, 3870, 2000, 3930, 3870, 2}));
    }
}

TEST(ElevationRoofDetail, HipTilesEndLineAndSlopeOffset) {
    // The hip runs 1414.2 in plan and 2449.5 along the slope. A distance of 40 square to it
    // measures 40 * 2449.5 / 1414.2 = 69.28 straight up (r), while its vertical part is 40 *
    // 1414.2 / 2449.5 = 23.09 (oz).
    const SlopeOff o = SlopeOffset(40, 1000, 1000, 2000);
    EXPECT_NEAR(o.r, 69.28, 0.01);
    EXPECT_NEAR(o.oz, 40 * std::sqrt(2e6) / std::sqrt(6e6), 1e-9);
    RoofWork w;
    RoofDetailRun run(w);
    SumiDetail(run, {1000, 1000, 3000}, {2000, 2000, 5000});
    // Bands, five courses, the end edge, then the code-3 end line.
    ASSERT_EQ(run.segNext(), 1 + 2 + 5 + 1 + 1);
    // First course: from end 1 raised by r (3000 - 69.3 - 20) to the pulled
    // back end 2 (1979.6, 1979.6, 4959.2) offset square to the hip.
    EXPECT_EQ(run.segs[3][0], 1000);
    EXPECT_EQ(run.segs[3][2], 2911);
    // The offset leans 40 * 2000 / 2449.5 = 32.66 sideways in plan, and the 45 degree hip puts
    // 23.09 of that on x. End 2 therefore lands at 1979.59 + 23.09, rounded to 2003, and at z
    // 4959.18 - 23.09 - 20, rounded to 4916.
    const double ox = 40 / std::sqrt(6e6) * 1000 * 2000 / std::sqrt(2e6), oz = 40 * std::sqrt(2e6) / std::sqrt(6e6);
    EXPECT_EQ(run.segs[3][3], int16_t(std::lround(1979.59 + ox)));
    EXPECT_EQ(run.segs[3][5], int16_t(std::lround(4959.18 - oz - 20)));
    EXPECT_EQ(run.segs[9][6], 3);
    EXPECT_EQ(w.count[1], 4);
    // The Q point 0.6 d up the hip: (1987.8, 1987.8, 4975.5), offset 160 square.
    const double ox160 = ox * 4;
    EXPECT_EQ(run.segs[9][0], int16_t(std::lround(1979.59 + ox160)));
    EXPECT_EQ(run.segs[9][3], int16_t(std::lround(1987.75 + ox160)));
    // No tiles: bands only. Many level lines: no code-3 line.
    RoofWork w2;
    RoofDetailRun none(w2);
    none.nosiFlag = 1;
    SumiDetail(none, {1000, 1000, 3000}, {2000, 2000, 5000});
    EXPECT_EQ(none.segNext(), 3);
    RoofWork w3;
    RoofDetailRun many(w3);
    many.roofLevelMany = 1;
    SumiDetail(many, {1000, 1000, 3000}, {2000, 2000, 5000});
    EXPECT_EQ(many.segNext(), 1 + 2 + 5 + 1);
}

RoofWork Square(bool reversed) {
    RoofWork w;
    const V3 v[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    // Reversing keeps corner 0 first and visits 0, 3, 2, 1, so only the winding changes.
    for (int i = 0; i < 4; ++i) w.verts[1][i + 1] = v[reversed ? (4 - i) % 4 : i];
    w.count[1] = 4;
    return w;
}

TEST(ElevationRoofDetail, EdgeInsetAndAngle) {
    // Arguments are dx, dy and the result runs from 0 up to a full turn, with 3.14159 as the half
    // turn; the exact comparisons depend on that short value. A zero vector gets the same angle as
    // one pointing straight down in y.
    EXPECT_EQ(EdgeAngle(0, 5), 1.570795);
    EXPECT_EQ(EdgeAngle(0, -5), 4.712385);
    EXPECT_EQ(EdgeAngle(0, 0), 4.712385);
    EXPECT_NEAR(EdgeAngle(1, -1), 6.28318 - 0.785398, 1e-6);
    for (bool rev : {false, true}) {
        const RoofWork w = Square(rev);
        float x1 = 0, y1 = 0, x2 = 100, y2 = 0;
        // The line must move into the face whichever way the corners wind, so y becomes 10 for
        // both squares.
        EdgeInset(w, 1, x1, y1, x2, y2, 10);
        EXPECT_NEAR(x1, 0, 0.001) << rev;
        EXPECT_NEAR(y1, 10, 0.001) << rev;
        EXPECT_NEAR(x2, 100, 0.001) << rev;
        EXPECT_NEAR(y2, 10, 0.001) << rev;
        float a = 100, b = 0, c = 0, d = 0;  // reversed line keeps its direction
        EdgeInset(w, 1, a, b, c, d, 10);
        EXPECT_NEAR(a, 100, 0.001);
        EXPECT_NEAR(b, 10, 0.001);
        // The closing edge counts either way.
        float e = 0, f = 100, g = 0, h = 0;
        // This side joins corners 4 and 1 in the forward square; in the reversed one the y = 0
        // side above does, so both windings exercise the wraparound.
        EdgeInset(w, 1, e, f, g, h, 10);
        EXPECT_NEAR(e, 10, 0.001);
        EXPECT_NEAR(g, 10, 0.001);
        // A diagonal, a line whose end is no vertex, a face of two vertices: unchanged.
        float p = 0, q = 0, r = 100, s = 100;
        EdgeInset(w, 1, p, q, r, s, 10);
        EXPECT_EQ(p, 0);
        EXPECT_EQ(s, 100);
        float t = 0, u = 0, v = 50, z = 0;
        EdgeInset(w, 1, t, u, v, z, 10);
        EXPECT_EQ(u, 0);
    }
    RoofWork two = Square(false);
    // The line still joins corners 1 and 2, so only the corner count can stop the inset.
    two.count[1] = 2;
    float x1 = 0, y1 = 0, x2 = 100, y2 = 0;
    EdgeInset(two, 1, x1, y1, x2, y2, 10);
    EXPECT_EQ(y1, 0);
}

TEST(ElevationRoofDetail, VergeBandsAndTheFaceUnderIt) {
    {
        RoofWork w;
        RoofDetailRun run(w);
        // At 45 degrees the first band is 20 square to the slope: 20 * 1.414 = 28 straight down at
        // end 1, but 14 in x and 14 in z at end 2. The second band is 40 beyond it and ends square
        // to the point where the first band's lower line crosses z 5000, at x 972, which gives 943
        // and 5028.
        HafuDetail(run, {0, 0, 4000}, {1000, 0, 5000});
        ASSERT_EQ(run.segNext(), 7);
        EXPECT_EQ(run.segs[1], (Seg{0, 0, 4028, 986, 0, 5014, 1}));
        EXPECT_EQ(run.segs[2], (Seg{0, 0, 4028, 0, 0, 4000, 1}));
        EXPECT_EQ(run.segs[3], (Seg{986, 0, 5014, 1000, 0, 5000, 1}));
        EXPECT_EQ(run.segs[4], (Seg{0, 0, 4085, 943, 0, 5028, 1}));
        EXPECT_EQ(run.segs[5], (Seg{0, 0, 4085, 0, 0, 4028, 1}));
        EXPECT_EQ(run.segs[6], (Seg{943, 0, 5028, 972, 0, 5000, 1}));
        EXPECT_EQ(Quad(w, 1), (std::vector<V3>{{0, 0, 4000}, {1000, 0, 5000}, {1000, 0, 5028}, {0, 0, 4085}}));
    }
    // Face (0,0)-(2000,0)-(2000,1000)-(0,1000), verge along x = 0, eave along y = 0.
    RoofWork w;
    const V3 v[4] = {{0, 0, 5000}, {2000, 0, 5000}, {2000, 1000, 4000}, {0, 1000, 4000}};
    for (int i = 0; i < 4; ++i) w.verts[1][i + 1] = v[i];
    w.count[1] = 4;
    w.number[1] = 1;
    w.polyNext = 2;
    RoofPlanCopy roof;
    roof.lines.assign(4, {});
    roof.lines[1] = {0, 0, 0, 5000, 0, 1000, 4000, 2, 3000, 0, 0};
    roof.lines[2] = {0, 0, 0, 5000, 2000, 0, 5000, 1, 0, 0, 0};
    roof.lines[3] = {0, 0, 1000, 4000, 2000, 1000, 4000, 3, 0, 0, 0};
    roof.lineNext = 4;
    std::vector<int16_t> face{0, 1, 1, 1}, kind{0, 2, 1, 3};
    RoofDetailRun run(w);
    run.module = 1920;
    run.roof = &roof;
    run.lineFace = &face;
    run.lineKind = &kind;
    run.curLine = 1;
    HafuDetail(run, {0, 0, 5000}, {0, 1000, 4000});
    ASSERT_EQ(w.polyNext, 4);
    EXPECT_EQ(w.count[3], 3);
    // The verge moves 150 into the face, to x 150. End 1 also moves 150 away from the eave, and as
    // the roof falls 1000 over 1000 its z rises from 5000 to 4850. The third corner lies straight
    // below end 2 at that level, closing an upright triangle.
    EXPECT_EQ(Quad(w, 3), (std::vector<V3>{{150, 150, 4850}, {150, 1000, 4000}, {150, 1000, 4850}}));
    // Field 8 under 10: no inset, nothing moves but the eave's pull at end 1.
    roof.lines[1][8] = 9;
    RoofWork w2 = w;
    // The copy already holds polygons 2 and 3 from the first run; setting polyNext back makes this
    // run write over them.
    w2.polyNext = 2;
    RoofDetailRun r2(w2);
    r2.module = 1920, r2.roof = &roof, r2.lineFace = &face, r2.lineKind = &kind, r2.curLine = 1;
    HafuDetail(r2, {0, 0, 5000}, {0, 1000, 4000});
    EXPECT_EQ(Quad(w2, 3), (std::vector<V3>{{0, 0, 5000}, {0, 1000, 4000}, {0, 1000, 5000}}));

    // A hip at the verge's higher end 1: a quad down to the hip's far end.
    RoofPlanCopy hip;
    hip.lines.assign(3, {});
    hip.lines[1] = {0, 0, 0, 4000, 0, 1000, 5000, 2, 0, 0, 0};
    hip.lines[2] = {0, 0, 0, 4000, 500, 300, 5000, 4, 0, 0, 0};
    hip.lineNext = 3;
    std::vector<int16_t> hf{0, 2, 2}, hk{0, 2, 4};
    RoofWork w3;
    w3.polyNext = 2;
    RoofDetailRun r3(w3);
    r3.roof = &hip, r3.lineFace = &hf, r3.lineKind = &hk, r3.curLine = 1;
    HafuDetail(r3, {0, 0, 4000}, {0, 1000, 5000});
    // The far corners take y 300 and z 5000 from the hip's far end, but its x of 500 is dropped,
    // so the quad stays in the verge's own plane at x 0.
    EXPECT_EQ(Quad(w3, 3), (std::vector<V3>{{0, 0, 4000}, {0, 1000, 5000}, {0, 300, 5000}, {0, 300, 4000}}));
}

}  // namespace
