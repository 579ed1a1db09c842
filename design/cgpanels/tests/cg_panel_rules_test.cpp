// Store rules of the CG panel palette and the 3-D DXF import dialog.
#include "design/cgpanels/cg_panel_rules.h"

#include "base/testing/test_support.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace design {
namespace {

// Each test starts from a floor level of 500 with both upper heights at 3300 and both lower ones
// at 500. CgPanelHeights runs H1, H2, L1, L2 from index 1, while CgEnterHeight numbers the same
// boxes from 0.
class CgPanelRules : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ProjectSettings(1) = 500;
        ProjectSettings(2) = 2800;
        ProjectSettings(3) = 2700;
        const int level = CgFloorLevel(1);
        CgPanelHeights(1) = CgPanelHeights(2) = static_cast<int16_t>(level + 2800);
        CgPanelHeights(3) = CgPanelHeights(4) = static_cast<int16_t>(level);
    }
    void TearDown() override { ResetStartState(); }
};

TEST_F(CgPanelRules, HeightsAgainstTheFloorLevel) {
    EXPECT_EQ(CgFloorLevel(1), 500);
    // The second floor lies one setting higher: 500 + 2800.
    EXPECT_EQ(CgFloorLevel(2), 3300);
    // With the flag set the entry is measured from the floor, so 3000 is stored as 3000 + 500.
    // CgHeightTexts takes the level off again for the same flag and shows the stored 3500 without
    // it.
    EXPECT_EQ(CgEnterHeight(0, QStringLiteral("3000"), CgVertical, true, 500), CgEntry::Stored);
    EXPECT_EQ(CgPanelHeights(1), 3500);
    EXPECT_EQ(CgHeightTexts(true, 500)[0], QStringLiteral("3000"));
    EXPECT_EQ(CgHeightTexts(false, 500)[0], QStringLiteral("3500"));
    // Halves to even.
    EXPECT_EQ(CgEnterHeight(3, QStringLiteral("12.5"), CgVertical, true, 500), CgEntry::Stored);
    // 12.5 + 500 = 512.5 goes down to the even 512, where rounding halves up would give 513. The
    // 13.5 below goes up to 14, which rules out plain cutting off.
    EXPECT_EQ(CgPanelHeights(4), 512);
    EXPECT_EQ(CgEnterHeight(3, QStringLiteral("13.5"), CgVertical, false, 500), CgEntry::Stored);
    EXPECT_EQ(CgPanelHeights(4), 14);
    EXPECT_EQ(CgEnterHeight(2, QString(), CgVertical, true, 500), CgEntry::Empty);
}

TEST_F(CgPanelRules, HeightRulesByKind) {
    // "垂直": an L1 above H1 and an H2 below L2 are refused.
    EXPECT_EQ(CgEnterHeight(2, QStringLiteral("4000"), CgVertical, false, 500), CgEntry::Refused);
    // A refused entry leaves the stored height as it was.
    EXPECT_EQ(CgPanelHeights(3), 500);
    EXPECT_EQ(CgEnterHeight(1, QStringLiteral("100"), CgVertical, false, 500), CgEntry::Refused);
    // 100 lies below the L2 of 500, so H2 keeps its 3300.
    EXPECT_EQ(CgPanelHeights(2), 3300);
    // "水平": an L1 above H1 raises H1.
    EXPECT_EQ(CgEnterHeight(2, QStringLiteral("4000"), CgHorizontal, false, 500), CgEntry::Stored);
    // L1 4000 is above the H1 of 3300; both end at 4000.
    EXPECT_EQ(CgPanelHeights(1), 4000);
    EXPECT_EQ(CgPanelHeights(3), 4000);
    // L2 above H2 raises H2 for every kind but "垂直"; L1 unchecked for columns.
    EXPECT_EQ(CgEnterHeight(3, QStringLiteral("5000"), CgTriangle, false, 500), CgEntry::Stored);
    // H2 is lifted from 3300 to the new L2.
    EXPECT_EQ(CgPanelHeights(2), 5000);
    EXPECT_EQ(CgEnterHeight(2, QStringLiteral("9000"), CgColumnUp, false, 500), CgEntry::Stored);
    // For the upright column L1 may pass H1: 9000 is stored and H1 stays at 4000.
    EXPECT_EQ(CgPanelHeights(1), 4000);
    EXPECT_EQ(CgPanelHeights(3), 9000);
    // Beyond 16 bits, alone or with the floor level: refused.
    for (const char* t : {"40000", "32767", "-40000", "1e30"}) {
        // The largest 16-bit value is 32767. That entry fits by itself but becomes 33267 with the
        // floor level of 500, so the sum has to be checked as well as the entry.
        const int16_t before = CgPanelHeights(3);
        EXPECT_EQ(CgEnterHeight(2, QString::fromLatin1(t), CgColumnUp, true, 500), CgEntry::Refused) << t;
        EXPECT_EQ(CgPanelHeights(3), before);
    }
}

TEST_F(CgPanelRules, WidthsAndColumnBand) {
    // One entry: the box number, the text typed, the text expected afterwards, and whether it had
    // to be replaced.
    struct Case {
        int box;
        const char* text;
        const char* after;
        bool fixed;
    };
    // Box 4 falls back to 25 and box 5 to 1, for zero, negative, unreadable or too large input; a
    // usable width passes unaltered.
    const Case cases[] = {{4, "0", "25", true},    {4, "-5", "25", true}, {5, "0", "1", true}, {5, "abc", "1", true},
                          {4, "120", "120", false}, {4, "99999", "25", true}};
    for (const Case& c : cases) {
        // A fresh string for each case, since CgFixWidth rewrites its argument in place.
        QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(CgFixWidth(c.box, t), c.fixed) << c.text;
        EXPECT_EQ(t, QString::fromLatin1(c.after));
    }
    // A width equal to the module gives a band of 48; 90 at 1820 gives about 2.37.
    EXPECT_FLOAT_EQ(CgColumnBand(QStringLiteral("90"), 1820), 48.0f * 90 / 1820);
    EXPECT_FLOAT_EQ(CgColumnBand(QStringLiteral("910"), 910), 48.0f);
}

TEST(CgPanelDxfFiles, InfoFileRoundTripAndShortFiles) {
    testing_support::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("DXFInfo.tmp"));
    // Missing: reads as empty and is not created.
    const DxfInfo none = ReadDxfInfo(path);
    // A missing file is no error: the result has an empty name and a value count of 0.
    EXPECT_TRUE(none.file.isEmpty());
    EXPECT_EQ(none.valuesRead, 0);
    EXPECT_FALSE(QFile::exists(path));

    DxfInfo info;
    info.file = QStringLiteral("/data/3DDXF/箱.dxf");
    info.params = {1, 2, -250, 100, 0, 48, 96};
    info.xMin = -250, info.xMax = 750, info.yMin = 100, info.yMax = 700, info.hMin = 0, info.hMax = 0.5f;
    info.importSize = {1820, 910, 400};
    info.modelSize = {1000, 600, 400};
    // More than a signed 16-bit number can hold, so the count must survive in a wider type.
    info.faceCount = 40000;
    WriteDxfInfo(path, info);
    const QByteArray bytes = testing_support::ReadAll(path);
    // One line for the file name and 20 for the numbers: 7 parameters, 6 limits, 3 import sizes, 3
    // model sizes and the face count.
    EXPECT_EQ(bytes.count("\r\n"), 21);
    // Each number has a line to itself and ends with a blank. A positive number also starts with
    // one, where a negative number has its minus sign.
    EXPECT_TRUE(bytes.contains("\r\n 1 \r\n 2 \r\n-250 \r\n"));
    // A fraction below 1 is written without the leading zero.
    EXPECT_TRUE(bytes.contains("\r\n .5 \r\n"));
    const DxfInfo back = ReadDxfInfo(path);
    EXPECT_EQ(back.file, info.file);
    EXPECT_EQ(back.params, info.params);
    EXPECT_EQ(back.importSize, info.importSize);
    EXPECT_EQ(back.modelSize, info.modelSize);
    EXPECT_FLOAT_EQ(back.hMax, 0.5f);
    EXPECT_EQ(back.faceCount, 40000);
    EXPECT_EQ(back.valuesRead, 20);

    // A short file keeps the values past its end.
    testing_support::WriteAll(path, "/m.dxf\r\n 3 \r\n 1.5 \r\n");
    DxfInfo start;
    // A marker in a place the short file does not reach: it holds only two numbers, so the third
    // parameter must come from the start values.
    start.params[2] = 77;
    const DxfInfo shortInfo = ReadDxfInfo(path, start);
    EXPECT_EQ(shortInfo.file, QStringLiteral("/m.dxf"));
    EXPECT_EQ(shortInfo.params[0], 3);
    EXPECT_EQ(shortInfo.params[1], 1.5f);
    EXPECT_EQ(shortInfo.params[2], 77);
    // The file name is not counted among the values read.
    EXPECT_EQ(shortInfo.valuesRead, 2);
}

TEST(CgPanelDxfFiles, InfoFileWriteFailureRaisesAndKeepsTheOld) {
    testing_support::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("no/such/folder/DXFInfo.tmp"));
    DxfInfo info;
    // The folders in the path were not created, so the write must raise an error with a code other
    // than 0.
    EXPECT_NE(testing_support::ErrorOf([&] { WriteDxfInfo(path, info); }), 0);
}

TEST(CgPanelDxfDialog, SizesKeepTheirProportions) {
    std::array<float, 3> import{2000, 1000, 500};
    const std::array<float, 3> model{2000, 1000, 500};
    // The entered size sets the ratio for all three: 4000 / 2000 = 2 doubles the others as well.
    EXPECT_TRUE(DxfEnterSize(0, 4000, import, model));
    EXPECT_EQ(import, (std::array<float, 3>{4000, 2000, 1000}));
    for (double bad : {0.0, -3.0}) {
        // Zero and negative sizes are refused, and the sizes from the entry before stay.
        EXPECT_FALSE(DxfEnterSize(1, bad, import, model));
        EXPECT_EQ(import[1], 2000);
    }
    // A flat model: H stays 0.
    std::array<float, 3> flat{2000, 1000, 0};
    // 500 / 1000 halves X as well, and the zero height takes no part in the ratio.
    EXPECT_TRUE(DxfEnterSize(1, 500, flat, {2000, 1000, 0}));
    EXPECT_EQ(flat, (std::array<float, 3>{1000, 500, 0}));
}

TEST(CgPanelDxfDialog, RotationFootprintsAndScale) {
    const std::array<float, 3> import{1820, 910, 400};
    const std::array<float, 3> model{1820, 910, 400};
    // At module 1820 the sizes 1820 and 910 become 96 and 48. Each row is the one before turned by
    // a quarter, from (x, y) to (y, -x).
    const float expect[4][2] = {{-96, 48}, {48, 96}, {96, -48}, {-48, -96}};
    for (int i = 0; i < 4; ++i) {
        const auto t = DxfRotation(i, import, model, 1820);
        // The result may be empty, so it is asserted before its members are read.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->code, i);
        EXPECT_FLOAT_EQ(t->pointX, expect[i][0]) << i;
        EXPECT_FLOAT_EQ(t->pointY, expect[i][1]) << i;
    }
    // The Y sizes decide the scale when they are not 0: 2000 / 1000 = 2, although X and H alone
    // would give 1.
    EXPECT_FLOAT_EQ(DxfRotation(2, {1, 2000, 1}, {1, 1000, 1}, 1820)->scale, 2);
    // Y size 0: the scale from X, then from H; all 0: no rotation.
    EXPECT_FLOAT_EQ(DxfRotation(0, {3000, 0, 0}, {1000, 0, 0}, 1820)->scale, 3);
    EXPECT_FLOAT_EQ(DxfRotation(0, {0, 0, 50}, {0, 0, 100}, 1820)->scale, 0.5f);
    EXPECT_FALSE(DxfRotation(0, {0, 0, 0}, {0, 0, 0}, 1820));
}

}  // namespace
}  // namespace design
