// The judging of roof-line kinds against the plan, as every program reads it.
#include "shared/roof_kinds/roof_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace shared {
namespace {

int16_t Code(int mm) { return int16_t(std::lround(6150.0 - mm * 960.0 / 1820)); }

// A two-storey plan: foundation 500, eaves 3000 and 6000 above it.
RoofKindPlan Plan() {
    RoofKindPlan p;
    p.settings[1] = 500;
    p.settings[2] = 3000;
    p.settings[3] = 6000;
    p.settings[9] = 2;
    return p;
}

void Wall(RoofKindPlan& p, int floor, int x1, int y1, int x2, int y2) {
    p.elements[size_t(floor)].push_back({int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), 1, 0, 0, 0, 0});
}
void Room(RoofKindPlan& p, int floor, int x1, int y1, int x2, int y2) {
    p.rooms[size_t(floor)].push_back({int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), 3, 0, 0, 11});
}

struct Lines {
    std::vector<RoofLineFields> v;
    int add(int x1, int y1, int h1, int x2, int y2, int h2, int kind, int face, int eaves = 0) {
        v.push_back({int16_t(x1), int16_t(y1), Code(h1), int16_t(x2), int16_t(y2), Code(h2),
                     int16_t(kind + 100 * face), int16_t(1 + 10 * eaves), 0});
        return int(v.size());
    }
    // A face on y 0 .. 1000 from x a to b: the line y 0 at `edge` mm, the
    // far side y 1000 at `far` mm, joined by verges.
    int face(int a, int b, int edge, int far, int kind, int eaves = 0) {
        const int line = add(a, 0, edge, b, 0, edge, kind, 1, eaves);
        add(b, 0, edge, b, 1000, far, 2, 1, eaves);
        add(a, 1000, far, b, 1000, far, edge < far ? 3 : 1, 1, eaves);
        add(a, 0, edge, a, 1000, far, 2, 1, eaves);
        return line;
    }
    int kind(int r) const { return v[size_t(r - 1)][6] % 100; }
};

// Level lines of a face lying south of them (y 0 .. 1000), beyond them the
// north (y < 0): a storey above rising there, or standing on the line, makes
// the line a wall junction, judged along its whole length.
TEST(RoofKinds, StoreysAboveTheLineMakeItAWallLine) {
    struct Box {
        int floor, x1, y1, x2, y2;
    };
    struct Case {
        const char* what;
        int a, b, edge, far, start;
        std::vector<Box> walls, rooms;
        int expected;
        int eaves = 0;
    };
    const Case cases[] = {
        // A floor-1 roof dragged over a wing, its eave under the floor-2 block's wall.
        {"floor 2's wall on a floor-1 eave", 0, 1000, 3500, 4000, 1, {{2, 0, 0, 1000, 0}}, {}, 6},
        {"floor 2's wall drawn the other way", 0, 1000, 3500, 4000, 1, {{2, 1000, 0, 0, 0}}, {}, 6},
        {"floor 2's wall in pieces", 0, 1000, 3500, 4000, 1, {{2, 0, 0, 600, 0}, {2, 600, 0, 1000, 0}}, {}, 6},
        {"floor 2's wall 30 inside the face", 0, 1000, 3500, 4000, 1, {{2, 0, 30, 1000, 30}}, {}, 6},
        {"floor 2's wall 100 inside the face", 0, 1000, 3500, 4000, 1, {{2, 0, 100, 1000, 100}}, {}, 1},
        {"floor 2's wall over half the eave", 0, 1000, 3500, 4000, 1, {{2, 0, 0, 500, 0}}, {}, 1},
        {"floor 2's wall across the eave", 0, 1000, 3500, 4000, 1, {{2, 500, -500, 500, 500}}, {}, 1},
        {"floor 1's own wall under its eave", 0, 1000, 3500, 4000, 1, {{1, 0, 0, 1000, 0}}, {}, 1},
        {"floor 2's wall under floor 2's eave", 0, 1000, 6500, 7000, 1, {{2, 0, 0, 1000, 0}}, {}, 1},
        {"a stored wall line under floor 2's wall", 0, 1000, 3500, 4000, 6, {{2, 0, 0, 1000, 0}}, {}, 6},
        // A lean-to made by its corners and its eave against the storey above:
        // its high edge, at floor 1's height, the face falling away from it.
        {"a lean-to's edge, floor 2 beyond", 0, 1000, 3400, 2900, 3, {}, {{2, 0, -1000, 1000, 0}}, 6},
        {"a lean-to's edge, floor 2's wall on it", 0, 1000, 3400, 2900, 3, {{2, 0, 0, 1000, 0}}, {}, 6},
        {"a lean-to's edge, nothing beyond", 0, 1000, 3400, 2900, 3, {}, {}, 3},
        // Drawn over the eaves outline, it runs on past the storey above by
        // its overhang (910 mm, 480 units) at both ends.
        {"a lean-to's edge past the storey by its overhang", -480, 1480, 3400, 2900, 3, {},
         {{2, 0, -1000, 1000, 0}}, 6, 910},
        {"a lean-to's edge past the storey by more", -480, 2480, 3400, 2900, 3, {}, {{2, 0, -1000, 1000, 0}}, 3, 910},
        {"an eave past a storey beyond by its overhang", -480, 1480, 3500, 4000, 1, {{2, 0, 0, 1000, 0}}, {}, 6, 910},
        // Past the storey at one end by its overhang, however long the edge.
        {"a 3-unit lean-to's edge 1 unit past the storey", 0, 1440, 3400, 2900, 3, {}, {{2, 0, -1000, 960, 0}}, 6, 910},
        {"a 4-unit lean-to's edge 1 unit past the storey", 0, 1920, 3400, 2900, 3, {}, {{2, 0, -1000, 1440, 0}}, 6, 910},
        {"a 2-unit lean-to's edge 1 unit past the storey", 0, 960, 3400, 2900, 3, {}, {{2, 0, -1000, 480, 0}}, 6, 910},
        {"a 3-unit lean-to's edge 2 units past the storey", 0, 1440, 3400, 2900, 3, {}, {{2, 0, -1000, 480, 0}}, 3, 910},
        {"a 4-unit lean-to's edge 2 units past the storey", 0, 1920, 3400, 2900, 3, {}, {{2, 0, -1000, 960, 0}}, 3, 910},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofKindPlan p = Plan();
        for (const Box& w : c.walls) Wall(p, w.floor, w.x1, w.y1, w.x2, w.y2);
        for (const Box& r : c.rooms) Room(p, r.floor, r.x1, r.y1, r.x2, r.y2);
        Lines l;
        const int line = l.face(c.a, c.b, c.edge, c.far, c.start, c.eaves);
        JudgeRoofLineKinds(l.v, p);
        EXPECT_EQ(l.kind(line), c.expected);
        EXPECT_EQ(l.v[size_t(line - 1)][6] / 100, 1);
    }
}

// A lower roof's level edge against the same storey: a porch roof whose back
// edge meets the house where the house's own roof beyond it stands higher
// (under a gable end, or under an eave overhanging the porch) meets the wall
// rising to that roof; where the roof beyond starts at the edge's own level
// two roofs of the storey meet, and the edge stays an eave.
// A lean-to's high edge entered as a ridge that runs on past both ends of
// the storey above's wall it is set against (x 480 to 1920 of the line's
// -480 to 2400): along the wall, and only there, it runs along a wall,
// widened by half the wall's thickness (120 mm: 31.6 units) at each end.
// Turned four ways, stored either way round, on a floor-1 lean-to against
// floor 2 and a floor-2 lean-to against floor 3.
TEST(RoofKinds, AHighEdgeRunningOnPastTheUpperWallRunsAlongItOnlyBesideIt) {
    struct Storeys {
        int floors, edge, eave, upper;
    };
    const Storeys storeys[] = {{2, 4200, 3400, 2}, {3, 7200, 6400, 3}};
    const auto turn = [](int r, int x, int y) {
        switch (r & 3) {
            case 0: return std::pair{x, y};
            case 1: return std::pair{-y, x};
            case 2: return std::pair{-x, -y};
            default: return std::pair{y, -x};
        }
    };
    const double half = 60 * 960.0 / 1820, len = 2880;
    for (const Storeys& st : storeys) {
        for (int r = 0; r < 4; ++r) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(testing::Message() << st.floors << " storeys, turned " << r * 90 << (reversed ? ", reversed" : ""));
                RoofKindPlan p = Plan();
                p.settings[4] = 9000;
                p.settings[8] = 120;
                p.settings[9] = st.floors;
                const auto at = [&](int x, int y) { return turn(r, x, y); };
                const auto wall = [&](int x1, int y1, int x2, int y2) {
                    const auto [ax, ay] = at(x1, y1);
                    const auto [bx, by] = at(x2, y2);
                    Wall(p, st.upper, ax, ay, bx, by);
                };
                wall(480, 0, 1920, 0);
                wall(1920, 0, 1920, -960);
                wall(1920, -960, 480, -960);
                wall(480, -960, 480, 0);
                const auto [rx1, ry1] = at(480, -960);
                const auto [rx2, ry2] = at(1920, 0);
                Room(p, st.upper, std::min(rx1, rx2), std::min(ry1, ry2), std::max(rx1, rx2), std::max(ry1, ry2));
                Lines l;
                const auto line = [&](int x1, int y1, int h1, int x2, int y2, int h2, int kind) {
                    const auto [ax, ay] = at(x1, y1);
                    const auto [bx, by] = at(x2, y2);
                    return l.add(ax, ay, h1, bx, by, h2, kind, 1);
                };
                const int edge = reversed ? line(2400, 0, st.edge, -480, 0, st.edge, 3)
                                          : line(-480, 0, st.edge, 2400, 0, st.edge, 3);
                line(2400, 0, st.edge, 2400, 1000, st.eave, 2);
                line(2400, 1000, st.eave, -480, 1000, st.eave, 1);
                line(-480, 1000, st.eave, -480, 0, st.edge, 2);
                const auto stretches = RoofLineWallStretches(l.v, edge, p);
                ASSERT_EQ(stretches.size(), 1u);
                const double t0 = (960 - half) / len, t1 = (2400 + half) / len;
                EXPECT_NEAR(stretches[0].first, reversed ? 1 - t1 : t0, 10 / len);
                EXPECT_NEAR(stretches[0].second, reversed ? 1 - t0 : t1, 10 / len);
                // The line as a whole stays what it is.
                EXPECT_FALSE(RoofLineAlongWall(l.v, edge, 3, p));
                // Its eave and verges run along no wall.
                EXPECT_TRUE(RoofLineWallStretches(l.v, edge + 2, p).empty());
            }
        }
    }
}

// A verge (x 1000, rising from 3000 mm at y 0 to 3400 at y 1000, its face
// west of it) with the storey above standing beside it for part of its
// length: the roof meets that storey's wall along that part only, widened
// by half the wall's thickness (120 mm: 31.6 units) where it ends inside
// the line; the same for a stored rising wall line, nothing for a hip.
// Filed or gone over row by row alike.
TEST(RoofKinds, AVergeRunsAlongTheUpperWallOnlyWhereTheStoreyStandsBesideIt) {
    struct Box {
        int x1, y1, x2, y2;
    };
    struct Case {
        const char* what;
        int kind;
        std::vector<Box> rooms;
        std::vector<std::pair<double, double>> expected;
    };
    const double h = 60 * 960.0 / 1820 / 1000;
    const Case cases[] = {
        {"floor 2 beside its low half", 2, {{1000, 0, 2000, 500}}, {{0, 0.5 + h}}},
        {"floor 2 beside its high half", 2, {{1000, 500, 2000, 1000}}, {{0.5 - h, 1}}},
        {"floor 2 beside its middle", 2, {{1000, 300, 2000, 700}}, {{0.3 - h, 0.7 + h}}},
        {"floor 2 beside all of it", 2, {{1000, 0, 2000, 1000}}, {{0, 1}}},
        {"floor 2 beside no part of it", 2, {{1100, 0, 2000, 1000}}, {}},
        {"nothing beside it", 2, {}, {}},
        {"a stored rising wall line, floor 2 beside its low half", 7, {{1000, 0, 2000, 500}}, {{0, 0.5 + h}}},
        {"a hip, floor 2 beside its low half", 4, {{1000, 0, 2000, 500}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofKindPlan p = Plan();
        p.settings[8] = 120;
        for (const Box& r : c.rooms) Room(p, 2, r.x1, r.y1, r.x2, r.y2);
        Lines l;
        const int verge = l.face(0, 1000, 3000, 3400, 1) + 1;
        l.v[size_t(verge - 1)][6] = int16_t(c.kind + 100);
        for (const bool overAll : {false, true}) {
            const auto got = RoofLineWallStretches(l.v, verge, p, overAll);
            ASSERT_EQ(got.size(), c.expected.size()) << (overAll ? "row by row" : "filed");
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_NEAR(got[k].first, c.expected[k].first, 0.01);
                EXPECT_NEAR(got[k].second, c.expected[k].second, 0.01);
            }
        }
    }
}

TEST(RoofKinds, AnEdgeAgainstAHigherRoofOfTheSameStoreyIsAWallLine) {
    struct Case {
        const char* what;
        bool roomBeyond;
        int near, far;  // the roof beyond: its height at the edge and 1000 beyond (0: none)
        int expected;
    };
    const Case cases[] = {
        {"nothing beyond", false, 0, 0, 1},
        {"the storey's room beyond, no roof over it", true, 0, 0, 6},
        {"a roof beyond from the edge's own level", true, 3000, 3400, 1},
        {"a roof beyond standing 300 higher", true, 3300, 3450, 6},
        {"a roof beyond falling away from a higher ridge", true, 3450, 3000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofKindPlan p = Plan();
        Room(p, 1, 0, 0, 1000, 1000);
        if (c.roomBeyond) Room(p, 1, 0, -1000, 1000, 0);
        Lines l;
        const int line = l.face(0, 1000, 3000, 3400, 1);
        if (c.near != 0) {
            // Face 2 over y -1000 .. 0.
            l.add(0, 0, c.near, 1000, 0, c.near, 6, 2);
            l.add(1000, 0, c.near, 1000, -1000, c.far, 2, 2);
            l.add(0, -1000, c.far, 1000, -1000, c.far, 1, 2);
            l.add(0, 0, c.near, 0, -1000, c.far, 2, 2);
        }
        JudgeRoofLineKinds(l.v, p);
        EXPECT_EQ(l.kind(line), c.expected);
    }
}

// A floor of the roof's own storey open to the sky beyond an eave (a
// ベランダ over the rooms below, a ポーチ): no wall of the storey rises
// there, and the eave stays an eave, whether judged after a pick or read
// from a plan that stored it 壁付; a walled room beyond (a 洋室, a 吹抜)
// rises. A ベランダ of the storey above a lower roof (beyond its eave, or
// beyond its high edge reaching up into that storey's band) stands on what
// the roof's storey carries, and the line meets it as it meets the storey
// above. The same for a lean-to's high edge and its stretches.
TEST(RoofKinds, AnOpenFloorBeyondALineIsNoStoreyRising) {
    struct Case {
        const char* what;
        int type, floor;  // the room beyond: its type and floor
        int roof;         // the roof's floor (the lines' field 8)
        int edge, far;    // the face's heights: at the line and 1000 south
        int start, expected;
    };
    const Case cases[] = {
        {"a ベランダ of the eave's storey", 18, 1, 1, 3000, 3400, 1, 1},
        {"a ポーチ of the eave's storey", 6, 1, 1, 3000, 3400, 1, 1},
        {"a 洋室 of the eave's storey", 3, 1, 1, 3000, 3400, 1, 6},
        {"a 吹抜 of the eave's storey", 15, 1, 1, 3000, 3400, 1, 6},
        {"a ベランダ of the eave's storey, stored 壁付", 18, 1, 1, 3000, 3400, 6, 1},
        {"floor 2's eave, floor 2's ベランダ beyond", 18, 2, 2, 6400, 6900, 1, 1},
        {"floor 2's eave, floor 2's 洋室 beyond", 3, 2, 2, 6400, 6900, 1, 6},
        {"a ベランダ of the storey above", 18, 2, 1, 3500, 4000, 1, 6},
        {"a 洋室 of the storey above", 3, 2, 1, 3500, 4000, 1, 6},
        {"a lean-to's edge, a ベランダ of its storey beyond", 18, 1, 1, 3400, 2900, 3, 3},
        {"a lean-to's edge, a 洋室 of its storey beyond", 3, 1, 1, 3400, 2900, 3, 6},
        {"a lean-to's edge, a ベランダ of the storey above beyond", 18, 2, 1, 3400, 2900, 3, 6},
        {"a floor-1 lean-to's edge in floor 2's band, floor 2's ベランダ beyond", 18, 2, 1, 4000, 3600, 3, 6},
        {"a floor-2 lean-to's edge, floor 2's ベランダ beyond", 18, 2, 2, 4000, 3600, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofKindPlan p = Plan();
        Room(p, 1, 0, 0, 1000, 1000);
        if (c.roof == 2) Room(p, 2, 0, 0, 1000, 1000);
        p.rooms[size_t(c.floor)].push_back({0, -1000, 1000, 0, int16_t(c.type), 0, 0, 12});
        Lines l;
        const int line = l.face(0, 1000, c.edge, c.far, c.start);
        for (RoofLineFields& v : l.v) v[7] = int16_t(c.roof);
        Lines stored = l;
        JudgeRoofLineKinds(l.v, p);
        EXPECT_EQ(l.kind(line), c.expected);
        JudgeStoredRoofLineKinds(stored.v, p);
        if (c.start != 3) EXPECT_EQ(stored.kind(line), c.expected);
        if (c.start == 3) EXPECT_EQ(RoofLineWallStretches(l.v, line, p).empty(), c.expected != 6);
    }
}

// A column is a post at its first end; its row's second end is stored (0, 0).
// Far from an eave, a column of the eave's storey north-west of the origin, or
// one of the storey above nearly in line with the eave and the origin, is
// nothing beyond the eave: the eave stays an eave, after a pick and in the
// pass over every row. A wall in the column's place rises.
TEST(RoofKinds, AColumnIsAPostNotALineToTheOrigin) {
    struct Case {
        const char* what;
        int floor, kind, x, y;  // the element (x, y)-(0, 0)
        int a, b, y0, edge;     // the eave from (a, y0) to (b, y0), its face south of it
        int expected;
    };
    const Case cases[] = {
        {"a column of the eave's storey north-west of the origin", 1, 3, -5000, -5000, -3000, -2000, -2000, 3000, 1},
        {"a round column there", 1, 15, -5000, -5000, -3000, -2000, -2000, 3000, 1},
        {"a wall there", 1, 1, -5000, -5000, -3000, -2000, -2000, 3000, 6},
        {"a column of the storey above east along the eave", 2, 3, 8000, 20, 1000, 2000, 0, 3500, 1},
        {"a half column there", 2, 109, 8000, 20, 1000, 2000, 0, 3500, 1},
        {"a wall there", 2, 1, 8000, 20, 1000, 2000, 0, 3500, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofKindPlan p = Plan();
        Room(p, 1, c.a, c.y0, c.b, c.y0 + 1000);
        p.elements[size_t(c.floor)].push_back({int16_t(c.x), int16_t(c.y), 0, 0, int16_t(c.kind), 0, 0, 0, 0});
        Lines l;
        const int line = l.add(c.a, c.y0, c.edge, c.b, c.y0, c.edge, 1, 1);
        l.add(c.b, c.y0, c.edge, c.b, c.y0 + 1000, c.edge + 400, 2, 1);
        l.add(c.a, c.y0 + 1000, c.edge + 400, c.b, c.y0 + 1000, c.edge + 400, 3, 1);
        l.add(c.a, c.y0, c.edge, c.a, c.y0 + 1000, c.edge + 400, 2, 1);
        Lines overAll = l;
        JudgeRoofLineKinds(l.v, p);
        EXPECT_EQ(l.kind(line), c.expected);
        JudgeRoofLineKindsOverAll(overAll.v, p);
        EXPECT_EQ(overAll.kind(line), c.expected);
    }
}

// An eave of the storey hanging over a lower roof of the same storey (a porch
// roof pitched steeper than the wing it meets, its eave above the wing's
// eave): the walls beyond stop under that lower roof, nothing rises to the
// eave, and it stays an eave; a roof beyond standing higher meets the wall
// rising to it. Each case in the four directions and on both storeys.
TEST(RoofKinds, AnEaveOverALowerRoofOfTheSameStoreyStaysAnEave) {
    struct Case {
        const char* what;
        int near, far;  // the roof beyond, above the storey's eave: at the edge and 1000 beyond
        int expected;
    };
    const Case cases[] = {
        {"a lower roof beyond rising away", -300, 100, 1},
        {"a lower roof beyond falling away", -200, -600, 1},
        {"a lower roof beyond, the eave a stored wall line", -300, 100, 1},
        {"a roof beyond from the edge's own level", 0, 400, 1},
        {"a roof beyond standing 300 higher", 300, 450, 6},
    };
    for (const Case& c : cases) {
        for (const int floor : {1, 2}) {
            for (int turn = 0; turn < 4; ++turn) {
                SCOPED_TRACE(std::string(c.what) + ", floor " + std::to_string(floor) + ", turn " +
                             std::to_string(turn));
                // (x, y) turned a quarter `turn` times about the origin.
                const auto at = [turn](int x, int y) {
                    for (int k = 0; k < turn; ++k) std::tie(x, y) = std::pair{-y, x};
                    return std::pair{x, y};
                };
                RoofKindPlan p = Plan();
                const auto room = [&](int x1, int y1, int x2, int y2) {
                    const auto [ax, ay] = at(x1, y1);
                    const auto [bx, by] = at(x2, y2);
                    Room(p, floor, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
                };
                room(0, 0, 1000, 1000);
                room(0, -1000, 1000, 0);
                const int base = floor == 1 ? 3000 : 6000;
                Lines l;
                const auto add = [&](int x1, int y1, int h1, int x2, int y2, int h2, int kind, int face) {
                    const auto [ax, ay] = at(x1, y1);
                    const auto [bx, by] = at(x2, y2);
                    return l.add(ax, ay, base + h1, bx, by, base + h2, kind, face);
                };
                // The eave on y 0, its face over y 0 .. 1000 rising to a ridge.
                const bool stored = std::string(c.what).find("stored") != std::string::npos;
                const int line = add(0, 0, 0, 1000, 0, 0, stored ? 6 : 1, 1);
                add(1000, 0, 0, 1000, 1000, 400, 2, 1);
                add(0, 1000, 400, 1000, 1000, 400, 3, 1);
                add(0, 0, 0, 0, 1000, 400, 2, 1);
                // Face 2 over y -1000 .. 0.
                add(0, 0, c.near, 1000, 0, c.near, 1, 2);
                add(1000, 0, c.near, 1000, -1000, c.far, 2, 2);
                add(0, -1000, c.far, 1000, -1000, c.far, c.far > c.near ? 3 : 1, 2);
                add(0, 0, c.near, 0, -1000, c.far, 2, 2);
                JudgeRoofLineKinds(l.v, p);
                EXPECT_EQ(l.kind(line), c.expected);
            }
        }
    }
}

// A verge of a floor-1 gable whose mean height lies in floor 2's band, with
// floor 2's wall standing on it: a rising wall line; beyond floor 2's corner
// for half its length it stays a verge.
TEST(RoofKinds, VergesUnderTheStoreyAboveAreRisingWallLines) {
    for (const auto& [end, expected] : {std::pair{1000, 7}, std::pair{500, 2}}) {
        RoofKindPlan p = Plan();
        Wall(p, 2, 0, 0, 0, end);
        Lines l;
        const int verge = l.add(0, 0, 3500, 0, 1000, 4500, 2, 1);
        l.add(0, 1000, 4500, 1000, 1000, 4500, 3, 1);
        l.add(1000, 1000, 4500, 1000, 0, 3500, 2, 1);
        l.add(0, 0, 3500, 1000, 0, 3500, 1, 1);
        JudgeRoofLineKinds(l.v, p);
        EXPECT_EQ(l.kind(verge), expected) << end;
    }
}

// The foot of a hip-gable wall: the hip face's level top edge with the
// gable's verges rising from its ends along it. A wall line given it by hand
// stays one; a level wall line without them is judged like a ridge.
TEST(RoofKinds, AHipGableWallLineStays) {
    for (const bool gable : {true, false}) {
        Lines l;
        const int foot = l.add(1000, 200, 4000, 1000, 800, 4000, 6, 1);
        l.add(1500, 0, 3500, 1000, 200, 4000, 4, 1);
        l.add(1000, 800, 4000, 1500, 1000, 3500, 4, 1);
        l.add(1500, 0, 3500, 1500, 1000, 3500, 1, 1);
        if (gable) {
            l.add(1000, 200, 4000, 1000, 500, 4600, 2, 2);
            l.add(1000, 500, 4600, 1000, 800, 4000, 2, 3);
        }
        JudgeRoofLineKinds(l.v, Plan());
        EXPECT_EQ(l.kind(foot), gable ? 6 : 3) << gable;
    }
}

// Reading a stored plan runs the wall tests only: a lone ridge, a hip and a
// valley keep their kinds (the pass of a pick judges them by their ends), a
// stored wall line with nothing beyond is judged like a ridge. A plan the
// pass cannot handle keeps every kind.
TEST(RoofKinds, AStoredPlanIsJudgedAgainstItsWalls) {
    Lines l;
    const int ridge = l.add(0, 0, 5000, 1000, 0, 5000, 3, 1);
    const int hip = l.add(0, 2000, 5000, 500, 2500, 5500, 4, 2);
    const int valley = l.add(0, 3000, 5000, 500, 3500, 5500, 5, 3);
    const int wall = l.add(0, 4000, 3500, 1000, 4000, 3500, 6, 4);
    std::vector<RoofLineFields> stored = l.v;
    EXPECT_TRUE(JudgeStoredRoofLineKinds(stored, Plan()));
    EXPECT_EQ(stored[size_t(ridge - 1)][6], 103);
    EXPECT_EQ(stored[size_t(hip - 1)][6], 204);
    EXPECT_EQ(stored[size_t(valley - 1)][6], 305);
    EXPECT_EQ(stored[size_t(wall - 1)][6], 401);
    std::vector<RoofLineFields> picked = l.v;
    JudgeRoofLineKinds(picked, Plan());
    EXPECT_EQ(picked[size_t(ridge - 1)][6], 101);
    // Settled: nothing changes the second time.
    EXPECT_FALSE(JudgeStoredRoofLineKinds(stored, Plan()));
    // Coordinates no pick could store overflow the pass's 16-bit sums.
    Lines bad;
    bad.add(-32000, 0, 3500, 32000, 0, 3500, 6, 1);
    std::vector<RoofLineFields> kept = bad.v;
    kept[0][2] = kept[0][5] = -32000;
    const std::vector<RoofLineFields> before = kept;
    EXPECT_FALSE(JudgeStoredRoofLineKinds(kept, Plan()));
    EXPECT_EQ(kept, before);
}

}  // namespace
}  // namespace shared
