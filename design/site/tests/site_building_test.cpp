// The building import: the interior-element filter and the outline rows.
#include "design/site/site_building.h"
#include "design/site/site_file.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"

#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace design {
namespace {

// Checks which floor-plan elements turn into building outline rows on the site plan, and where the
// building centre ends up. Tests write elements and rooms straight into the global plan tables,
// run the import through the click handler, then read back SiteBuildingLines, its count in
// SiteStatus(15) and the centre in SiteValues(6) and (7). Because these tables are global, SetUp
// resets them before it sets the module, wall thickness and floor count. Two tests skip the import
// and call the room filter functions directly.
class SiteBuilding : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ResetDesignModel();
        ModuleSize = 1820;
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 1;
        // Loading a plan with no records leaves the site tables without outline rows from the
        // previous test.
        SiteLoadRecords(SitePlanData{});
        EditMode = 11;
    }
    // Appends at the next-free index of floor 1 and returns the row used. Fields 1 to 4 are the
    // two points and field 5 is the kind. A column uses only the first point, and fields 6 and 7
    // can carry its size in mm.
    int Element(int x1, int y1, int x2, int y2, int f5, int f6 = 0, int f7 = 0) {
        const int i = PlanElementNext(1, 1);
        auto& E = PlanElementTable;
        E(1, 1, i) = int16_t(x1);
        E(2, 1, i) = int16_t(y1);
        E(3, 1, i) = int16_t(x2);
        E(4, 1, i) = int16_t(y2);
        E(5, 1, i) = int16_t(f5);
        E(6, 1, i) = int16_t(f6);
        E(7, 1, i) = int16_t(f7);
        PlanElementNext(1, 1) = int16_t(i + 1);
        return i;
    }
    // Appends a room to floor 1. With code 10000 the room is a triangle: (x1, y1) is A, (x2, y2)
    // is B and (x3, y3) is C. Otherwise the two points are opposite corners of a rectangle and the
    // third point stays 0.
    void Room(int x1, int y1, int x2, int y2, int type, int code = 1, int x3 = 0, int y3 = 0) {
        const int r = RoomNext(1);
        auto& R = RoomTable;
        R(1, 1, r) = int16_t(x1);
        R(2, 1, r) = int16_t(y1);
        R(3, 1, r) = int16_t(x2);
        R(4, 1, r) = int16_t(y2);
        R(5, 1, r) = int16_t(type);
        R(6, 1, r) = int16_t(x3);
        R(7, 1, r) = int16_t(y3);
        R(8, 1, r) = int16_t(code);
        RoomNext(1) = int16_t(r + 1);
    }
    // Reads only as many rows as SiteStatus(15) counts, so a wrong count fails a comparison just
    // as a wrong row does.
    std::vector<std::vector<int>> Rows() const {
        std::vector<std::vector<int>> rows;
        for (int k = 1; k <= Site.SiteStatus(15); ++k) {
            std::vector<int> row;
            for (int f = 1; f <= 6; ++f) row.push_back(Site.SiteBuildingLines(f, k));
            rows.push_back(row);
        }
        return rows;
    }
    // Goes through SikiClick with sub-command 6, so the dispatch is exercised together with the
    // import.
    void Import() {
        PickState.subCommand = 6;
        SikiClick();
    }
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(SiteBuilding, TriangleTestKeepsEdgesInsideAndTheThirdVertexOutside) {
    const SitePoint a{0, 0}, b{1000, 0}, c{0, 1000};
    EXPECT_EQ(TriInside({200, 200}, a, b, c), 1);
    // C is the one vertex that counts as outside, while A, checked below, counts as inside; the
    // order in which the vertices are passed therefore matters.
    EXPECT_EQ(TriInside({0, 1000}, a, b, c), 0);   // vertex C
    EXPECT_EQ(TriInside({500, 0}, a, b, c), 1);    // side AB
    EXPECT_EQ(TriInside({0, 0}, a, b, c), 1);      // vertex A
    EXPECT_EQ(TriInside({800, 800}, a, b, c), 0);  // beyond BC
    EXPECT_EQ(TriInside({-10, 500}, a, b, c), 0);
}

TEST_F(SiteBuilding, FilterDecidesByRoomsOnBothSidesAndLeavesThePlanTablesAlone) {
    // Two rooms side by side, a porch right of them, a balcony below.
    Room(0, 0, 1000, 1000, 1);
    Room(1000, 0, 2000, 1000, 2);
    Room(2000, 0, 3000, 1000, 6);
    Room(0, 1000, 1000, 2000, 18);
    // Its long side AB passes through (3500, 3500), the middle of the last case's line, so the
    // points to either side of that line fall one in and one out of the triangle.
    Room(3000, 3000, 4000, 4000, 1, 10000, 3000, 4000);  // triangle A(3000,3000) B(4000,4000) C(3000,4000)
    struct Case {
        int x1, y1, x2, y2, f5;
        bool interior;
        const char* what;
    };
    // An element is interior only with a counting room on both sides. The porch (type 6) and the
    // balcony (type 18) do not count, so a wall between a room and either of them stays an outer
    // wall.
    const std::vector<Case> cases = {
        {1000, 0, 1000, 1000, 1, true, "partition between two rooms"},
        {0, 0, 0, 1000, 1, false, "outer wall"},
        {2000, 0, 2000, 1000, 1, false, "wall beside a porch"},
        {0, 1000, 1000, 1000, 1, false, "wall beside a balcony"},
        {500, 200, 1500, 800, 1, true, "diagonal partition"},
        {1000, 1000, 0, 0, 3, true, "column at a room corner"},
        {-60, 500, 0, 0, 3, false, "free post 60 away"},
        {1000, 0, 1000, 1000, -1, false, "deleted element"},
        {1050, 500, 1050, 500, 3, true, "column in a room"},
        {3550, 3500, 3450, 3500, 1, false, "line across the triangle side AB: one probe inside"},
    };
    for (const auto& c : cases) Element(c.x1, c.y1, c.x2, c.y2, c.f5);
    const auto before = PlanElementTable;
    // The result is indexed by element number from 1, hence one more entry than there are elements
    // and the i + 1 below.
    const std::vector<char> inner = SikiInnerCut();
    ASSERT_EQ(inner.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(inner[i + 1] != 0, cases[i].interior) << cases[i].what;
    for (int i = 1; i <= int(cases.size()); ++i)
        for (int f = 1; f <= 9; ++f) EXPECT_EQ(PlanElementTable(f, 1, i), before(f, 1, i));
}

TEST_F(SiteBuilding, ProbesOnEdgesCountAsInside) {
    Room(0, 0, 1000, 1000, 1);
    Room(0, 2000, 1000, 3000, 1, 10000, 500, 3000);  // A(0,2000) B(1000,3000) C(500,3000)
    // The two probes are answered separately: hit1 belongs to the first point and hit2 to the
    // second. Here one lies on the right edge and the other on a corner.
    EXPECT_EQ(SikiRoomHit({1000, 500}, {0, 0}).hit1, 1);
    EXPECT_EQ(SikiRoomHit({1000, 500}, {0, 0}).hit2, 1);
    EXPECT_EQ(SikiRoomHit({500, 3000}, {500, 2500}).hit1, 0);  // vertex C of the triangle
    // This hit is in the second room and still reads 1, so the value is not the room's index.
    EXPECT_EQ(SikiRoomHit({500, 3000}, {500, 2500}).hit2, 1);  // on side AB
    SiteRoomHits none = SikiRoomHit({5000, 5000}, {-1, -1});
    EXPECT_EQ(none.hit1 + none.hit2, 0);
}

TEST_F(SiteBuilding, ImportTakesOuterWallsOpeningsAndTheCentre) {
    Room(0, 0, 1000, 1000, 1);
    Room(1000, 0, 2000, 1000, 2);
    Element(0, 0, 2000, 0, 1);
    Element(2000, 0, 2000, 1000, 1);
    Element(0, 1000, 2000, 1000, 1);
    Element(0, 0, 0, 1000, 1);
    Element(300, 0, 700, 0, 6);         // a window in the top wall
    Element(1000, 0, 1000, 1000, 1);    // interior partition
    Element(1500, 0, 1500, 1000, 8);    // a hanging wall: never imported
    Element(2500, 0, 2500, 500, 301);   // a corrective outer wall: not imported
    Element(2600, 0, 2600, 500, 318);   // a bay-window wall
    // Kept for comparing the kind fields afterwards: the import has to leave out interior elements
    // without altering their rows in the plan table.
    const auto before = PlanElementTable;
    Import();
    // Rows keep the element order and all get style 1, whatever the kind of the element. The
    // partition at x = 1000 is missing because rooms lie on both sides of it.
    const std::vector<std::vector<int>> want = {
        {0, 0, 2000, 0, 1, 0},       {2000, 0, 2000, 1000, 1, 0}, {0, 1000, 2000, 1000, 1, 0},
        {0, 0, 0, 1000, 1, 0},       {300, 0, 700, 0, 1, 0},      {2600, 0, 2600, 500, 1, 0},
    };
    EXPECT_EQ(Rows(), want);
    // The extents run from x = 0 to the bay-window wall at 2600 and from y = 0 to 1000, which puts
    // the centre at (1300, 500).
    EXPECT_FLOAT_EQ(Site.SiteValues(6), 1300.0f);
    EXPECT_FLOAT_EQ(Site.SiteValues(7), 500.0f);
    for (int i = 1; i < PlanElementNext(1, 1); ++i) EXPECT_EQ(PlanElementTable(5, 1, i), before(5, 1, i));
    // A second press gives the same rows and centre.
    Import();
    // The second import replaces the rows; if it appended them, twelve would be found here.
    EXPECT_EQ(Rows(), want);
    EXPECT_FLOAT_EQ(Site.SiteValues(6), 1300.0f);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SiteBuilding, ColumnsBecomeSquaresAndCircles) {
    struct Case {
        int module, wall;
        int f5, f6, f7;
        std::vector<std::vector<int>> rows;
    };
    // Sizes in mm become plan units by 960 / module. A 105 mm wall at module 1820 is about 55.4
    // units, so kind 3 without its own size reaches 28 each way, from 972 to 1028. Kind 14 takes
    // 120 by 150 mm, giving 32 and 40. Kind 15 becomes a single circle row: centre, radius 40,
    // style 2.
    const std::vector<Case> cases = {
        {1820, 105, 3, 0, 0,
         {{972, 972, 1028, 972, 1, 0}, {1028, 972, 1028, 1028, 1, 0}, {972, 1028, 1028, 1028, 1, 0},
          {972, 972, 972, 1028, 1, 0}}},
        {1910, 90, 3, 0, 0,
         {{978, 978, 1022, 978, 1, 0}, {1022, 978, 1022, 1022, 1, 0}, {978, 1022, 1022, 1022, 1, 0},
          {978, 978, 978, 1022, 1, 0}}},
        {1820, 105, 14, 120, 150,
         {{968, 960, 1032, 960, 1, 0}, {1032, 960, 1032, 1040, 1, 0}, {968, 1040, 1032, 1040, 1, 0},
          {968, 960, 968, 1040, 1, 0}}},
        {1820, 105, 15, 150, 150, {{1000, 1000, 40, 0, 2, 0}}},
    };
    for (const auto& c : cases) {
        // Without this reset the columns of earlier cases would still be in the table and add
        // their rows.
        ResetDesignModel();
        ModuleSize = int16_t(c.module);
        ProjectSettings(8) = int16_t(c.wall);
        Element(1000, 1000, 0, 0, c.f5, c.f6, c.f7);
        Import();
        EXPECT_EQ(Rows(), c.rows) << c.f5 << " " << c.module;
        EXPECT_FLOAT_EQ(Site.SiteValues(6), 1000.0f);
    }
}

TEST_F(SiteBuilding, RoofLinesFollowFloorByFloorWithoutMovingTheCentre) {
    // Two floors, so that roof lines whose field 8 is 1 or 2 are both reached.
    ProjectSettings(9) = 2;
    ShapeRoofTables(500, 10);
    auto& L = RoofPlanData.lines;
    // Each row gives the two points, then fields 7 and 8. The second line, with 1 in field 8,
    // comes out before the first, which has 2; the third has 0 in field 7 and is left out.
    const int lines[4][6] = {{10, 20, 30, 40, 1, 2}, {50, 60, 70, 80, 2, 1}, {1, 2, 3, 4, 0, 1}, {5, 6, 7, 8, 3, 3}};
    for (int j = 1; j <= 4; ++j) {
        L(1, 1, j) = int16_t(lines[j - 1][0]);
        L(1, 2, j) = int16_t(lines[j - 1][1]);
        L(1, 4, j) = int16_t(lines[j - 1][2]);
        L(1, 5, j) = int16_t(lines[j - 1][3]);
        L(1, 7, j) = int16_t(lines[j - 1][4]);
        L(1, 8, j) = int16_t(lines[j - 1][5]);
    }
    RoofPlanNext(1, 1, 1) = 5;
    Element(0, 0, 100, 0, 1);
    Import();
    const std::vector<std::vector<int>> want = {
        {0, 0, 100, 0, 1, 0}, {50, 60, 70, 80, 3, 0}, {10, 20, 30, 40, 3, 0}};
    EXPECT_EQ(Rows(), want);
    // Only the wall from x = 0 to 100 counts. Had the roof lines been included, the y centre would
    // be 40 instead of 0.
    EXPECT_FLOAT_EQ(Site.SiteValues(6), 50.0f);
    EXPECT_FLOAT_EQ(Site.SiteValues(7), 0.0f);
}

TEST_F(SiteBuilding, AFullOutlineTableSaysSoOnceAndKeepsTheRowsThatFit) {
    // No rooms are defined, so the filter has nothing to call interior and all 1105 lines qualify.
    for (int i = 0; i < 1105; ++i) Element(i, 0, i, 10, 1);
    Import();
    EXPECT_EQ(Site.SiteStatus(15), SiteBuildingCapacity);
    EXPECT_EQ(Site.SiteBuildingLines(1, 1100), 1099);
    // Several lines are dropped, but the message appears once for the whole import.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(SiteBuildingFullText));
    // The x values run from 0 to 1104, and half of that is 552.
    EXPECT_FLOAT_EQ(Site.SiteValues(6), 552.0f);  // the dropped lines still widen the extents
}

TEST_F(SiteBuilding, AnEmptyFloorGivesAnEmptyOutline) {
    Import();
    EXPECT_EQ(Site.SiteStatus(15), 0);
    // With no element there are no extents to halve, and the centre is expected to be plain 0.
    EXPECT_FLOAT_EQ(Site.SiteValues(6), 0.0f);
    EXPECT_FLOAT_EQ(Site.SiteValues(7), 0.0f);
}

}  // namespace
}  // namespace design
