// Table work of plan input: point order, store step, door digits, inner
// shoji, deletion, mirrors, floor area and floor copy.
#include "design/plan_input/plan_tables.h"

#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

class PlanTables : public ::testing::Test {
protected:
    void SetUp() override {
        ShapePlanTables();
        EmptyPlanCounters();
        DrawingParams.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 1}, base::Bounds{1, 15}});
        FloorAreaTable.ReDim(std::array<base::Bounds, 1>{base::Bounds{1, 5}});
    }
    // Appends a raw plan element to a floor.
    static int Put(int floor, std::array<int, 7> f) {
        const int n = PlanElementNext(1, floor);
        for (int k = 0; k < 7; ++k) PlanElementTable(k + 1, floor, n) = static_cast<int16_t>(f[k]);
        PlanElementNext(1, floor) = static_cast<int16_t>(n + 1);
        return n;
    }
    static std::array<int, 7> Get(int floor, int i) {
        std::array<int, 7> f{};
        for (int k = 0; k < 7; ++k) f[k] = PlanElementTable(k + 1, floor, i);
        return f;
    }
};

TEST(PlanPoints, PointOrderRule) {
    struct Case { PlanSeg in, out; };
    const Case cases[] = {
        {{960, 0, 0, 0}, {0, 0, 960, 0}},          // horizontal right to left
        {{0, 0, 960, 0}, {0, 0, 960, 0}},          // already ordered
        {{480, 960, 480, 0}, {480, 0, 480, 960}},  // vertical bottom to top
        {{960, 480, 0, 0}, {0, 0, 960, 480}},      // slanting: both ends exchanged
        {{0, 480, 960, 0}, {0, 480, 960, 0}},      // slanting, left end first
        {{5, 5, 5, 5}, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        PlanSeg p = c.in;
        ApplyPointOrder(p);
        EXPECT_EQ(p, c.out) << c.in.x1 << "," << c.in.y1 << "-" << c.in.x2 << "," << c.in.y2;
    }
    EXPECT_TRUE(OrdersPoints(31, 3));
    EXPECT_FALSE(OrdersPoints(30, 3));
    EXPECT_FALSE(OrdersPoints(9, 1));
    EXPECT_FALSE(OrdersPoints(21, 1));
    EXPECT_FALSE(OrdersPoints(3, 0));
    EXPECT_EQ(ToPlanCoord(0.25f), 2);  // 2.5 -> 2, half to even
    EXPECT_EQ(ToPlanCoord(0.35f), 4);
    EXPECT_EQ(ToPlanCoord(-4.8f), -48);
}

TEST(PlanPoints, EndAndSideDigits) {
    struct Case { PlanSeg picks; int cx, cy; PlanSeg stored; int h, s; };
    const Case cases[] = {
        {{960, 480, 0, 480}, 480, 280, {0, 480, 960, 480}, 1, 0},  // hinge at P2, click above
        {{960, 480, 0, 480}, 480, 680, {0, 480, 960, 480}, 1, 1},
        {{480, 0, 480, 960}, 380, 480, {480, 0, 480, 960}, 0, 1},  // vertical, click on -x side
        {{480, 0, 480, 960}, 580, 480, {480, 0, 480, 960}, 0, 0},
        {{0, 480, 960, 480}, 480, 480, {0, 480, 960, 480}, 0, 1},  // on the line
        {{0, 0, 960, 480}, 0, 480, {0, 0, 960, 480}, 0, 1},        // slanting, foot at (192, 96)
        {{0, 0, 960, 480}, 960, 0, {0, 0, 960, 480}, 0, 0},
    };
    for (const auto& c : cases) {
        PlanSeg p = c.picks;
        const int h = OpenEndDigit(p);
        EXPECT_EQ(p, c.stored);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(OpenSideDigit(p, c.cx, c.cy), c.s);
    }
}

TEST_F(PlanTables, StoreRefusesDuplicatesAndSetsFlag) {
    const StoreResult a = StorePlanElement(1, {0, 0, 960, 0}, 1, 0, 0, false);
    EXPECT_EQ(a.outcome, StoreOutcome::Stored);
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(DrawingParams(1, 15), 1);
    EXPECT_EQ((Get(1, 1)), (std::array<int, 7>{0, 0, 960, 0, 1, 0, 0}));
    // A bay-window wall on the same points counts as a duplicate.
    EXPECT_EQ(StorePlanElement(1, {0, 0, 960, 0}, 1, 0, 0, true).outcome, StoreOutcome::Duplicate);
    // Another kind on the same points, or the reversed order, is a new element.
    EXPECT_EQ(StorePlanElement(1, {0, 0, 960, 0}, 8, 0, 0, true).index, 2);
    EXPECT_EQ(PlanElementTable(5, 1, 2), 308);
    EXPECT_EQ(StorePlanElement(1, {960, 0, 0, 0}, 1, 0, 0, false).index, 3);
    // Another floor is independent; a deleted element no longer blocks.
    EXPECT_EQ(StorePlanElement(2, {0, 0, 960, 0}, 1, 0, 0, false).index, 1);
    PlanElementTable(5, 1, 1) = 0;
    EXPECT_EQ(StorePlanElement(1, {0, 0, 960, 0}, 1, 0, 0, false).index, 4);
    EXPECT_EQ(PlanElementNext(1, 1), 5);
}

TEST_F(PlanTables, StoreStopsAtCapacity) {
    PlanElementNext(1, 3) = 3000;
    EXPECT_EQ(StorePlanElement(3, {0, 0, 10, 0}, 1, 0, 0, false).index, 3000);
    DrawingParams(1, 15) = 0;
    const StoreResult full = StorePlanElement(3, {0, 0, 20, 0}, 1, 0, 0, false);
    EXPECT_EQ(full.outcome, StoreOutcome::Full);
    EXPECT_EQ(PlanElementNext(1, 3), 3001);
    EXPECT_EQ(PlanElementTable(5, 3, 3001), 0);
    EXPECT_EQ(DrawingParams(1, 15), 0);
    // A table shaped smaller than the limit is full at its own end.
    PlanElementTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 9}, base::Bounds{1, 5}, base::Bounds{1, 10}});
    PlanElementNext(1, 1) = 11;
    EXPECT_TRUE(PlanFloorFull(1));
}

TEST_F(PlanTables, InnerShojiSearchAndShift) {
    Put(1, {960, 0, 1920, 0, 1, 0, 0});        // a wall on the same line
    Put(1, {0, 500, 900, 500, 2, 2000, 0});    // x1 = 0 never found? (x1 is 0) -> skipped
    const int door = Put(1, {960, 0, 1920, 0, 2, 2000, 0});
    const int slant = Put(1, {2000, 0, 2960, 480, 302, 3000, 0});
    EXPECT_EQ(FindSlidingDoorAt(1, 1440, 0), door);
    EXPECT_EQ(FindSlidingDoorAt(1, 1440, 1), 0);     // one unit beside the door
    EXPECT_EQ(FindSlidingDoorAt(1, 450, 500), 0);    // door with x1 = 0
    EXPECT_EQ(FindSlidingDoorAt(1, 2480, 240), slant);
    EXPECT_EQ(FindSlidingDoorAt(1, 2480, 241), 0);   // |241 - 240| is not below 1

    struct Case { PlanSeg door; bool yes; PlanSeg shoji; };
    const Case cases[] = {
        {{960, 0, 1920, 0}, true, {960, 40, 1920, 40}},
        {{960, 0, 1920, 0}, false, {960, -40, 1920, -40}},
        {{480, 0, 480, 960}, true, {440, 0, 440, 960}},
        {{1920, 0, 960, 0}, true, {1920, 40, 960, 40}},  // right to left keeps its order
        {{0, 0, 960, 960}, true, {-28, 28, 932, 988}},   // 40 at right angles, towards +y
    };
    for (const auto& c : cases) EXPECT_EQ(ShojiShift(c.door, c.yes), c.shoji);
}

TEST_F(PlanTables, DeleteByPointAndBox) {
    const int column = Put(1, {480, 480, 0, 0, 3, 0, 0});
    const int wallA = Put(1, {0, 480, 480, 480, 1, 0, 0});
    const int wallB = Put(1, {480, 0, 480, 480, 1, 0, 0});
    const int slant = Put(1, {0, 0, 480, 240, 1, 0, 0});
    const int far = Put(1, {2000, 2000, 3000, 2000, 4, 10000, 0});

    // Slanting wall: yl = 120 at x 240; 139 hits, 140 does not.
    EXPECT_TRUE(DeleteAtPoint(1, 240, 140).empty());
    std::vector<int> erased;
    EXPECT_EQ(DeleteAtPoint(1, 240, 139, [&](int e) { erased.push_back(e); }), std::vector<int>{slant});
    EXPECT_EQ(erased, std::vector<int>{slant});
    EXPECT_EQ(PlanElementTable(5, 1, slant), 0);
    EXPECT_EQ(PlanElementTable(1, 1, slant), 0);
    EXPECT_EQ(PlanElementTable(3, 1, slant), 480);  // other fields kept
    // Column needs an exact match.
    EXPECT_TRUE(DeleteAtPoint(1, 481, 480 + 30).empty());
    // Corner: both walls and the column.
    EXPECT_EQ(DeleteAtPoint(1, 480, 480), (std::vector<int>{column, wallA, wallB}));
    EXPECT_EQ(PlanElementNext(1, 1), 6);
    // Box in any diagonal direction; an element with one end outside stays.
    EXPECT_TRUE(DeleteInBox(1, 3000, 2100, 2001, 1900).empty());
    EXPECT_EQ(DeleteInBox(1, 3000, 2100, 2000, 1900), std::vector<int>{far});
}

TEST_F(PlanTables, MirrorPlanElements) {
    struct Case { std::array<int, 7> in; bool upDown; std::array<int, 7> out; };
    const Case cases[] = {
        {{1000, 2000, 1000, 5000, 1, 0, 0}, true, {1000, 2500, 1000, 5500, 1, 0, 0}},
        {{1000, 1000, 4000, 1000, 1, 0, 0}, true, {1000, 6500, 4000, 6500, 1, 0, 0}},
        {{1000, 3750, 4000, 3750, 1, 0, 0}, true, {1000, 3750, 4000, 3750, 1, 0, 0}},
        {{1000, 1000, 4000, 1000, 1, 0, 0}, false, {7200, 1000, 10200, 1000, 1, 0, 0}},
        {{1000, 1000, 3000, 2000, 1, 0, 0}, false, {8200, 2000, 10200, 1000, 1, 0, 0}},
        // sliding doors along y and along x
        {{1000, 0, 1000, 960, 2, 2105, 0}, true, {1000, 6540, 1000, 7500, 2, 2108, 0}},
        {{0, 1000, 960, 1000, 2, 2105, 0}, true, {0, 6500, 960, 6500, 2, 2006, 0}},
        {{0, 1000, 960, 1000, 2, 2000, 0}, true, {0, 6500, 960, 6500, 2, 2000, 0}},
        {{0, 1000, 960, 1000, 2, 2109, 0}, true, {0, 6500, 960, 6500, 2, 2109, 0}},
        {{0, 1000, 960, 1000, 2, 2105, 0}, false, {10240, 1000, 11200, 1000, 2, 2108, 0}},
        // doors
        {{1000, 0, 1000, 960, 5, 1000, 0}, true, {1000, 6540, 1000, 7500, 5, 11000, 0}},
        {{0, 1000, 960, 1000, 5, 1000, 0}, true, {0, 6500, 960, 6500, 5, 0, 0}},
        {{1000, 0, 1000, 960, 4, 21000, 0}, true, {1000, 6540, 1000, 7500, 4, 21000, 0}},
        {{1000, 0, 1000, 960, 11, 1000, 0}, false, {10200, 0, 10200, 960, 11, 0, 0}},
        {{0, 1000, 960, 1000, 4, 10000, 0}, false, {10240, 1000, 11200, 1000, 4, 0, 0}},
        // columns: only the position; a half column keeps its old second point
        {{1000, 1000, 0, 0, 303, 0, 0}, true, {1000, 6500, 0, 0, 303, 0, 0}},
        {{1000, 1000, 1000, 1000, 9, 0, 0}, false, {10200, 1000, 1000, 1000, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        SetUp();
        Put(1, c.in);
        Put(2, c.in);
        if (c.upDown) MirrorFloorUpDown(1);
        else MirrorFloorLeftRight(1);
        EXPECT_EQ(Get(1, 1), c.out) << c.in[0] << "," << c.in[1] << " kind " << c.in[4] << " f6 " << c.in[5];
        EXPECT_EQ(Get(2, 1), c.in);  // other floors untouched
    }
}

TEST_F(PlanTables, MirrorAnnotationsAndRooms) {
    auto putSym = [](std::array<int, 8> f) {
        const int n = SymbolElementNext(1, 1);
        for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, 1, n) = static_cast<int16_t>(f[k]);
        SymbolElementNext(1, 1) = static_cast<int16_t>(n + 1);
        return n;
    };
    auto putRoom = [](std::array<int, 8> f) {
        const int n = RoomNext(1);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, n) = static_cast<int16_t>(f[k]);
        RoomNext(1) = static_cast<int16_t>(n + 1);
        return n;
    };
    const int text = putSym({1000, 1000, 0, 0, 9, 0, 0, 0});
    const int arc = putSym({2000, 2000, 300, 1570, 1005, 0, 0, 0});
    const int line = putSym({500, 1000, 500, 2000, 1, 7, 8, 0});
    const int room = putRoom({1000, 1000, 2000, 2000, 3, 0, 0, 11});
    const int tri = putRoom({1000, 1000, 2000, 2000, 3, 0, 1500, 10011});
    const int stairs = putRoom({1000, -12000, 12000, 0, 12000, 0, 0, 0});
    MirrorFloorUpDown(1);
    EXPECT_EQ(SymbolElementTable(2, 1, text), 6516);
    EXPECT_EQ(SymbolElementTable(5, 1, arc), 5715);
    EXPECT_EQ(SymbolElementTable(4, 1, arc), 6283);
    EXPECT_EQ(SymbolElementTable(2, 1, arc), 5500);
    EXPECT_EQ(SymbolElementTable(2, 1, line), 5500);  // ends exchanged with fields 6 and 7
    EXPECT_EQ(SymbolElementTable(4, 1, line), 6500);
    EXPECT_EQ(SymbolElementTable(6, 1, line), 8);
    EXPECT_EQ(RoomTable(2, 1, room), 5500);
    EXPECT_EQ(RoomTable(4, 1, room), 6500);
    EXPECT_EQ(RoomTable(2, 1, tri), 6500);
    EXPECT_EQ(RoomTable(4, 1, tri), 5500);
    EXPECT_EQ(RoomTable(7, 1, tri), 6000);
    EXPECT_EQ(RoomTable(2, 1, stairs), -15500);

    SetUp();
    const int text2 = putSym({1000, 1000, 0, 0, 9, 0, 0, 0});
    const int stairs2 = putRoom({1000, -12000, 12000, 0, 12000, 0, 0, 0});
    MirrorFloorLeftRight(1);
    EXPECT_EQ(SymbolElementTable(1, 1, text2), 10184);
    EXPECT_EQ(RoomTable(1, 1, stairs2), 10200);
    EXPECT_EQ(RoomTable(3, 1, stairs2), 19200);
}

TEST_F(PlanTables, MirrorTwiceGivesThePlanBack) {
    const std::array<int, 7> items[] = {
        {1000, 2000, 1000, 5000, 1, 0, 0}, {0, 1000, 960, 1000, 2, 3118, 0},
        {1000, 0, 1000, 960, 2, 2123, 0},  {0, 1000, 960, 1000, 5, 11000, 0},
        {1000, 0, 1000, 960, 4, 1000, 0},  {1500, 1500, 0, 0, 3, 0, 0},
    };
    for (const auto& it : items) Put(1, it);
    for (bool upDown : {true, false}) {
        if (upDown) { MirrorFloorUpDown(1); MirrorFloorUpDown(1); }
        else { MirrorFloorLeftRight(1); MirrorFloorLeftRight(1); }
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Get(1, i + 1), items[i]) << i << (upDown ? " Y" : " X");
    }
}

TEST(FloorArea, Outlines) {
    struct Case { std::vector<float> xs, ys; int module; double area; };
    const Case cases[] = {
        {{0, 96, 96, 0, 0}, {0, 0, 48, 48, 0}, 1820, 1.6562},
        {{0, 0, 96, 96, 0}, {0, 48, 48, 0, 0}, 1820, 1.6562},  // clockwise
        {{10, 106, 106, 10, 10}, {5, 5, 53, 53, 5}, 1820, 1.6562},
        {{0, 96, 0}, {0, 0, 0}, 1820, 0.0},                    // two distinct vertices
        {{0, 96, 96, 0, 0}, {0, 48, 0, 48, 0}, 1820, 0.0},     // figure eight cancels
        {{0, 96, 96, 0, 0}, {0, 0, 96, 96, 0}, 2000, 4.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(OutlineArea(c.xs, c.ys, c.module), c.area, 1e-9);
}

TEST_F(PlanTables, FloorCopyAppendsLiveRecords) {
    // Source floor 2: two plan elements (one deleted between), a symbol, a room and stairs.
    Put(2, {0, 0, 960, 0, 1, 0, 0});
    Put(2, {0, 0, 0, 960, 0, 0, 0});
    PlanElementTable(8, 2, Put(2, {0, 0, 0, 0, 303, 0, 0})) = 77;
    SymbolElementTable(5, 2, 1) = 9;
    SymbolElementTable(1, 2, 1) = 123;
    SymbolElementNext(1, 2) = 2;
    RoomTable(5, 2, 1) = 3;
    RoomTable(5, 2, 2) = -10500;  // stairs with a negative coordinate
    RoomNext(2) = 3;
    FloorAreaTable(2) = 35.5f;
    FloorAreaTable(3) = 12.0f;
    // Target floor 3 already holds one element.
    Put(3, {5, 5, 0, 0, 3, 0, 0});

    ASSERT_TRUE(CopyFloor(2, 3));
    EXPECT_EQ(PlanElementNext(1, 3), 4);
    EXPECT_EQ(Get(3, 1), (std::array<int, 7>{5, 5, 0, 0, 3, 0, 0}));
    EXPECT_EQ(Get(3, 2), (std::array<int, 7>{0, 0, 960, 0, 1, 0, 0}));
    EXPECT_EQ(PlanElementTable(5, 3, 3), 303);
    EXPECT_EQ(PlanElementTable(8, 3, 3), 77);
    EXPECT_EQ(SymbolElementNext(1, 3), 2);
    EXPECT_EQ(SymbolElementTable(1, 3, 1), 123);
    EXPECT_EQ(RoomNext(3), 3);
    EXPECT_EQ(RoomTable(5, 3, 2), -10500);
    EXPECT_FLOAT_EQ(FloorAreaTable(3), 35.5f);
    EXPECT_EQ(PlanElementNext(1, 2), 4);  // source unchanged

    // Copy onto an empty floor, twice: records numbered from 1, then repeated.
    ASSERT_TRUE(CopyFloor(2, 4));
    ASSERT_TRUE(CopyFloor(2, 4));
    EXPECT_EQ(PlanElementNext(1, 4), 5);
    EXPECT_EQ(Get(4, 3), Get(4, 1));
}

TEST_F(PlanTables, FloorCopyRefusedWhenTargetFull) {
    Put(1, {0, 0, 960, 0, 1, 0, 0});
    Put(1, {0, 0, 0, 960, 1, 0, 0});
    PlanElementNext(1, 2) = 3000;  // room for one only
    SymbolElementTable(5, 1, 1) = 1;
    SymbolElementNext(1, 1) = 2;
    FloorAreaTable(1) = 3.0f;
    EXPECT_FALSE(CopyFloor(1, 2));
    EXPECT_EQ(PlanElementNext(1, 2), 3000);
    EXPECT_EQ(SymbolElementNext(1, 2), 1);
    EXPECT_EQ(PlanElementTable(5, 2, 3000), 0);
    EXPECT_FLOAT_EQ(FloorAreaTable(2), 0.0f);
    PlanElementNext(1, 2) = 2999;  // exactly room for two
    EXPECT_TRUE(CopyFloor(1, 2));
    EXPECT_EQ(PlanElementNext(1, 2), 3001);
}

}  // namespace
}  // namespace design
