// The phases of the elevation generator: turning, heights, roof faces and
// roof lines, the exterior filter, emission and the wall phase.
#include "design/elevation/elevation_work.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "design/testing/plan_input_column.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>
#include <cstdint>

namespace design::elevation {
namespace {

TEST(ElevationTurn, PointsAndSegments) {
    struct Case {
        int face;
        float h, d;
    } pts[] = {{1, 1000, 9000}, {2, 2000, 5500}, {3, 10200, 6000}, {4, 5500, 15000}};
    for (const auto& c : pts) {
        const FacePoint p = TurnPoint(c.face, 1000, 2000);
        EXPECT_EQ(p.h, c.h) << c.face;
        EXPECT_EQ(p.d, c.d) << c.face;
    }
    struct Seg {
        int face, kind;
        int16_t x1, y1, x2, y2;
        FaceSeg want;
    } segs[] = {
        {1, 1, 1000, 2000, 3000, 2000, {1000, 9000, 3000, 9000}},
        {3, 1, 1000, 2000, 3000, 2000, {8200, 6000, 10200, 6000}},
        {2, 1, 1000, 2000, 1000, 5000, {2000, 5500, 5000, 5500}},
        {4, 1, 1000, 2000, 1000, 5000, {2500, 15000, 5500, 15000}},
        {1, 3, 1200, 3400, 5000, 5000, {1200, 7600, 1200, 7600}},   // a column is its first point
        {1, 0, 1200, 3400, 1200, 5000, {1200, 7600, 1200, 6000}},   // end-on: order kept
    };
    for (const auto& c : segs) {
        const FaceSeg s = PlanSegTurn(c.face, c.kind, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::tie(s.h1, s.d1, s.h2, s.d2), std::tie(c.want.h1, c.want.d1, c.want.h2, c.want.d2)) << c.face;
    }
    try {
        PlanSegTurn(2, 1, 30000, 0, 30000, 0);
        FAIL() << "no overflow";
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(ElevationTurn, FloorLevels) {
    EXPECT_NEAR(HeightZ(500, 1820), 5886.26, 0.01);
    EXPECT_NEAR(HeightZ(3500, 1820), 4303.85, 0.01);
    EXPECT_NEAR(HeightZ(6500, 1820), 2721.43, 0.01);
}

RoofPlanCopy Roof(std::vector<std::array<int16_t, 7>> lines, int faceNumberNext) {
    RoofPlanCopy r;
    r.lines.assign(lines.size() + 1, {});
    for (size_t i = 0; i < lines.size(); ++i)
        for (int f = 0; f < 7; ++f) r.lines[i + 1][f + 1] = lines[i][f];
    r.lineNext = int(lines.size()) + 1;
    r.faces.assign(1, {});
    r.faceNumberNext = faceNumberNext;
    return r;
}

TEST(ElevationRoof, ChainsFacesIntoPolygons) {
    // Face 1: a rectangle in mixed order and direction; face 3 too, with a 29 gap.
    RoofPlanCopy roof = Roof({{1000, 1000, 5000, 3000, 1000, 5000, 101},
                              {3000, 2000, 4000, 3000, 1000, 5000, 104},
                              {1000, 2000, 4000, 3000, 2000, 4000, 103},
                              {1000, 1000, 5000, 1000, 2000, 4000, 102},
                              {5000, 1000, 5000, 7000, 1000, 5000, 301},
                              {7029, 1000, 5000, 7000, 3000, 4000, 304},
                              {7000, 3000, 4000, 5000, 1000, 5000, 302}},
                             4);
    RoofWork work;
    std::vector<int16_t> face, kind;
    RoofFaceChain(roof, work, face, kind);
    EXPECT_EQ(work.count[1], 4);
    EXPECT_EQ(work.number[1], 1);
    EXPECT_EQ(work.verts[1][1], (Pt3{3000, 1000, 5000}));
    EXPECT_EQ(work.verts[1][2], (Pt3{1000, 1000, 5000}));
    EXPECT_EQ(work.verts[1][3], (Pt3{1000, 2000, 4000}));
    EXPECT_EQ(work.verts[1][4], (Pt3{3000, 2000, 4000}));
    EXPECT_EQ(work.count[2], 0);  // no lines
    // Face 3 comes back 29 from its start: that near-copy is one more vertex.
    EXPECT_EQ(work.count[3], 4);
    EXPECT_EQ(work.verts[3][4], (Pt3{7029, 1000, 5000}));
    EXPECT_EQ(kind[2], 4);
    EXPECT_EQ(face[6], 3);
    EXPECT_EQ(work.polyNext, 4);

    // A 30 gap ends the face with the vertices found so far.
    RoofPlanCopy gap = Roof({{0, 0, 5000, 1000, 0, 5000, 101}, {1000, 0, 5000, 1000, 1000, 5000, 101},
                             {1000, 1030, 5000, 0, 0, 5000, 101}},
                            2);
    RoofWork w2;
    RoofFaceChain(gap, w2, face, kind);
    EXPECT_EQ(w2.count[1], 3);  // line 1, then line 3 to its far end; line 2 is 30 away
}

TEST(ElevationRoof, LineMergeDuplicatesAndMarkedLines) {
    // Valleys (kind 5): collected with code 1, no details.
    RoofPlanCopy roof = Roof({{1000, 2000, 5000, 3000, 2000, 5000, 105},
                              {1020, 2030, 5010, 2990, 1980, 5000, 105},
                              {1000, 2000, 5000, 3040, 2000, 5000, 105},
                              {3000, 2000, 5000, 1000, 2000, 5000, 105}},
                             2);
    std::vector<int16_t> face(6, 1), kind(6, 1);
    face[0] = 0;
    // Three used roof-face records of faces 1, 2, 3 and an empty one.
    roof.faces.assign(5, {});
    for (int i = 1; i <= 3; ++i) roof.faces[i] = {0, 10, 20, 30, 40, 50, 60, int16_t(i), 1, 0};
    roof.faceNext = 5;
    RoofWork work;
    RoofLineMerge(roof, work, face);
    // Line 2 is removed as a copy of line 1; 40 apart stays; reversed stays.
    EXPECT_EQ(work.markedLineStart, 4);
    EXPECT_EQ(work.lines[2][3], 3040);
    EXPECT_EQ(work.lines[4][6], 109);
    EXPECT_EQ(work.lines[5][6], 209);
    EXPECT_EQ(work.lines[6][6], 309);
    EXPECT_EQ(work.lineNext, 7);
}

PlanCopy Box() {
    PlanCopy p;
    p.floors = 1;
    p.module = 1820;
    p.foundation = 500;
    p.eaves = {0, 3000, 6000, 0, 0, 0};
    // Outer walls of 1920 x 2880 at (1000, 1000); a partition at x = 1960.
    p.elements[1] = {{},
                     {0, 1000, 1000, 2920, 1000, 1},
                     {0, 2920, 1000, 2920, 3880, 1},
                     {0, 1000, 3880, 2920, 3880, 1},
                     {0, 1000, 1000, 1000, 3880, 1},
                     {0, 1960, 1000, 1960, 3880, 1},
                     {0, 1500, 2000, 1500, 2000, 3},     // column inside
                     {0, 3500, 2000, 3500, 2000, 3}};    // free-standing column
    p.rooms[1] = {{}, {0, 1000, 1000, 1960, 3880, 1, 0, 0, 1}, {0, 1960, 1000, 2920, 3880, 1, 0, 0, 2}};
    return p;
}

TEST(ElevationFilter, PartitionsAndInnerColumnsDropped) {
    PlanCopy p = Box();
    ExteriorFilter(p, 1);
    std::vector<int> kinds;
    for (size_t e = 1; e < p.elements[1].size(); ++e) kinds.push_back(p.elements[1][e][5]);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 1, 0, 0, 3}));
    // A porch next to a wall is no indoor room; a triangular room is.
    PlanCopy q = Box();
    q.rooms[1][2][5] = 6;
    ExteriorFilter(q, 1);
    EXPECT_EQ(q.elements[1][5][5], 1);
    EXPECT_TRUE(InTriangle(0, 0, 100, 0, 0, 100, 0, 0));
    EXPECT_FALSE(InTriangle(0, 0, 100, 0, 0, 100, 0, 100));  // the third vertex
    EXPECT_TRUE(InTriangle(0, 0, 100, 0, 0, 100, 20, 20));
    EXPECT_FALSE(InTriangle(0, 0, 100, 0, 0, 100, 60, 60));
    // A sliding door set on a side with no fitting height is dropped.
    PlanCopy r = Box();
    r.elements[1].push_back({0, 5000, 5000, 6000, 5000, 2, 10000, 0, 0});
    ExteriorFilter(r, 1);
    EXPECT_EQ(r.elements[1].back()[5], 0);
}

TEST(ElevationEmit, ElementsSetBackBandAndCentring) {
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    s.AppendLine({1000, 0, 4000, 1000, 0, 6000, 1});     // left wall edge
    s.AppendLine({3000, 0, 4000, 3000, 0, 6000, 1});     // right wall edge
    s.AppendLine({1000, 0, 5886, 3000, 0, 5886, 100});   // level line
    s.AppendLine({1500, 0, 4000, 1504, 0, 4004, 1});     // shorter than 5: left out
    s.AppendLine({1500, 0, 4000, 1505, 0, 4000, 10});    // 5 long, kind 10
    s.AppendLine({1500, 0, 4000, 1600, 0, 4000, 0});     // deleted
    FaceOutput out;
    int16_t top = -2970, k100 = 0;
    EmitFace(s, out, top, k100);
    // 4 lines, 2 set-back lines, 7 band lines.
    ASSERT_EQ(out.next, 14);
    const int shift = 5600 - 2000;
    EXPECT_EQ(out.elements[1], (std::array<int16_t, 5>{int16_t(1000 + shift), 4000, int16_t(1000 + shift), 5886, 1}));
    EXPECT_EQ(out.elements[4][4], 10);
    EXPECT_EQ(out.elements[5], (std::array<int16_t, 5>{int16_t(1025 + shift), 5886, int16_t(1025 + shift), 6000, 1}));
    EXPECT_EQ(out.elements[6], (std::array<int16_t, 5>{int16_t(2975 + shift), 5886, int16_t(2975 + shift), 6000, 1}));
    EXPECT_EQ(out.elements[7], (std::array<int16_t, 5>{int16_t(900 + shift), 6150, int16_t(3100 + shift), 6150, 1}));
    EXPECT_EQ(out.elements[13][1], 6210);
    EXPECT_EQ(top, -2970);

    // Nothing to emit: the face stays empty.
    hl::Scene empty(pol);
    FaceOutput none;
    EmitFace(empty, none, top, k100);
    EXPECT_EQ(none.next, 1);

    // A full face: the count never passes one past the table.
    hl::Scene full(pol);
    for (int i = 0; i < 1600; ++i) full.AppendLine({int16_t(i), 0, 100, int16_t(i), 0, 300, 1});
    full.AppendLine({0, 0, 5000, 2000, 0, 5000, 100});
    FaceOutput many;
    EmitFace(full, many, top, k100);
    EXPECT_EQ(many.next, kFaceElements + 1);
    EXPECT_EQ(top, -2970);  // nothing above -2970
    hl::Scene high(pol);
    high.AppendLine({0, 0, -3100, 100, 0, -3000, 1});
    FaceOutput one;
    EmitFace(high, one, top, k100);
    EXPECT_EQ(top, -3100);
}

TEST(ElevationWalls, BoxFaceWallsColumnAndGroundLine) {
    PlanCopy p = Box();
    ExteriorFilter(p, 1);
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    FaceContext ctx;
    ctx.face = 1;
    FaceWallScan(s, ctx, p);
    // Face 1 looks at the wall at y = 3880; the wall at y = 1000 lies behind
    // the rooms' front edge and is left out, the side walls are end-on.
    int walls = 0, ground = 0;
    for (int i = 1; i < s.polyNext; ++i) {
        const hl::Polygon& q = s.polys[i];
        if (q.v[1][0] == -10000) ++ground;
        else ++walls;
    }
    EXPECT_EQ(ground, 1);
    EXPECT_EQ(walls, 2);  // the front wall and the column
    // Column of 64 units: edges at 3500 +- 32.
    bool left = false, right = false;
    int level = 0;
    for (int i = 1; i < s.lineNext; ++i) {
        const hl::Line& L = s.lines[i];
        if (L.kind == 101 && L.h1 == 3468 && L.h2 == 3468) left = true;
        if (L.kind == 101 && L.h1 == 3532) right = true;
        if (L.kind == 100) {
            ++level;
            EXPECT_EQ(L.z1, 5886);
        }
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_EQ(level, 1);
}

}  // namespace
}  // namespace design::elevation

namespace design::elevation {
namespace {

PlanCopy OneFloor(std::vector<std::array<int16_t, 10>> elems) {
    PlanCopy p;
    p.floors = 1;
    p.module = 1820;
    p.foundation = 500;
    p.eaves = {0, 3000, 0, 0, 0, 0};
    p.elements[1].assign(1, {});
    for (auto& e : elems) p.elements[1].push_back(e);
    p.rooms[1].assign(1, {});
    return p;
}

int EdgeLinesAt(int16_t h, const PlanCopy& p) {
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    FaceContext ctx;
    FaceWallScan(s, ctx, p);
    int n = 0;
    for (int i = 1; i < s.lineNext; ++i)
        if (s.lines[i].kind == 101 && s.lines[i].h1 == h && s.lines[i].h2 == h) ++n;
    return n;
}

TEST(ElevationWalls, WallEndsByDirection) {
    struct Case {
        const char* name;
        std::vector<std::array<int16_t, 10>> elems;
        int lines;  // at h = 2000 on face 1
    } cases[] = {
        {"free end", {{0, 1000, 1000, 2000, 1000, 1}}, 1},
        {"straight run", {{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 3000, 1000, 1}}, 0},
        {"corner", {{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 2000, 0, 1}}, 1},
        {"slopes 1.00 and 1.05", {{0, 1000, 1000, 2000, 2000, 1}, {0, 2000, 2000, 3000, 3050, 1}}, 0},
        {"slopes 1.0 and 1.2", {{0, 1000, 1000, 2000, 2000, 1}, {0, 2000, 2000, 3000, 3200, 1}}, 1},
        {"oblique against square", {{0, 1000, 1000, 2000, 2000, 1}, {0, 2000, 2000, 3000, 2000, 1}}, 1},
        {"hanging wall does not join", {{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 3000, 1000, 8}}, 1},
        // An opening laid over a wall that runs on through it, as the plan
        // input leaves a wall drawn first and a window put on it: the wall
        // runs on at its jambs, as between two wall pieces; no line through
        // the storey at a jamb, its fitting set or not.
        {"opening over a whole wall", {{0, 1000, 1000, 3000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 2, 2000, 0, 0}}, 0},
        {"set window over a whole wall", {{0, 1000, 1000, 3000, 1000, 1}, {0, 1500, 1000, 2000, 1000, 2, 2002, 1800, 1800}}, 0},
        {"opening from the wall's end, drawn back",
         {{0, 1000, 1000, 2500, 1000, 1}, {0, 2500, 1000, 2000, 1000, 2, 2002, 1800, 1800}}, 0},
        {"opening over a wall across the face, the jamb 40 off its line",
         {{0, 1000, 1000, 3000, 1000, 1}, {0, 2000, 1040, 2500, 1040, 2, 2002, 1800, 1800}}, 0},
        {"opening beside a wall, 45 off its line", {{0, 1000, 1000, 3000, 1000, 1}, {0, 2000, 1045, 2500, 1045, 2, 2002, 1800, 1800}}, 1},
        {"opening between wall pieces",
         {{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 2, 2000, 0, 0}, {0, 2500, 1000, 3000, 1000, 1}},
         0},
    };
    for (const Case& c : cases) EXPECT_EQ(EdgeLinesAt(2000, OneFloor(c.elems)), c.lines) << c.name;
}

// The wall polygons of one floor under a level roof polygon at roofZ.
std::vector<hl::Polygon> WallPolygons(const PlanCopy& p, int16_t roofZ) {
    static hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    s.AppendPolygon({{0, 0, roofZ}, {9000, 0, roofZ}, {9000, 20000, roofZ}, {0, 20000, roofZ}}, 0);
    hl::PolyPlaneSet(s, 1);
    FaceContext ctx;
    ctx.roofPolyTo = 1;
    ctx.stagePolyEnd = 2;
    FaceWallScan(s, ctx, p);
    std::vector<hl::Polygon> out;
    for (int i = 2; i < s.polyNext; ++i)
        if (s.polys[i].v[1][0] != -10000) out.push_back(s.polys[i]);
    return out;
}

TEST(ElevationWalls, TopsUnderTheRoofAndMerges) {
    const PlanCopy one = OneFloor({{0, 1000, 1000, 3000, 1000, 1}});
    // Eaves level 4303.85: a roof 500 above gives a top 470 above; over the
    // top storey a roof however high caps it (1000 above: 970 above, 3000
    // above: 2970 above); a roof 1000 under the top is too far down, a lower
    // roof's, and the wall keeps the storey's top.
    EXPECT_EQ(WallPolygons(one, 3804)[0].v[1][2], 3834);
    EXPECT_EQ(WallPolygons(one, 3304)[0].v[1][2], 3334);
    EXPECT_EQ(WallPolygons(one, 1304)[0].v[1][2], 1334);
    EXPECT_EQ(WallPolygons(one, 4804)[0].v[1][2], 4834);
    EXPECT_EQ(WallPolygons(one, 5304)[0].v[1][2], 4304);
    // Two walls at one depth 29 apart merge into one polygon; 30 apart stay two.
    EXPECT_EQ(WallPolygons(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2029, 1000, 3000, 1000, 1}}), 3804).size(), 1u);
    EXPECT_EQ(WallPolygons(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2030, 1000, 3000, 1000, 1}}), 3804).size(), 2u);
    // A wall seen end-on gives no polygon.
    EXPECT_TRUE(WallPolygons(OneFloor({{0, 1000, 1000, 1000, 3000, 1}}), 3804).empty());
}

TEST(ElevationWalls, RoomsHideWhatLiesBehindTheirFront) {
    PlanCopy p = OneFloor({{0, 1000, 1000, 3000, 1000, 1}, {0, 1000, 3000, 3000, 3000, 1}, {0, 4000, 1000, 4000, 1000, 3}});
    p.rooms[1].push_back({0, 1000, 1000, 3000, 3000, 1, 0, 0, 1});
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    FaceContext ctx;
    FaceWallScan(s, ctx, p);
    int level = 0;
    for (int i = 1; i < s.lineNext; ++i)
        if (s.lines[i].kind == 100) {
            ++level;
            EXPECT_EQ(s.lines[i].d1, 8000);  // the front wall at y = 3000
        }
    EXPECT_EQ(level, 1);
    // A porch hides nothing.
    p.rooms[1][1][5] = 6;
    hl::Scene t(pol);
    FaceWallScan(t, ctx, p);
    level = 0;
    for (int i = 1; i < t.lineNext; ++i) level += t.lines[i].kind == 100;
    EXPECT_EQ(level, 2);
}

TEST(ElevationLoad, ShortLinesDroppedAndPolygonsTurned) {
    RoofWork w;
    w.lines[1] = {1000, 2000, 500, 1000, 2600, 500, 1};  // zero length on face 1
    w.lines[2] = {1000, 2000, 500, 1000, 2600, 500, 2};  // kept for its kind
    w.lines[3] = {1000, 2000, 500, 1029, 2000, 529, 1};  // 29 and 29: dropped
    w.lines[4] = {1030, 2000, 500, 1000, 2000, 529, 1};  // 30: kept, ends exchanged
    w.lineNext = 5;
    w.verts[1][1] = {1000, 2000, 100};
    w.verts[1][2] = {2000, 2000, 100};
    w.verts[1][3] = {2000, 3000, 200};
    w.count[1] = 3;
    w.number[1] = 1;
    w.polyNext = 3;  // polygon 2 has no vertices
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    EXPECT_EQ(LoadFace(1, w, s), 3);
    EXPECT_EQ(s.lineNext, 3);
    EXPECT_EQ(s.lines[2].h1, 1000);
    EXPECT_EQ(s.lines[2].z1, 529);
    EXPECT_EQ(s.polys[1].count, 3);
    EXPECT_EQ(s.polys[1].nearest, 8000);
    EXPECT_EQ(s.polys[2].count, 0);
    EXPECT_EQ(s.polyNext, 3);
    hl::Scene s2(pol);
    LoadFace(2, w, s2);
    EXPECT_EQ(s2.lineNext, 3);  // on face 2 the first line has an h extent of 600, the last two none
    EXPECT_EQ(s2.lines[1].h2 - s2.lines[1].h1, 600);
}

}  // namespace
}  // namespace design::elevation

namespace design::elevation {
namespace {

TEST(ElevationWalls, AnElementPastTheFaceRangeIsLeftOutAndCounted) {
    // On face 2 an x of 30000 turns past 16 bits: that element is left out
    // and counted, without an error for the reporter to ignore or leave on,
    // and the next one is still drawn.
    PlanCopy p = OneFloor({{0, 30000, 1000, 30000, 3000, 1}, {0, 1000, 1000, 1000, 3000, 1}});
    for (const base::TrapAnswer answer : {base::TrapAnswer::Ignore, base::TrapAnswer::Leave}) {
        std::vector<int> errors;
        base::Trap trap([&](int n) {
            errors.push_back(n);
            return answer;
        });
        hl::Policy pol = ElevationPolicy();
        hl::Scene s(pol);
        FaceContext ctx;
        ctx.face = 2;
        EXPECT_EQ(FaceWallScan(s, ctx, p, &trap), 1);
        EXPECT_EQ(errors, std::vector<int>{});
        EXPECT_EQ(s.polyNext, 3);  // the second wall and the ground
    }
}

}  // namespace
}  // namespace design::elevation

namespace design::elevation {
namespace {

TEST(ElevationRoof, TwelveLinesKeepNineVertices) {
    // A twelve-sided face walked corner to corner.
    std::vector<std::array<int16_t, 7>> lines;
    std::vector<Pt3> pts;
    for (int k = 0; k < 12; ++k) {
        const double a = k * 3.14159 * 2 / 12;
        pts.push_back({int16_t(5000 + std::lround(2000 * std::cos(a))), int16_t(5000 + std::lround(2000 * std::sin(a))), 4000});
    }
    for (int k = 0; k < 12; ++k) {
        const Pt3& a = pts[k];
        const Pt3& b = pts[(k + 1) % 12];
        lines.push_back({a[0], a[1], a[2], b[0], b[1], b[2], 101});
    }
    RoofPlanCopy roof = Roof(lines, 2);
    RoofWork work;
    std::vector<int16_t> face, kind;
    RoofFaceChain(roof, work, face, kind);
    EXPECT_EQ(work.count[1], 9);
    EXPECT_EQ(work.verts[1][1], pts[1]);
    EXPECT_EQ(work.verts[1][2], pts[0]);
    EXPECT_EQ(work.verts[1][10], pts[2]);  // the last vertex reached before closing
}

TEST(ElevationWalls, GroundSpansJoinedAlongTheFront) {
    auto levelLines = [](const PlanCopy& p) {
        hl::Policy pol = ElevationPolicy();
        hl::Scene s(pol);
        FaceContext ctx;
        FaceWallScan(s, ctx, p);
        std::vector<std::array<int16_t, 2>> out;
        for (int i = 1; i < s.lineNext; ++i)
            if (s.lines[i].kind == 100) out.push_back({s.lines[i].h1, s.lines[i].h2});
        return out;
    };
    // Wall, opening (a sliding window 1100 high, head 2000), wall: one line over the whole front.
    EXPECT_EQ(levelLines(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 2, 0, 1100, 2000}, {0, 2500, 1000, 4000, 1000, 1}})),
              (std::vector<std::array<int16_t, 2>>{{1000, 4000}}));
    // An opening never set is drawn as the default window and carries its
    // span like any window: one line.
    EXPECT_EQ(levelLines(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 2}, {0, 2500, 1000, 4000, 1000, 1}})),
              (std::vector<std::array<int16_t, 2>>{{1000, 4000}}));
    // A wall drawn through its opening gives the spans of one cut at it: the
    // window's span joins the pieces into one line, as above. A lowered
    // entrance door (shape 81, 1800 high, head 1380: 300 below the floor
    // level) leaves the line open under it but for its two stubs, 20 wide,
    // which slant 20 in depth and so stay lines of their own.
    auto sorted = [&](const PlanCopy& p) {
        auto v = levelLines(p);
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(OneFloor({{0, 1000, 1000, 4000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 2, 0, 1100, 2000}})),
              (std::vector<std::array<int16_t, 2>>{{1000, 4000}}));
    EXPECT_EQ(sorted(OneFloor({{0, 4000, 1000, 1000, 1000, 1}, {0, 2500, 1000, 2000, 1000, 2, 0, 1100, 2000}})),
              (std::vector<std::array<int16_t, 2>>{{1000, 4000}}));
    const std::vector<std::array<int16_t, 2>> door{{1000, 2000}, {2000, 2020}, {2480, 2500}, {2500, 4000}};
    EXPECT_EQ(sorted(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 4, 81, 1800, 1380},
                               {0, 2500, 1000, 4000, 1000, 1}})),
              door);
    EXPECT_EQ(sorted(OneFloor({{0, 1000, 1000, 4000, 1000, 1}, {0, 2000, 1000, 2500, 1000, 4, 81, 1800, 1380}})), door);
    EXPECT_EQ(sorted(OneFloor({{0, 1000, 1000, 2500, 1000, 1}, {0, 2000, 1000, 2500, 1000, 4, 81, 1800, 1380},
                               {0, 2500, 1000, 4000, 1000, 1}})),
              door);
    // A gap of 30 keeps two lines; 29 joins.
    EXPECT_EQ(levelLines(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2030, 1000, 4000, 1000, 1}})).size(), 2u);
    EXPECT_EQ(levelLines(OneFloor({{0, 1000, 1000, 2000, 1000, 1}, {0, 2029, 1000, 4000, 1000, 1}})).size(), 1u);
    // Upper floors record no span.
    PlanCopy two = OneFloor({});
    two.floors = 2;
    two.eaves[2] = 6000;
    two.elements[2] = {{}, {0, 1000, 1000, 2000, 1000, 1}};
    EXPECT_TRUE(levelLines(two).empty());
}

TEST(ElevationFilter, ProbeDirections) {
    // A steep wall is probed left and right of its middle (ends 29 apart in x)
    // or across its slope (30 apart): with rooms on both sides it is dropped.
    for (int dx : {29, 30}) {
        PlanCopy p = OneFloor({{0, 2000, 1000, int16_t(2000 + dx), 3000, 1}});
        p.rooms[1].push_back({0, 1000, 1000, 2010, 3000, 1, 0, 0, 1});
        p.rooms[1].push_back({0, 2010, 1000, 3000, 3000, 1, 0, 0, 2});
        ExteriorFilter(p, 1);
        EXPECT_EQ(p.elements[1][1][5], 0) << dx;
    }
    // Probes exactly on a rectangle's edge count as inside.
    PlanCopy q = OneFloor({{0, 1000, 2000, 2000, 2000, 1}});
    q.rooms[1].push_back({0, 1000, 1950, 2000, 2050, 1, 0, 0, 1});
    ExteriorFilter(q, 1);
    EXPECT_EQ(q.elements[1][1][5], 0);
    // A column 50 from a room along an axis is dropped; 51 stays.
    for (int off : {50, 51}) {
        PlanCopy c = OneFloor({{0, int16_t(3000 + off), 2000, 0, 0, 3}});
        c.rooms[1].push_back({0, 1000, 1000, 3000, 3000, 1, 0, 0, 1});
        ExteriorFilter(c, 1);
        EXPECT_EQ(c.elements[1][1][5], off == 50 ? 0 : 3) << off;
    }
}

}  // namespace
}  // namespace design::elevation

namespace design::elevation {
namespace {

TEST(ElevationFilter, PorchAndVerandaOutlines) {
    PlanCopy p = OneFloor({});
    p.floors = 3;
    p.rooms[1].push_back({0, 1000, 4000, 2000, 4500, 6, 0, 0, 1});          // porch
    p.rooms[1].push_back({0, 3000, 4000, 4000, 4000, 18, 3000, 4500, 10001});  // triangular veranda
    p.rooms[1].push_back({0, 5000, 4000, 5200, 4200, 19, 0, 0, 1});         // bay window
    PorchOutlines(p, 1);
    const auto& E = p.elements[1];
    ASSERT_EQ(E.size(), 8u);
    EXPECT_EQ(E[1], (std::array<int16_t, 10>{0, 1000, 4000, 2000, 4000, 19}));
    EXPECT_EQ(E[2], (std::array<int16_t, 10>{0, 2000, 4000, 2000, 4500, 19}));
    EXPECT_EQ(E[3], (std::array<int16_t, 10>{0, 1000, 4500, 2000, 4500, 19}));
    EXPECT_EQ(E[4], (std::array<int16_t, 10>{0, 1000, 4000, 1000, 4500, 19}));
    EXPECT_EQ(E[5], (std::array<int16_t, 10>{0, 3000, 4000, 4000, 4000, 18}));
    EXPECT_EQ(E[7], (std::array<int16_t, 10>{0, 3000, 4000, 3000, 4500, 18}));
    EXPECT_EQ(p.rooms[1][3][5], 0);
    EXPECT_EQ(p.rooms[1][1][5], 6);
    // Three floors: a floor at index 500 takes one more edge, then no more.
    PlanCopy q = OneFloor({});
    q.floors = 3;
    q.elements[1].resize(500);
    q.rooms[1].push_back({0, 1000, 4000, 2000, 4500, 6, 0, 0, 1});
    PorchOutlines(q, 1);
    EXPECT_EQ(q.elements[1].size(), 501u);
}

// A small repeatable random source for the index checks below.
using Draw = testing_support::CaseRandom;

// The faces' lines listed once give the chains that going over the whole
// table gives: faces drawn as closed rings in shuffled order and direction,
// corners nudged by less than and by the match distance, faces past the
// last face number, negative and plain codes, rings past the vertex slots.
// The generated house's roof lines are stored unnumbered (no face reaches
// the elevation); numbered by their rings, the lean-to over floor 1 and the
// two slopes of the gable over floor 2 chain into closed four-sided faces,
// each with the eaves height of its floor, and the lines that close no ring
// stay unnumbered.
TEST(ElevationRoof, GeneratedRoofRingsNumberedAsFacesChainIntoPolygons) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    projgen::House house = projgen::ParseHouse(QString::fromUtf8(f.readAll()));
    // A stray line after the rings: it closes none.
    house.outlines.push_back({0, 0, 4000, 480, 0, 4000, 1, 2, 0});
    const projgen::House numbered = projgen::NumberRoofRings(house);
    EXPECT_EQ(numbered.faceNext, 4);
    ASSERT_EQ(numbered.outlines.size(), 13u);
    const int faceOf[13] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0};
    const int eavesOf[4] = {0, 3000, 6000, 6000};
    for (size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(numbered.outlines[k][6] / 100, faceOf[k]) << k;
        EXPECT_EQ(numbered.outlines[k][6] % 100, house.outlines[k][6]) << k;
        EXPECT_EQ(numbered.outlines[k][8], eavesOf[faceOf[k]]) << k;
    }
    RoofPlanCopy roof;
    roof.lines.assign(1, {});
    roof.faces.assign(1, {});
    for (const auto& r : numbered.outlines) {
        std::array<int16_t, 11> row{};
        for (size_t k = 0; k < 9; ++k) row[k + 1] = r[k];
        roof.lines.push_back(row);
    }
    roof.lineNext = int(roof.lines.size());
    roof.faceNumberNext = numbered.faceNext;
    RoofWork w;
    std::vector<int16_t> lineFace, lineKind;
    RoofFaceChain(roof, w, lineFace, lineKind);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(w.count[size_t(j)], 4) << j;
    // The lean-to: eaves at x 6240, the wall abutment at x 3840.
    for (int v = 1; v <= 4; ++v) EXPECT_TRUE(w.verts[1][size_t(v)][0] == 6240 || w.verts[1][size_t(v)][0] == 3840) << v;
    // Tiled, every copy's faces are numbered after the ones before.
    EXPECT_EQ(projgen::TileHouse(numbered, 2, 2).faceNext, 13);
}

TEST(ElevationRoof, FaceListsAgreeWithTheWholeTable) {
    Draw next{7};
    for (int round = 0; round < 40; ++round) {
        std::vector<std::array<int16_t, 7>> lines;
        const int faces = next(1, 12);
        for (int f = 1; f <= faces + 2; ++f) {
            const int corners = next(2, 13);
            std::vector<std::array<int, 3>> ring;
            for (int c = 0; c < corners; ++c)
                ring.push_back({500 * next(-4, 4), 500 * next(-4, 4), 4000 + 250 * next(0, 4)});
            for (int c = 0; c < corners; ++c) {
                auto a = ring[size_t(c)], b = ring[size_t((c + 1) % corners)];
                if (next(0, 5) == 0) a[size_t(next(0, 2))] += next(-31, 31);
                if (next(0, 1)) std::swap(a, b);
                const int code = next(0, 15) == 0 ? -next(1, 500) : 100 * f + next(0, 9);
                lines.push_back({int16_t(a[0]), int16_t(a[1]), int16_t(a[2]), int16_t(b[0]), int16_t(b[1]),
                                 int16_t(b[2]), int16_t(code)});
            }
        }
        for (size_t i = lines.size(); i > 1; --i) std::swap(lines[i - 1], lines[size_t(next(0, int(i) - 1))]);
        RoofPlanCopy indexed = Roof(lines, faces + 1), whole = indexed;
        RoofWork wi, ww;
        std::vector<int16_t> fi, ki, fw, kw;
        RoofFaceChain(indexed, wi, fi, ki);
        RoofFaceChain(whole, ww, fw, kw, true);
        EXPECT_EQ(wi.verts, ww.verts) << round;
        EXPECT_EQ(wi.count, ww.count) << round;
        EXPECT_EQ(wi.number, ww.number) << round;
        EXPECT_EQ(wi.polyNext, ww.polyNext) << round;
        EXPECT_EQ(fi, fw) << round;
        EXPECT_EQ(ki, kw) << round;
        EXPECT_EQ(indexed.lines, whole.lines) << round;
    }
}

// A line's copies looked up near its first point are those going over the
// whole table finds: copies nudged within and past the 40 limit in every
// coordinate, reversed lines, eaves, verges, ridges, hips and valleys with
// their details, lines already cleared.
TEST(ElevationRoof, LineCopiesNearAgreeWithTheWholeTable) {
    Draw next{23};
    for (int round = 0; round < 30; ++round) {
        std::vector<std::array<int16_t, 7>> lines;
        for (int i = 0; i < 60; ++i) {
            std::array<int16_t, 7> l{int16_t(600 * next(-5, 5)), int16_t(600 * next(-5, 5)), int16_t(4000 + 300 * next(0, 3)),
                                     int16_t(600 * next(-5, 5)), int16_t(600 * next(-5, 5)), int16_t(4000 + 300 * next(0, 3)),
                                     int16_t(100 * next(1, 4) + next(0, 6))};
            if (l[0] == l[3] && l[1] == l[4]) l[3] = int16_t(l[3] + 600);
            lines.push_back(l);
            if (next(0, 2) == 0) {
                for (int f = 0; f < 6; ++f) l[size_t(f)] = int16_t(l[size_t(f)] + next(-45, 45));
                lines.push_back(l);
            }
        }
        RoofPlanCopy roof = Roof(lines, 5);
        RoofWork chained;
        std::vector<int16_t> face, kind;
        RoofFaceChain(roof, chained, face, kind);
        RoofPlanCopy every = roof;
        RoofWork wn = chained, we = chained;
        RoofLineMerge(roof, wn, face, kind, 0, 0, 1820);
        RoofLineMerge(every, we, face, kind, 0, 0, 1820, true);
        EXPECT_EQ(wn.lines, we.lines) << round;
        EXPECT_EQ(wn.markedLineStart, we.markedLineStart) << round;
        EXPECT_EQ(wn.lineNext, we.lineNext) << round;
        EXPECT_EQ(wn.verts, we.verts) << round;
        EXPECT_EQ(wn.count, we.count) << round;
        EXPECT_EQ(wn.polyNext, we.polyNext) << round;
        EXPECT_EQ(roof.lines, every.lines) << round;
    }
}

// A verge's neighbours looked up among its face's lines are those going over
// the whole table finds: faces drawn as closed rings of eaves, verges and
// hips in shuffled order and direction, corners shared with other faces,
// corners nudged by less than and by the match distance, heights apart by
// the match distance, lines past the face numbers, a copy of a face's line
// (cleared by the merge, still its face's neighbour).
TEST(ElevationRoof, VergeNeighboursAmongTheFaceLinesAgreeWithTheWholeTable) {
    Draw next{31};
    int quads = 0, triangles = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::array<int16_t, 7>> lines;
        const int faces = next(2, 10);
        const int kinds[] = {1, 2, 2, 4};
        for (int f = 1; f <= faces + 1; ++f) {
            const int corners = next(3, 6);
            std::vector<std::array<int, 3>> ring;
            for (int c = 0; c < corners; ++c) {
                ring.push_back({600 * next(-3, 3), 600 * next(-3, 3), 4000 + 29 * next(0, 2) + 300 * next(0, 3)});
                // No line upright in plan.
                if (c > 0 && ring[size_t(c)][0] == ring[size_t(c - 1)][0] && ring[size_t(c)][1] == ring[size_t(c - 1)][1])
                    ring[size_t(c)][0] += 600;
            }
            if (ring.back()[0] == ring[0][0] && ring.back()[1] == ring[0][1]) ring.back()[1] += 600;
            for (int c = 0; c < corners; ++c) {
                auto a = ring[size_t(c)], b = ring[size_t((c + 1) % corners)];
                if (next(0, 5) == 0) a[size_t(next(0, 2))] += next(-31, 31);
                if (next(0, 1)) std::swap(a, b);
                const int code = 100 * f + kinds[next(0, 3)];
                lines.push_back({int16_t(a[0]), int16_t(a[1]), int16_t(a[2]), int16_t(b[0]), int16_t(b[1]),
                                 int16_t(b[2]), int16_t(code)});
                if (next(0, 9) == 0) lines.push_back(lines.back());
            }
        }
        for (size_t i = lines.size(); i > 1; --i) std::swap(lines[i - 1], lines[size_t(next(0, int(i) - 1))]);
        RoofPlanCopy roof = Roof(lines, faces + 1);
        for (size_t n = 1; n < roof.lines.size(); ++n) roof.lines[n][8] = int16_t(10 * next(0, 60));
        RoofWork chained;
        std::vector<int16_t> face, kind;
        RoofFaceChain(roof, chained, face, kind);
        RoofPlanCopy every = roof;
        RoofWork wn = chained, we = chained;
        RoofLineMerge(roof, wn, face, kind, 0, 0, 1820);
        RoofLineMerge(every, we, face, kind, 0, 0, 1820, true);
        EXPECT_EQ(wn.verts, we.verts) << round;
        EXPECT_EQ(wn.count, we.count) << round;
        EXPECT_EQ(wn.polyNext, we.polyNext) << round;
        EXPECT_EQ(wn.lines, we.lines) << round;
        for (int p = chained.polyNext; p < wn.polyNext; ++p) (wn.count[size_t(p)] == 3 ? triangles : quads) += 1;
    }
    EXPECT_GT(triangles, 50);
    EXPECT_GT(quads, 50);
}

// The rooms filed by their boxes decide indoors as going over every room
// does: rectangles (some given corner to corner backwards), triangles,
// rooms that are not indoors, probe points on the rooms' edges and corners,
// walls level, upright and slanting, openings and columns.
TEST(ElevationFilter, FiledRoomsAgreeWithEveryRoom) {
    Draw next{11};
    const int roomTypes[] = {1, 2, 0, 6, 18, 101, -3, 7};
    const int kinds[] = {1, 2, 3, 4, 6, 11, 16, 17, 101, 203};
    int dropped = 0, kept = 0;
    for (int round = 0; round < 40; ++round) {
        PlanCopy p;
        p.rooms[1].assign(1, {});
        for (int r = 0; r < 25; ++r) {
            const int16_t x1 = int16_t(100 * next(-20, 20)), y1 = int16_t(100 * next(-20, 20));
            const int16_t x2 = int16_t(x1 + 100 * next(-2, 10)), y2 = int16_t(y1 + 100 * next(-2, 10));
            const bool tri = next(0, 3) == 0;
            p.rooms[1].push_back({0, x1, y1, x2, y2, int16_t(roomTypes[next(0, 7)]), int16_t(100 * next(-20, 20)),
                                  int16_t(100 * next(-20, 20)), int16_t(tri ? 10000 + r : r)});
        }
        p.elements[1].assign(1, {});
        for (int e = 0; e < 60; ++e) {
            const int16_t x1 = int16_t(50 * next(-44, 44)), y1 = int16_t(50 * next(-44, 44));
            int16_t x2 = int16_t(50 * next(-44, 44)), y2 = int16_t(50 * next(-44, 44));
            if (e % 3 == 0) x2 = x1;
            if (e % 3 == 1) y2 = y1;
            p.elements[1].push_back({0, x1, y1, x2, y2, int16_t(kinds[next(0, 9)]), int16_t(next(0, 1) * 10000),
                                     int16_t(next(-1, 1)), 0, 0});
        }
        PlanCopy every = p;
        const PlanCopy loaded = p;
        ExteriorFilter(p, 1);
        ExteriorFilter(every, 1, true);
        EXPECT_EQ(p.elements[1], every.elements[1]) << round;
        for (size_t e = 1; e < p.elements[1].size(); ++e)
            if (loaded.elements[1][e][5] != 0) (p.elements[1][e][5] == 0 ? dropped : kept) += 1;
    }
    EXPECT_GT(dropped, 100);
    EXPECT_GT(kept, 100);
}

// The exterior filter both ways on every floor of a plan; the elements
// dropped and kept counted.
void FilterBothWays(const PlanCopy& plan, int round, int& dropped, int& kept) {
    for (int f = 1; f <= 5; ++f) {
        PlanCopy near = plan, every = plan;
        ExteriorFilter(near, f);
        ExteriorFilter(every, f, true);
        EXPECT_EQ(near.elements[size_t(f)], every.elements[size_t(f)]) << "round " << round << " floor " << f;
        for (size_t e = 1; e < near.elements[size_t(f)].size(); ++e)
            if (plan.elements[size_t(f)][e][5] != 0) (near.elements[size_t(f)][e][5] == 0 ? dropped : kept) += 1;
    }
}

// The rooms looked up once for both points of a probe (and for both probes of
// a column) decide as every room does where rooms meet edge to edge, so that
// the two points of a probe lie in different rooms: rooms filling a lattice,
// some cells halved into triangles, some not indoors, walls along every edge
// and across the halved cells, columns at the corners and mid-edges.
TEST(ElevationFilter, OneLookUpPerProbeAgreesWithEveryRoomOnALattice) {
    Draw next{41};
    const int roomTypes[] = {1, 2, 3, 0, 6, 18, 101};
    const int kinds[] = {1, 2, 4, 6, 12, 16, 3};
    int dropped = 0, kept = 0;
    for (int round = 0; round < 20; ++round) {
        PlanCopy p;
        p.rooms[1].assign(1, {});
        p.elements[1].assign(1, {});
        const int side = 100 * next(3, 12);
        auto wall = [&](int x1, int y1, int x2, int y2) {
            const int kind = kinds[next(0, 6)];
            p.elements[1].push_back({0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), 0, 0, 0, 0});
        };
        for (int i = -3; i < 3; ++i)
            for (int j = -3; j < 3; ++j) {
                const int x = side * i, y = side * j;
                const int16_t type = int16_t(roomTypes[next(0, 6)]);
                if (next(0, 2) == 0) {
                    // Halved along a diagonal: two triangles with their own types.
                    p.rooms[1].push_back({0, int16_t(x), int16_t(y), int16_t(x + side), int16_t(y + side), type,
                                          int16_t(x + side), int16_t(y), 10001});
                    p.rooms[1].push_back({0, int16_t(x), int16_t(y), int16_t(x + side), int16_t(y + side),
                                          int16_t(roomTypes[next(0, 6)]), int16_t(x), int16_t(y + side), 10002});
                    wall(x, y, x + side, y + side);
                } else {
                    p.rooms[1].push_back({0, int16_t(x), int16_t(y), int16_t(x + side), int16_t(y + side), type, 0, 0,
                                          int16_t(p.rooms[1].size())});
                }
                wall(x, y, x + side, y);
                wall(x, y, x, y + side);
                wall(x + side / 2, y, x + side / 2, y + next(1, 2) * side / 2);
            }
        FilterBothWays(p, round, dropped, kept);
    }
    EXPECT_GT(dropped, 300);
    EXPECT_GT(kept, 300);
}

// A probe point just past a triangle's upright edge, by less than single
// precision tells at that size, lies on that edge as the triangle test takes
// it: the look-up must still name the triangle, though neither point of the
// probe lies in its box. The wall (285, 99) - (957, 410) puts one point at
// x = 600 + 2e-7 (y 299.9), beside the triangle (0, 0) (600, 600) (600, 0),
// and the other at (642, 209.1) in the room right of x = 601.
TEST(ElevationFilter, APointRoundedOntoATriangleEdgeIsIndoors) {
    PlanCopy p;
    p.rooms[1] = {{}, {0, 0, 0, 600, 600, 1, 600, 0, 10001}, {0, 601, -2000, 2000, 2000, 2, 0, 0, 2}};
    p.elements[1] = {{}, {0, 285, 99, 957, 410, 1, 0, 0, 0, 0}};
    for (const bool every : {false, true}) {
        PlanCopy q = p;
        ExteriorFilter(q, 1, every);
        EXPECT_EQ(q.elements[1][1][5], 0) << every;
    }
    // Without the triangle that point is outdoors and the wall stays.
    p.rooms[1][1][5] = 0;
    ExteriorFilter(p, 1);
    EXPECT_EQ(p.elements[1][1][5], 1);
}

// The same on the generated house tiled 4 x 4, as its floors are stored.
TEST(ElevationFilter, OneLookUpPerProbeAgreesWithEveryRoomOnATiledHouse) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const projgen::House house = projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(f.readAll())), 4, 4);
    PlanCopy p;
    for (size_t fl = 1; fl <= 5; ++fl) {
        p.elements[fl].assign(1, {});
        for (const auto& e : house.plan[fl]) {
            std::array<int16_t, 10> row{};
            for (size_t k = 0; k < 9; ++k) row[k + 1] = e[k];
            p.elements[fl].push_back(row);
        }
        p.rooms[fl].assign(1, {});
        for (const auto& r : house.rooms[fl]) {
            std::array<int16_t, 9> row{};
            for (size_t k = 0; k < 8; ++k) row[k + 1] = r[k];
            p.rooms[fl].push_back(row);
        }
    }
    int dropped = 0, kept = 0;
    FilterBothWays(p, 0, dropped, kept);
    EXPECT_GT(dropped, 100);
    EXPECT_GT(kept, 100);
}

// What the wall scan leaves in the scene, field by field.
std::vector<std::vector<int>> SceneDump(const hl::Scene& s) {
    std::vector<std::vector<int>> out;
    for (int i = 1; i < s.lineNext; ++i) {
        const hl::Line& L = s.lines[size_t(i)];
        out.push_back({L.h1, L.d1, L.z1, L.h2, L.d2, L.z2, L.kind});
    }
    for (int i = 1; i < s.polyNext; ++i) {
        const hl::Polygon& q = s.polys[size_t(i)];
        std::vector<int> row{-1, q.count, q.number, q.nearest};
        for (const auto& v : q.v) row.insert(row.end(), v.begin(), v.end());
        out.push_back(row);
    }
    out.push_back({s.lineNext, s.polyNext});
    return out;
}

// The wall scan on one plan, with the rooms and ends looked up near each
// element and with every room and element tried, on every face; failed
// steps counted, and the faces on which the rooms hid something.
void ScanBothWays(const PlanCopy& p, int round, int& hidden) {
    for (int face = 1; face <= 4; ++face) {
        std::vector<std::vector<int>> got[2];
        int failed[2] = {};
        for (int every = 0; every <= 1; ++every) {
            hl::Policy pol = ElevationPolicy();
            hl::Scene s(pol);
            FaceContext ctx;
            ctx.face = face;
            base::Trap trap([&](int) {
                ++failed[every];
                return base::TrapAnswer::Ignore;
            });
            FaceWallScan(s, ctx, p, &trap, every == 1);
            got[every] = SceneDump(s);
        }
        EXPECT_EQ(got[0], got[1]) << "round " << round << " face " << face;
        EXPECT_EQ(failed[0], failed[1]) << "round " << round << " face " << face;
        // Whether the rooms hid anything on this face: the scan without them.
        PlanCopy bare = p;
        for (auto& rooms : bare.rooms) rooms.resize(std::min<size_t>(rooms.size(), 1));
        hl::Policy pol = ElevationPolicy();
        hl::Scene s(pol);
        FaceContext ctx;
        ctx.face = face;
        base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
        FaceWallScan(s, ctx, bare, &trap);
        hidden += SceneDump(s) != got[0];
    }
}

// Rooms filed by their span along the face and elements by their ends give
// the scan that trying every room and element gives: walls, openings and
// columns on a lattice with ends nudged within and past the 45 at which
// ends meet, slanting walls, rectangles and triangles with corners off the
// lattice by about the hiding tolerance, rooms that are not
// indoors, two floors, and rooms far enough out that turning them leaves
// the 16-bit range (tried one by one then).
TEST(ElevationWalls, FiledRoomsAndEndsAgreeWithEveryPair) {
    Draw next{5};
    const int kinds[] = {1, 1, 1, 2, 4, 3, 8, 11, 13, 18, 19, 301, 302, 318};
    const int roomTypes[] = {1, 2, 0, 6, 18, 101, -3, 7};
    int hidden = 0;
    for (int round = 0; round < 60; ++round) {
        PlanCopy p;
        p.floors = 2;
        p.module = 1820;
        p.foundation = 500;
        p.eaves = {0, 3000, 6000, 0, 0, 0};
        for (int f = 1; f <= 2; ++f) {
            p.elements[f].assign(1, {});
            for (int e = 0; e < 50; ++e) {
                int16_t x1 = int16_t(910 * next(0, 8)), y1 = int16_t(910 * next(0, 8));
                int16_t x2 = x1, y2 = y1;
                if (next(0, 1)) x2 = int16_t(x2 + 910 * next(1, 3));
                else y2 = int16_t(y2 + 910 * next(1, 3));
                if (next(0, 9) == 0) y2 = int16_t(y2 + 910);  // slanting
                if (next(0, 3) == 0) x1 = int16_t(x1 + next(-50, 50));
                if (next(0, 3) == 0) y2 = int16_t(y2 + next(-50, 50));
                if (next(0, 1)) std::swap(x1, x2), std::swap(y1, y2);
                const int kind = kinds[next(0, 13)];
                p.elements[f].push_back({0, x1, y1, x2, y2, int16_t(next(0, 5) == 0 ? 0 : kind), int16_t(next(0, 3) * 100),
                                         int16_t(next(0, 2) * 900), int16_t(next(0, 2) * 1000), 0});
            }
            p.rooms[f].assign(1, {});
            for (int r = 0; r < 12; ++r) {
                // Corners off the lattice by up to the hiding tolerance and a little past it.
                const int16_t x1 = int16_t(910 * next(0, 7) + next(-6, 6)), y1 = int16_t(910 * next(0, 7) + next(-6, 6));
                const int16_t x2 = int16_t(x1 + 910 * next(0, 3) + next(-6, 6)), y2 = int16_t(y1 + 910 * next(0, 3));
                const bool tri = next(0, 3) == 0;
                p.rooms[f].push_back({0, x1, y1, x2, y2, int16_t(roomTypes[next(0, 7)]), int16_t(910 * next(0, 7)),
                                      int16_t(910 * next(0, 7)), int16_t(tri ? 10000 + r : r)});
            }
            if (round % 10 == 9) p.rooms[f][size_t(next(1, 12))][2] = -30000;
        }
        ScanBothWays(p, round, hidden);
    }
    EXPECT_GT(hidden, 20);
}

// Whether rooms hide one wall from (0, 1000) to (1820, 1000) on face 1, as
// worked by hand and both ways: a room hides it when its front (plan y2,
// nearer the face as it grows) stands more than 4 before the wall's middle
// and its span meets the wall's near the wall's first end (starting within
// 4 before it up to 5 short of the far end, or holding it with 5 to spare
// on each side), whatever the order of the rooms and however many stand
// nearer without meeting it. Triangles whose front slants are judged at the
// wall's middle.
TEST(ElevationWalls, RoomFrontsAtTheToleranceHideAsWorkedByHand) {
    using Room = std::array<int16_t, 9>;
    const auto rect = [](int x1, int x2, int front) { return Room{0, int16_t(x1), -2000, int16_t(x2), int16_t(front), 1, 0, 0, 1}; };
    const auto tri = [](int y1, int y2) { return Room{0, 0, int16_t(y1), 1820, int16_t(y2), 1, 0, 3000, 10001}; };
    struct Case {
        const char* what;
        std::vector<Room> rooms;
        bool hidden;
    };
    const Case cases[] = {
        {"front 5 before", {rect(0, 1820, 1005)}, true},
        {"front 4 before", {rect(0, 1820, 1004)}, false},
        {"front behind", {rect(0, 1820, 900)}, false},
        {"starts 5 short of the far end", {rect(1815, 3000, 3000)}, true},
        {"starts 4 short of the far end", {rect(1816, 3000, 3000)}, false},
        {"ends 5 past the first end", {rect(-1000, 5, 3000)}, true},
        {"ends 4 past the first end", {rect(-1000, 4, 3000)}, false},
        {"starts 4 before the first end", {rect(-4, 100, 3000)}, true},
        {"starts 5 before, ends 4 past", {rect(-5, 4, 3000)}, false},
        {"nearer rooms beside it, then one that hides",
         {rect(1816, 3000, 5000), rect(1900, 2500, 4000), rect(-1000, 4, 3500), rect(0, 1820, 1005)},
         true},
        {"the one that hides first, then nearer rooms beside it",
         {rect(0, 1820, 1005), rect(1816, 3000, 5000), rect(-1000, 4, 3500)},
         true},
        {"only nearer rooms beside it", {rect(1816, 3000, 5000), rect(1900, 2500, 4000), rect(-1000, 4, 3500)}, false},
        {"a level room 4 before and a slanting one 5 before", {rect(0, 1820, 1004), tri(900, 1110)}, true},
        {"slanting front 5 before the middle", {tri(900, 1110)}, true},
        {"slanting front 4 before the middle", {tri(900, 1108)}, false},
    };
    for (const Case& c : cases) {
        PlanCopy p;
        p.floors = 1;
        p.module = 1820;
        p.foundation = 500;
        p.eaves = {0, 3000, 6000, 0, 0, 0};
        p.elements[1] = {{}, {0, 0, 1000, 1820, 1000, 1}};
        p.rooms[1].assign(1, {});
        for (const Room& r : c.rooms) p.rooms[1].push_back(r);
        for (int every = 0; every <= 1; ++every) {
            hl::Scene s(ElevationPolicy());
            FaceContext ctx;
            ctx.face = 1;
            FaceWallScan(s, ctx, p, nullptr, every == 1);
            // A wall drawn leaves its ground line and end lines.
            EXPECT_EQ(s.lineNext == 1, c.hidden) << c.what << (every ? " (every room)" : "");
        }
    }
}

// The same on a house repeated over a lattice, as a large plan is: each
// copy's ends meet only within the copy, and rooms of other copies stand
// in front along every face.
TEST(ElevationWalls, FiledRoomsAndEndsAgreeOnATiledHouse) {
    PlanCopy house = Box();
    PlanCopy p = house;
    p.elements[1].assign(1, {});
    p.rooms[1].assign(1, {});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int16_t dx = int16_t(2400 * i), dy = int16_t(3400 * j);
            for (size_t e = 1; e < house.elements[1].size(); ++e) {
                auto E = house.elements[1][e];
                E[1] = int16_t(E[1] + dx), E[3] = int16_t(E[3] + dx), E[2] = int16_t(E[2] + dy), E[4] = int16_t(E[4] + dy);
                p.elements[1].push_back(E);
            }
            for (size_t r = 1; r < house.rooms[1].size(); ++r) {
                auto R = house.rooms[1][r];
                R[1] = int16_t(R[1] + dx), R[3] = int16_t(R[3] + dx), R[2] = int16_t(R[2] + dy), R[4] = int16_t(R[4] + dy);
                p.rooms[1].push_back(R);
            }
        }
    int hidden = 0;
    ScanBothWays(p, 0, hidden);
    EXPECT_GT(hidden, 0);
}

// The plan of the design tables as the generator copies it.
PlanCopy FromTables(int floors) {
    PlanCopy p;
    p.floors = floors;
    p.module = ModuleSize;
    p.foundation = ProjectSettings(1);
    for (int f = 1; f <= 5; ++f) p.eaves[f] = ProjectSettings(f + 1);
    for (int f = 1; f <= floors; ++f) {
        p.elements[f].assign(PlanElementNext(1, f), {});
        for (int e = 1; e < PlanElementNext(1, f); ++e)
            for (int k = 1; k <= 9; ++k) p.elements[f][e][k] = PlanElementTable(k, f, e);
        p.rooms[f].assign(RoomNext(f), {});
        for (int r = 1; r < RoomNext(f); ++r)
            for (int k = 1; k <= 8; ++k) p.rooms[f][r][k] = RoomTable(k, f, r);
        ExteriorFilter(p, f);
    }
    return p;
}

// The upright edge lines (kind 101) of a face's wall phase, sorted.
std::vector<std::array<int, 5>> UprightEdges(const PlanCopy& p, int face) {
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    FaceContext ctx;
    ctx.face = face;
    FaceWallScan(s, ctx, p);
    std::vector<std::array<int, 5>> out;
    for (int i = 1; i < s.lineNext; ++i) {
        const hl::Line& L = s.lines[i];
        if (L.kind == 101 && L.h1 == L.h2) out.push_back({L.h1, L.d1, L.z1, L.d2, L.z2});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A round column entered through plan input off the front corner of the
// new-user house keeps its diameter alone (field 7 = 0). It stands as wide on the side faces
// as on the front and back: 120 mm with module 1820 is a half size of 32, so
// its two upright edges lie 64 apart on every face, not on one line on faces
// 2 and 4.
TEST(ElevationWalls, RoundColumnEnteredThroughPlanInputIsAsWideOnEveryFace) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath());
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const PlanCopy without = FromTables(2);
    const int e = design::testing::EnterRoundColumn(17, 320, 471, 120);
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(7, 1, e), 0);
    const PlanCopy with = FromTables(2);
    for (int face = 1; face <= 4; ++face) {
        SCOPED_TRACE(face);
        const auto a = UprightEdges(without, face), b = UprightEdges(with, face);
        std::vector<std::array<int, 5>> added;
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(std::abs(added[1][0] - added[0][0]), 64);
    }
    base::SetReporter({});
}

}  // namespace
}  // namespace design::elevation

namespace design::elevation {
namespace {

TEST(ElevationLoad, AFaceWithItsEaveInTwoPiecesStillHidesWhatLiesBehindIt) {
    // A lean-to's face whose eave along x 320 is stored in two pieces: the
    // chain gives five corners, one on the straight run between two others.
    // Whichever corner the chain starts from, the face keeps a plane through
    // all its corners: it used to be switched off (its first three corners on
    // one line) and the house's corner under it was drawn up past the roof.
    const std::vector<Pt3> pentagon = {
        {320, 5190, 4496}, {320, 4230, 4496}, {320, 390, 4496}, {1280, 390, 4112}, {1280, 4230, 4112}};
    const hl::Policy pol = ElevationPolicy();
    for (size_t start = 0; start < pentagon.size(); ++start) {
        SCOPED_TRACE(start);
        RoofWork w;
        w.lineNext = 0;
        for (size_t k = 0; k < pentagon.size(); ++k) w.verts[1][k + 1] = pentagon[(start + k) % pentagon.size()];
        w.count[1] = int16_t(pentagon.size());
        w.number[1] = 1;
        w.polyNext = 2;
        hl::Scene s(pol);
        LoadFace(3, w, s);
        hl::PolyPlaneSet(s, 1);
        const hl::Polygon& q = s.polys[1];
        ASSERT_EQ(q.count, 4);
        for (const Pt3& P : pentagon) {
            const FacePoint t = TurnPoint(3, P[0], P[1]);
            EXPECT_NEAR(q.a * t.h + q.b * t.d + q.c * P[2], q.d, 1e-6 * std::abs(q.d));
        }
    }
}

}  // namespace
}  // namespace design::elevation
