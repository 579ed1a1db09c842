// Roof timber stock cutting: sticks of 4, 3, 2 and 1 m, the joint
// allowance, the re-cut of short sticks, the extra long stick and the size
// text of a timber row.
#include "base/testing/test_support.h"
#include "structure/takeoff/roof_exterior/roof_stock.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"

#include <gtest/gtest.h>

using namespace structure;

TEST(RoofStock, CutTable) {
    const struct {
        double length;
        StickCounts n;  // {-, 4 m, 3 m, 2 m, 1 m}
    } cases[] = {
        {59, {0, 0, 0, 0, 0}},    {60, {0, 0, 0, 0, 1}},    {150, {0, 0, 0, 1, 0}},   {250, {0, 0, 1, 0, 0}},
        {301, {0, 1, 0, 0, 0}},   {340, {0, 1, 0, 0, 0}},   {399, {0, 1, 0, 0, 0}},   {400, {0, 1, 0, 0, 0}},
        {450, {0, 1, 0, 0, 1}},   {500, {0, 1, 0, 0, 1}},   {550, {0, 0, 2, 0, 0}},   {600, {0, 0, 2, 0, 0}},
        {650, {0, 1, 1, 0, 0}},   {700, {0, 1, 1, 0, 0}},   {750, {0, 2, 0, 0, 0}},   {800, {0, 2, 0, 0, 0}},
        {850, {0, 0, 3, 0, 0}},   {890, {0, 0, 3, 0, 0}},   {1000, {0, 1, 2, 0, 0}},  {1030, {0, 2, 1, 0, 0}},
        {1240, {0, 1, 3, 0, 0}},  {59.9, {0, 0, 0, 0, 0}},  {300.4, {0, 0, 1, 0, 0}}, {300.6, {0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(CutStock(c.length).n, c.n) << c.length;
}

TEST(RoofStock, RemainderAndWholeNumbers) {
    // Only the last loop can leave a length: none of the table does.
    EXPECT_EQ(CutStock(174).remainder, 0);
    EXPECT_EQ(CutStock(59).remainder, 0);
    // L mod 400 rounds L half to even first: 300.5 -> 300 (not above 300),
    // while 300.5 > 300 in the later comparisons.
    EXPECT_EQ(CutStock(300.5).n, (StickCounts{0, 0, 1, 0, 0}));
}

TEST(RoofStock, JointAllowanceRecutAndExtraStick) {
    EXPECT_EQ(JointAllowance(399), 399);
    EXPECT_EQ(JointAllowance(400), 420);
    EXPECT_EQ(JointAllowance(850), 890);
    EXPECT_EQ(JointAllowance(399.6), 419.6);  // 399.6 rounds to 400 for the quotient
    StickCounts c{0, 0, 0, 3, 1};
    ReCutShortSticks(c);
    EXPECT_EQ(c, (StickCounts{0, 1, 1, 0, 0}));
    ExtraLongStick(c);
    EXPECT_EQ(c, (StickCounts{0, 1, 1, 0, 0}));
    c = {0, 1, 0, 0, 1};
    ReCutShortSticks(c);
    ExtraLongStick(c);
    EXPECT_EQ(c, (StickCounts{0, 2, 0, 0, 1}));
    // Counters are 16-bit.
    StickCounts full{0, 32767, 0, 0, 0};
    EXPECT_EQ(testing_support::ErrorOf([&] { AddSticks(full, {0, 1, 0, 0, 0}); }), 6);
}

TEST(RoofStock, SizeText) {
    EXPECT_EQ(RoofTimberSize(105, 105, 400, false), QStringLiteral("105×105× 4"));
    EXPECT_EQ(RoofTimberSize(90, 90, 300, false), QStringLiteral(" 90× 90× 3"));
    EXPECT_EQ(RoofTimberSize(45, 0, 400, true), QStringLiteral(" 45× △ × 4"));
    // A four-digit section is written whole; 0 is a blank pair and 0.
    EXPECT_EQ(RoofTimberSize(1050, 0, 100, false), QStringLiteral("1050×  0× 1"));
}
