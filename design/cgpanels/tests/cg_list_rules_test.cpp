// The CG part list's pages and the change, move and delete rules.
#include "design/cgpanels/cg_list_rules.h"

#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design {
namespace {

// The part tables are shared by the whole process, so they are reset before each test and again
// after it. The tables are shaped after the resets and before any part is added.
class CgPanelList : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ResetDesignModel();
        ShapeCgTables();
    }
    void TearDown() override {
        ResetDesignModel();
        ResetStartState();
    }
    // Appends a part to floor 1 and returns its number, which is the raised count and so starts at
    // 1. The eight values go to fields 1 to 8, the kind to 9 and the width to 10.
    int add(int kind, std::array<float, 8> f, float w = 0, const QString& name = {}) {
        const int n = ++CgPartCount(1);
        for (int i = 0; i < 8; ++i) CgPartTable(i + 1, 1, n) = f[static_cast<size_t>(i)];
        CgPartTable(9, 1, n) = static_cast<float>(kind);
        CgPartTable(10, 1, n) = w;
        CgPartNames(1, n) = name;
        return n;
    }
};

TEST_F(CgPanelList, PagesOfFiveWithBlankDeletedRows) {
    CgListPage empty = CgPageOf(1, 0);
    for (const CgListRow& r : empty.rows) EXPECT_EQ(r.part, 0);
    // A floor without parts gives five blank rows and no page to turn to.
    EXPECT_FALSE(empty.next || empty.first || empty.previous);
    for (int i = 0; i < 5; ++i) add(1, {10, 20, 30, 40, 3000, 3000, 500, 500}, 25, QStringLiteral("/t.bmp"));
    EXPECT_FALSE(CgPageOf(1, 0).next);  // exactly five
    // Part 6 opens the second page. Its X values 100 and 140 have the midpoint 120, and its name
    // is a colour number with a leading blank.
    add(5, {100, 50, 140, 90, 2000, 2000, 0, 0}, 90, QStringLiteral(" 39372"));
    add(7, {1, 2, 3, 4, 20015, 0, 0, 0}, 500, QStringLiteral("/m/門柱.dxf"));
    // Kind 0 marks the part as deleted; it still counts, so seven numbers remain over two pages.
    CgPartTable(9, 1, 2) = 0;  // deleted
    const CgListPage p1 = CgPageOf(1, 0);
    EXPECT_TRUE(p1.next);
    EXPECT_FALSE(p1.previous);
    EXPECT_EQ(p1.rows[0].part, 1);
    EXPECT_EQ(p1.rows[1].part, 0);  // blank, not given to the next part
    EXPECT_EQ(p1.rows[2].part, 3);
    // Values start at X1, which puts H1 at index 6 and the width at 10.
    EXPECT_EQ(p1.rows[0].values[6], QStringLiteral("3000"));
    EXPECT_EQ(p1.rows[0].values[10], QStringLiteral("25"));
    const CgListPage p2 = CgPageOf(1, 5);
    EXPECT_FALSE(p2.next);
    EXPECT_TRUE(p2.first && p2.previous);
    EXPECT_EQ(p2.rows[0].part, 6);
    EXPECT_EQ(p2.rows[0].values[0], QStringLiteral("120"));  // the column's midpoint
    // The midpoint stands for both X values, so the X2 column stays blank.
    EXPECT_TRUE(p2.rows[0].values[2].isEmpty());
    EXPECT_TRUE(p2.rows[0].colourBox);
    EXPECT_EQ(p2.rows[0].colour, 39372);
    // The list shows the picture beside the model, with .bmp in place of .dxf, and turns it
    // according to field 5, here 20015.
    EXPECT_EQ(p2.rows[1].picture, QStringLiteral("/m/門柱.bmp"));
    EXPECT_EQ(p2.rows[1].turn, 18000);
    EXPECT_EQ(p2.rows[2].part, 0);
    EXPECT_EQ(CgDxfTurnCode(10005), 1);
    EXPECT_EQ(CgDxfTurnCode(9999), 0);
    EXPECT_EQ(CgKindName(8), QStringLiteral("水平三角"));
    EXPECT_TRUE(CgKindName(9).isEmpty());
}

TEST_F(CgPanelList, ChangesByKind) {
    const int tri = add(8, {0, 0, 100, 0, 1000, 1200, 50, 80}, 7, QStringLiteral("/old.bmp"));
    // For a triangle the second and fourth boxes go to fields 5 and 6. The third point in 7 and 8
    // and the width stay, although the width box is empty.
    CgApplyChange(1, tri, 8, {QString(), QStringLiteral("1500"), QString(), QStringLiteral("1600"), QString()},
                  QStringLiteral("/new.bmp"), 1820);
    EXPECT_EQ(CgPartTable(5, 1, tri), 1500);
    EXPECT_EQ(CgPartTable(6, 1, tri), 1600);
    EXPECT_EQ(CgPartTable(7, 1, tri), 50);
    EXPECT_EQ(CgPartTable(10, 1, tri), 7);
    EXPECT_EQ(CgPartNames(1, tri), QStringLiteral("/new.bmp"));
    // 水平: fields 5 and 6 (plan length, thickness) are kept.
    const int flat = add(2, {0, 0, 100, 100, 960, 25, 500, 500}, 25);
    CgApplyChange(1, flat, 2, {QString(), QStringLiteral("700"), QString(), QStringLiteral("800"), QStringLiteral("30")},
                  QStringLiteral("/t.bmp"), 1820);
    EXPECT_EQ(CgPartTable(5, 1, flat), 960);
    EXPECT_EQ(CgPartTable(6, 1, flat), 25);
    // The fourth box is L2, which is field 8.
    EXPECT_EQ(CgPartTable(8, 1, flat), 800);
    // 柱縦 幅 120 at 1820: ±32 about the old centre; H2, L2 copies.
    const int post = add(5, {1000, 500, 1100, 600, 0, 0, 0, 0}, 90);
    CgApplyChange(1, post, 5, {QStringLiteral("2500"), QStringLiteral("100"), QString(), QString(), QStringLiteral("120")},
                  QStringLiteral(" 255"), 1820);
    // The old centre is (1000 + 1100) / 2 = 1050. Half the width is 120 * 48 / 1820 * 10 = 31.6,
    // rounded to 32, so X runs from 1018 to 1082 while Y stays at 500.
    EXPECT_EQ(CgPartTable(1, 1, post), 1050 - 32);
    EXPECT_EQ(CgPartTable(3, 1, post), 1050 + 32);
    EXPECT_EQ(CgPartTable(6, 1, post), 2500);
    EXPECT_EQ(CgPartTable(8, 1, post), 100);
    EXPECT_EQ(CgPartTable(2, 1, post), 500);
    // 柱横 1000, 1200, 150 → 1150, 1350.
    const int beam = add(6, {0, 0, 100, 0, 0, 0, 0, 0}, 90);
    CgApplyChange(1, beam, 6, {QString(), QStringLiteral("1000"), QString(), QStringLiteral("1200"), QStringLiteral("150")},
                  CgColourText(255), 1820);
    // The upper heights follow from the lower ones plus the width: 1000 + 150 and 1200 + 150.
    EXPECT_EQ(CgPartTable(5, 1, beam), 1150);
    EXPECT_EQ(CgPartTable(6, 1, beam), 1350);
    EXPECT_EQ(CgPartNames(1, beam), QStringLiteral(" 255"));
    // 3DDXF: only field 10.
    const int model = add(7, {0, 0, 1, 1, 10005, 1, 2, 3}, 0, QStringLiteral("/m.dxf"));
    // The new value comes from the second box, as the dialog shows field 10 there. The file
    // argument is ignored, so the model keeps its path.
    CgApplyChange(1, model, 7, {QString(), QStringLiteral("300"), QString(), QString(), QString()}, QStringLiteral("x"), 1820);
    EXPECT_EQ(CgPartTable(10, 1, model), 300);
    EXPECT_EQ(CgPartTable(5, 1, model), 10005);
    EXPECT_EQ(CgPartNames(1, model), QStringLiteral("/m.dxf"));
}

TEST_F(CgPanelList, MoveAndDelete) {
    const int tri = add(8, {0, 0, 100, 0, 500, 500, 50, 80}, 0, QStringLiteral("/t.bmp"));
    CgMovePart(1, tri, 2, 100, 1820);
    // The distance in plan units: 100 * 96 / 1820 * 10 is about 52.75.
    const float d = static_cast<float>(100.0 * 96 / 1820 * 10);
    EXPECT_FLOAT_EQ(CgPartTable(1, 1, tri), d);
    EXPECT_FLOAT_EQ(CgPartTable(3, 1, tri), 100 + d);
    // The third point of a triangle moves along with the other two; a move to the right leaves the
    // Y values alone.
    EXPECT_FLOAT_EQ(CgPartTable(7, 1, tri), 50 + d);
    EXPECT_FLOAT_EQ(CgPartTable(2, 1, tri), 0);
    CgMovePart(1, tri, 0, 100, 1820);
    // Moving up lowers Y: 80 - 52.75 = 27.25.
    EXPECT_FLOAT_EQ(CgPartTable(8, 1, tri), 80 - d);
    // A negative distance moves nothing, rather than moving the opposite way.
    CgMovePart(1, tri, 3, -5, 1820);
    EXPECT_FLOAT_EQ(CgPartTable(8, 1, tri), 80 - d);
    CgDeletePart(1, tri);
    EXPECT_EQ(CgPartTable(9, 1, tri), 0);
    // Only the kind is cleared: coordinates, name and count survive the deletion.
    EXPECT_FLOAT_EQ(CgPartTable(7, 1, tri), 50 + d);
    EXPECT_EQ(CgPartNames(1, tri), QStringLiteral("/t.bmp"));
    EXPECT_EQ(CgPartCount(1), 1);
}

}  // namespace
}  // namespace design
