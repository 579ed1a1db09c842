// Click input of the detail drawings: each drawing's own capacity, all-or-
// nothing rectangles, line ordering, circles and the detail arc.
#include "design/detail/detail_input.h"

#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

// Tests that store elements call ShapeDetailTable themselves, because its argument decides the
// capacity: true for the section detail, false for the plan detail.
class DetailInput : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        using B = base::Bounds;
        DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
        CurrentFloor = 1;
    }
    // Reads from the sheet of CurrentFloor, the one the tools write to; n counts from 1.
    std::array<int, 5> elem(int n) const {
        std::array<int, 5> v{};
        for (int i = 0; i < 5; ++i) v[i] = FaceDrawingTable(CurrentFloor, i + 1, n);
        return v;
    }
    platform::ScriptedMsgBoxes boxes;
};

// Zeros are replaced by 10 and 1820, while a value already there is kept: 1920 survives the second
// DetStart and is copied to ModuleSize.
TEST_F(DetailInput, StartSetsDefaultsAndModule) {
    DrawingParams(1, 1) = 0;
    DrawingParams(1, 2) = 0;
    DetStart();
    EXPECT_EQ(DrawingParams(1, 1), 10);
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    EXPECT_EQ(ModuleSize, 1820);
    DrawingParams(1, 2) = 1920;
    DetStart();
    EXPECT_EQ(ModuleSize, 1920);
}

// The stored kind is the tool code less 2. Level and oblique lines start at the smaller x, plumb
// ones at the smaller y. Both coordinates of an end move together: (100, 10) to (0, 80) becomes
// (0, 80) to (100, 10).
TEST_F(DetailInput, LinesAreStoredLeftOrUpperEndFirst) {
    ShapeDetailTable(false);
    DetLineTool(3, 100, 50, 10, 50);   // right to left
    DetLineTool(4, 20, 90, 20, 10);    // bottom to top
    DetLineTool(5, 100, 10, 0, 80);    // oblique, right to left
    EXPECT_EQ(elem(1), (std::array<int, 5>{10, 50, 100, 50, 1}));
    EXPECT_EQ(elem(2), (std::array<int, 5>{20, 10, 20, 90, 2}));
    EXPECT_EQ(elem(3), (std::array<int, 5>{0, 80, 100, 10, 3}));
    EXPECT_EQ(FaceNext(1), 4);
}

// The corners may come in any order. The sides are stored as top, right, bottom and left, each
// running left to right or top to bottom.
TEST_F(DetailInput, RectangleIsFourLines) {
    ShapeDetailTable(false);
    DetRectangleTool(100, 80, 0, 0);
    EXPECT_EQ(FaceNext(1), 5);
    EXPECT_EQ(elem(1), (std::array<int, 5>{0, 0, 100, 0, 1}));
    EXPECT_EQ(elem(2), (std::array<int, 5>{100, 0, 100, 80, 1}));
    EXPECT_EQ(elem(3), (std::array<int, 5>{0, 80, 100, 80, 1}));
    EXPECT_EQ(elem(4), (std::array<int, 5>{0, 0, 0, 80, 1}));
}

// The centre is already in tenths but the radius is in canvas units, so 12.34 is stored as 123.
TEST_F(DetailInput, CircleRadiusFromRubberBand) {
    ShapeDetailTable(true);
    DetCircleTool(500, 400, 12.34);
    EXPECT_EQ(elem(1), (std::array<int, 5>{500, 400, 123, 0, 7284}));
}

// The section detail accepts input past 5000 (its table holds 15000); a
// rectangle that does not fit whole stores nothing and says so once.
TEST_F(DetailInput, EachDrawingHasItsOwnCapacityAndRectanglesAreAllOrNothing) {
    ShapeDetailTable(true);
    // Moving the counter makes the sheet count as nearly full without storing thousands of
    // elements. It has to follow ShapeDetailTable, which sets the counter back.
    FaceNext(1) = 5001;
    DetLineTool(3, 0, 0, 10, 0);
    EXPECT_EQ(FaceNext(1), 5002);

    // Places 14998, 14999 and 15000 are free, but a rectangle needs four. The room is checked for
    // all four sides together, so the counter stays where it was.
    FaceNext(1) = 14998;  // three places left
    EXPECT_THROW(DetRectangleTool(0, 0, 10, 10), DetailFull);
    EXPECT_EQ(FaceNext(1), 14998);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("詳細図作成"));
    EXPECT_EQ(boxes.beeps(), 1);

    ShapeDetailTable(false);
    // The plan detail holds 5000 elements: at 5001 it is full, and at 5000 one last line still
    // fits.
    FaceNext(1) = 5001;
    EXPECT_THROW(DetLineTool(3, 0, 0, 10, 0), DetailFull);
    EXPECT_EQ(FaceNext(1), 5001);
    FaceNext(1) = 5000;
    DetLineTool(3, 0, 0, 10, 0);
    EXPECT_EQ(FaceNext(1), 5001);
}

// The chord from (0, 0) to (100, 0) with a third point 50 above its middle gives a half circle:
// centre (50, 0), radius 50. The last digit of the kind is 5, where a circle's 7284 ends in 4.
TEST_F(DetailInput, ArcThroughThreePoints) {
    ShapeDetailTable(false);
    ASSERT_TRUE(DetArcTool(0, 0, 100, 0, 50, -50));
    EXPECT_EQ(elem(1), (std::array<int, 5>{50, 0, 50, 0, 4145}));
    EXPECT_EQ(elem(1)[4] % 10, 5);
}

TEST_F(DetailInput, ArcRejectionsBeepAndStoreNothing) {
    ShapeDetailTable(false);
    const struct {
        int x1, y1, x2, y2, x3, y3;
    } cases[] = {
        {0, 0, 100, 0, 50, 0},     // on the chord
        {0, 0, 100, 0, 150, -10},  // beyond the far end
        {0, 0, 100, 0, -20, 10},   // turned more than 90 degrees
        {0, 0, 0, 0, 50, 50},      // no chord
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DetArcTool(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3));
    }
    // Nothing was stored, so the next free place is still 1, and each of the four cases beeped
    // once.
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_EQ(boxes.beeps(), 4);
}

}  // namespace
}  // namespace design

#include "design/shell/shell_state.h"

namespace design {
namespace {

// Points arrive in canvas units and are stored in tenths. With style 1 the start is the saved
// point and the end is the cursor: (10, 5) and (2, 5) become 100, 50 and 20, 50, then the left end
// goes first. DetClick also fills in the missing module of 1820.
TEST_F(DetailInput, ClickDecodesPicksByStyle) {
    ShapeDetailTable(false);
    DrawingParams(1, 2) = 0;
    PickState.subCommand = 3;
    PickState.pickStyle = 1;
    PickState.x[1] = 10;
    PickState.y[1] = 5;
    CursorPos = {2.0f, 5.0f};
    DetClick();
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(elem(1), (std::array<int, 5>{20, 50, 100, 50, 1}));

    // Style 4 takes the centre from saved point 1, not from the cursor, and the radius from x[2].
    // The radius is cleared afterwards so that it does not carry over to the next circle.
    PickState.subCommand = 7;
    PickState.pickStyle = 4;
    PickState.x[2] = 12.34f;
    DetClick();
    EXPECT_EQ(elem(2), (std::array<int, 5>{100, 50, 123, 0, 7284}));
    EXPECT_EQ(PickState.x[2], 0.0f);

    // Style 3 uses both saved points as the ends of the chord and the cursor as the third point,
    // giving the same arc as the direct call to DetArcTool.
    PickState.subCommand = 8;
    PickState.pickStyle = 3;
    PickState.x[1] = 0;
    PickState.y[1] = 0;
    PickState.x[2] = 10;
    PickState.y[2] = 0;
    CursorPos = {5.0f, -5.0f};
    DetClick();
    EXPECT_EQ(elem(3), (std::array<int, 5>{50, 0, 50, 0, 4145}));
    EXPECT_EQ(FaceNext(1), 4);
}

}  // namespace
}  // namespace design
