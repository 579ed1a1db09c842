// The wall bands: outlines of lone, joined and abutting walls, the clipping of
// outline lines at reinforced-concrete columns, and the cutting of the
// columns' own outlines where walls end in them.
#include "shared/wall_bands/wall_bands.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace shared::wall_bands {
namespace {

// 105 mm walls on a 1820 mm module: HalfWallUnits 48 / 1820 x 105.
const double Hwu = 48.0 / 1820 * 105;
const Policy P;

std::vector<Seg> Outline(const std::vector<Wall>& walls, const std::vector<Column>& cols = {}) {
    BandFloor f;
    f.walls = walls;
    f.columns = cols;
    std::vector<Seg> out;
    OutlineWalls(f, Hwu, P, [&](const Seg& s) { out.push_back(s); });
    return out;
}

// A segment in either direction.
bool Has(const std::vector<Seg>& v, Seg s) {
    const Seg r{s.x2, s.y2, s.x1, s.y1};
    return std::find(v.begin(), v.end(), s) != v.end() || std::find(v.begin(), v.end(), r) != v.end();
}

TEST(WallBands, LoneWallIsABox) {
    const auto s = Outline({{0, 0, 1000, 0, 1}});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(Has(s, {-28, -28, -28, 28}));
    EXPECT_TRUE(Has(s, {1028, -28, 1028, 28}));
    EXPECT_TRUE(Has(s, {-28, -28, 1028, -28}));
    EXPECT_TRUE(Has(s, {-28, 28, 1028, 28}));
    // A zero-length wall has no sides.
    EXPECT_TRUE(Outline({{5, 5, 5, 5, 1}}).empty());
}

TEST(WallBands, LCornerJoinsWithoutCaps) {
    const auto s = Outline({{0, 0, 1000, 0, 1}, {0, 0, 0, 1000, 2}});
    ASSERT_EQ(s.size(), 6u);  // two free caps, four sides
    EXPECT_TRUE(Has(s, {28, 28, 1028, 28}));
    EXPECT_TRUE(Has(s, {-28, -28, 1028, -28}));
    EXPECT_TRUE(Has(s, {-28, -28, -28, 1028}));
    EXPECT_TRUE(Has(s, {28, 28, 28, 1028}));
    EXPECT_TRUE(Has(s, {1028, -28, 1028, 28}));
    EXPECT_TRUE(Has(s, {-28, 1028, 28, 1028}));
}

TEST(WallBands, TeeAndCrossMeetAtTheirNeighbours) {
    // T: three walls leave (0, 0) to +x, -x and +y.
    const auto t = Outline({{0, 0, 1000, 0, 1}, {0, 0, -1000, 0, 2}, {0, 0, 0, 1000, 3}});
    EXPECT_TRUE(Has(t, {28, 28, 1028, 28}));
    EXPECT_TRUE(Has(t, {-28, 28, -1028, 28}));
    EXPECT_TRUE(Has(t, {-28, 28, -28, 1028}));
    EXPECT_TRUE(Has(t, {28, 28, 28, 1028}));
    // The far side of the bar runs through: each half reaches (0, -28) from its own end.
    EXPECT_TRUE(Has(t, {1028, -28, 0, -28}) || Has(t, {1028, -28, -28, -28}) || Has(t, {1028, -28, 28, -28}));
    EXPECT_EQ(t.size(), 3u + 6u);  // three free caps, two sides each
    // Cross: every side ends at a corner of the crossing square.
    const auto c = Outline({{0, 0, 1000, 0, 1}, {0, 0, -1000, 0, 2}, {0, 0, 0, 1000, 3}, {0, 0, 0, -1000, 4}});
    EXPECT_EQ(c.size(), 4u + 8u);
    for (const Seg& s : {Seg{28, 28, 1028, 28}, Seg{28, -28, 1028, -28}, Seg{-28, 28, -1028, 28},
                         Seg{-28, -28, -1028, -28}, Seg{28, 28, 28, 1028}, Seg{-28, 28, -28, 1028},
                         Seg{28, -28, 28, -1028}, Seg{-28, -28, -28, -1028}})
        EXPECT_TRUE(Has(c, s)) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
}

TEST(WallBands, WallEndingOnAnotherSideIsFree) {
    const auto s = Outline({{-1000, 0, 1000, 0, 1}, {0, 0, 0, 1000, 2}});
    // The second wall starts on the first one's axis without sharing an end: capped.
    EXPECT_TRUE(Has(s, {-28, -28, 28, -28}));
    EXPECT_EQ(s.size(), 8u);
}

TEST(WallBands, ObliqueWallWithAJointStraightAboveItsPerpendicularPoint) {
    // Two oblique walls in a V: the joint solver and the side test run on
    // oblique axes without dividing by zero.
    const auto s = Outline({{0, 0, 1000, 1000, 1}, {0, 0, 1000, -1000, 2}});
    EXPECT_EQ(s.size(), 6u);
}

TEST(WallBands, EveryWallOfAJunctionIsSeen) {
    // Twelve walls leave one point (more than a ten-wall junction list held):
    // each gets its cap and both sides, the sides ending where they meet
    // their neighbours'.
    std::vector<Wall> walls;
    const int16_t ends[12][2] = {{1000, 0}, {866, 500}, {500, 866}, {0, 1000}, {-500, 866}, {-866, 500},
                                 {-1000, 0}, {-866, -500}, {-500, -866}, {0, -1000}, {500, -866}, {866, -500}};
    for (int i = 0; i < 12; ++i) walls.push_back({0, 0, ends[i][0], ends[i][1], int16_t(i + 1)});
    const auto s = Outline(walls);
    EXPECT_EQ(s.size(), 36u);
    // The two sides of the wall along +x start near the axis, between its neighbours.
    int nearCentre = 0;
    for (const Seg& g : s)
        if (std::abs(g.x1) < 120 && std::abs(g.y1) < 120) ++nearCentre;
    EXPECT_EQ(nearCentre, 24);
}

TEST(WallBands, ClippingAtColumns) {
    const Column square{921, -79, 1079, 79, 16}, round{1000, 0, 79, 0, 17};
    struct Case {
        Seg in;
        Column col;
        bool kept;
        Seg out;
    } cases[] = {
        {{0, 28, 1000, 28}, square, true, {0, 28, 921, 28}},
        {{0, 28, 1000, 28}, round, true, {0, 28, 926, 28}},
        {{900, 28, 1100, 28}, square, true, {900, 28, 1100, 28}},  // both ends outside: whole
        {{950, 28, 1050, 28}, square, false, {0, 0, 0, 0}},        // both inside: deleted
        {{1000, 28, 0, 28}, square, true, {921, 28, 0, 28}},       // the start inside
        {{926, 28, 0, 28}, square, true, {926, 28, 0, 28}},        // the edge within 10 of the end
        {{1000, 28, 1000, 500}, round, true, {1000, 79, 1000, 500}},
    };
    for (const Case& c : cases) {
        Seg s = c.in;
        EXPECT_EQ(ClipAtColumns(s, {c.col}, P), c.kept) << c.in.x1;
        EXPECT_EQ(s, c.out) << c.in.x1 << " -> " << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
    }
    // A tangent line does not take the root of a negative number.
    Seg t{1000, 79, 1000, 500};
    EXPECT_TRUE(ClipAtColumns(t, {Column{1079, 0, 79, 0, 17}}, P));
    // A column size from its element: 300 mm on the 1820 module.
    const double hx = 300.0 / 1820 * 48;  // HasiraSize: the half size in canvas units
    const Column c = ColumnOf(16, 1000, 0, hx, hx);
    EXPECT_EQ(c.x1, 921);
    EXPECT_EQ(c.y2, 79);
    EXPECT_EQ(ColumnOf(17, 1000, 0, hx, hx).x2, 79);
}

TEST(WallBands, WallOutlinesStopAtAColumn) {
    // A wall ending in the middle of a square column: the sides stop at its
    // edge and the cap inside it is gone.
    const auto s = Outline({{0, 0, 1000, 0, 1}}, {{921, -79, 1079, 79, 16}});
    EXPECT_EQ(s.size(), 3u);
    EXPECT_TRUE(Has(s, {-28, 28, 921, 28}));
    EXPECT_TRUE(Has(s, {-28, -28, 921, -28}));
}

TEST(WallBands, RectColumnPieces) {
    const Column col{921, -79, 1079, 79, 16};
    const int16_t h = 28;
    // No walls: the four sides.
    EXPECT_EQ(RcRectPieces(col, {}, h, P).size(), 4u);
    // A wall ending at the centre from -x: the left side opens, five lines.
    const auto one = RcRectPieces(col, {{0, 0, 1000, 0, 1}}, h, P);
    ASSERT_EQ(one.size(), 5u);
    EXPECT_TRUE(Has(one, {921, -79, 921, -28}));
    EXPECT_TRUE(Has(one, {921, 28, 921, 79}));
    // A wall passing through without ending in it cuts nothing.
    EXPECT_EQ(RcRectPieces(col, {{0, 0, 3000, 0, 1}}, h, P), RcRectPieces(col, {}, h, P));
    // A wall of element 0 is not a wall.
    EXPECT_EQ(RcRectPieces(col, {{0, 0, 1000, 0, 0}}, h, P).size(), 4u);
    // A wall whose sides cross the left side once: that side is trimmed,
    // keeping its longer part.
    const auto trim = RcRectPieces(col, {{0, -79, 950, -79, 1}}, h, P);
    EXPECT_EQ(trim.size(), 4u);
    EXPECT_TRUE(Has(trim, {921, -51, 921, 79}));
    // Two walls from opposite sides: six pieces.
    EXPECT_EQ(RcRectPieces(col, {{0, 0, 1000, 0, 1}, {2000, 0, 1000, 0, 2}}, h, P).size(), 6u);
}

TEST(WallBands, RoundColumnArcs) {
    const int16_t h = 28;
    const double pi = P.pi;
    // Whole circle without walls.
    auto a = RcCircleArcs(1000, 0, 79, {}, h, P);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_DOUBLE_EQ(a[0].second, 2 * pi);
    // A wall from the +x side: the cut runs through angle 0, one arc remains
    // on the -x side.
    a = RcCircleArcs(1000, 0, 79, {{2000, 0, 1000, 0, 1}}, h, P);
    int live = 0;
    for (const auto& [s, e] : a)
        if (s != 0 || e != 0) {
            ++live;
            EXPECT_GT(s, 0.2);
            EXPECT_LT(s, pi / 2);
            EXPECT_GT(e, 3 * pi / 2);
            EXPECT_LT(e, 2 * pi - 0.2);
        }
    EXPECT_EQ(live, 1);
    // A wall from -x: one gap around angle pi.
    a = RcCircleArcs(1000, 0, 79, {{0, 0, 1000, 0, 1}}, h, P);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_LT(a[0].second, pi);
    EXPECT_GT(a[1].first, pi);
    // A 120 mm round column with a 105 mm wall from -x ending inside it: the
    // gap (about 122 degrees) is on the wall's side, not through angle 0.
    const int16_t r = static_cast<int16_t>(std::lround(10 * 120.0 / 1820 * 48));
    a = RcCircleArcs(1000, 0, r, {{0, 0, 975, 0, 1}}, h, P);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a[0].first, 0);
    EXPECT_GT(a[0].second, pi / 2);
    EXPECT_LT(a[0].second, pi);
    EXPECT_GT(a[1].first, pi);
    EXPECT_LT(a[1].first, 3 * pi / 2);
    EXPECT_DOUBLE_EQ(a[1].second, 2 * pi);
}

TEST(WallBands, ArcCutRules) {
    std::vector<std::pair<double, double>> arcs = {{0, 6}};
    ArcCut(arcs, 1, 1);  // empty interval: nothing
    EXPECT_EQ(arcs.size(), 1u);
    ArcCut(arcs, 1, 2);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0], std::make_pair(0.0, 1.0));
    EXPECT_EQ(arcs[1], std::make_pair(2.0, 6.0));
    // A fifth arc has its place: the list grows.
    ArcCut(arcs, 2.5, 3);
    ArcCut(arcs, 3.5, 4);
    ArcCut(arcs, 4.5, 5);
    EXPECT_EQ(arcs.size(), 5u);
    ArcCut(arcs, 0, 0.5);  // v inside: the arc's start moves
    EXPECT_EQ(arcs[0], std::make_pair(0.5, 1.0));
    ArcCut(arcs, 0.5, 1);  // the whole arc: deleted
    EXPECT_EQ(arcs[0], std::make_pair(0.0, 0.0));
}

}  // namespace
}  // namespace shared::wall_bands

namespace shared::wall_bands {
namespace {

std::vector<Seg> OutlineWith(const Policy& p, const std::vector<Wall>& walls) {
    BandFloor f;
    f.walls = walls;
    std::vector<Seg> out;
    OutlineWalls(f, Hwu, p, [&](const Seg& s) { out.push_back(s); });
    return out;
}

Policy DxfLike() {
    Policy p;
    p.single = true;
    p.roundCapOffset = false;
    p.sideSlope = 0.015;
    return p;
}

TEST(WallBands, DxfPolicyKeepsTheCapMoveUnrounded) {
    // Wall (0,0)-(1000,300), half width 28: the move (26.52, 7.96) is kept,
    // so the cap runs (-34.57, 18.86)-(-18.47, -34.78); rounded first to
    // (27, 8) it runs (-35.05, 18.82)-(-18.95, -34.82).
    const auto dxf = OutlineWith(DxfLike(), {{0, 0, 1000, 300, 1}});
    const auto paper = OutlineWith(P, {{0, 0, 1000, 300, 1}});
    ASSERT_EQ(dxf.size(), 4u);
    EXPECT_TRUE(Has(dxf, {-35, 19, -18, -35}));
    EXPECT_TRUE(Has(paper, {-35, 19, -19, -35}));
}

TEST(WallBands, DxfSlopeSideTestAgreesOnOrdinaryJunctions) {
    // Oblique T, L and V junctions: the slope test within 0.015 picks the same
    // second corner as the cross product.
    const std::vector<std::vector<Wall>> cases = {
        {{0, 0, 1000, 300, 1}, {0, 0, -1000, -300, 2}, {0, 0, -300, 1000, 3}},
        {{0, 0, 1000, 300, 1}, {0, 0, -300, 1000, 2}},
        {{0, 0, 1000, 1000, 1}, {0, 0, 1000, -1000, 2}},
        {{0, 0, 1000, 300, 1}, {1000, 300, 2000, 600, 2}},
    };
    Policy slope = P;
    slope.sideSlope = 0.015;
    for (const auto& c : cases) EXPECT_EQ(OutlineWith(slope, c), OutlineWith(P, c)) << c.size();
}

}  // namespace
// The footing policy's fields: a free end's cap handed on unrounded, the
// junctions limited to their first connections, and the points as lines.
TEST(WallBands, FootingPolicyLinesCapsAndConnections) {
    Policy fp;
    fp.capUnrounded = true;
    fp.singleAngles = true;
    fp.dedupRounded = true;
    fp.sideSlopeExact = true;
    fp.pairSkipVertical = true;
    fp.maxJoints = 11;
    BandFloor f;
    f.walls = {{0, 0, 300, 100, 1}};
    std::vector<std::pair<PtD, PtD>> lines;
    OutlineWallLines(f, 3, fp, [&](const PtD& a, const PtD& b) { lines.push_back({a, b}); });
    ASSERT_EQ(lines.size(), 4u);
    // The cap at the first end: offset points 30 across the axis at the end
    // moved back by the rounded extension (-28, -9), not rounded.
    EXPECT_NE(lines[0].first.x, std::round(lines[0].first.x));
    EXPECT_NEAR(std::hypot(lines[0].second.x - lines[0].first.x, lines[0].second.y - lines[0].first.y), 60, 1e-9);
    // The side lines start at the rounded cap points.
    EXPECT_EQ(lines[2].first.x, std::round(lines[0].first.x));
    // The plain sink rounds the same lines.
    std::vector<Seg> segs;
    OutlineWalls(f, 3, fp, [&](const Seg& s) { segs.push_back(s); });
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[0].x1, std::round(lines[0].first.x));
    // A cross of four walls with the junction held to two connections: each
    // end sees one neighbour only, and the sides still close.
    fp.maxConnections = 2;
    f.walls = {{0, 0, 500, 0, 1}, {0, 0, 0, 500, 1}, {0, 0, -500, 0, 1}, {0, 0, 0, -500, 1}};
    lines.clear();
    OutlineWallLines(f, 3, fp, [&](const PtD& a, const PtD& b) { lines.push_back({a, b}); });
    EXPECT_EQ(lines.size(), 12u);  // a far cap and two sides each
}

// The column cuts pass over walls far from the column before working out
// their outlines, and with the walls filed by place do not look at them at
// all: on walls ending in, crossing, grazing and missing the
// columns, thick and thin, plain and single precision, and walls reaching
// the ends of the 16-bit range (whose outline cannot be worked out), the
// pieces, the arcs and the failures agree with working out every wall.
TEST(WallBands, ColumnCutsPassOverFarWallsAsEveryWallGives) {
    testing_support::CaseRandom next{12345u};
    Policy single;
    single.single = true;
    struct Case {
        const char* what;
        int spread;   // how far the walls' ends lie from the column centres
        int16_t h;    // the half wall
        int edge;     // the centres' offset toward the end of the range
        const Policy* policy;
    };
    const Case cases[] = {
        {"near, plain", 300, 28, 0, &P},
        {"near, single", 300, 28, 0, &single},
        {"spread, thick", 3000, 120, 0, &P},
        {"spread, thin", 3000, 1, 0, &single},
        {"negative half wall", 600, -40, 0, &P},
        {"by the top of the range", 800, 60, 32400, &P},
        {"by the bottom of the range", 800, 60, -32400, &single},
        {"far from the top of the range", 3000, 60, 30500, &P},
    };
    // Each with the walls looked up by place too.
    const auto pieces = [&](const Column& c, const std::vector<Wall>& w, int16_t h, const Policy& p, bool all,
                            const WallIndex* near = nullptr) {
        try {
            return std::make_pair(RcRectPieces(c, w, h, p, all, near), 0);
        } catch (const base::RunError& e) {
            return std::make_pair(std::vector<Seg>{}, e.number());
        }
    };
    const auto arcs = [&](const Column& c, const std::vector<Wall>& w, int16_t h, const Policy& p, bool all,
                          const WallIndex* near = nullptr) {
        try {
            return std::make_pair(RcCircleArcs(c.x1, c.y1, c.x2, w, h, p, all, near), 0);
        } catch (const base::RunError& e) {
            return std::make_pair(std::vector<std::pair<double, double>>{}, e.number());
        }
    };
    int cut = 0, failed = 0;
    for (const Case& k : cases) {
        for (int round = 0; round < 40; ++round) {
            const int cx = k.edge + next(-200, 200), cy = k.edge + next(-200, 200);
            const int r = next(20, 120);
            const Column rect{int16_t(cx - r), int16_t(cy - r), int16_t(cx + next(10, 120)), int16_t(cy + r), 16};
            const Column round16{int16_t(cx), int16_t(cy), int16_t(r), 0, 17};
            std::vector<Wall> walls;
            for (int i = 0; i < 30; ++i) {
                const auto at = [&](int c) { return int16_t(std::clamp(c + next(-k.spread, k.spread), -32768, 32767)); };
                Wall w{at(cx), at(cy), at(cx), at(cy), int16_t(next(0, 5))};
                if (i % 3 == 0) w.ex = int16_t(cx + next(-r, r)), w.ey = int16_t(cy + next(-r, r));  // ends inside
                if (i % 5 == 1) w.ey = w.sy;                                                     // level
                if (i % 7 == 2) w.ex = w.sx;                                                     // upright
                walls.push_back(w);
            }
            const WallIndex index = WallIndex::Of(walls);
            const auto fastR = pieces(rect, walls, k.h, *k.policy, false);
            const auto allR = pieces(rect, walls, k.h, *k.policy, true);
            EXPECT_EQ(fastR, allR) << k.what << " round " << round;
            EXPECT_EQ(pieces(rect, walls, k.h, *k.policy, false, &index), allR) << k.what << " round " << round;
            const auto fastC = arcs(round16, walls, k.h, *k.policy, false);
            const auto allC = arcs(round16, walls, k.h, *k.policy, true);
            EXPECT_EQ(fastC, allC) << k.what << " round " << round;
            EXPECT_EQ(arcs(round16, walls, k.h, *k.policy, false, &index), allC) << k.what << " round " << round;
            cut += allR.first.size() != 4 || allC.first.size() != 1;
            failed += allR.second != 0 || allC.second != 0;
        }
    }
    // The cases do reach cuts and failures, so the comparison means something.
    EXPECT_GT(cut, 40);
    EXPECT_GT(failed, 0);
}

// The columns filed by place clip a segment as trying every column does:
// rectangles and circles (negative radii among them) crowded so that they
// overlap, segments with one end, both ends or neither inside, ends moved
// from column to column; and plans spread over the whole 16-bit range, where
// a round column's distance to a far end stops the run (the same error).
TEST(WallBands, ColumnsByPlaceClipAsEveryColumn) {
    testing_support::CaseRandom next{4242u};
    const auto clip = [](Seg s, const std::vector<Column>& c, const ColumnIndex* near) {
        try {
            const bool kept = ClipAtColumns(s, c, P, near);
            return std::make_tuple(kept, s.x1, s.y1, s.x2, s.y2, 0);
        } catch (const base::RunError& e) {
            return std::make_tuple(false, int16_t(0), int16_t(0), int16_t(0), int16_t(0), e.number());
        }
    };
    int moved = 0, deleted = 0, failed = 0;
    for (int round = 0; round < 60; ++round) {
        const int spread = round % 6 == 5 ? 32000 : 2000;
        std::vector<Column> columns;
        for (int k = 0; k < 25; ++k) {
            const int cx = next(-spread, spread), cy = next(-spread, spread), r = next(-20, 300);
            if (k % 3 == 0) columns.push_back({int16_t(cx), int16_t(cy), int16_t(r), 0, 17});
            else columns.push_back({int16_t(cx - r), int16_t(cy - next(0, 300)), int16_t(cx + next(0, 300)), int16_t(cy + r), 16});
        }
        const ColumnIndex index = ColumnIndex::Of(columns);
        for (int i = 0; i < 80; ++i) {
            const Column& a = columns[size_t(next(0, 24))];
            const Column& b = columns[size_t(next(0, 24))];
            const auto near = [&](const Column& c) { return int16_t(std::clamp(c.x1 + next(-300, 300), -32768, 32767)); };
            const auto nearY = [&](const Column& c) { return int16_t(std::clamp(c.y1 + next(-300, 300), -32768, 32767)); };
            const Seg s{near(a), nearY(a), i % 4 == 0 ? near(a) : near(b), i % 4 == 0 ? nearY(a) : nearY(b)};
            const auto every = clip(s, columns, nullptr);
            EXPECT_EQ(clip(s, columns, &index), every) << round << " " << i;
            failed += std::get<5>(every) != 0;
            deleted += !std::get<0>(every) && std::get<5>(every) == 0;
            moved += std::get<0>(every) && (std::get<1>(every) != s.x1 || std::get<2>(every) != s.y1 ||
                                            std::get<3>(every) != s.x2 || std::get<4>(every) != s.y2);
        }
    }
    EXPECT_GT(moved, 200);
    EXPECT_GT(deleted, 50);
    EXPECT_GT(failed, 10);
    // A floor of walls on a grid with columns at the crossings and between
    // them, outlined with the columns by place and with every column.
    BandFloor f;
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c < 8; ++c) {
            f.walls.push_back({int16_t(c * 300), int16_t(r * 300), int16_t((c + 1) * 300), int16_t(r * 300), int16_t(f.walls.size() + 1)});
            f.walls.push_back({int16_t(r * 300), int16_t(c * 300), int16_t(r * 300), int16_t((c + 1) * 300), int16_t(f.walls.size() + 1)});
        }
    for (int k = 0; k < 40; ++k) {
        const int16_t x = int16_t(150 * next(0, 16)), y = int16_t(150 * next(0, 16));
        f.columns.push_back(k % 2 ? ColumnOf(17, x, y, next(2, 9), 0) : ColumnOf(16, x, y, next(2, 9), next(2, 9)));
    }
    const Policy dxf = DxfLike();
    for (const Policy* p : {&P, &dxf}) {
        std::vector<Seg> byPlace, every;
        OutlineWalls(f, Hwu, *p, [&](const Seg& s) { byPlace.push_back(s); });
        OutlineWalls(f, Hwu, *p, [&](const Seg& s) { every.push_back(s); }, true);
        EXPECT_EQ(byPlace, every);
        EXPECT_GT(every.size(), 250u);
    }
}

// The walls of a junction looked up by the point give the lines that looking
// at every wall gives, in the same order: walls on a coarse grid meeting at
// corners, tees and crossings (more than a junction holds, for the footings'
// cap on connections), doubled walls, walls of no length, slanting walls,
// under both policies and both sinks.
TEST(WallBands, JunctionsByPointAgreeWithEveryWall) {
    testing_support::CaseRandom next{777u};
    Policy capped;
    capped.maxConnections = 3;
    capped.singleAngles = true;
    capped.dedupRounded = true;
    int joined = 0;
    for (int round = 0; round < 40; ++round) {
        BandFloor f;
        for (int i = 0; i < 60; ++i) {
            const int16_t x = int16_t(300 * next(0, 5)), y = int16_t(300 * next(0, 5));
            Wall w{x, y, x, y, int16_t(i + 1)};
            switch (next(0, 3)) {
            case 0: w.ex = int16_t(x + 300 * next(-1, 1)); break;
            case 1: w.ey = int16_t(y + 300 * next(-1, 1)); break;
            case 2: w.ex = int16_t(x + 300 * next(-1, 1)), w.ey = int16_t(y + 300 * next(-1, 1)); break;
            default: break;  // none
            }
            f.walls.push_back(w);
        }
        if (round % 4 == 0) f.columns.push_back({600, 600, 700, 700, 16});
        for (const Policy* p : {&P, static_cast<const Policy*>(&capped)}) {
            std::vector<Seg> byPoint, every;
            OutlineWalls(f, Hwu, *p, [&](const Seg& s) { byPoint.push_back(s); });
            OutlineWalls(f, Hwu, *p, [&](const Seg& s) { every.push_back(s); }, true);
            EXPECT_EQ(byPoint, every) << round;
            std::vector<std::pair<PtD, PtD>> linesByPoint, linesEvery;
            OutlineWallLines(f, 3, *p, [&](const PtD& a, const PtD& b) { linesByPoint.push_back({a, b}); });
            OutlineWallLines(f, 3, *p, [&](const PtD& a, const PtD& b) { linesEvery.push_back({a, b}); }, true);
            ASSERT_EQ(linesByPoint.size(), linesEvery.size()) << round;
            for (size_t i = 0; i < linesEvery.size(); ++i)
                EXPECT_TRUE(linesByPoint[i].first.x == linesEvery[i].first.x && linesByPoint[i].first.y == linesEvery[i].first.y &&
                            linesByPoint[i].second.x == linesEvery[i].second.x && linesByPoint[i].second.y == linesEvery[i].second.y)
                    << round << " " << i;
            joined += int(every.size());
        }
    }
    EXPECT_GT(joined, 1000);
}

}  // namespace shared::wall_bands
