// Accessory codes of external fittings and the field-6 arithmetic.
#include "shared/fitting_code.h"

#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace shared::fitting {
namespace {

TEST(FittingCode, EveryCodeMapsToItsNumberAndBack) {
    std::set<int> numbers;
    std::set<QString> codes;
    for (const AccCodeEntry& e : AccCodeTable()) {
        const QString code = QString::fromLatin1(e.code);
        EXPECT_EQ(AccCodeNumber(code), e.number) << e.code;
        EXPECT_EQ(AccCodeOf(e.number), code) << e.number;
        numbers.insert(e.number);
        codes.insert(code);
    }
    EXPECT_EQ(numbers.size(), 40u);
    EXPECT_EQ(codes.size(), 40u);
    // Numbers without a code, and combinations that have none.
    for (int n : {0, 14, 40, 41, 42, 45, -1}) EXPECT_TRUE(AccCodeOf(n).isEmpty()) << n;
    for (const char* c : {"01100", "01010", "01060", "11100", "00070", "", "0000"})
        EXPECT_EQ(AccCodeNumber(QString::fromLatin1(c)), 0) << c;
    // A few fixed points of the table.
    EXPECT_EQ(AccCodeNumber("10030"), 19);
    EXPECT_EQ(AccCodeNumber("00009"), 44);
    EXPECT_EQ(AccCodeNumber("01001"), 36);
    EXPECT_EQ(AccCodeNumber("10160"), 28);
}

TEST(FittingCode, ShutterDigitByPaletteChoiceAndRoomSide) {
    struct Case {
        int palette, side, digit;
    } cases[] = {{3, 0, 1}, {3, 1, 3}, {4, 0, 4}, {4, 1, 2}, {5, 1, 5}, {6, 0, 6}, {0, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(ShutterDigit(c.palette, c.side), c.digit) << c.palette << " " << c.side;

    Accessories a;
    a.screen = true;
    a.leftShutter = true;
    a.rightShutter = true;  // the left one wins
    EXPECT_EQ(PaletteCode(a), "10030");
    EXPECT_EQ(ExternalCode(PaletteCode(a), 1), "10030");
    EXPECT_EQ(ExternalCode(PaletteCode(a), 0), "10010");
    a = {};
    a.rightShutter = true;
    a.handrail = true;
    EXPECT_EQ(ExternalCode(PaletteCode(a), 0), "00140");
    EXPECT_EQ(ExternalCode(PaletteCode(a), 1), "00120");
    a = {};
    a.grille = true;
    a.handrail = true;
    EXPECT_EQ(AccCodeNumber(ExternalCode(PaletteCode(a), 0)), 0);
}

TEST(FittingCode, Field6KeepsPlanDigitsAndDecodes) {
    EXPECT_EQ(Field6(3119, 0, 5), 3005);
    EXPECT_EQ(Field6(12044, 1, 19), 12119);
    EXPECT_EQ(PlanDigits(12119), 12);
    EXPECT_EQ(RoomSideDigit(12119), 1);
    EXPECT_EQ(FittingNumber(12119), 19);
    EXPECT_EQ(testing_support::ErrorOf([] { Field6(32767, 9, 99); }), 6);

    EXPECT_EQ(KindOf(2000, 0), FittingKind::Unset);
    EXPECT_EQ(KindOf(2119, 1800), FittingKind::External);
    EXPECT_EQ(KindOf(2044, 1800), FittingKind::SidePanel);
    EXPECT_EQ(KindOf(2083, 1800), FittingKind::EntranceDoor);
    EXPECT_EQ(KindOf(2005, -1800), FittingKind::Internal);
    EXPECT_EQ(KindOf(2014, 1800), FittingKind::Unknown);

    EXPECT_EQ(StateColour(2), 12);
    EXPECT_EQ(StateColour(1), 0);
    EXPECT_EQ(StateColour(0), 0);
    EXPECT_EQ(StateColour(-1), 9);
    EXPECT_EQ(StoredHeight(1787.5), 1788);
    EXPECT_EQ(StoredHeight(1786.5), 1786);
    EXPECT_EQ(testing_support::ErrorOf([] { StoredHeight(40000); }), 6);
}

}  // namespace
}  // namespace shared::fitting


namespace shared::fitting {
namespace {
// An opening never set (field 7 is 0) takes the one default window, 1787 mm
// high, under the head of the program that asks (1818 mm for the elevations,
// the perspectives, 3D and the foundation, 1787 mm for the bird's-eye view);
// a set opening, outer or inner, keeps its own heights.
TEST(FittingCode, UnsetOpeningTakesTheDefaultWindowUnderTheGivenHead) {
    struct Case {
        int f7, f8, head;  // head 0: the common one
        bool taken;
        int wantF7, wantF8;
    };
    const Case cases[] = {
        {0, 0, 0, true, 1787, 1818},
        {0, 2000, 0, true, 1787, 1818},
        {0, 0, kUnsetBirdsEyeHeadMm, true, 1787, 1787},
        {0, 1800, kUnsetBirdsEyeHeadMm, true, 1787, 1787},
        {1100, 2000, 0, false, 1100, 2000},
        {1100, 2000, kUnsetBirdsEyeHeadMm, false, 1100, 2000},
        {-1800, 1800, kUnsetBirdsEyeHeadMm, false, -1800, 1800},
        {1, 0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        int16_t f7 = int16_t(c.f7), f8 = int16_t(c.f8);
        const bool taken = c.head ? TakeUnsetHeights(f7, f8, c.head) : TakeUnsetHeights(f7, f8);
        EXPECT_EQ(taken, c.taken) << c.f7 << "/" << c.f8 << " head " << c.head;
        EXPECT_EQ(f7, c.wantF7) << c.f7 << "/" << c.f8 << " head " << c.head;
        EXPECT_EQ(f8, c.wantF8) << c.f7 << "/" << c.f8 << " head " << c.head;
        EXPECT_EQ(IsUnsetOpening(c.f7), c.f7 == 0);
    }
}

}  // namespace
}  // namespace shared::fitting
