// The site tools through the click handler, with scripted number dialogs and
// message boxes.
#include "design/site/site_file.h"
#include "design/site/site_geometry.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"

#include "base/run_error.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/dialog_value.h"
#include "shared/entry_dialogs.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace design {
namespace {

using platform::MsgResult;

// Polygon, Line and Click fill PickState and CursorPos, call SikiClick, and the test then reads
// the Site tables. Number answers must be queued before the pick, because the dialogs open while
// SikiClick runs. Picks are in canvas units, 96 to one module; vertices, side lengths and north
// marks are stored in tenths of a unit, so 1820 mm is stored as 960 at module 1820.
class SiteTools : public ::testing::Test {
protected:
    // The site tables and design state are globals that outlive a test, so they go back to start
    // values and an empty plan here. The reporter stores the error number and answers Leave, which
    // lets a test compare the list afterwards. Mode 11 is the site plan.
    void SetUp() override {
        ResetStartState();
        ModuleSize = 1820;
        SiteLoadRecords(SitePlanData{});
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        EditMode = 11;
    }
    // The reporter captured this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { base::SetReporter({}); }

    // Queues answers of the number dialog; "中止" presses the cancel button.
    void Answer(std::initializer_list<const char*> values) {
        // One handler is queued for each value, in the order the dialogs will open. It reads the
        // proposed text before overwriting it, so shown holds the proposals and not the answers.
        // The reference cast throws if a dialog of another type opens.
        for (const char* v : values) {
            const QString value = QString::fromUtf8(v);
            dialogs.onShow([this, value](QDialog& d) {
                auto& e = dynamic_cast<shared::FormSuin&>(d);
                shown << e.Text1->text();
                prompts << e.Label3->text();
                if (value == QStringLiteral("中止")) {
                    e.Command2->click();
                } else {
                    e.Text1->setText(value);
                    e.Command1->click();
                }
            });
        }
    }
    // A closed polygon pick in canvas units (the last point repeats the first).
    void Polygon(const std::vector<std::pair<float, float>>& points) {
        PickState.subCommand = 0;
        PickState.pickStyle = 6;
        int i = 0;
        for (const auto& [x, y] : points) {
            ++i;
            PickState.x[i] = x;
            PickState.y[i] = y;
        }
        // Points fill entries from 1, as entry 0 is unused, and the count includes the closing
        // pick: a rectangle gives 5. PickState has room for 20.
        PickState.pickStep = static_cast<int16_t>(i);
        CursorPos = {points.back().first, points.back().second};
        SikiClick();
    }
    // A one-point tool gets its position from CursorPos alone, with no points stored before it.
    void Click(int tool, float x, float y) {
        PickState.subCommand = static_cast<int16_t>(tool);
        PickState.pickStyle = 0;
        PickState.pickStep = 0;
        CursorPos = {x, y};
        SikiClick();
    }
    // The first end is already stored as point 1; the second end exists only in CursorPos when the
    // click arrives.
    void Line(float x1, float y1, float x2, float y2) {
        PickState.subCommand = 1;
        PickState.pickStyle = 1;
        PickState.x[1] = x1;
        PickState.y[1] = y1;
        PickState.pickStep = 1;
        CursorPos = {x2, y2};
        SikiClick();
    }
    // Only the tool code is set, so pickStyle, pickStep and CursorPos keep what the previous
    // helper left there.
    void Button(int tool) {
        PickState.subCommand = static_cast<int16_t>(tool);
        SikiClick();
    }
    // A rectangle 3640 x 2730 mm drawn clockwise on the screen.
    void Rectangle() {
        // The answers equal the lengths as drawn: 192 / 96 * 1820 = 3640 and 144 / 96 * 1820 =
        // 2730.
        Answer({"3640", "2730", "3640", "2730"});
        Polygon({{100, 100}, {292, 100}, {292, 244}, {100, 244}, {100, 100}});
    }
    // Length of side k in tenths of a canvas unit, from vertex k to k + 1. For the last side this
    // needs the copy of vertex 1 stored behind the last vertex.
    static double SideOf(int k) {
        const auto& V = Site.SiteVertexTable;
        return std::hypot(V(1, k + 1) - V(1, k), V(2, k + 1) - V(2, k));
    }
    // Collects the texts of all boxes since the test began, so later checks skip old ones with
    // mid(1) or look at last().
    QStringList Messages() const {
        QStringList m;
        for (const auto& b : boxes.shown()) m << b.text;
        return m;
    }

    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
    QStringList shown, prompts;
    QList<int> errors;
};

TEST_F(SiteTools, Prompts) {
    // The second argument is the number of points already picked, so step 2 asks for the third
    // point.
    EXPECT_EQ(SikiPromptText(0, 0), "◎隣地境界線の始点を指示して下さい。");
    EXPECT_EQ(SikiPromptText(0, 2), "◎隣地境界線の 3点目､又は終点を指示して下さい。");
    EXPECT_EQ(SikiPromptText(1, 0), "◎分割線の始点を指示して下さい。");
    EXPECT_EQ(SikiPromptText(1, 1), "◎分割線の終点を指示して下さい。");
    EXPECT_EQ(SikiPromptText(2, 0), "◎頂点の位置を指示して下さい。");
    EXPECT_EQ(SikiPromptText(10, 0), "◎方位記号の中心を指示して下さい。");
    for (int s : {3, 4, 5, 6, 7, 8, 9, 11, 12, 16}) EXPECT_EQ(SikiPromptText(s, 0), "") << s;
}

TEST_F(SiteTools, RectangleEitherWayEndsInOneOrientation) {
    // The second pass draws the same rectangle the other way round, starting down the 144-unit
    // side, so the proposals begin with 2730. They follow the drawing order, while the stored
    // result must not depend on it.
    for (bool reversed : {false, true}) {
        SiteLoadRecords(SitePlanData{});
        // The fixture lives through both passes, so the proposals of the first would otherwise be
        // counted in the second.
        shown.clear();
        if (!reversed) {
            Rectangle();
        } else {
            Answer({"2730", "3640", "2730", "3640"});
            Polygon({{100, 100}, {100, 244}, {292, 244}, {292, 100}, {100, 100}});
        }
        EXPECT_EQ(shown, reversed ? QStringList({"2730", "3640", "2730", "3640"})
                                  : QStringList({"3640", "2730", "3640", "2730"}));
        const auto& S = Site.SiteStatus;
        ASSERT_EQ(S(2), 4);
        EXPECT_EQ(S(8), 1);
        EXPECT_EQ(S(6), 1);
        // Four side lengths alone leave a quadrilateral free to lean, so the shape is not yet
        // fixed; a triangle is fixed at once.
        EXPECT_EQ(S(4), 0);
        // The same sign for both drawing directions shows that the vertices were brought into one
        // orientation.
        EXPECT_EQ(AreaCal(), -1);
        EXPECT_NEAR(Site.SiteValues(2), 3.64 * 2.73, 1e-3);
        // Lengths have to be reordered together with the vertices; otherwise 1920 and 1440 would
        // sit on the wrong sides after the reversed drawing.
        for (int k = 1; k <= 4; ++k) EXPECT_NEAR(Site.SiteLengthTable(1, k), SideOf(k), 0.01) << k;
        EXPECT_EQ(Site.SiteVertexTable(1, 5), Site.SiteVertexTable(1, 1));
        // The tool moves on to the site dimensions.
        EXPECT_EQ(PickState.subCommand, 1);
        EXPECT_EQ(PickState.pickStyle, 1);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SiteTools, TriangleIsSolvedAtOnceAndCentred) {
    // A right triangle with legs of 96 units, 1820 mm each; the slanting side is 1820 * 1.41421 =
    // 2574 mm after rounding.
    Answer({"1820", "2574", "1820"});
    Polygon({{100, 100}, {196, 100}, {100, 196}, {100, 100}});
    const auto& S = Site.SiteStatus;
    ASSERT_EQ(S(4), 1);
    EXPECT_EQ(boxes.shown().size(), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(SideOf(k), Site.SiteLengthTable(1, k), 1.0) << k;
    // Both start values lie outside the int16_t range of the table, so the first vertex replaces
    // them.
    int minX = 99999, maxX = -99999;
    for (int k = 1; k <= 3; ++k) {
        minX = std::min<int>(minX, Site.SiteVertexTable(1, k));
        maxX = std::max<int>(maxX, Site.SiteVertexTable(1, k));
    }
    // A solved shape is moved to the middle of the sheet, x = 5360 in tenths. Rounded vertices can
    // shift the middle slightly, hence the tolerance of 1.
    EXPECT_LE(std::abs((minX + maxX) / 2.0 - 5360), 1.0);
    EXPECT_NEAR(Site.SiteValues(2), 1.82 * 1.82 / 2, 0.01);
    EXPECT_EQ(Site.SiteValues(3), Site.SiteValues(2));
}

TEST_F(SiteTools, PolygonLimitsAndDroppedPicks) {
    // 17 corners (18 picks) are taken; 18 corners are too many.
    std::vector<std::pair<float, float>> ring;
    // Neighbouring corners are about 55 units apart on a circle of radius 150, far enough not to
    // be taken for a pick near vertex 1.
    for (int i = 0; i < 17; ++i) {
        const double a = 2 * 3.14159265 * i / 17;
        ring.emplace_back(static_cast<float>(std::round(300 + 150 * std::cos(a))),
                          static_cast<float>(std::round(300 + 150 * std::sin(a))));
    }
    ring.push_back(ring.front());
    for (int i = 0; i < 17; ++i) Answer({"1000"});
    Polygon(ring);
    EXPECT_EQ(Site.SiteStatus(2), 17);
    EXPECT_EQ(shown.size(), 17);

    SiteLoadRecords(SitePlanData{});
    // One more corner makes 19 picks, which still fit in PickState, so the refusal comes from the
    // corner limit and not from the array. No answers are queued, since no length should be asked;
    // the count of 17 + 4 at the end confirms it.
    ring.insert(ring.begin() + 1, {ring[0].first + 1, ring[0].second + 40});
    Polygon(ring);
    EXPECT_EQ(Messages(), QStringList({"※　辺の数が多すぎます｡"}));
    EXPECT_EQ(boxes.shown()[0].title, "境界線入力");
    EXPECT_EQ(Site.SiteStatus(2), 0);

    // A pick whose side crosses an earlier one is dropped; so is a pick
    // before the last one that lands near vertex 1.
    SiteLoadRecords(SitePlanData{});
    Answer({"1", "1", "1", "1"});
    // The side from (300, 300) to (200, 50) meets the first side at (220, 100), so that pick goes;
    // (102, 102) is under 3 units from vertex 1 and goes too. Four corners remain, and (100, 300)
    // becomes vertex 4, stored as (1000, 3000).
    Polygon({{100, 100}, {300, 100}, {300, 300}, {200, 50}, {102, 102}, {100, 300}, {100, 100}});
    ASSERT_EQ(Site.SiteStatus(2), 4);
    EXPECT_EQ(Site.SiteVertexTable(1, 4), 1000);
    EXPECT_EQ(Site.SiteVertexTable(2, 4), 3000);

    // A closing pick whose side crosses: no polygon, a beep, nothing stored.
    SiteLoadRecords(SitePlanData{});
    const int beeps = boxes.beeps();
    // The closing side from (400, 200) to (100, 100) cuts the side x = 300 at about y = 167.
    Polygon({{100, 100}, {300, 100}, {300, 300}, {400, 200}, {100, 100}});
    EXPECT_EQ(Site.SiteStatus(2), 0);
    EXPECT_EQ(Site.SiteStatus(8), 0);
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(shown.size(), 17 + 4);  // no length asked
}

TEST_F(SiteTools, SideLengthDialog) {
    // 96 canvas units proposed as 1820 mm; 0 goes back a side (0 at side 1
    // asks side 1 again); 40001 and -1 beep; 40000 is taken.
    Answer({"0", "1820", "40001", "-1", "40000", "0", "1820", "1820", "1820"});
    Polygon({{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}});
    // Side 1 takes two dialogs (0, then 1820), side 2 three (40001, -1, 40000); 0 at side 3
    // returns to side 2, and three times 1820 finishes sides 2 to 4. That is nine dialogs, two of
    // them refused with a beep.
    EXPECT_EQ(shown.size(), 9);
    // Returning to side 2 proposes the drawn length again, not the 40000 entered before.
    EXPECT_EQ(shown.count("1820"), 9);
    EXPECT_EQ(prompts[0], "◎辺の長さを入力して下さい｡ [0:前入力]");
    EXPECT_EQ(boxes.beeps(), 2);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Site.SiteLengthTable(1, k), 960.0f) << k;
}

TEST_F(SiteTools, OneDiagonalFixesAQuadrilateral) {
    Rectangle();
    // The diagonal of 3640 by 2730 is 4550 mm, which is 2400 in table units. It splits the
    // rectangle into two triangles with known sides, and that fixes the shape.
    Answer({"4550"});
    Line(100, 100, 292, 244);
    const auto& S = Site.SiteStatus;
    ASSERT_EQ(S(4), 1);
    EXPECT_EQ(S(1), 50);
    const auto& V = Site.SiteVertexTable;
    EXPECT_NEAR(SideOf(1), 1920, 1.5);
    EXPECT_NEAR(SideOf(2), 1440, 1.5);
    EXPECT_NEAR(SideOf(4), 1440, 1.5);
    EXPECT_NEAR(std::hypot(V(1, 3) - V(1, 1), V(2, 3) - V(2, 1)), 2400, 1.5);
    // The solved rectangle is centred on (5360, 3510), so vertex 1 lies half of 1440 above the
    // middle.
    EXPECT_EQ((V(1, 1) + V(1, 2)) / 2, 5360);
    EXPECT_EQ(V(2, 1), 3510 - 720);
    EXPECT_NEAR(Site.SiteValues(2), 9.9372, 0.01);
    // The shape is fixed: further lines do nothing.
    Line(100, 100, 292, 244);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SiteTools, DivisionLineRefusals) {
    Line(100, 100, 292, 244);
    EXPECT_EQ(Messages(), QStringList({"※先に境界線を設定して下さい｡"}));
    Rectangle();
    Line(100, 100, 104, 104);  // too close together
    Line(100, 100, 250, 244);  // not on a vertex
    Line(100, 100, 292, 100);  // a side
    // The neighbour check has to wrap round: vertices 4 and 1 are joined by a side although their
    // numbers are not consecutive.
    Line(100, 100, 100, 244);  // side 4 (vertex 4 with vertex 1)
    EXPECT_EQ(Messages().mid(1), QStringList({"※始点と終点を正確に入れて下さい｡", "※始点と終点を正確に入れて下さい｡",
                                              "※この位置には入力できません｡", "※この位置には入力できません｡"}));
    EXPECT_EQ(Site.SiteStatus(14), 0);
    // Lengths that form no triangle with the sides: refused, nothing stored.
    Answer({"9000"});
    Line(100, 100, 292, 244);
    EXPECT_EQ(Messages().last(), "※この位置には入力できません｡");
    EXPECT_EQ(Site.SiteStatus(14), 0);
    EXPECT_EQ(Site.SiteDivisionTable(4, 1), 0);
    EXPECT_EQ(Site.SiteStatus(4), 0);
    // No room left beside the solver's side records: the capacity message.
    Site.SiteStatus(14) = SiteLineCapacity - 2 * 4;
    Line(100, 100, 292, 244);
    EXPECT_EQ(Messages().last(), "※これ以上は入力できません｡");
    EXPECT_EQ(Site.SiteStatus(14), SiteLineCapacity - 2 * 4);
}

TEST_F(SiteTools, FixCountOfAPentagon) {
    SiteTablesReDim();
    auto& S = Site.SiteStatus;
    auto& D = Site.SiteDivisionTable;
    S(2) = 5;
    // Writes division lines straight into the tables. Rows 1 and 2 are indexed by line and hold
    // its two end vertices, while row 6 is indexed by vertex and has to be cleared for each set.
    // Old line records may stay, because S(14) tells how many count.
    auto lines = [&](std::initializer_list<std::array<int, 3>> l) {
        for (int v = 1; v <= 5; ++v) D(6, v) = 0;
        int d = 0;
        for (const auto& x : l) {
            ++d;
            D(1, d) = static_cast<int16_t>(x[0]);
            D(2, d) = static_cast<int16_t>(x[1]);
            if (x[2]) D(6, x[2]) = 1;  // the ear vertex the line gives an angle
        }
        S(14) = static_cast<int16_t>(d);
    };
    lines({{1, 3, 2}, {2, 4, 3}});
    EXPECT_EQ(SikiFixCount(), 2);
    lines({{1, 4, 5}, {2, 4, 3}});
    EXPECT_EQ(SikiFixCount(), 5);
    lines({});
    EXPECT_EQ(SikiFixCount(), 0);
}

TEST_F(SiteTools, VertexAngles) {
    // A pentagon: one vertex entry does not fix it, so the angle stays.
    Answer({"1000", "1000", "1000", "1000", "1000"});
    Polygon({{100, 100}, {300, 100}, {300, 300}, {200, 350}, {100, 300}, {100, 100}});
    ASSERT_EQ(Site.SiteStatus(2), 5);
    // The table holds tenths, the click wants canvas units. Until the shape is fixed the vertices
    // stay where they were drawn.
    const int v2x = Site.SiteVertexTable(1, 2) / 10, v2y = Site.SiteVertexTable(2, 2) / 10;
    shown.clear();
    prompts.clear();
    Answer({"0", "1000", "1000"});  // the distance again after 0, then the chord
    Click(2, v2x, v2y);
    EXPECT_EQ(prompts, QStringList({"◎頂点からの距離さを入力して下さい｡", "◎頂点からの距離さを入力して下さい｡",
                                    "◎辺の長さを入力して下さい｡ "}));
    // Two arms of 1000 mm and a chord of 1000 mm make an equilateral triangle, so the angle is 60
    // degrees, stored in radians.
    EXPECT_NEAR(Site.SiteLengthTable(4, 2), 1.047196, 1e-5);
    EXPECT_EQ(Site.SiteStatus(5), 1);
    EXPECT_EQ(Site.SiteStatus(14), 1);
    // The angle also yields a division line between the neighbours of vertex 2, vertices 3 and 1.
    // It counts in S(14) like a drawn one.
    EXPECT_EQ(Site.SiteDivisionTable(1, 1), 3);
    EXPECT_EQ(Site.SiteDivisionTable(2, 1), 1);
    EXPECT_EQ(Site.SiteDivisionTable(7, 2), 1);
    // The same vertex again; a miss; a chord with no triangle.
    Click(2, v2x, v2y);
    Click(2, 5, 5);
    const int v4x = Site.SiteVertexTable(1, 4) / 10, v4y = Site.SiteVertexTable(2, 4) / 10;
    Answer({"2500"});
    Click(2, v4x, v4y);
    EXPECT_EQ(Messages(), QStringList({"※この位置には指示する必要がありません｡", "※頂点を正確に入れて下さい｡",
                                       "※この位置には入力できません｡"}));
    // The refused chord must leave both counts at 1 and nothing at vertex 4, so no half-made angle
    // remains.
    EXPECT_EQ(Site.SiteStatus(5), 1);
    EXPECT_EQ(Site.SiteStatus(14), 1);
    EXPECT_EQ(Site.SiteDivisionTable(7, 4), 0);
}

TEST_F(SiteTools, ChordAtACornerOfSixAndEightMetres) {
    Answer({"8000", "6000", "8000", "6000"});
    Polygon({{100, 100}, {516, 100}, {516, 412}, {100, 412}, {100, 100}});
    // Arms of 1000 mm with a chord of 1414.2 mm mean a right angle. The line opposite that corner
    // is then 10000 mm for sides of 8000 and 6000, or 10000 / 1820 * 960 = 5274.7.
    Answer({"1000", "1414.2"});
    Click(2, 516, 100);
    EXPECT_NEAR(Site.SiteLengthTable(2, 1), 5274.7, 1.0);
    EXPECT_EQ(Site.SiteStatus(4), 1);  // the chord's line fixes the quadrilateral
    // The drawing was only about 7887 by 5915 mm, so this shows that the solved vertices follow
    // the entered lengths and not the picks.
    EXPECT_NEAR(SideOf(1), 8000.0 / 1820 * 960, 2);
    EXPECT_NEAR(SideOf(2), 6000.0 / 1820 * 960, 2);
}

TEST_F(SiteTools, NorthMarks) {
    Click(10, 100, 100);
    EXPECT_EQ(Messages(), QStringList({"※先に境界線を設定して下さい｡"}));
    // Setting the fixed flag is enough for the tool to accept a mark; no polygon is needed.
    Site.SiteStatus(4) = 1;
    struct Case {
        const char* angle;
        std::array<int16_t, 6> fields;
    };
    // The fields pair up as points (1, 2), (4, 3) and (5, 6), x first. The first lies about 5 from
    // the pick at (1000, 1000), the other two 450 on either side of it. At 45 that is (1004, 996)
    // with ends 318 away along both axes: (1322, 678) and (686, 1314).
    const Case cases[] = {
        {"0", {1005, 1000, 1000, 1455, 555, 1000}},   {"360", {1005, 1000, 1000, 1455, 555, 1000}},
        {"30", {1004, 998, 779, 1397, 611, 1217}},    {"45", {1004, 996, 678, 1322, 686, 1314}},
        {"90", {1000, 995, 545, 1000, 1000, 1445}},   {"180", {995, 1000, 1000, 545, 1445, 1000}},
        {"270", {1000, 1005, 1455, 1000, 1000, 555}},
    };
    for (const Case& c : cases) {
        // With the count back at 0 each angle writes record 1 again, and the limit of ten is not
        // reached.
        Site.SiteStatus(12) = 0;
        Answer({c.angle});
        Click(10, 100, 100);
        ASSERT_EQ(Site.SiteStatus(12), 1) << c.angle;
        std::array<int16_t, 6> got{};
        for (int f = 1; f <= 6; ++f) got[f - 1] = Site.NorthMarkTable(f, 1);
        EXPECT_EQ(got, c.fields) << c.angle;
    }
    // -1 and 361 ask again; 中止 places no mark.
    Site.SiteStatus(12) = 0;
    const int beeps = boxes.beeps();
    Answer({"-1", "361", "中止"});
    Click(10, 100, 100);
    EXPECT_EQ(Site.SiteStatus(12), 0);
    EXPECT_EQ(boxes.beeps(), beeps + 2);
    // Ten marks at most.
    Site.SiteStatus(12) = 10;
    Click(10, 100, 100);
    EXPECT_EQ(Messages().last(), "※これ以上は入力できません｡");
    EXPECT_EQ(Site.SiteStatus(12), 10);
    Button(11);
    EXPECT_EQ(Site.SiteStatus(12), 0);
}

// Builds a solved site by hand, so the move, turn and delete tests need no dialogs to get there.
// Call it again before each case, because those tools change the tables in place. Building record
// 1 is a line with two end points; record 2 is a circle with its radius in row 3 and nothing in
// row 4.
void FixedSquare() {
    SiteTablesReDim();
    auto& S = Site.SiteStatus;
    // The height of 1001 is odd on purpose for the checks: the middle falls on 600.5, and the turn
    // must round it to 600. The fifth point repeats the first and has to move with it.
    const int pts[5][2] = {{100, 100}, {1100, 100}, {1100, 1101}, {100, 1101}, {100, 100}};
    for (int k = 1; k <= 5; ++k) {
        Site.SiteVertexTable(1, k) = static_cast<int16_t>(pts[k - 1][0]);
        Site.SiteVertexTable(2, k) = static_cast<int16_t>(pts[k - 1][1]);
    }
    S(1) = 40, S(2) = 4, S(4) = 1, S(8) = 1, S(11) = 1, S(12) = 1;
    auto& N = Site.NorthMarkTable;
    N(1, 1) = 1005, N(2, 1) = 1000, N(5, 1) = 555, N(6, 1) = 1000, N(4, 1) = 1455, N(3, 1) = 1000;
    S(15) = 2;
    auto& B = Site.SiteBuildingLines;
    B(1, 1) = 5100, B(2, 1) = 4000, B(3, 1) = 5000, B(4, 1) = 4000, B(5, 1) = 1;
    B(1, 2) = 5100, B(2, 2) = 4000, B(3, 2) = 30, B(4, 2) = 0, B(5, 2) = 2;
    // Entries 6 and 7 are the centre the building turns about; moving the building moves them too.
    Site.SiteValues(6) = 5000;
    Site.SiteValues(7) = 4000;
}

TEST_F(SiteTools, MovingSiteAndBuilding) {
    FixedSquare();
    // 1820 mm is 960 and -910 mm is -480 in table units, so vertex 1 goes from (100, 100) to
    // (1060, -380). A vertex may therefore become negative.
    Answer({"1820", "-910"});
    Button(4);
    EXPECT_EQ(Site.SiteVertexTable(1, 1), 1060);
    EXPECT_EQ(Site.SiteVertexTable(2, 1), -380);
    EXPECT_EQ(Site.SiteVertexTable(1, 5), 1060);
    EXPECT_EQ(Site.NorthMarkTable(1, 1), 1965);
    EXPECT_EQ(Site.NorthMarkTable(3, 1), 520);
    EXPECT_EQ(Site.SiteBuildingLines(1, 1), 5100);  // the building stays
    // Module 1920: 1 mm is half a tenth, halves to even.
    FixedSquare();
    ModuleSize = 1920;
    // 1 * 960 / 1920 = 0.5, so 100.5 becomes 100 and 1101.5 becomes 1102.
    Answer({"1", "1"});
    Button(4);
    EXPECT_EQ(Site.SiteVertexTable(1, 1), 100);
    EXPECT_EQ(Site.SiteVertexTable(2, 3), 1102);
    // The building: a circle keeps its radius; the centre moves unrounded.
    FixedSquare();
    ModuleSize = 1820;
    // Cancelling the second dialog does not cancel the first: x still moves by 910 mm, which is
    // 480.
    Answer({"910", "中止"});
    Button(8);
    EXPECT_EQ(Site.SiteBuildingLines(1, 2), 5580);
    EXPECT_EQ(Site.SiteBuildingLines(3, 2), 30);
    EXPECT_EQ(Site.SiteBuildingLines(3, 1), 5480);
    EXPECT_EQ(Site.SiteValues(6), 5480.0f);
    EXPECT_EQ(Site.SiteVertexTable(1, 1), 100);
    // A move that overflows half way moves nothing.
    FixedSquare();
    Site.SiteVertexTable(1, 3) = 30000;
    // 40000 mm is about 21099 units. Vertices 1 and 2 would still fit, but 30000 + 21099 exceeds
    // the int16_t limit of 32767. Vertex 1 staying at 100 shows that nothing is written before the
    // whole move is known to fit.
    Answer({"40000", "0"});
    Button(4);
    EXPECT_EQ(errors, QList<int>({base::err::Overflow}));
    EXPECT_EQ(Site.SiteVertexTable(1, 1), 100);
    // Not before the shape is fixed.
    Site.SiteStatus(4) = 0;
    Button(4);
    EXPECT_EQ(Messages().last(), "※先に境界線を設定して下さい｡");
}

TEST_F(SiteTools, TurningSiteAndBuilding) {
    struct Case {
        const char* angle;
        int x, y;
    };
    // The line's first end is 100 to the right of the centre (5000, 4000); a turn of 90 takes it
    // to larger y, -90 to smaller y.
    for (const Case& c : {Case{"90", 5000, 4100}, Case{"-90", 5000, 3900}, Case{"180", 4900, 4000}}) {
        FixedSquare();
        Answer({c.angle});
        Button(7);
        EXPECT_EQ(Site.SiteBuildingLines(1, 1), c.x) << c.angle;
        EXPECT_EQ(Site.SiteBuildingLines(2, 1), c.y) << c.angle;
        EXPECT_EQ(Site.SiteBuildingLines(3, 1), 5000) << c.angle;  // the centre itself stays
        EXPECT_EQ(Site.SiteBuildingLines(3, 2), 30) << c.angle;
        EXPECT_EQ(Site.SiteVertexTable(1, 2), 1100);
    }
    // 360.5 asks again; the site turns about the middle of its extent and
    // its marks turn on the spot.
    FixedSquare();
    Answer({"360.5", "90"});
    Button(3);
    // Three dialogs came from the loop above, two from this turn.
    EXPECT_EQ(shown.size(), 3 + 2);
    const auto& V = Site.SiteVertexTable;
    // Centre (600, 600) (600.5 to the even 600): (100, 100) goes to (1100, 100).
    EXPECT_EQ(V(1, 1), 1100);
    EXPECT_EQ(V(2, 1), 100);
    EXPECT_EQ(V(1, 5), 1100);
    // The mark keeps its own centre (1005, 1000), so its ends 450 to the left and right become
    // (1005, 550) and (1005, 1450).
    EXPECT_EQ(Site.NorthMarkTable(5, 1), 1005);
    EXPECT_EQ(Site.NorthMarkTable(6, 1), 550);
    EXPECT_EQ(Site.NorthMarkTable(4, 1), 1005);
    EXPECT_EQ(Site.NorthMarkTable(3, 1), 1450);
    EXPECT_EQ(Site.NorthMarkTable(1, 1), 1005);
    EXPECT_EQ(Site.SiteBuildingLines(1, 1), 5100);
    // 0 and 中止 change nothing.
    Answer({"中止"});
    Button(3);
    EXPECT_EQ(V(1, 1), 1100);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SiteTools, DeletesAndAreaInput) {
    FixedSquare();
    // Entry 1 is the typed area, entry 2 the computed one, and entry 3 follows one or the other.
    Site.SiteValues(1) = 150;
    Site.SiteValues(2) = 100;
    Site.SiteValues(3) = 150;
    boxes.answer(MsgResult::No);
    Button(5);
    EXPECT_EQ(Site.SiteStatus(2), 4);
    boxes.answer(MsgResult::Yes);
    // Deleting the site clears the vertex count and the fixed flag, but keeps the typed area, the
    // north marks and S(1).
    Button(5);
    EXPECT_EQ(Site.SiteStatus(2), 0);
    EXPECT_EQ(Site.SiteStatus(4), 0);
    EXPECT_EQ(Site.SiteStatus(1), 40);
    EXPECT_EQ(Site.SiteValues(1), 150.0f);
    EXPECT_EQ(Site.SiteValues(3), 0.0f);
    EXPECT_EQ(Site.SiteStatus(12), 1);
    EXPECT_EQ(boxes.shown()[0].title, "敷地削除");
    Button(9);
    EXPECT_EQ(Site.SiteStatus(15), 0);
    // Deleting the building lines brings the typed area back into entry 3.
    EXPECT_EQ(Site.SiteValues(3), 150.0f);
    // The area input: 中止 keeps the entered area.
    Answer({"123.45", "中止"});
    Button(12);
    EXPECT_EQ(shown[0], "150");
    EXPECT_EQ(Site.SiteValues(1), 123.45f);
    // This second call meets the queued 中止, so both the typed area and entry 3 must keep 123.45.
    Button(12);
    EXPECT_EQ(Site.SiteValues(1), 123.45f);
    EXPECT_EQ(Site.SiteValues(3), 123.45f);
}

}  // namespace
}  // namespace design
