// The rules of the equipment tools, the renderers through the canvas
// recorder, and the quantity lists.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "shared/plan_draw/tests/call_text.h"
#include "shared/three_point_arc/three_point_arc.h"
#include "structure/common/quantity_list.h"
#include "structure/equipment/plans.h"
#include "structure/equipment/records.h"
#include "structure/equipment/render.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <gtest/gtest.h>

using namespace structure;
using plan_draw_testing::CallTexts;

// The side follows the larger of the horizontal and vertical distances, so 101 against 100 is just
// enough to leave the vertical sides.
TEST(EquipmentRules, WallSideAndSegmentOrder) {
    EXPECT_EQ(WallSide(0, 0, 100, 100), 3);  // a tie goes to the vertical sides
    EXPECT_EQ(WallSide(0, 0, 101, 100), 2);
    EXPECT_EQ(WallSide(0, 0, -101, 100), 4);
    // With no distance at all the tie still goes to the vertical sides, and a display point that
    // is not below the wall point gives 1.
    EXPECT_EQ(WallSide(0, 0, 0, 0), 1);
    EXPECT_EQ(WallSide(0, 0, 10, -50), 1);
    // A level, a vertical and a slanting segment given backwards, then one already in order that
    // must come back unchanged.
    struct Case {
        std::array<int, 4> in, out;
    } cases[] = {{{200, 50, 100, 50}, {100, 50, 200, 50}},
                 {{100, 90, 100, 10}, {100, 10, 100, 90}},
                 {{200, 90, 100, 10}, {100, 10, 200, 90}},
                 {{100, 10, 200, 90}, {100, 10, 200, 90}}};
    for (const Case& c : cases) {
        // OrderSegment swaps through references, so it works on a copy and the case table stays
        // constant.
        std::array<int, 4> v = c.in;
        OrderSegment(v[0], v[1], v[2], v[3]);
        EXPECT_EQ(v, c.out);
    }
}

TEST(EquipmentRules, ArcsThroughThreePoints) {
    // The third point lies above the chord, as y grows downwards. The result is centre (500, 0),
    // radius 500, start 0 and a kind that holds the end angle in milliradians plus 1005: 4145 is
    // 3140, half a turn, just as CircleKind 7284 is 6279.
    auto arc = shared::EquipmentArc(0, 0, 1000, 0, 500, -500);
    ASSERT_TRUE(arc);
    EXPECT_EQ(*arc, (shared::ArcRecord{500, 0, 500, 0, 4145}));
    // With the third point below the chord the arc runs the other half: start 3142, and end 0
    // stored as 1005.
    arc = shared::EquipmentArc(0, 0, 1000, 0, 500, 500);
    ASSERT_TRUE(arc);
    EXPECT_EQ(*arc, (shared::ArcRecord{500, 0, 500, 3142, 1005}));
    // The same start and end picked the other way round.
    EXPECT_EQ(*shared::EquipmentArc(1000, 0, 0, 0, 500, 500), *arc);
    // On the chord line or beyond an end: refused.
    EXPECT_FALSE(shared::EquipmentArc(0, 0, 1000, 0, 500, 0));
    EXPECT_FALSE(shared::EquipmentArc(0, 0, 1000, 0, 1500, -10));
    // Coinciding ends leave no chord, so there is no arc either.
    EXPECT_FALSE(shared::EquipmentArc(0, 0, 0, 0, 500, 500));
}

TEST(EquipmentRules, DimensionsAndTexts) {
    // For a level line only the y of the third pick counts: the extension lines run to 200 and the
    // 300 is ignored. The length 960 is one module, 1820 mm, so the figure sits at the middle,
    // 480, as 20 and 182.
    std::vector<EquipmentRecord> r = DimensionLineRecords(0, 0, 960, 0, 300, 200, 1820);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], (EquipmentRecord{0, 0, 0, 960, 0, 18}));
    EXPECT_EQ(r[1], (EquipmentRecord{0, 0, 0, 0, 200, 18}));
    EXPECT_EQ(r[2], (EquipmentRecord{0, 960, 0, 960, 200, 18}));
    EXPECT_EQ(r[3], (EquipmentRecord{0, 480, 0, 20, 182, 17}));
    // A vertical line given from its lower end: half a module is 910 mm, stored at the middle,
    // 240, as 10 (direction 1, last digit 0) and 91.
    r = DimensionLineRecords(0, 480, 0, 0, 100, 0, 1820);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3], (EquipmentRecord{0, 0, 240, 10, 91, 17}));
    EXPECT_TRUE(DimensionLineRecords(0, 0, 960, 30, 0, 0, 1820).empty());
    EXPECT_EQ(DimensionFigure(0, 0, 1, 5), (EquipmentRecord{0, 0, 0, 15, 0, 17}));
    // Splitting off the last digit lets 99999, too large for a 16-bit field, be stored as 29 and
    // 9999.
    EXPECT_EQ(DimensionFigure(0, 0, 2, 99999), (EquipmentRecord{0, 0, 0, 29, 9999, 17}));
    EXPECT_EQ(DimensionFigure(0, 0, 2, 3640), (EquipmentRecord{0, 0, 0, 20, 364, 17}));
    // The dropped blank takes up no step: B stands at 250, only 150 after A.
    std::vector<EquipmentRecord> t = TextRecords(QStringLiteral("A B"), 100, 200);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (EquipmentRecord{0, 100, 200, 0, 65, 16}));
    EXPECT_EQ(t[1], (EquipmentRecord{0, 250, 200, 0, 66, 16}));
    t = TextRecords(QStringLiteral("電気"), 0, 0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_LT(t[0][4], 0);  // a double-byte code, lead byte high
    EXPECT_EQ(t[1][1], 150);
    // Full-width blanks are dropped like plain ones, and a text of blanks alone gives no record.
    EXPECT_TRUE(TextRecords(QStringLiteral(" 　 "), 0, 0).empty());
}

TEST(EquipmentRules, DeleteHits) {
    // The reach around a symbol stops short of 40 tenths: 39 hits, 40 does not.
    const EquipmentRecord outlet{0, 1000, 1000, 0, 3, 1};
    EXPECT_TRUE(PointHit(EquipmentPlan::Electrical, outlet, 1039, 1000));
    EXPECT_FALSE(PointHit(EquipmentPlan::Electrical, outlet, 1040, 1000));
    const EquipmentRecord line{0, 0, 0, 1000, 0, 12};
    EXPECT_TRUE(PointHit(EquipmentPlan::Electrical, line, 500, 8));
    EXPECT_FALSE(PointHit(EquipmentPlan::Electrical, line, 500, 9));
    // The distance is measured square to the pipe: on this diagonal a point 10 tenths below is
    // about 7 away and hits, one 30 below is about 21 away and misses.
    const EquipmentRecord pipe{0, 0, 0, 1000, 1000, 6};
    EXPECT_TRUE(PointHit(EquipmentPlan::Plumbing, pipe, 500, 510));
    EXPECT_FALSE(PointHit(EquipmentPlan::Plumbing, pipe, 500, 530));
    // A circle goes by a point within 20 tenths of its outline.
    const EquipmentRecord circle{0, 0, 0, 400, 0, CircleKind};
    EXPECT_TRUE(PointHit(EquipmentPlan::Electrical, circle, 420, 0));
    EXPECT_FALSE(PointHit(EquipmentPlan::Electrical, circle, 421, 0));
    // The centre is 400 tenths from the outline, so a click inside the circle does not delete it.
    EXPECT_FALSE(PointHit(EquipmentPlan::Electrical, circle, 0, 0));
    // The window edges count as inside, and the whole circle must fit: moving one edge in by a
    // single tenth is enough to leave it.
    EXPECT_TRUE(WindowHit(EquipmentPlan::Electrical, circle, -400, -400, 400, 400));
    EXPECT_FALSE(WindowHit(EquipmentPlan::Electrical, circle, -399, -400, 400, 400));
    // A window holding one end of a line leaves it.
    EXPECT_FALSE(WindowHit(EquipmentPlan::Electrical, line, -10, -10, 500, 10));
    EXPECT_TRUE(WindowHit(EquipmentPlan::Electrical, line, -10, -10, 1000, 10));
    // An arc by its chord.
    const EquipmentRecord arc{0, 500, 0, 500, 0, 4145};
    // The arc itself rises to y -500, far outside this window, but its ends (0, 0) and (1000, 0)
    // are inside.
    EXPECT_TRUE(WindowHit(EquipmentPlan::Electrical, arc, 0, -10, 1000, 10));
    // Plumbing kind 10 only by window.
    const EquipmentRecord old{0, 0, 0, 0, 0, 10};
    EXPECT_TRUE(WindowHit(EquipmentPlan::Plumbing, old, -1, -1, 1, 1));
}

TEST(EquipmentRules, PipeLengths) {
    // 960 x 1820 / 96000 is 18.2, rounded to 18; 232 tenths give 4.398, rounded to 4.
    EXPECT_EQ(PipeLengthTenths({0, 0, 0, 960, 0, 6}, 1820), 18);
    EXPECT_EQ(PipeLengthTenths({0, 0, 0, 232, 0, 6}, 1820), 4);
    EXPECT_EQ(PipeLengthTenths({0, 0, 0, 576, 768, 6}, 1820), 18);  // diagonal 960
}

// The tables, the counts, the floor and the step are global, so every test starts from a reset
// state and fills in its own records.
class EquipmentTables : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocateTable(StructTable::Equipment);
        // Setting 9 is the floor count here; the counting test depends on it to have floor 3 left
        // out.
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        CurrentFloor = 1;
    }
    // EquipmentCount is the index of the free slot, not the number of records: the first record
    // goes into slot 1 and the count becomes 2.
    void add(int floor, EquipmentRecord r) {
        const int n = EquipmentCount(floor);
        for (int k = 1; k <= 5; ++k) EquipmentTable(floor, k, n) = static_cast<int16_t>(r[k]);
        EquipmentCount(floor) = static_cast<int16_t>(n + 1);
    }
    // Draws the record added last on floor 1 and returns the recorded canvas calls as text, so
    // each add must be followed by its own draw to be checked.
    QStringList draw(bool plumbing) {
        platform::Canvas cv(400, 400);
        // 400 pixels over 400 units keep one unit to a pixel, with the origin in the middle.
        cv.Scale(-200, -200, 200, 200);
        platform::Canvas::Recorder rec(cv);
        StructToolCode.step = static_cast<int16_t>(EquipmentCount(1) - 1);
        plumbing ? HaisuiDraw(cv) : DenkiDraw(cv);
        // The step is shared tool state, so it goes back to 0 once the drawing is done.
        StructToolCode.step = 0;
        return CallTexts(rec.calls());
    }
};

TEST_F(EquipmentTables, ElectricalRenderer) {
    add(1, {0, 1000, 500, 0, 1, 1});
    EXPECT_EQ(draw(false), (QStringList{"Circle(100,50,8) c14", "Circle(100,50,8) c0", "Line(92,52,108,52) c0",
                                        "Line(97,44,97,52) c0", "Line(102,44,102,52) c0"}));
    add(1, {0, 1000, 500, 0, 3, 1});
    QStringList side3 = draw(false);
    // Index 3 is the first short stroke, after disc, ring and long bar. On side 3 it starts at
    // offset -1, hence 49, while the bar lies at 48.
    EXPECT_EQ(side3[3], "Line(97,49,97,56) c0");
    add(1, {0, 1000, 500, 0, 5, 4});  // side 5 is drawn as 4
    EXPECT_EQ(draw(false)[0], "BoxF(102,38,112,62) c6");
    add(1, {0, 1000, 500, 0, 0, 5});
    EXPECT_EQ(draw(false), (QStringList{"Circle(100,50,8) c14", "Circle(100,50,8) c0", "BoxF(88,47,112,53) c6",
                                        "Box(88,47,112,53) c0"}));
    add(1, {0, 1000, 500, 0, 0, 9});
    EXPECT_EQ(draw(false), (QStringList{"BoxF(90,44,110,56) c14", "Box(90,44,110,56) c0", "Line(90,56,110,44) c0"}));
    add(1, {0, 1000, 500, 0, 0, 2});
    EXPECT_EQ(draw(false).size(), 2 + 11);  // disc, ring and the S in 11 strokes
    // Kind 15 is in neither the shared switch nor the electrical one, so nothing may reach the
    // canvas.
    add(1, {0, 1000, 500, 0, 0, 15});
    EXPECT_TRUE(draw(false).isEmpty());
    // A full circle is expected as a Circle call rather than an Arc, with its radius of 400 tenths
    // as 40 units.
    add(1, {0, 1004, 500, 400, 0, 7284});
    EXPECT_EQ(draw(false), QStringList{"Circle(100,50,40) c3"});
    add(1, {0, 0, 0, 100, 0, 19});
    EXPECT_EQ(draw(false), QStringList{"Line(0,0,10,0) c4"});
}

TEST_F(EquipmentTables, PlumbingRenderer) {
    // Kind 10 has to give the same symbol as plumbing kind 1.
    add(1, {0, 1000, 500, 0, 0, 10});
    EXPECT_EQ(draw(true), (QStringList{"Circle(100,50,6) c11", "Circle(100,50,6) c0", "Line(90,40,96,46) c0",
                                       "Line(90,60,96,54) c0", "Line(110,40,104,46) c0", "Line(110,60,104,54) c0"}));
    add(1, {0, 1000, 500, 0, 0, 5});
    EXPECT_EQ(draw(true), (QStringList{"BoxF(92,42,108,58) c3", "Box(92,42,108,58) c0", "Circle(100,50,6) c11",
                                       "Circle(100,50,6) c0"}));
    // Four pipe kinds from the plumbing switch, then 19 and 20 from the shared one, where the
    // plumbing flag picks colours 2 and 14.
    for (auto [kind, colour] : {std::pair{6, 13}, {7, 12}, {8, 9}, {9, 14}, {19, 2}, {20, 14}}) {
        add(1, {0, 0, 0, 100, 100, kind});
        EXPECT_EQ(draw(true), QStringList{QStringLiteral("Line(0,0,10,10) c%1").arg(colour)});
    }
    add(1, {0, 0, 0, 100, 100, 13});
    EXPECT_EQ(draw(true), QStringList{"Line(0,0,10,10) c3 dot"});
}

TEST_F(EquipmentTables, CountsRemoveDuplicatesAndSkipTheFreeSlot) {
    add(1, {0, 100, 100, 0, 1, 1});
    add(1, {0, 100, 100, 0, 3, 1});  // same point, other side: a duplicate
    add(1, {0, 100, 100, 0, 0, 2});  // another kind on the point
    add(1, {0, 0, 0, 100, 0, 12});
    add(2, {0, 50, 50, 0, 0, 9});
    add(3, {0, 50, 50, 0, 0, 9});  // above the floor count
    // A stale record in the free slot is not read.
    EquipmentTable(1, 5, EquipmentCount(1)) = 9;
    // Duplicates are judged by kind and point, not by side. Removal sets the kind to 0 and leaves
    // the slot in place, so the switch is still found at index 3.
    RemoveDuplicateSymbols(false);
    EXPECT_EQ(EquipmentTable(1, 5, 2), 0);
    EXPECT_EQ(EquipmentTable(1, 5, 3), 2);
    const std::vector<QuantityLine> lines = DenkiQuantities();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].item, "分 電 盤");
    // Only the record on floor 2 counts: reading the stale slot or floor 3 would raise this above
    // 1.
    EXPECT_EQ(lines[0].quantity, 1);
    EXPECT_EQ(lines[1].quantity, 1);
    EXPECT_EQ(lines[2].quantity, 1);
    EXPECT_EQ(lines[7].item, "Ｔ　　Ｖ");
}

TEST_F(EquipmentTables, PlumbingQuantities) {
    const std::vector<QuantityLine> empty = HaisuiQuantities();
    ASSERT_EQ(empty.size(), 8u);
    // The list keeps its eight rows, at zero, even when no record exists.
    for (const QuantityLine& l : empty) EXPECT_EQ(l.quantity, 0);
    add(1, {0, 0, 0, 960, 0, 6});
    // Each pipe is rounded before adding: 3 x 4 tenths gives the 1.2 expected below, whereas
    // rounding the sum of 13.19 would give 1.3.
    for (int i = 0; i < 3; ++i) add(1, {0, 0, 100 * i, 232, 100 * i, 7});
    add(1, {0, 10, 10, 0, 0, 1});
    add(1, {0, 10, 10, 0, 0, 1});
    add(1, {0, 10, 10, 0, 0, 2});
    // Run ahead of the count so that the doubled kind 1 is listed once; the kind 2 on the same
    // point must survive.
    RemoveDuplicateSymbols(true);
    const std::vector<QuantityLine> lines = HaisuiQuantities();
    EXPECT_EQ(lines[0].quantity, 1);
    EXPECT_EQ(lines[1].quantity, 1);
    EXPECT_DOUBLE_EQ(lines[4].quantity, 1.8);
    EXPECT_DOUBLE_EQ(lines[5].quantity, 1.2);
    EXPECT_EQ(lines[6].item, "雑排水管（水平距離）");
    const QByteArray bytes = QuantityListBytes(lines);
    EXPECT_TRUE(bytes.contains(",1.8,"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST_F(EquipmentTables, RemainingKindsOfBothRenderers) {
    struct Case {
        bool plumbing;
        EquipmentRecord r;
        QStringList expected;
    } cases[] = {
        {false, {0, 1000, 500, 0, 0, 6}, {"Circle(100,50,8) c14", "Circle(100,50,8) c0", "Circle(100,50,3) c6"}},
        {false, {0, 1000, 500, 0, 0, 7}, {"BoxF(92,42,108,58) c6", "Box(92,42,108,58) c0", "Circle(100,50,3) c14"}},
        {false,
         {0, 1000, 500, 0, 0, 10},
         {"Line(95,45,98,48) c3", "Line(95,55,98,52) c3", "Line(105,45,102,48) c3", "Line(105,55,102,52) c3",
          "Circle(100,50,5) c3"}},
        {false, {0, 1000, 500, 0, 0, 11}, {"Line(96,52,102,46) c3", "Line(98,54,104,48) c3", "Circle(100,50,2) c3"}},
        {false, {0, 0, 0, 100, 0, 14}, {"Line(0,0,10,0) c3 dashdot"}},
        {false, {0, 0, 0, 100, 0, 20}, {"Line(0,0,10,0) c6"}},
        {true, {0, 1000, 500, 0, 0, 11}, {"Circle(100,50,8) c11", "Circle(100,50,8) c0", "Line(92,54,104,42) c0",
                                          "Line(96,58,108,46) c0"}},
        {true, {0, 1000, 500, 0, 0, 3}, {"BoxF(92,42,108,58) c11", "Box(92,42,108,58) c0", "Line(96,46,96,54) c0",
                                         "Line(104,46,104,54) c0"}},
        {true, {0, 0, 0, 100, 0, 18}, {"Line(0,0,10,0) c0"}},
        {true, {0, 500, 0, 500, 0, 4145}, {"Arc(50,0,50,0,3.14) c3"}},
    };
    // Records pile up on floor 1 through the loop, which does no harm because draw takes only the
    // newest. The trace names the kind of a failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r[5]);
        add(1, c.r);
        EXPECT_EQ(draw(c.plumbing), c.expected);
    }
    // The chime's B in two paths, the dimension figure in stroke digits.
    add(1, {0, 1000, 500, 0, 0, 8});
    // Disc and ring, then 7 points joined by 6 strokes and 5 points joined by 4.
    EXPECT_EQ(draw(false).size(), 2 + 6 + 4);
    add(1, {0, 1000, 500, 20, 182, 17});
    EXPECT_FALSE(draw(false).isEmpty());
}
