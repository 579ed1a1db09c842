// The floor plan's element geometry: frame points, walls with their 和室
// side, sliding doors and their shutter boxes, hinged, folding and single
// sliding doors, windows, shutters, hanging walls, every column kind and the
// bay-window wall, as drawing operations in canvas units.
#include "design/output/plan/plan_geometry.h"

#include "base/run_error.h"

#include <gtest/gtest.h>

namespace design::plan {
namespace {

const double T = HalfWallUnits(1820, 105);  // 2.769...

PlanElem Elem(float x1, float y1, float x2, float y2, int kind, int f6 = 0, int f7 = 0, int f8 = 0) {
    PlanElem e;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    e.f = {0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), int16_t(f6), int16_t(f7),
           int16_t(f8), 0};
    return e;
}

PlanGeom Geom(int style = 1, int scale = 1) {
    PlanGeom g;
    g.t = T;
    g.wallStyle = int16_t(style);
    g.scaleChoice = int16_t(scale);
    return g;
}

PlanOps Ops(const PlanElem& e, const PlanGeom& g) {
    PlanOps ops;
    ElementOps(e, g, ops);
    return ops;
}

int Count(const PlanOps& ops, OpKind k) {
    int n = 0;
    for (const PlanOp& op : ops) n += op.kind == k;
    return n;
}

void ExpectPt(PtF p, double x, double y, double tol = 1e-3) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST(PlanGeometry, FrameAndHalfWall) {
    EXPECT_NEAR(T, 2.769, 1e-3);
    const PlanElem e = Elem(0, 0, 0, 960, 1);  // vertical, downwards in the plan
    const Frame fr = OpenFrame(e);
    EXPECT_DOUBLE_EQ(fr.c, 0);
    EXPECT_DOUBLE_EQ(fr.s, -1);
    EXPECT_DOUBLE_EQ(fr.L, 96);
    ExpectPt(FramePts(fr, {0, 0}, 10, 2), -2, 10);  // b > 0 on the right of travel on paper
    try {
        OpenFrame(Elem(5, 5, 5, 5, 2));
        FAIL();
    } catch (const base::RunError& err) {
        EXPECT_EQ(err.number(), 11);
    }
}

// ---- Walls ----

// The stud marks of a wall: the a of each mark's first corner + 0.7.
std::vector<double> Studs(const PlanOps& ops) {
    std::vector<double> p;
    for (const PlanOp& op : ops)
        if (op.kind == OpKind::Chain) p.push_back(op.pts[0].x + 0.7);
    return p;
}

TEST(PlanGeometry, WallLinesAndStuds) {
    struct Case {
        float len;
        int scale;
        std::vector<double> studs;
    } cases[] = {
        {960, 1, {24, 48, 72}},  // 72 is beyond L - 26 and still drawn
        {240, 1, {}},
        {245, 2, {24}},
        {960, 3, {}},  // 1/150: the four lines only
        {960, 4, {}},
    };
    for (const Case& c : cases) {
        const PlanOps ops = Ops(Elem(0, 0, c.len, 0, 1), Geom(1, c.scale));
        ASSERT_GE(ops.size(), 4u);
        EXPECT_EQ(Count(ops, OpKind::Line), 4);
        const std::vector<double> s = Studs(ops);
        ASSERT_EQ(s.size(), c.studs.size()) << c.len;
        for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], c.studs[i], 1e-4);
    }
    // Faces at +-t', finish lines 1.2 inside, each t' short of both ends.
    const PlanOps ops = Ops(Elem(0, 0, 960, 0, 1), Geom(1, 3));
    ExpectPt(ops[0].pts[0], T, -T);
    ExpectPt(ops[0].pts[1], 96 - T, -T);
    EXPECT_NEAR(ops[1].pts[0].y, -T + 1.2, 1e-5);
    EXPECT_NEAR(ops[2].pts[0].y, T, 1e-5);
    EXPECT_NEAR(ops[3].pts[0].y, T - 1.2, 1e-5);
}

RoomRec Room(int x1, int y1, int x2, int y2, int type, int code = 1, int x3 = 0, int y3 = 0) {
    return {0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(type), int16_t(x3), int16_t(y3),
            int16_t(code)};
}

// The finish lines' b (second and fourth line) of a standard wall.
std::pair<double, double> Finish(const PlanElem& e, const PlanGeom& g) {
    const PlanOps ops = Ops(e, g);
    const Frame fr = OpenFrame(e);
    const auto b = [&](PtF p) {  // across the wall, from the start point
        return (p.x - e.x1 / 10) * fr.s + (p.y - e.y1 / 10) * fr.c;
    };
    return {b(ops[1].pts[0]), b(ops[3].pts[0])};
}

TEST(PlanGeometry, WashitsuSideDeepensTheFinishLine) {
    PlanGeom g = Geom(1, 3);
    // A 和室 below the wall (larger y), a corridor above.
    g.rooms = {Room(0, 1000, 2000, 3000, 2), Room(0, -1000, 2000, 1000, 1)};
    const auto [bB, bA] = Finish(Elem(0, 1000, 960, 1000, 1), g);
    EXPECT_NEAR(bB, -T + 1.2, 1e-4);
    EXPECT_NEAR(bA, T - 0.8 * T, 1e-4);
    EXPECT_NEAR(0.8 * T, 2.215, 1e-3);
    // The same wall stored right to left keeps the deeper line on the 和室's face.
    const PlanElem rev = Elem(960, 1000, 0, 1000, 1);
    const auto [rB, rA] = Finish(rev, g);
    EXPECT_NEAR(rB, -T + 0.8 * T, 1e-4);  // b < 0 is the larger-y side now
    EXPECT_NEAR(rA, T - 1.2, 1e-4);
    // A vertical wall stored upwards with the 和室 on its left (smaller x).
    g.rooms = {Room(-2000, 0, 500, 2000, 2)};
    const PlanElem up = Elem(500, 960, 500, 0, 1);
    const auto [uB, uA] = Finish(up, g);
    const Frame fr = OpenFrame(up);  // upwards: b > 0 lies on the larger x
    EXPECT_GT(FramePts(fr, {500, 960}, 0, 1).x, 50);
    EXPECT_NEAR(uB, -T + 0.8 * T, 1e-4);
    EXPECT_NEAR(uA, T - 1.2, 1e-4);
    // 和室 on both sides.
    g.rooms = {Room(0, 1000, 2000, 3000, 2), Room(0, -1000, 2000, 1000, 2)};
    const auto [bB2, bA2] = Finish(Elem(0, 1000, 960, 1000, 1), g);
    EXPECT_NEAR(bB2, -0.2 * T, 1e-4);
    EXPECT_NEAR(bA2, 0.2 * T, 1e-4);
}

TEST(PlanGeometry, TriangularWashitsu) {
    const RoomRec tri = Room(1000, 5000, 9000, 5000, 2, 10001, 5000, 1000);  // apex up
    EXPECT_TRUE(RoomTriHit(tri, 5000, 4000));
    EXPECT_TRUE(RoomTriHit(tri, 5000, 5000));   // on the side AB
    EXPECT_FALSE(RoomTriHit(tri, 5000, 5100));  // beyond AB
    EXPECT_FALSE(RoomTriHit(tri, 1500, 2000));  // beside the slope
    EXPECT_FALSE(RoomTriHit(tri, 5000, 1000));  // the corner C itself
    const WashitsuFlags w = WashitsuSide(3000, 4000, 7000, 4000, {tri});
    EXPECT_TRUE(w.fa);
    EXPECT_TRUE(w.fb);
    const WashitsuFlags edge = WashitsuSide(1000, 5080, 9000, 5080, {tri});  // PB on AB
    EXPECT_FALSE(edge.fa);
    EXPECT_TRUE(edge.fb);
}

TEST(PlanGeometry, WallStylesAndPlainRectangle) {
    EXPECT_TRUE(Ops(Elem(0, 0, 960, 0, 1), Geom(2)).empty());
    const PlanOps fill = Ops(Elem(0, 0, 960, 0, 1), Geom(3));
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].kind, OpKind::Fill);
    ExpectPt(fill[0].pts[0], T, -T);
    ExpectPt(fill[0].pts[2], 96 - T, T);
    EXPECT_EQ(fill[0].dx, 960);
    const PlanOps plain = Ops(Elem(0, 0, 960, 0, 301), Geom(1));
    ASSERT_EQ(plain.size(), 1u);
    ExpectPt(plain[0].pts[0], -T, -T);
    ExpectPt(plain[0].pts[2], 96 + T, T);
}

// ---- Sliding doors and shutter boxes ----

TEST(PlanGeometry, SlidingDoorPanelsMarksAndFrames) {
    struct Case {
        int f6, marks, panels, lines;
    } cases[] = {{0, 1, 2, 2}, {13000, 2, 3, 4}, {4000, 3, 3, 2}, {1000, 0, 3, 2}, {5000, 4, 3, 2}, {23000, 2, 3, 4}};
    for (const Case& c : cases) {
        const PlanOps ops = Ops(Elem(0, 0, 1920, 0, 2, c.f6), Geom());
        EXPECT_EQ(Count(ops, OpKind::Line), c.marks + c.lines) << c.f6;
        EXPECT_EQ(Count(ops, OpKind::Chain), c.panels) << c.f6;
    }
    const PlanOps ops = Ops(Elem(0, 0, 1920, 0, 2, 0), Geom());
    ExpectPt(ops[0].pts[0], 96, -2 * T);  // the mark at L / 2
    ExpectPt(ops[1].pts[0], T, -1);
    ExpectPt(ops[1].pts[2], 100, -0.1);
    ExpectPt(ops[2].pts[0], 92, 0.1);
    ExpectPt(ops[2].pts[2], 192 - T, 1);
}

// The bar, the end piece and the dotted line of a box.
struct Box {
    PlanOp bar, end, line;
};
Box BoxOf(const PlanElem& e) {
    PlanOps ops;
    TobukuroPlot(e, Geom(), ops);
    EXPECT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[2].lt, LineKind::Dot25);
    EXPECT_EQ(ops[4].lt, LineKind::Solid);
    return {ops[0], ops[1], ops[3]};
}

TEST(PlanGeometry, ShutterBoxes) {
    const Box b = BoxOf(Elem(1000, 500, 2000, 500, 2, 2005, 1, 1));
    ExpectPt(b.bar.pts[0], 100, 57.769);
    ExpectPt(b.bar.pts[2], 56, 58.769);
    ExpectPt(b.end.pts[0], 56, 57.769);
    ExpectPt(b.end.pts[2], 57, 52.769);
    ExpectPt(b.line.pts[0], 100, 55.269);
    ExpectPt(b.line.pts[1], 60, 55.269);
    const Box m = BoxOf(Elem(1000, 500, 2000, 500, 2, 2006, 1, 1));  // q 2: mirrored
    ExpectPt(m.bar.pts[0], 100, 50 - 7.769);
    ExpectPt(m.line.pts[0], 100, 50 - 5.269);
    // q 3 and q 4 past the end point; q 4 keeps its line t' + 3 from the centre.
    EXPECT_NEAR(BoxOf(Elem(1000, 500, 2000, 500, 2, 2007, 1, 1)).line.pts[0].y, 50 - (T + 2.5), 1e-4);
    const Box q4 = BoxOf(Elem(1000, 500, 2000, 500, 2, 2008, 1, 1));
    ExpectPt(q4.line.pts[0], 200, 50 + T + 3);
    ExpectPt(q4.line.pts[1], 240, 50 + T + 3);
    // Vertical, entered downwards with q 1: drawn as q 3 past the end, σ = +1.
    const Box down = BoxOf(Elem(500, 1000, 500, 2000, 2, 17, 1, 1));
    ExpectPt(down.line.pts[0], 50 + T + 2.5, 200);
    ExpectPt(down.line.pts[1], 50 + T + 2.5, 240);
    // Entered upwards it stays q 1 at the start after the exchange, σ = -1.
    const Box up = BoxOf(Elem(500, 2000, 500, 1000, 2, 17, 1, 1));
    ExpectPt(up.line.pts[0], 50 - T - 2.5, 100);
    ExpectPt(up.line.pts[1], 50 - T - 2.5, 60);
    // A slanted opening: the line 43 units long, parallel to the wall.
    const Box sl = BoxOf(Elem(0, 0, 3000, 3000, 2, 5, 1, 1));
    const double dx = sl.line.pts[1].x - sl.line.pts[0].x, dy = sl.line.pts[1].y - sl.line.pts[0].y;
    EXPECT_NEAR(std::hypot(dx, dy), 43, 1e-3);
    EXPECT_NEAR(dx, dy, 1e-3);
    // No box: field 6 mod 100 of 9 or 33, or field 8 = 0 on the sliding door.
    for (int f6 : {9, 33}) {
        PlanOps ops;
        TobukuroPlot(Elem(1000, 500, 2000, 500, 2, f6, 1, 1), Geom(), ops);
        EXPECT_TRUE(ops.empty());
    }
    EXPECT_EQ(Ops(Elem(1000, 500, 2000, 500, 2, 2005, 1, 0), Geom()).size(),
              Ops(Elem(1000, 500, 2000, 500, 2, 2005, 0, 0), Geom()).size());
    EXPECT_EQ(Count(Ops(Elem(1000, 500, 2000, 500, 2, 2005, 1, 1), Geom()), OpKind::LineType), 2);
}

// ---- Doors ----

PlanOp ArcOf(const PlanOps& ops, int n = 0) {
    for (const PlanOp& op : ops)
        if (op.kind == OpKind::Arc && n-- == 0) return op;
    ADD_FAILURE() << "no arc";
    return {};
}

TEST(PlanGeometry, HingedDoorSwings) {
    struct Case {
        float x1, y1, x2, y2;
        int f6;
        int a1, a2;
    } cases[] = {
        {0, 0, 960, 0, 0, 0, 900},
        {0, 0, 960, 0, 1000, 2700, 3600},
        {0, 0, 960, 0, 10000, 900, 1800},
        {0, 0, 0, 960, 0, 2702, 2},     // vertical: arcsine with 1.00001
        {960, 0, 0, 0, 0, 1800, 2700},  // stored right to left: its own direction
        {960, 0, 0, 0, 1000, 900, 1800},
    };
    for (const Case& c : cases) {
        const PlanOp a = ArcOf(Ops(Elem(c.x1, c.y1, c.x2, c.y2, 4, c.f6), Geom()));
        EXPECT_EQ(a.a1, c.a1) << c.x1 << " " << c.f6;
        EXPECT_EQ(a.a2, c.a2) << c.x1 << " " << c.f6;
    }
    // V 0, S 0: leaf from the upper face up to the tip, arc about (a_i, -t').
    const PlanOps ops = Ops(Elem(0, 0, 960, 0, 4), Geom());
    EXPECT_EQ(Count(ops, OpKind::Line), 3);  // two faces, the centre mark
    const PlanOp a = ArcOf(ops);
    ExpectPt(a.pts[0], 1.2 * T + 1, -T);
    EXPECT_EQ(a.r, std::floor(96 - 2.3 * T - 0.5));
    // The reversed door's arc starts at its hinge side and meets its leaf.
    const PlanOps rev = Ops(Elem(960, 0, 0, 0, 4), Geom());
    const PlanOp ra = ArcOf(rev);
    ExpectPt(ra.pts[0], 96 - 1.2 * T - 1, T);
    // Double door: two leaves, two arcs, the second hinged at the far end.
    const PlanOps dbl = Ops(Elem(0, 0, 1920, 0, 4, 23000), Geom());
    EXPECT_EQ(Count(dbl, OpKind::Arc), 2);
    EXPECT_EQ(Count(dbl, OpKind::Chain), 2);
    ExpectPt(ArcOf(dbl, 0).pts[0], 1.2 * T + 1, T);
    ExpectPt(ArcOf(dbl, 1).pts[0], 96 + 96 - 1.2 * T - 1, T);
    EXPECT_EQ(ArcOf(dbl, 0).a1, 2700);
    EXPECT_EQ(ArcOf(dbl, 1).a1, 1800);
}

TEST(PlanGeometry, FoldingAndSingleSlidingDoors) {
    const PlanOps f1 = Ops(Elem(0, 0, 1920, 0, 11, 10000), Geom());
    ASSERT_EQ(Count(f1, OpKind::Chain), 2);
    ExpectPt(f1[2].pts[0], 96 - T, -T);
    ExpectPt(f1[3].pts[1], 96 - T + 96, -T);
    const PlanOps f0 = Ops(Elem(0, 0, 1920, 0, 11, 1000), Geom());
    ExpectPt(f0[2].pts[0], T, T);
    ExpectPt(f0[2].pts[1], T + 48, T + 48);

    // Single sliding door V 0 S 0: mark at 3L/4 - 1.5 t', fixed panel below,
    // leaf above, dotted travel line 1.4 above from t' to L/2 - t'.
    const PlanOps k0 = Ops(Elem(0, 0, 1920, 0, 5, 0), Geom());
    ASSERT_EQ(k0.size(), 8u);
    EXPECT_NEAR(k0[2].pts[0].x, 144 - 1.5 * T, 1e-4);
    ExpectPt(k0[3].pts[0], T, T);
    ExpectPt(k0[3].pts[2], 96 + T, 0);
    ExpectPt(k0[4].pts[0], 96 - T, -1.2);
    EXPECT_EQ(k0[5].lt, LineKind::Dot);
    ExpectPt(k0[6].pts[0], T, -1.4);
    ExpectPt(k0[6].pts[1], 96 - T, -1.4);
    EXPECT_TRUE(k0[6].tenth);  // the PlanCoord-tenths path
    const PlanOps k1 = Ops(Elem(0, 0, 1920, 0, 5, 10000), Geom());
    EXPECT_NEAR(k1[2].pts[0].x, 48 + T / 2, 1e-4);
    ExpectPt(k1[3].pts[0], 96 - T, T);
    ExpectPt(k1[6].pts[0], (192 + T) / 2, -1.4);
}

TEST(PlanGeometry, WindowShutterHangingWall) {
    const PlanOps w = Ops(Elem(0, 0, 960, 0, 6), Geom());
    ASSERT_EQ(w.size(), 3u);
    ExpectPt(w[2].pts[0], T, 0);
    const PlanOps s = Ops(Elem(0, 0, 960, 0, 7), Geom());
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].lt, LineKind::Dash);
    EXPECT_EQ(s[2].lt, LineKind::Solid);
    const PlanOps h = Ops(Elem(0, 0, 960, 0, 8), Geom());
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].lt, LineKind::Dot);
    EXPECT_EQ(h[3].lt, LineKind::Solid);
}

// ---- Columns ----

TEST(PlanGeometry, PlainColumns) {
    PlanElem e = Elem(1000, 1000, 0, 0, 3);
    e.f[3] = 0, e.f[4] = 10000;
    PlanOps ops = Ops(e, Geom());
    ASSERT_EQ(ops.size(), 3u);  // outline and two diagonals
    ExpectPt(ops[0].pts[0], 100 - T, 100 - T);
    EXPECT_NEAR(ops[0].pts[1].x - ops[0].pts[0].x, 5.538, 1e-3);
    e.f[4] = 0;  // both 0: a quarter turn
    ops = Ops(e, Geom(3));
    ASSERT_EQ(ops.size(), 1u);
    ExpectPt(ops[0].pts[0], 100 - T, 100 + T);
    EXPECT_EQ(ops[0].dx, 0);
    EXPECT_LT(ops[0].dy, 0);
    e.f[3] = 7071, e.f[4] = 7071;  // 45 degrees
    ops = Ops(e, Geom());
    ExpectPt(ops[0].pts[0], 100 - 1.4142 * T, 100);  // a corner on the horizontal through the centre
    e.f[3] = 0, e.f[4] = 5000;  // half size
    ops = Ops(e, Geom());
    EXPECT_NEAR(ops[0].pts[1].x - ops[0].pts[0].x, T, 1e-4);
    e.f[5] = 303;  // hundreds digit 3: outline only
    EXPECT_EQ(Ops(e, Geom()).size(), 1u);
}

TEST(PlanGeometry, ColumnShapes) {
    PlanElem h = Elem(1000, 1000, 0, 0, 12, 1820, 1820);
    PlanOps ops = Ops(h, Geom());
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_EQ(ops[0].pts.size(), 13u);
    ExpectPt(ops[0].pts[0], 52, 52);
    ExpectPt(ops[0].pts[6], 148, 148);
    EXPECT_NEAR(ops[0].pts[2].y - ops[0].pts[1].y, 4.8, 1e-4);  // flange
    EXPECT_NEAR(ops[0].pts[3].x - ops[0].pts[10].x, 9.6, 1e-4); // web
    h.f[5] = 13;
    EXPECT_EQ(Ops(h, Geom())[0].pts.size(), 13u);
    const PlanOps k = Ops(Elem(1000, 1000, 0, 0, 14, 910, 455), Geom());
    ASSERT_EQ(k.size(), 2u);
    ExpectPt(k[0].pts[0], 76, 88);
    ExpectPt(k[1].pts[0], 79.6, 89.8);
    const PlanOps r = Ops(Elem(1000, 1000, 0, 0, 15, 910, 0), Geom());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, OpKind::Arc);
    EXPECT_FLOAT_EQ(r[0].r, 24);
    EXPECT_FLOAT_EQ(r[1].r, 21.6f);
    EXPECT_EQ(r[1].a2, 3600);
    const PlanOps half = Ops(Elem(1000, 1000, 0, 0, 9, 9999, 9999), Geom());
    ASSERT_EQ(half[0].pts.size(), 5u);
    EXPECT_NEAR(half[0].pts[1].x - half[0].pts[0].x, 2.77, 0.01);
    EXPECT_NEAR(half[0].pts[2].y - half[0].pts[1].y, 5.54, 0.01);
    const PlanOps half10 = Ops(Elem(1000, 1000, 0, 0, 10), Geom());
    EXPECT_NEAR(half10[0].pts[1].x - half10[0].pts[0].x, 5.54, 0.01);
    // Reinforced-concrete columns belong to their own pass; unknown kinds draw nothing.
    for (int kind : {16, 17, 19, 99, 100}) EXPECT_TRUE(Ops(Elem(0, 0, 100, 0, kind), Geom()).empty()) << kind;
}

TEST(PlanGeometry, BayWindowWall) {
    for (int style : {1, 2, 3}) {
        const PlanOps ops = Ops(Elem(0, 0, 960, 0, 18), Geom(style));
        ASSERT_EQ(ops.size(), 1u);
        ASSERT_EQ(ops[0].kind, OpKind::Chain);
        ExpectPt(ops[0].pts[0], 2.769, -2.769);
        ExpectPt(ops[0].pts[1], 93.231, -2.769);
        ExpectPt(ops[0].pts[2], 93.231, 2.769);
        ExpectPt(ops[0].pts[3], 2.769, 2.769);
    }
}

}  // namespace
}  // namespace design::plan
