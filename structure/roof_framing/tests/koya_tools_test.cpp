// The roof framing tools' geometry: beam sizing, joist windows, dimensions,
// texts and deletion.
#include "structure/roof_framing/koya_tools.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

using namespace structure;

namespace {

class RoofTools : public ::testing::Test {
protected:
    void SetUp() override { AllocateTable(StructTable::RoofFraming); }
    static int add(int x1, int y1, int x2, int y2, int kind = 1, int h = 0) {
        return KoyaStorePlain(1, {0, x1, y1, x2, y2, kind, h, 0});
    }
    // Emptied slots below the count are listed too, which lets the deletion test see their kind 0.
    static QStringList rows() {
        QStringList out;
        for (int i = 1; i < RoofFramingCount(1); ++i) {
            QStringList v;
            for (int k = 1; k <= 7; ++k) v << QString::number(RoofFramingTable(1, k, i));
            out << v.join(' ');
        }
        return out;
    }
    static QString text(const RoofMember& m) {
        QStringList v;
        for (int k = 1; k <= 7; ++k) v << QString::number(m[k]);
        return v.join(' ');
    }
};

}  // namespace

TEST_F(RoofTools, SizingCutsTheStretchOutOfTheBeamLine) {
    add(0, 0, 2880, 0);
    add(0, 960, 2880, 960, 1, 5);
    add(0, 480, 960, 480, 9);  // a line is not cut
    // The stretch 0 to 1920 is taken out of the beam 0 to 2880, and the remainder 1920 to 2880
    // stays in the same slot. Target 0 says that no log beam was found.
    SizingScan s = KoyaSizingCut(1, 0, 0, 1920, 0);
    EXPECT_EQ(s.target, 0);
    // A stretch from the middle leaves two remainders: 0 to 960 keeps the slot, 1920 to 2880 is
    // appended, and both keep height 5.
    s = KoyaSizingCut(1, 960, 960, 1920, 960);
    EXPECT_FALSE(s.full);
    EXPECT_EQ(rows(), (QStringList{"1920 0 2880 0 1 0 0", "0 960 960 960 1 5 0", "0 480 960 480 9 0 0",
                                   "1920 960 2880 960 1 5 0"}));
    // 81 units along x pass and 80 in both directions do not; nor does a y falling by 100 with an
    // x rise of only 50.
    EXPECT_TRUE(KoyaSizingSpan(0, 0, 81, 0));
    EXPECT_FALSE(KoyaSizingSpan(0, 0, 80, 80));
    EXPECT_FALSE(KoyaSizingSpan(0, 100, 50, 0));
}

TEST_F(RoofTools, SizingFindsTheLogBeamUnderBothPicks) {
    add(0, 0, 2880, 0);
    const int log = add(0, 0, 2880, 0, 2);
    add(0, 0, 2880, 0);  // after the log beam: left alone
    // The scan runs in slot order and ends at the log beam, so slot 1 is already cut when the
    // target is returned, while slot 3 keeps its full length.
    const SizingScan s = KoyaSizingCut(1, 0, 0, 1900, 0);
    EXPECT_EQ(s.target, log);
    EXPECT_EQ(rows()[0], "1900 0 2880 0 1 0 0");  // cut before the log beam was reached
    EXPECT_EQ(rows()[2], "0 0 2880 0 1 0 0");
}

TEST_F(RoofTools, PointOnMember) {
    struct Case {
        int s[4], p[2];
        bool on;
    } cases[] = {
        {{0, 0, 960, 0}, {480, 50}, true},  {{0, 0, 960, 0}, {480, 51}, false}, {{0, 0, 960, 0}, {1010, 0}, true},
        {{0, 0, 960, 0}, {1011, 0}, false}, {{960, 0, 0, 0}, {-50, 0}, true},   {{0, 0, 40, 960}, {90, 500}, true},
        {{0, 0, 40, 960}, {91, 500}, false}, {{0, 0, 0, 960}, {0, 1011}, false}, {{0, 0, 960, 960}, {480, 530}, true},
    };
    // The tolerance is 50 units, also beyond the ends, and the order of the ends does not matter.
    // For the steep member it counts from the x range 0 to 40, so 90 still hits and 91 misses.
    for (const Case& c : cases)
        EXPECT_EQ(KoyaOnMember(c.s[0], c.s[1], c.s[2], c.s[3], c.p[0], c.p[1]), c.on) << c.p[0] << "," << c.p[1];
}

TEST_F(RoofTools, JoistWindows) {
    // 960 plan units stand for 1820 mm, so 300 mm is 300 × 960 / 1820 = 158.2, cut to 158.
    EXPECT_EQ(KoyaJoistStep(300, 1820), 158);
    auto xs = [](const std::vector<Segment>& v) {
        std::vector<int> out;
        for (const Segment& s : v) out.push_back(s.x1);
        return out;
    };
    // The edge joists come first, 10 units inside each side. The others step on from 10 by 158 up
    // to 800, as 958 would pass the edge joist at 950. The picks may come in reverse order.
    const auto lines = KoyaJoistLines(960, 480, 0, 0, 158, true);
    EXPECT_EQ(xs(lines), (std::vector<int>{10, 950, 168, 326, 484, 642, 800}));
    for (const Segment& s : lines) EXPECT_TRUE(s.y1 == 0 && s.y2 == 480 && s.x2 == s.x1);
    // Across: the same along y.
    const auto across = KoyaJoistLines(0, 0, 480, 960, 158, false);
    ASSERT_EQ(across.size(), 7u);
    EXPECT_EQ(across[6].y1, 800);
    // A window narrower than the step: the two edge joists only.
    EXPECT_EQ(xs(KoyaJoistLines(0, 0, 100, 480, 158, true)), (std::vector<int>{10, 90}));
    // A window of no width: the pick itself.
    EXPECT_EQ(KoyaJoistLines(0, 480, 0, 0, 158, true).size(), 1u);
    // A step of 0 gives no lines at all, not even the edge joists.
    EXPECT_TRUE(KoyaJoistLines(0, 0, 960, 480, 0, true).empty());
}

TEST_F(RoofTools, DimensionsAndTexts) {
    auto dim = KoyaDimensionMembers(0, 0, 960, 0, 300, 1820);
    ASSERT_EQ(dim.size(), 4u);
    EXPECT_EQ(text(dim[1]), "0 0 0 300 15 0 0");
    // The figure sits at the middle of the span and is held in millimetres split in two: 960 units
    // are 1820 mm, stored as 182 in value 4 and the last digit 0 in value 3. The tens digit of
    // value 3 is 2 along x and 1 along y.
    EXPECT_EQ(text(dim[3]), "480 0 20 182 12 0 0");
    EXPECT_EQ(text(KoyaDimensionMembers(0, 0, 480, 0, 300, 1820)[3]), "240 0 20 91 12 0 0");
    // Middles at a half go to the even number: 2.5 becomes 2 and, below, 3.5 becomes 4.
    EXPECT_EQ(text(KoyaDimensionMembers(0, 0, 0, 5, 300, 1820)[3]).section(' ', 0, 1), "0 2");
    EXPECT_EQ(text(KoyaDimensionMembers(0, 7, 0, 0, 300, 1820)[3]).section(' ', 0, 1), "0 4");
    EXPECT_EQ(text(KoyaDimensionMembers(5, 5, 5, 5, 300, 1820)[3]), "5 5 10 0 12 0 0");
    // A span that is neither level nor upright gets no dimension.
    EXPECT_TRUE(KoyaDimensionMembers(0, 0, 960, 10, 300, 1820).empty());
    RoofMember f{};
    ASSERT_TRUE(KoyaTypedFigure(0, 0, 960, 0, 12345, f));
    EXPECT_EQ(text(f), "0 0 25 1234 12 0 0");
    // The fraction is dropped, not rounded: 12.9 becomes 12, stored as 1 and 2. Equal x and y
    // distances are treated as along y.
    ASSERT_TRUE(KoyaTypedFigure(0, 0, 100, 100, 12.9, f));
    EXPECT_EQ(text(f), "0 0 12 1 12 0 0");
    // Only the last five digits fit: 123456 is kept as 23456, so value 4 holds 2345.
    ASSERT_TRUE(KoyaTypedFigure(0, 0, 0, 100, 123456, f));
    EXPECT_EQ(f[4], 2345);
    // Two equal picks give no direction, and 0.5 has no whole part, so both are refused.
    EXPECT_FALSE(KoyaTypedFigure(0, 0, 0, 0, 5, f));
    EXPECT_FALSE(KoyaTypedFigure(0, 0, 10, 0, 0.5, f));
    const auto t = KoyaTextMembers(QStringLiteral("A B"), 100, 50);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(text(t[0]), "100 50 0 65 13 0 0");
    EXPECT_EQ(t[1][1], 250);
    const auto w = KoyaTextMembers(QStringLiteral("小屋　束"), 0, 0);
    ASSERT_EQ(w.size(), 3u);
    // The wide space gives no member and no advance: the characters stand at 0, 300 and 600.
    EXPECT_EQ(w[1][1], 300);
    EXPECT_EQ(w[2][1], 600);
}

TEST_F(RoofTools, PointAndWindowDeletion) {
    struct Case {
        RoofMember m;
        int px, py;
        bool hit;
    } cases[] = {
        {{0, 0, 100, 960, 100, 1}, 500, 117, true},   {{0, 0, 100, 960, 100, 1}, 500, 118, false},
        {{0, 0, 100, 960, 100, 1}, -17, 100, true},   {{0, 0, 100, 960, 100, 1}, -18, 100, false},
        {{0, 0, 0, 960, 480, 9}, 480, 259, true},     {{0, 0, 0, 960, 480, 9}, 480, 260, false},
        {{0, 500, 500, 0, 0, 8}, 500, 500, true},     {{0, 500, 500, 0, 0, 8}, 660, 340, true},
        {{0, 500, 500, 0, 0, 8}, 499, 500, false},    {{0, 500, 500, 0, 0, 8}, 500, 501, false},
        {{0, 500, 500, 10, 50, 12}, 430, 599, true},  {{0, 500, 500, 10, 50, 12}, 429, 500, false},
        {{0, 500, 500, 20, 50, 12}, 599, 430, true},  {{0, 500, 500, 20, 50, 12}, 600, 450, false},
        {{0, 0, 0, 960, 0, 14}, 480, 0, true},        {{0, 0, 0, 960, 0, 0}, 480, 0, false},
    };
    // Lines are hit by their distance at right angles: on the sloping one, 19 units off in y is
    // about 17.0 and hits, 20 is about 17.9 and misses. Struts and figures are hit within a box
    // set from their first point, and a figure's box turns with the tens digit of value 3. Kind 0
    // is never hit.
    for (const Case& c : cases) EXPECT_EQ(KoyaPointHit(c.m, c.px, c.py), c.hit) << text(c.m).toStdString() << " @" << c.px << "," << c.py;
    add(0, 0, 960, 0);
    add(480, -480, 480, 480);
    add(0, 0, 960, 0, 14);
    // All three members passing through the point go at once, including the one of kind 14.
    EXPECT_EQ(KoyaDeletePoint(1, 480, 0), 3);
    SetUp();
    add(0, 0, 960, 0);
    add(0, 0, 960, 0, 14);
    add(100, 100, 0, 0, 8);
    EXPECT_EQ(KoyaDeleteWindow(1, 500, 200, 0, 0), 1);  // cuts through the beam: only the strut
    // The beam now lies wholly inside and is deleted. The kind 14 member on the same line stays,
    // unlike in the point deletion, and the emptied strut is not counted again.
    EXPECT_EQ(KoyaDeleteWindow(1, -10, -10, 970, 10), 1);
    // Deletion only sets the kind to 0; coordinates, slots and the count stay, so slot numbers
    // remain valid.
    EXPECT_EQ(rows(), (QStringList{"0 0 960 0 0 0 0", "0 0 960 0 14 0 0", "100 100 0 0 0 0 0"}));
    EXPECT_EQ(RoofFramingCount(1), 4);
}
