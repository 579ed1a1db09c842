// The table work of room allocation: room types, marks, tatami, labels, store
// rules, numbering, stairs and deletion by box, on the design tables.
#include "design/rooms/room_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace design {
namespace {

class RoomRules : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ModuleSize = 1820;
        ProjectSettings(8) = 105;
        CurrentFloor = 1;
    }
    static int AddRoom(RoomRow r, int floor = 1) {
        const int i = RoomNext(floor);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, floor, i) = r[k];
        RoomNext(floor) = int16_t(i + 1);
        return i;
    }
    static int AddElem(MarkElem e, int floor = 1) {
        const int i = SymbolElementNext(1, floor);
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, floor, i) = e[k];
        SymbolElementNext(1, floor) = int16_t(i + 1);
        return i;
    }
    static MarkElem Elem(int i, int floor = 1) {
        MarkElem e{};
        for (int k = 0; k < 5; ++k) e[k] = SymbolElementTable(k + 1, floor, i);
        return e;
    }
    static double hw() { return RoomHalfWallPlan(105, 1820); }
};

TEST_F(RoomRules, RoomTypesOfPaletteEntries) {
    const int expected[20] = {2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11, 14, 13, 15, 16, 17, 18, 20, 19, 22};
    for (int t = 0; t < 20; ++t) EXPECT_EQ(RoomTypeOfTool(t), expected[t]) << "tool " << t;
    EXPECT_EQ(RoomTypeOfTool(20), 0);
    EXPECT_NEAR(hw(), 27.69, 0.01);
    EXPECT_DOUBLE_EQ(StairsInsetOf(105, 1820), 36.0);
}

TEST_F(RoomRules, BoardLines) {
    struct Case {
        int w, h, n;
        bool vertical;
    } cases[] = {{480, 280, 2, false}, {480, 360, 4, false}, {480, 120, 0, false}, {400, 400, 4, true},
                 {280, 480, 2, true}};
    for (const Case& c : cases) {
        const auto lines = BoardLines({100, 200, 100 + c.w, 200 + c.h});
        ASSERT_EQ(int(lines.size()), c.n) << c.w << " x " << c.h;
        for (int k = 0; k < c.n; ++k) {
            const MarkLine& l = lines[k];
            if (c.vertical) {
                EXPECT_EQ(l.x1, 100 + 80 * (k + 1));
                EXPECT_EQ(l.x2, l.x1);
                EXPECT_EQ(l.y1, 240);
                EXPECT_EQ(l.y2, 200 + c.h - 40);
            } else {
                EXPECT_EQ(l.y1, 200 + 80 * (k + 1));
                EXPECT_EQ(l.x1, 140);
                EXPECT_EQ(l.x2, 100 + c.w - 40);
            }
            EXPECT_EQ(l.kind, 1);
        }
    }
}

TEST_F(RoomRules, LineStoreOrdersAndRoundsEnds) {
    EXPECT_EQ(LineElement({11.5f, 7, 10.5f, 3, 6}), (MarkElem{10, 3, 12, 7, 6}));
    EXPECT_EQ(LineElement({5, 9, 5, 2, 1}), (MarkElem{5, 2, 5, 9, 1}));
    // Crosses of closets and voids lie in the inner box.
    const auto cross = CrossLines({0, 0, 960, 480}, hw(), 2);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(LineElement(cross[0]), (MarkElem{28, 28, 932, 452, 2}));
    EXPECT_EQ(LineElement(cross[1]), (MarkElem{28, 452, 932, 28, 2}));
    const auto veranda = VerandaLines({0, 0, 960, 480}, hw());
    ASSERT_EQ(veranda.size(), 4u);
    EXPECT_EQ(LineElement(veranda[3]), (MarkElem{932, 28, 932, 452, 1}));
}

TEST_F(RoomRules, TatamiSizesAndPatterns) {
    EXPECT_EQ(InnerBox({0, 0, 960, 960}, hw()).x1, 28);
    EXPECT_EQ(InnerBox({0, 0, 960, 960}, hw()).x2, 932);
    const auto one = TatamiLines({0, 0, 960, 960}, hw());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(LineElement(one[0]), (MarkElem{28, 480, 932, 480, 6}));
    // Remainders 1 and 2 are an exact fit, 3 counts one half module more.
    EXPECT_EQ(HalfModules(960), 2);
    EXPECT_EQ(HalfModules(961), 2);
    EXPECT_EQ(HalfModules(962), 2);
    EXPECT_EQ(HalfModules(963), 3);
    EXPECT_EQ(HalfModules(-10), 0);
    // 2 x 1.5 modules: (4, 3), five lines; 1.5 x 2: (3, 4), the same with x and y exchanged.
    const auto wide = TatamiLines({0, 0, 1920, 1440}, hw());
    const auto tall = TatamiLines({0, 0, 1440, 1920}, hw());
    ASSERT_EQ(wide.size(), 5u);
    ASSERT_EQ(tall.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const MarkElem a = LineElement(wide[k]), b = LineElement(tall[k]);
        EXPECT_EQ(a[0], b[1]);
        EXPECT_EQ(a[1], b[0]);
        EXPECT_EQ(a[2], b[3]);
        EXPECT_EQ(a[3], b[2]);
    }
    // H 1/3 across the width of the inner box 1864 x 1384.
    EXPECT_EQ(LineElement(wide[0]), (MarkElem{28, base::CInt(28 + 1384 / 3.0), 1892, base::CInt(28 + 1384 / 3.0), 6}));
    // Six mats, a 1 x 2 room and a 3 x 3 room.
    EXPECT_EQ(TatamiLines({0, 0, 1440, 1920}, hw()).size(), 5u);
    EXPECT_TRUE(TatamiLines({0, 0, 960, 1920}, hw()).empty());
    EXPECT_TRUE(TatamiLines({0, 0, 2880, 2880}, hw()).empty());
    EXPECT_TRUE(TatamiLines({0, 0, 40, 40}, hw()).empty());
    EXPECT_EQ(TatamiLines({0, 0, 1920, 1920}, hw()).size(), 7u);
}

TEST_F(RoomRules, NameLabels) {
    auto code = [](const char* c) { return base::SjisCode(QString::fromUtf8(c)); };
    // 100 x 102 stacks a two-character name, 100 x 101 does not.
    auto stacked = LabelElements({0, 0, 100, 102}, 1, true);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked[0], (MarkElem{-25, 51 - 76 + 74, 0, code("押"), 9}));
    EXPECT_EQ(stacked[1], (MarkElem{-25, 51 + 76 + 74, 0, code("入"), 9}));
    auto flat = LabelElements({0, 0, 100, 101}, 1, true);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0], (MarkElem{50 - 150, 50 + 74, 0, code("押"), 9}));
    EXPECT_EQ(flat[1], (MarkElem{52, 50 + 74, 0, code("入"), 9}));
    // 和室 below 4620 square units gets none; at 4620 both characters at one anchor.
    EXPECT_TRUE(LabelElements({0, 0, 66, 69}, 2, true).empty());
    auto washitsu = LabelElements({0, 0, 66, 70}, 2, true);
    ASSERT_EQ(washitsu.size(), 2u);
    EXPECT_EQ(washitsu[1][2], 1);
    EXPECT_EQ(washitsu[1][0], washitsu[0][0]);
    EXPECT_EQ(LabelElements({0, 0, 960, 960}, 10, true)[0][3], code("Ｗ"));
    EXPECT_EQ(LabelElements({0, 0, 960, 480}, 18, true).size(), 4u);
    EXPECT_TRUE(LabelElements({0, 0, 960, 960}, 13, true).empty());
    EXPECT_TRUE(LabelElements({0, 0, 960, 960}, 1, false).empty());
}

TEST_F(RoomRules, OverlapAndCapacity) {
    AddRoom({0, 0, 960, 960, 3, 0, 0, 0});
    EXPECT_FALSE(BoxOverlapsRoom(1, {960, 0, 1920, 960}));  // shared edge
    EXPECT_TRUE(BoxOverlapsRoom(1, {959, 0, 1920, 960}));   // one unit inside
    EXPECT_TRUE(BoxOverlapsRoom(1, {100, 100, 200, 200}));  // inside
    EXPECT_TRUE(BoxOverlapsRoom(1, {-10, -10, 2000, 2000}));
    // Triangles, deleted rows and treads never block.
    AddRoom({2000, 2000, 3000, 3000, 1, 2000, 3000, 10000});
    AddRoom({4000, 0, 5000, 1000, 0, 0, 0, 0});
    AddRoom({6000, -12000, 17000, 17000, -12000, 12000, 16000, 12000});
    EXPECT_FALSE(BoxOverlapsRoom(1, {2100, 2100, 2200, 2200}));
    EXPECT_FALSE(BoxOverlapsRoom(1, {4100, 100, 4200, 200}));
    EXPECT_FALSE(BoxOverlapsRoom(1, {6100, 100, 6200, 200}));

    RoomCommand one;
    one.rows.push_back({0, 0, 1, 1, 3, 0, 0, 0});
    RoomNext(1) = 1000;
    EXPECT_TRUE(CommandFits(1, one));
    StoreCommand(1, one);
    EXPECT_EQ(RoomNext(1), 1001);
    EXPECT_FALSE(CommandFits(1, one));
    RoomCommand marks;
    marks.elems.assign(2, MarkElem{0, 0, 1, 1, 1});
    SymbolElementNext(1, 1) = 4499;
    EXPECT_TRUE(CommandFits(1, marks));
    SymbolElementNext(1, 1) = 4500;
    EXPECT_FALSE(CommandFits(1, marks));  // the second would be element 4501
    marks.elems.resize(1);
    EXPECT_TRUE(CommandFits(1, marks));
}

TEST_F(RoomRules, Numbering) {
    EXPECT_EQ(RoomNumberOfEntry(0), 0);
    EXPECT_EQ(RoomNumberOfEntry(1), 11);
    EXPECT_EQ(RoomNumberOfEntry(10), 21);
    EXPECT_EQ(RoomNumberOfEntry(23), 35);
    EXPECT_EQ(RoomNumberOfEntry(72), 89);
    const int box = AddRoom({0, 0, 960, 960, 3, 0, 0, 0});
    const int tri = AddRoom({2000, 0, 3000, 0, 1, 2000, 1000, 10000});
    EXPECT_EQ(SitubanSet(1, 960, 500, 23), std::vector<int>{box});  // on the border
    EXPECT_EQ(RoomTable(8, 1, box), 35);
    EXPECT_EQ(SitubanSet(1, 2200, 300, 23), std::vector<int>{tri});
    EXPECT_EQ(RoomTable(8, 1, tri), 10035);
    EXPECT_TRUE(SitubanSet(1, 2000, 1000, 1).empty());              // third vertex
    EXPECT_EQ(SitubanSet(1, 2000, 0, 1), std::vector<int>{tri});    // first vertex
    EXPECT_EQ(SitubanSet(1, 2500, 500, 1), std::vector<int>{tri});  // on the long edge
    EXPECT_TRUE(SitubanSet(1, 2600, 600, 1).empty());
    SitubanSet(1, 100, 100, 0);
    SitubanSet(1, 2100, 100, 0);
    EXPECT_EQ(RoomTable(8, 1, box), 0);
    EXPECT_EQ(RoomTable(8, 1, tri), 10000);
    // A bay window over a room: both are numbered.
    const int bay = AddRoom({900, 100, 1200, 400, 19, 0, 0, 0});
    EXPECT_EQ(RoomsAtPoint(1, 930, 200), (std::vector<int>{box, bay}));
    // Rows past the counter are not read, even when they hold a room.
    RoomTable(5, 1, RoomNext(1)) = 3;
    RoomTable(3, 1, RoomNext(1)) = 5000;
    RoomTable(4, 1, RoomNext(1)) = 5000;
    EXPECT_EQ(RoomsAtPoint(1, 4000, 4000).size(), 0u);
    // The crossing switch: unrounded, a point just beyond the rounded crossing is outside.
    const RoomRow r{0, 0, 1000, 3, 1, 0, 1000, 10000};
    EXPECT_EQ(SankakuChk(r, 1000, 3, true), 1);
}

TEST_F(RoomRules, FlightRectAndAngles) {
    const Flight f = FlightRect({1000, 1000}, {1000, 2000}, {1600, 1900});
    EXPECT_EQ(f.a, (PlanPt{1000, 2000}));
    EXPECT_EQ(f.b, (PlanPt{1600, 2000}));
    EXPECT_EQ(f.c, (PlanPt{1600, 1000}));
    EXPECT_EQ(f.d, (PlanPt{1000, 1000}));
    EXPECT_EQ(f.w, 1000);
    EXPECT_EQ(StraightFlight(f, 36, 1, [](int n) { return n; }).size(), 5u);
    // A foot halfway between the picks takes P2 as A.
    EXPECT_EQ(FlightRect({1000, 1000}, {1000, 2000}, {1600, 1500}).a, (PlanPt{1000, 2000}));
    EXPECT_EQ(FlightRect({1000, 1000}, {2000, 1000}, {1500, 1600}).a, (PlanPt{2000, 1000}));
    const double pi = 3.14159;
    EXPECT_DOUBLE_EQ(VecAngle(0, 0), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(VecAngle(0, 5), pi / 2);
    EXPECT_NEAR(VecAngle(1, -1), 7 * pi / 4, 1e-6);
    EXPECT_DOUBLE_EQ(VecAngle(-1, 0), pi);
}

TEST_F(RoomRules, StraightFlights) {
    const Flight f = FlightRect({1000, 1000}, {1000, 2000}, {1600, 1900});
    int asked = -1;
    const auto treads = StraightFlight(f, 36, 1, [&](int n) {
        asked = n;
        return n;
    });
    EXPECT_EQ(asked, 5);
    ASSERT_EQ(treads.size(), 5u);
    EXPECT_EQ(treads[0].x, (std::array<double, 4>{1000, 1000, 1120, 1120}));
    EXPECT_EQ(treads[0].y, (std::array<double, 4>{1964, 1036, 1036, 1964}));
    EXPECT_EQ(treads[4].x[2], 1600);
    // Run 110 with 19 steps chosen: 20 treads, 6 apart.
    const Flight s{{0, 0}, {110, 0}, {110, 1000}, {0, 1000}, 1000};
    const auto many = StraightFlight(s, 36, 1, [](int) { return 19; });
    ASSERT_EQ(many.size(), 20u);
    EXPECT_EQ(many[1].x[0] - many[0].x[0], 6);
    // Tool 25: one tread over the whole rectangle, without asking.
    const auto single = StraightFlight(f, 36, 7, [](int) -> int {
        ADD_FAILURE() << "asked";
        return 1;
    });
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].x[2], 1600);
}

TEST_F(RoomRules, StairsSpacingAndCoding) {
    // 239 apart in x and in y ends silently; 240 passes.
    EXPECT_TRUE(PlanStairs({1000, 1000}, {1000, 2000}, {1239, 2239}, 0, 1, 36, [](int n) { return n; }).rows.empty());
    const StairsPlan ok = PlanStairs({1000, 1000}, {1000, 2000}, {1240, 2239}, 0, 1, 36, [](int n) { return n; });
    ASSERT_EQ(ok.rows.size(), 3u);  // a rectangle and two treads
    EXPECT_EQ(ok.rows[0], (RoomRow{1000, 1000, 1240, 2000, 12, 0, 0, 0}));
    // Step 1 then step 2: 000001 and 000010.
    for (int k = 2; k <= 6; ++k) EXPECT_LT(ok.rows[1][k], 0) << k;
    EXPECT_GT(ok.rows[1][7], 0);
    EXPECT_GT(ok.rows[1][1], 0);
    EXPECT_GT(ok.rows[2][6], 0);
    EXPECT_LT(ok.rows[2][7], 0);
    EXPECT_EQ(TreadStep(ok.rows[2]), 2);
    for (const RoomRow& r : ok.rows) EXPECT_TRUE(r[4] == 12 || std::abs(r[4]) >= 101);
    // Picked right to left: stored left to right; slanted first picks give two triangles, A-B-C first.
    const StairsPlan slanted = PlanStairs({2000, 1300}, {1000, 1000}, {1400, 2500}, 5, 1, 36);
    ASSERT_GE(slanted.rows.size(), 3u);
    EXPECT_EQ(slanted.rows[0][7], 10000);
    EXPECT_EQ(slanted.rows[1][7], 10000);
    EXPECT_EQ(slanted.rows[0][0], slanted.rows[1][0]);
    // Step 5 descending: field 2 negative, code 000101; step 70 codes 6.
    const Tread t{{100, 200, 200, 100}, {100, 100, 200, 200}};
    const RoomRow down = TreadRow(t, -5, 1);
    EXPECT_LT(down[1], 0);
    EXPECT_EQ(TreadStep(down), 5);
    EXPECT_EQ(down[0], 100);
    EXPECT_EQ(std::abs(down[4]), 10200);
    EXPECT_EQ(TreadStep(TreadRow(t, 70, 1)), 6);
    EXPECT_EQ(TreadStep(TreadRow(t, 0, 1)), 0);
    // Coordinates up to 22767 can be coded; beyond is an overflow.
    const Tread edge{{100, 100, 100, 100}, {22767, 22767, 22767, 22767}};
    EXPECT_EQ(std::abs(TreadRow(edge, 1, 1)[7]), 32767);
    const Tread over{{100, 100, 100, 100}, {22768, 100, 100, 100}};
    try {
        TreadRow(over, 1, 1);
        ADD_FAILURE() << "no overflow";
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST_F(RoomRules, Winders) {
    // A square winder box: A (1000, 2000), B (2000, 2000), C (2000, 1000), D (1000, 1000).
    const Flight sq = FlightRect({1000, 1000}, {1000, 2000}, {2000, 1500});
    ASSERT_EQ(sq.a, (PlanPt{1000, 2000}));
    const auto three = WinderTreads(sq, 36, 3);
    ASSERT_EQ(three.size(), 3u);
    const double qx = three[0].x[0], qy = three[0].y[0];
    EXPECT_EQ(qx, 1000);
    EXPECT_EQ(qy, 2000);  // tool 21 pivots at A
    EXPECT_EQ(three[0].x[1], 1000);
    EXPECT_EQ(three[0].y[1], 1036);  // P'
    EXPECT_EQ(three[0].x[3], qx);
    EXPECT_EQ(three[1].x[1], three[0].x[2]);  // X1 shared
    EXPECT_NEAR(three[1].x[2], 1964, 1e-3);   // T'
    EXPECT_EQ(three[1].y[2], 1036);
    EXPECT_EQ(three[2].x[1], three[1].x[3]);  // X2 shared
    EXPECT_EQ(three[2].x[2], 1964);           // R'
    EXPECT_NEAR(three[2].y[2], 2000, 1e-3);
    EXPECT_EQ(three[2].x[3], qx);
    // X1 on side P'T' (y = 1036), X2 on side R'T' (x = 1964).
    EXPECT_EQ(three[0].y[2], 1036);
    EXPECT_EQ(three[1].x[3], 1964);
    // Tool 22 pivots at the other end of AD.
    const auto opposite = WinderTreads(sq, 36, 4);
    ASSERT_EQ(opposite.size(), 3u);
    EXPECT_EQ(opposite[0].x[0], 1000);
    EXPECT_EQ(opposite[0].y[0], 1000);
    // Two treads: the 45 degree ray ends on T'.
    const auto two = WinderTreads(sq, 36, 5);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].x[2], 1964, 1e-3);
    EXPECT_EQ(two[0].y[2], 1036);
    EXPECT_EQ(two[0].x[3], 1000);
    EXPECT_EQ(two[1].x[1], two[0].x[2]);
    EXPECT_NEAR(two[1].x[2], two[0].x[2], 1e-3);
    EXPECT_EQ(two[1].x[3], 1964);
    EXPECT_EQ(WinderTreads(sq, 36, 6)[0].y[0], 1000);
    // A long first side takes both rays: (Q, P', X1, Q), (Q, X1, X2, Q), (Q, X2, T', R').
    const Flight lng = FlightRect({1000, 1000}, {1000, 1400}, {3000, 1200});
    const auto fan = WinderTreads(lng, 36, 3);
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(fan[1].x[3], fan[1].x[0]);
    EXPECT_EQ(fan[2].x[1], fan[1].x[2]);
    EXPECT_NEAR(fan[2].x[2], 2964, 1e-3);
    // Snapping to the far corner: 10 units off snaps, 11 does not.
    EXPECT_TRUE(SnapsToFarCorner(1010, 990, 1000, 1000));
    EXPECT_FALSE(SnapsToFarCorner(1011, 1000, 1000, 1000));
    EXPECT_FALSE(SnapsToFarCorner(1000, 989, 1000, 1000));
}

TEST_F(RoomRules, DeletionByBox) {
    // Box (1000, 1000)-(2000, 2000), picked from its far corner.
    const int dim = AddElem({1200, 1200, 1800, 1200, 4});
    const int fig = AddElem({1300, 1300, 0, 0, 10});
    const int charIn = AddElem({1000, 1016, 0, 0, 9});
    const int charOut = AddElem({1985, 1500, 0, 0, 9});
    const int in = AddElem({500, 1500, 1500, 1500, 1});
    const int inside = AddElem({1200, 1200, 1800, 1800, 2});
    const int through = AddElem({500, 1600, 2500, 1600, 3});
    const int corner = AddElem({750, 500, 1750, 2500, 1});
    const int onEdge = AddElem({1000, 1700, 2500, 1700, 1});
    const int joint = AddElem({500, 1800, 1500, 1800, 6});
    const int jointIn = AddElem({1100, 1800, 1500, 1800, 6});
    const int arc = AddElem({1500, 1500, 600, 900, 1005 + 5400});
    const int circle = AddElem({1500, 1500, 500, 0, 7284});
    const int bigCircle = AddElem({1500, 1500, 501, 0, 7284});
    const int point = AddElem({1000, 2000, 0, 0, 8});
    const int outside = AddElem({3000, 3000, 4000, 4000, 1});
    const int box = AddRoom({1000, 1000, 1500, 1500, 3, 0, 0, 0});
    const int wide = AddRoom({900, 1000, 1500, 1500, 3, 0, 0, 0});
    const int triOut = AddRoom({1000, 1000, 2000, 1000, 1, 1500, 2100, 10000});
    const int triIn = AddRoom({1000, 1000, 2000, 1000, 12, 1500, 2000, 10000});
    const Tread ti{{1100, 1900, 1900, 1100}, {1100, 1100, 1200, 1200}};
    const Tread to{{1100, 1900, 1900, 1100}, {1950, 1950, 2050, 2050}};
    const int treadIn = AddRoom(TreadRow(ti, 1, 1));
    const int treadOut = AddRoom(TreadRow(to, 1, 2));

    const DeletionPlan plan = PlanHeyaDel(1, 2000, 2000, 1000, 1000);
    ASSERT_TRUE(DeletionFits(1, plan));
    const int before = SymbolElementNext(1, 1);
    ApplyDeletion(1, plan);
    struct Expect {
        int index;
        MarkElem fields;
    } cases[] = {
        {dim, {1200, 1200, 1800, 1200, 4}},   {fig, {1300, 1300, 0, 0, 10}},
        {charIn, {1000, 1016, 0, 0, 0}},      {charOut, {1985, 1500, 0, 0, 9}},
        {in, {500, 1500, 1000, 1500, 1}},     {inside, {1200, 1200, 1800, 1800, 0}},
        {through, {500, 1600, 1000, 1600, 3}}, {corner, {750, 500, 1000, 1000, 1}},
        {onEdge, {2000, 1700, 2500, 1700, 1}}, {joint, {500, 1800, 1500, 1800, 6}},
        {jointIn, {1100, 1800, 1500, 1800, 0}}, {arc, {1500, 1500, 600, 900, 0}},
        {circle, {1500, 1500, 500, 0, 0}},    {bigCircle, {1500, 1500, 501, 0, 7284}},
        {point, {1000, 2000, 0, 0, 0}},       {outside, {3000, 3000, 4000, 4000, 1}},
    };
    for (const Expect& c : cases) EXPECT_EQ(Elem(c.index), c.fields) << "element " << c.index;
    // Two remainders: of the line through and of the line through the corner.
    ASSERT_EQ(SymbolElementNext(1, 1), before + 2);
    EXPECT_EQ(Elem(before), (MarkElem{2000, 1600, 2500, 1600, 3}));
    EXPECT_EQ(Elem(before + 1), (MarkElem{1500, 2000, 1750, 2500, 1}));
    EXPECT_EQ(RoomTable(5, 1, box), 0);
    EXPECT_EQ(RoomTable(5, 1, wide), 3);
    EXPECT_NE(RoomTable(5, 1, triOut), 0);  // its third vertex lies outside
    EXPECT_EQ(RoomTable(5, 1, triIn), 0);
    EXPECT_EQ(RoomTable(5, 1, treadIn), 0);
    EXPECT_NE(RoomTable(5, 1, treadOut), 0);
}

TEST_F(RoomRules, DeletionCutRules) {
    // A line that crosses a thin box spanning less than 15 units loses its
    // part after the first crossing without a second piece.
    const int shortLine = AddElem({990, 1500, 1004, 1500, 1});
    DeletionPlan plan = PlanHeyaDel(1, 1000, 1000, 1004, 2000);
    ApplyDeletion(1, plan);
    EXPECT_EQ(Elem(shortLine), (MarkElem{990, 1500, 1000, 1500, 1}));
    EXPECT_EQ(SymbolElementNext(1, 1), shortLine + 1);
    // When the remainders do not fit, nothing is changed.
    const int through = AddElem({500, 1600, 2500, 1600, 3});
    SymbolElementNext(1, 1) = 4501;
    plan = PlanHeyaDel(1, 1000, 1000, 2000, 2000);
    EXPECT_FALSE(DeletionFits(1, plan));
    SymbolElementNext(1, 1) = 4500;
    plan = PlanHeyaDel(1, 1000, 1000, 2000, 2000);
    EXPECT_TRUE(DeletionFits(1, plan));
    ApplyDeletion(1, plan);
    EXPECT_EQ(Elem(through), (MarkElem{500, 1600, 1000, 1600, 3}));
    EXPECT_EQ(Elem(4500), (MarkElem{2000, 1600, 2500, 1600, 3}));
    // A full loaded floor: only the rows in use are scanned.
    RoomNext(1) = 1011;
    EXPECT_NO_THROW(PlanHeyaDel(1, 0, 0, 10, 10));
}

}  // namespace
}  // namespace design
