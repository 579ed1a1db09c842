// The perspective editor's tools on the line list: deletion, moving, the face
// cut and the registered symbols.
#include "design/perspective/pers_edit.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <array>

namespace design::pers {
namespace {

using Entry = std::array<int16_t, 5>;

// Each test starts from a reset state and a freshly shaped line list, because the list and its
// next index are shared by the whole program. An entry holds x1, y1, x2, y2 and colour; colour 0
// marks a deleted line.
class PersEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapeLineList(LineListCapacity);
    }
    // Fills the list from DrawingLineNext onwards, so after SetUp the first entry given has index
    // 1 and the tests can count on from there. The capacity is not checked here.
    void Put(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, DrawingLineNext) = e[k];
            ++DrawingLineNext;
        }
    }
    Entry Get(int i) const {
        Entry e;
        for (int k = 0; k < 5; ++k) e[k] = DrawingLineList(k + 1, i);
        return e;
    }
};

TEST_F(PersEditTest, PointDeleteCrossingLinesZeroLengthAndColours) {
    Put({{900, 900, 1100, 1100, 1},
         {900, 1100, 1100, 900, 1},
         {500, 500, 500, 500, 1},   // zero length: a point
         {880, 1000, 1120, 1000, 2},  // colour 2 survives
         {2000, 2000, 2400, 2000, 1}});
    platform::ScriptedMsgBoxes boxes;
    // The pick lies about 7 from each diagonal (10 / √2), so both go, with one beep for each.
    // Entry 4 runs straight through the pick and still stays.
    EXPECT_EQ(PointDelete({1010, 1000}), 2);
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(DrawingLineList(5, 1), 0);
    EXPECT_EQ(DrawingLineList(5, 2), 0);
    EXPECT_EQ(DrawingLineList(5, 4), 2);
    EXPECT_EQ(PointDelete({530, 500}), 0);  // outside the 9-tenth window
    // Offsets of 8 and 7 are both inside the window of 9.
    EXPECT_EQ(PointDelete({508, 507}), 1);
    EXPECT_EQ(DrawingLineList(5, 3), 0);
    EXPECT_EQ(PointDelete({2200, 2030}), 0);
    EXPECT_EQ(PointDelete({2200, 2008}), 1);
    EXPECT_EQ(DrawingLineNext, 6);  // nothing is removed from the list
}

TEST_F(PersEditTest, PickOrderAndRangeDeleteEitherDiagonal) {
    TenthPoint a{500, 100}, b{100, 100};
    OrderLinePicks(a, b);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 500);
    a = {100, 900}, b = {100, 200};
    OrderLinePicks(a, b);
    EXPECT_EQ(a.y, 200);
    // x decides before y: the picks are swapped as whole points, so a takes y 900 along with x
    // 100.
    a = {500, 100}, b = {100, 900};
    OrderLinePicks(a, b);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 900);

    for (auto corners : {std::array<TenthPoint, 2>{{{0, 1000}, {1000, 0}}},
                         std::array<TenthPoint, 2>{{{0, 0}, {1000, 1000}}}}) {
        // The framework runs SetUp once per test, so the second diagonal needs its own call to
        // start again at index 1.
        SetUp();
        // Against the box 0 to 1000, entry 1 lies inside and entry 2 ends exactly on the corners,
        // which counts as inside. Entry 3 reaches x 1100 and stays; entry 4 is inside but has
        // colour 2.
        Put({{100, 100, 900, 900, 1}, {0, 0, 1000, 1000, 1}, {100, 100, 1100, 100, 1}, {200, 200, 300, 300, 2}});
        TenthPoint p = corners[0], q = corners[1];
        OrderBoxPicks(p, q);
        platform::ScriptedMsgBoxes boxes;
        EXPECT_EQ(RangeDelete(p, q), 2);
        EXPECT_EQ(Get(3)[4], 1);
        EXPECT_EQ(Get(4)[4], 2);
    }
}

TEST_F(PersEditTest, MoveRefusedPast25000AndPositionsFollow) {
    Put({{100, 100, 900, 900, 1}, {500, 500, 10000, 30000, 1}, {0, 0, 0, 0, 0}});
    // Entry 1 would reach 900 + 24200 = 25100, so the whole move is refused and no entry changes.
    EXPECT_FALSE(MoveDrawing({24200, 0}, nullptr));
    EXPECT_EQ(Get(1), (Entry{100, 100, 900, 900, 1}));
    EXPECT_TRUE(MoveDrawing({100, -50}, nullptr));
    EXPECT_EQ(Get(1), (Entry{200, 50, 1000, 850, 1}));
    EXPECT_EQ(Get(2), (Entry{600, 450, 10000, 30000, 1}));  // x2 kept
    // The position goes to x 600 + 10300 = 10900 and is deleted, while the move itself still
    // succeeds.
    EXPECT_TRUE(MoveDrawing({10300, 0}, nullptr));
    EXPECT_EQ(Get(2)[4], 0);  // the position left the window
}

TEST_F(PersEditTest, FaceCutCases) {
    // Box (1000, 1000) - (2000, 2000).
    struct Case {
        const char* what;
        Entry in;
        std::vector<Entry> out;  // the entry, then any appended piece
    };
    // A cut line comes back ordered left to right: the left piece keeps the entry and the right
    // piece is appended. For the line from (1500, 1500) to (500, 1400) the slope is 0.1, so it
    // meets x 1000 at y 1450. Colour 2 lines are never split; their start point decides whether
    // they are deleted whole. An entry with y2 30000 is a position and stays even inside the box.
    const Case cases[] = {
        {"crossing the whole box", {500, 1500, 2500, 1500, 1}, {{500, 1500, 1000, 1500, 1}, {2000, 1500, 2500, 1500, 1}}},
        {"ending inside", {500, 1500, 1500, 1500, 1}, {{500, 1500, 1000, 1500, 1}}},
        {"inside within 10 tenths", {995, 1200, 2008, 1800, 1}, {{995, 1200, 2008, 1800, 0}}},
        {"vertical through", {1500, 500, 1500, 2500, 3}, {{1500, 500, 1500, 1000, 3}, {1500, 2000, 1500, 2500, 3}}},
        {"sloped through", {500, 500, 2500, 2500, 1}, {{500, 500, 1000, 1000, 1}, {2000, 2000, 2500, 2500, 1}}},
        {"start on the border", {1005, 1500, 2500, 1500, 1}, {{2000, 1500, 2500, 1500, 1}}},
        {"stored right to left", {2500, 1500, 500, 1500, 1}, {{500, 1500, 1000, 1500, 1}, {2000, 1500, 2500, 1500, 1}}},
        {"right to left, ending inside", {1500, 1500, 500, 1400, 1}, {{500, 1400, 1000, 1450, 1}}},
        {"outside", {100, 100, 900, 900, 1}, {{100, 100, 900, 900, 1}}},
        {"colour 2 starting outside", {500, 500, 1500, 1500, 2}, {{500, 500, 1500, 1500, 2}}},
        {"colour 2 starting inside", {1500, 1500, 2500, 2500, 2}, {{1500, 1500, 2500, 2500, 0}}},
        {"position", {1500, 1500, 7, 30000, 1}, {{1500, 1500, 7, 30000, 1}}},
    };
    for (const Case& c : cases) {
        SetUp();
        Put({c.in});
        ASSERT_TRUE(FaceCut({1000, 1000}, {2000, 2000}, nullptr)) << c.what;
        // A deleted entry keeps its slot, so the next index is 2 unless a second piece was
        // appended.
        ASSERT_EQ(DrawingLineNext, 1 + static_cast<int>(c.out.size())) << c.what;
        for (std::size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(Get(int(i) + 1), c.out[i]) << c.what << " " << i;
    }
}

TEST_F(PersEditTest, FullListBeepsAndShowsItsText) {
    // One slot is left: the first append takes 4999, and the second is refused without moving the
    // index.
    DrawingLineNext = 4999;
    platform::ScriptedMsgBoxes boxes;
    EXPECT_TRUE(AppendLine(0, 0, 10, 10, 1, nullptr));
    EXPECT_FALSE(AppendLine(0, 0, 10, 10, 1, nullptr));
    EXPECT_EQ(DrawingLineNext, 5000);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(PersMsgText(2, 1), QStringLiteral("◎削除する領域の対角の終点を指示して下さい｡"));
    EXPECT_EQ(PersMsgText(0, 0), QStringLiteral("◎線の始点を指示して下さい｡"));
}

class PersSymbolLibrary : public PersEditTest {};

TEST_F(PersSymbolLibrary, NumbersShapesAndPlacing) {
    testing_support::TempProgramFolder tp;
    // Without a library nothing is read and nothing is created.
    EXPECT_TRUE(ReadPersSymbol(4).elements.empty());
    EXPECT_FALSE(QFile::exists(tp.file("ZEDARER.tlk")));
    // The library is copied in only after the empty read, so the reads below also show that the
    // earlier miss was not remembered.
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZEDARER.tlk", tp.file("ZEDARER.tlk")));
    EXPECT_EQ(SymbolNumberOf(QStringLiteral("04立木")), 4);
    EXPECT_EQ(SymbolNumberOf(QString()), 0);
    for (int n : {0, 61, -3}) EXPECT_TRUE(ReadPersSymbol(n).elements.empty()) << n;
    const SymbolShape tree = ReadPersSymbol(4);
    // Element 0 is the frame, which leaves 11 lines to draw.
    ASSERT_EQ(tree.elements.size(), 12u);
    EXPECT_EQ(tree.width, 40);
    EXPECT_EQ(tree.height, 70);
    EXPECT_EQ(tree.elements[1], (std::array<int16_t, 5>{200, 0, 330, 70, 1}));  // relative to the frame
    for (int n = 4; n <= 7; ++n) {
        const SymbolShape s = ReadPersSymbol(n);
        ASSERT_FALSE(s.elements.empty()) << n;
        for (const auto& e : s.elements) EXPECT_EQ(e[4], 1) << n;
    }
    ASSERT_TRUE(PlaceSymbol(tree, {1000, 2000}, nullptr));
    EXPECT_EQ(DrawingLineNext, 12);  // the frame is not inserted
    // Element 1 moved by the pick: 1000 + 200, 2000 + 0, 1000 + 330, 2000 + 70.
    EXPECT_EQ(Get(1), (Entry{1200, 2000, 1330, 2070, 1}));
}

}  // namespace
}  // namespace design::pers
