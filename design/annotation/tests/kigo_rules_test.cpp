// The elements of the annotation drawing commands and their prompts.
#include "design/annotation/kigo_rules.h"

#include "base/run_error.h"
#include "base/sjis.h"

#include <gtest/gtest.h>

namespace design {
namespace {

using Line = std::array<int, 4>;

// Strips the elements to their end points so that whole lists can be compared, checking on the way
// that the dropped kind field is 1.
std::vector<Line> Lines(const std::vector<MarkElem>& elems) {
    std::vector<Line> out;
    for (const MarkElem& e : elems) {
        EXPECT_EQ(e[4], 1);
        out.push_back({e[0], e[1], e[2], e[3]});
    }
    return out;
}

TEST(KigoRules, LinesAndRectangleKeepTheEndOrder) {
    // Ends are ordered by x, and by y when x is equal, so the same line is stored alike whichever
    // end was picked first.
    EXPECT_EQ(KigoLineElem(100, 50, 20, 50, 2), (MarkElem{20, 50, 100, 50, 2}));
    EXPECT_EQ(KigoLineElem(30, 90, 30, 10, 3), (MarkElem{30, 10, 30, 90, 3}));
    const std::vector<Line> sides{{20, 10, 100, 10}, {20, 80, 100, 80}, {20, 10, 20, 80}, {100, 10, 100, 80}};
    EXPECT_EQ(Lines(RectangleElems(20, 10, 100, 80)), sides);
    // Opposite corners in reverse order must give the same four sides in the same sequence: top,
    // bottom, left, right.
    EXPECT_EQ(Lines(RectangleElems(100, 80, 20, 10)), sides);
    EXPECT_EQ(KigoCircleElem(5, 6, 70), (MarkElem{5, 6, 70, 0, 7284}));
}

TEST(KigoRules, RegisteredSymbolElementsCarryTheirEndValues) {
    struct Case {
        std::array<int, 7> in;
        std::array<int16_t, 7> want;
    };
    const Case cases[] = {
        {{100, 5, 20, 9, 13, 1, 2}, {20, 9, 100, 5, 13, 2, 1}},   // right to left
        {{30, 90, 30, 10, 16, 1, 2}, {30, 10, 30, 90, 16, 2, 1}}, // upward
        {{10, 90, 50, 10, 14, 1, 2}, {10, 10, 50, 90, 14, 2, 1}}, // rectangle: y ordered too
        {{10, 90, 50, 10, 13, 1, 2}, {10, 90, 50, 10, 13, 1, 2}}, // a line keeps its slope
    };
    for (const Case& c : cases) {
        const auto& i = c.in;
        // The two end values belong to the ends and move with them. In the first case 100,5 and
        // 20,9 change places, so 1 and 2 become 2 and 1. Kind 14 is a box and may have its y
        // values ordered alone; doing so to kind 13 would mirror the line.
        const KigoSymbolElem e = KigoAdd7Elem(i[0], i[1], i[2], i[3], i[4], i[5], i[6]);
        EXPECT_EQ((std::array<int16_t, 7>{e.f[0], e.f[1], e.f[2], e.f[3], e.f[4], e.f[5], e.f[6]}), c.want);
        EXPECT_FALSE(e.withField8);
    }
}

TEST(KigoRules, Hatching) {
    // 100 mm at 960 units to the 1820 mm module is 52.7, rounded to 53; the oblique step is about
    // 1.41 times that.
    EXPECT_EQ(HatchStep(100, 1820, false), 53);
    EXPECT_EQ(HatchStep(100, 1820, true), 75);
    EXPECT_EQ(HatchStep(10, 1820, false), 5);

    struct Case {
        int tool;
        std::array<int, 4> box;
        int S;
        std::vector<Line> want;
    };
    // For tool 8 the lines are those where x + y is a multiple of 75, clipped to the box. The
    // second has the sum 150 and runs from 50,100 to 150,0; the fifth has 375 and is cut at the
    // right edge, from 275,100 to 300,75. Tool 9 gives the same lines mirrored top to bottom.
    const Case cases[] = {
        {6, {0, 0, 300, 300}, 50, {{0, 50, 300, 50}, {0, 100, 300, 100}, {0, 150, 300, 150}, {0, 200, 300, 200}}},
        {7, {0, 0, 300, 300}, 50, {{50, 0, 50, 300}, {100, 0, 100, 300}, {150, 0, 150, 300}, {200, 0, 200, 300}}},
        {8, {0, 0, 300, 100}, 75,
         {{0, 75, 75, 0}, {50, 100, 150, 0}, {125, 100, 225, 0}, {200, 100, 300, 0}, {275, 100, 300, 75}}},
        {9, {0, 0, 300, 100}, 75,
         {{0, 25, 75, 100}, {50, 0, 150, 100}, {125, 0, 225, 100}, {200, 0, 300, 100}, {275, 0, 300, 25}}},
        {6, {0, 0, 300, 300}, 0, {}},  // no step, no line
    };
    for (const Case& c : cases) {
        const auto& b = c.box;
        EXPECT_EQ(Lines(HatchElems(c.tool, b[0], b[1], b[2], b[3], c.S)), c.want) << c.tool;
        // Picked from the lower right to the upper left.
        EXPECT_EQ(Lines(HatchElems(c.tool, b[2], b[3], b[0], b[1], c.S)), c.want) << c.tool;
    }
    // Sums past the 16-bit range are an overflow, not a wrapped line.
    int error = 0;
    try {
        // The box itself fits in 16 bits, but two steps of 20000 make 40000, above 32767. Without
        // the exception error stays 0 and the check below fails.
        HatchElems(8, 0, 0, 30000, 100, 20000);
    } catch (const base::RunError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, 6);
}

TEST(KigoRules, TextAdvancesThePenForEveryCharacterAndBlank) {
    const QString text = QStringLiteral("ＡＢ Ｃ");
    const auto elems = TextElems(1000, 2000, text);
    ASSERT_EQ(elems.size(), 3u);
    // The blank takes the place at 1300, hence the jump from 1150 to 1450.
    const int xs[3] = {1000, 1150, 1450};
    const QString chars = QStringLiteral("ＡＢＣ");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(elems[k], (MarkElem{int16_t(xs[k]), 2000, 0, base::SjisCode(chars.mid(k, 1)), 9}));
        // For example, full-width A is 0x8260 in code page 932, which is above 0x7FFF and so reads
        // as negative in a signed 16-bit field.
        EXPECT_LT(elems[k][3], 0);  // double-byte codes are negative
    }
    // Single-byte characters and the full-width blank take the same pitch.
    const auto ascii = TextElems(0, 0, QStringLiteral("a\u3000b"));
    ASSERT_EQ(ascii.size(), 2u);
    EXPECT_EQ(ascii[0][3], 'a');
    // The full-width blank uses the pitch from 150 to 300 without making an element.
    EXPECT_EQ(ascii[1][0], 300);
    // A character without a code page 932 code refuses the whole text.
    EXPECT_FALSE(TextFits(QStringLiteral("窓é")));
    EXPECT_TRUE(TextElems(0, 0, QStringLiteral("窓é")).empty());
    EXPECT_TRUE(TextFits(QStringLiteral("ｶﾅ ㎡")));
}

TEST(KigoRules, Dimensions) {
    const std::vector<MarkElem> horizontal{{0, 0, 20, 0, 7284},   {960, 0, 20, 0, 7284}, {0, 0, 960, 0, 4},
                                           {0, 0, 0, 300, 4},     {960, 0, 960, 300, 4}, {480, 0, 20, 182, 10}};
    // For a horizontal line the leaders go to the y of the third point, 300; its x, 777, has no
    // effect. Drawing the line from right to left gives the same list.
    EXPECT_EQ(DimensionElems(0, 0, 960, 0, 777, 300, 1820), horizontal);
    EXPECT_EQ(DimensionElems(960, 0, 0, 0, 777, 300, 1820), horizontal);
    // For a vertical line it is the other way round: the leaders go to x -200 and the 5 is not
    // used.
    const auto vertical = DimensionElems(100, 480, 100, 0, -200, 5, 1820);
    ASSERT_EQ(vertical.size(), 6u);
    EXPECT_EQ(vertical[3], (MarkElem{-200, 0, 100, 0, 4}));
    EXPECT_EQ(vertical[4], (MarkElem{-200, 480, 100, 480, 4}));
    // Field 3 is 10, direction 1 with last digit 0, and field 4 is 91: 480 units are 910 mm.
    EXPECT_EQ(vertical[5], (MarkElem{100, 240, 10, 91, 10}));
    // An oblique line is stored as drawn and measures its horizontal extent.
    const auto oblique = DimensionElems(0, 0, 480, 300, 0, 500, 1820);
    EXPECT_EQ(oblique[2], (MarkElem{0, 0, 480, 300, 4}));
    // The horizontal extent of 480 gives 910 mm, although the line itself is longer. The figure
    // sits at the middle in x, 240.
    EXPECT_EQ(oblique[5], (MarkElem{240, 0, 20, 91, 10}));
    EXPECT_EQ(DimensionValue(960, 1820), 1820);
    EXPECT_EQ(DimensionValue(1, 1820), 1);  // 1.89 rounds down
    // Field 3 is the direction times ten plus the last digit, and field 4 takes the remaining
    // digits, here 0.
    EXPECT_EQ(FigureElem(0, 0, 1, 5), (MarkElem{0, 0, 15, 0, 10}));
    EXPECT_EQ(FigureElem(0, 0, 2, 5), (MarkElem{0, 0, 25, 0, 10}));
    EXPECT_EQ(FigureDirection(0, 0, 100, 50), 2);
    // Equal distances count as direction 1; direction 2 needs the horizontal distance to be the
    // larger one.
    EXPECT_EQ(FigureDirection(0, 0, 50, 50), 1);
}

TEST(KigoRules, Prompts) {
    struct Case {
        int tool, style, step;
        const char* want;
    };
    const Case cases[] = {
        {0, 1, 0, "線の始点を指示してください。"},
        {14, 2, 1, "削除する領域の対角の終点を指示してください。"},
        {5, 3, 2, "円弧の中間点を指示してください。"},
        {4, 4, 1, "円の外周点を指示してください。"},
        {10, 0, 0, "文字を表示する位置の左下端を指示してください。"},
        {10, 0, 2, "文字を表示する位置の左下端を指示してください。"},
        {11, 3, 2, "引出線を延ばす位置を指示してください。"},
        {12, 1, 0, "寸法を表示する位置の中心の下端を指示してください。"},
        {13, 0, 0, "削除する記号を指示してください。"},
        {17, 5, 0, "CGパネルの配置位置を指示してください。"},
        {17, 1, 1, "CGパネルの幅の２点目を指示してください。"},
        {15, 5, 0, ""}, {19, 0, 0, ""}, {50, 5, 0, ""}, {60, 2, 1, ""}, {88, 2, 0, ""},
    };
    // Tools without a prompt are expected to give an empty string. The tool number is printed on
    // failure because the cases share one line.
    for (const Case& c : cases) EXPECT_EQ(KigoPrompt(c.tool, c.style, c.step), QString::fromUtf8(c.want)) << c.tool;
}

}  // namespace
}  // namespace design
