/*
 * Checks hatching at three stages: the lines computed for a four-cornered frame, the picking and
 * dragging of that frame, and the pixels drawn into a bitmap. Corners 0 to 3 run clockwise from
 * the top left. A whole count n cuts a side into n + 1 divisions, called R for rows and C for
 * columns, and most expected numbers follow from that. The commit tests draw on a white bitmap and
 * compare pixels, with and without a region.
 */
#include "paint/canvas/hatch_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace paint;

namespace {

// Side 1100, so a count of 10 gives 11 divisions of exactly 100.
const HatchFrame kSquare{QPointF(0, 0), QPointF(1100, 0), QPointF(1100, 1100), QPointF(0, 1100)};

bool Near(float a, double b) { return std::fabs(a - b) < 1e-3; }

}  // namespace

TEST(PaintHatchPattern, LineCountsOfTheSevenKinds) {
    // With R = C = 11, brick has 10 courses, 5 odd columns with 6 joints each and 5 even ones with
    // 5, together 65. One set of diagonals has R + C - 1 = 21 lines, and kind 6 has both sets, 42.
    const int expected[] = {10, 10, 20, 65, 21, 21, 42};
    for (int kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(HatchLines(kind, kSquare, 10, 10).size(), size_t(expected[kind])) << kind;
    EXPECT_TRUE(HatchLines(7, kSquare, 10, 10).empty());
    EXPECT_TRUE(HatchLines(-1, kSquare, 10, 10).empty());
}

TEST(PaintHatchPattern, CountsComeFromTheStartOfTheBoxAndRoundHalfToEven) {
    // A box without a leading number counts as 0, while a fraction is kept and rounded only when
    // the lines are made.
    EXPECT_EQ(HatchCount("10"), 10);
    EXPECT_EQ(HatchCount(""), 0);
    EXPECT_EQ(HatchCount("ab"), 0);
    EXPECT_EQ(HatchCount("1.5"), 1.5);
    // 1.5 → 2 divisions (2.5 to even): one horizontal line; 2.5 → 4: three.
    EXPECT_EQ(HatchLines(0, kSquare, 1.5, 0).size(), 1u);
    EXPECT_EQ(HatchLines(0, kSquare, 2.5, 0).size(), 3u);
    const auto one = HatchLines(0, kSquare, 1.5, 0);
    EXPECT_TRUE(Near(one[0].y1, 550) && Near(one[0].x1, 0) && Near(one[0].x2, 1100));
}

TEST(PaintHatchPattern, CountsOutsideTheBoxRangeDrawNothingInTheirDirection) {
    // A negative, a huge and a just too large count; 1000 itself is already refused.
    for (double bad : {-5.0, 9e9, 1000.0}) {
        for (int kind = 0; kind <= 6; ++kind) {
            const auto hBad = HatchLines(kind, kSquare, bad, 2);
            const auto vBad = HatchLines(kind, kSquare, 2, bad);
            // Kind 1 ignores the first count and kind 2 still draws the direction with the valid
            // one, giving 2 lines each. Brick and the diagonals need the first count and draw
            // nothing.
            if (kind == 1) EXPECT_EQ(hBad.size(), 2u);
            else if (kind == 2) EXPECT_EQ(hBad.size(), 2u);
            else EXPECT_TRUE(hBad.empty()) << kind << " " << bad;
            // The other way round, kind 0 ignores the second count, and brick keeps its 2 courses
            // but loses its joints.
            if (kind == 0 || kind == 3) EXPECT_EQ(vBad.size(), 2u) << kind;
            else if (kind == 2) EXPECT_EQ(vBad.size(), 2u);
            else EXPECT_TRUE(vBad.empty()) << kind << " " << bad;
        }
    }
}

TEST(PaintHatchPattern, BrickWithoutCoursesHasFullHeightJointsInOddColumns) {
    EXPECT_TRUE(HatchLines(0, kSquare, 0, 10).empty());
    // Columns are 1100 / 4 = 275 wide. With a single row only the odd columns 1 and 3 have joints,
    // at 275 and 825, running the full height.
    const auto lines = HatchLines(3, kSquare, 0, 3);  // C = 4: columns 1, 2, 3
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[0].x1, 275) && Near(lines[0].y1, 0) && Near(lines[0].y2, 1100));
    EXPECT_TRUE(Near(lines[1].x1, 825) && Near(lines[1].y2, 1100));
}

TEST(PaintHatchPattern, BrickJointsAlternateByRow) {
    // "2"/"2": R = C = 3; courses at y 1100/3 and 2200/3, joints in column 1
    // rows 0 and 2, in column 2 row 1.
    const auto lines = HatchLines(3, kSquare, 2, 2);
    // Courses come first, then the joints column by column and downwards, so the indexes below
    // depend on that order: 2 courses, 2 joints in column 1 and 1 in column 2.
    ASSERT_EQ(lines.size(), 5u);
    const double third = 1100.0 / 3;
    EXPECT_TRUE(Near(lines[0].y1, third) && Near(lines[1].y1, 2 * third));
    EXPECT_TRUE(Near(lines[2].x1, third) && Near(lines[2].y1, 0) && Near(lines[2].y2, third));
    EXPECT_TRUE(Near(lines[3].x1, third) && Near(lines[3].y1, 2 * third) && Near(lines[3].y2, 1100));
    EXPECT_TRUE(Near(lines[4].x1, 2 * third) && Near(lines[4].y1, third) && Near(lines[4].y2, 2 * third));
}

TEST(PaintHatchPattern, DiagonalsRunThroughTheGridNodes) {
    // R = 1 in kind 4: P0 starts, then the top edge; steep lines to the bottom.
    const auto steep = HatchLines(4, kSquare, 0, 1);  // R = 1, C = 2
    // R + C - 1 = 2 lines, each crossing one column of 550 over the whole height.
    ASSERT_EQ(steep.size(), 2u);
    EXPECT_TRUE(Near(steep[0].x1, 0) && Near(steep[0].y1, 0) && Near(steep[0].x2, 550) && Near(steep[0].y2, 1100));
    EXPECT_TRUE(Near(steep[1].x1, 550) && Near(steep[1].y1, 0) && Near(steep[1].x2, 1100) && Near(steep[1].y2, 1100));
    // Kind 5 with R = C = 2 in the square: first near P0, last near P2.
    const auto left = HatchLines(5, kSquare, 1, 1);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(Near(left[0].x1, 550) && Near(left[0].y1, 0) && Near(left[0].x2, 0) && Near(left[0].y2, 550));
    EXPECT_TRUE(Near(left[2].x1, 1100) && Near(left[2].y1, 550) && Near(left[2].x2, 550) && Near(left[2].y2, 1100));
    // Each falling-right line keeps x − y constant in a square frame.
    for (const HatchLine& l : HatchLines(4, kSquare, 10, 10)) EXPECT_TRUE(Near(l.x1 - l.y1, l.x2 - l.y2));
}

TEST(PaintHatchPattern, LinesFollowADraggedCorner) {
    // Corner 2 is pulled out to x 2000, so the right edge slants along x = 1000 + y, the last case
    // of the edge test below.
    const HatchFrame f{QPointF(0, 0), QPointF(1000, 0), QPointF(2000, 1000), QPointF(0, 1000)};
    for (int kind : {0, 1, 2, 4, 5, 6})  // (brick joints end inside the frame)
        for (const HatchLine& l : HatchLines(kind, f, 3, 4))
            for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
                const bool onEdge = Near(x, 0) || Near(y, 0) || Near(y, 1000) || Near(x, 1000 + y);
                EXPECT_TRUE(onEdge) << kind << " " << x << "," << y;
            }
}

TEST(PaintHatchFrame, GripsAreStrictAndTriedZeroTwoOneThree) {
    // The default frame has its corners at 30 and 2000 on both axes. A grip number is the corner's
    // index plus one, 5 means inside and 0 outside.
    const HatchFrame f = DefaultHatchFrame();
    int pointer = 0;
    // 99 from corner 0 still counts as near.
    EXPECT_EQ(HatchGripAt(f, 129, 30, &pointer), 1);
    EXPECT_EQ(pointer, 8);
    EXPECT_EQ(HatchGripAt(f, 130, 31, &pointer), 5);  // exactly 100 off: inside only
    EXPECT_EQ(pointer, 5);
    EXPECT_EQ(HatchGripAt(f, 2000, 1901, &pointer), 3);
    EXPECT_EQ(HatchGripAt(f, 1950, 80, &pointer), 2);
    EXPECT_EQ(pointer, 6);
    EXPECT_EQ(HatchGripAt(f, 40, 2050, &pointer), 4);
    EXPECT_EQ(HatchGripAt(f, 2200, 1000, &pointer), 0);
    EXPECT_EQ(pointer, 2);
    // A tiny frame: every corner is near; 0 beats 2 beats 1 beats 3.
    HatchFrame tiny{QPointF(0, 0), QPointF(50, 0), QPointF(50, 50), QPointF(0, 50)};
    EXPECT_EQ(HatchGripAt(tiny, 25, 25), 1);
    // Corner 2 is 90 away on each axis, about 127 in a straight line, so nearness is judged per
    // axis.
    EXPECT_EQ(HatchGripAt(tiny, 140, 140), 3);  // only corner 2
    EXPECT_EQ(HatchGripAt(tiny, 140, -60), 2);  // corners 1 and... only 1
    EXPECT_EQ(HatchGripAt(tiny, -60, 140), 4);
}

TEST(PaintHatchFrame, DragsTestEachCoordinateOnItsOwn) {
    HatchFrame f = DefaultHatchFrame();
    float bx = 0, by = 0;
    // The x of 2500 lies beyond corner 1 at 2000 and is refused, leaving 30, while the y of 500 is
    // accepted on its own.
    HatchDrag(f, 1, 2500, 500, bx, by);  // past corner 1: x kept, y follows
    EXPECT_EQ(f[0], QPointF(30, 500));
    HatchDrag(f, 3, 2400, 10, bx, by);  // above corner 1: y kept
    EXPECT_EQ(f[2], QPointF(2400, 2000));
    // For grip 5 these hold the point the last step started from. Moving to (1010, 980) shifts
    // each corner by (10, -20).
    bx = 1000, by = 1000;
    HatchDrag(f, 5, 1010, 980, bx, by);
    EXPECT_EQ(f[1], QPointF(2010, 10));
    EXPECT_EQ(f[3], QPointF(40, 1980));
    // The base point follows the pointer, so the next call moves the frame only by the further
    // distance.
    EXPECT_EQ(bx, 1010);
    EXPECT_EQ(by, 980);
    const HatchFrame before = f;
    HatchDrag(f, 0, 0, 0, bx, by);
    EXPECT_EQ(f, before);
}

namespace {

platform::imaging::Bitmap WhiteBitmap(int w, int h) {
    platform::imaging::Bitmap b;
    b.create(w, h, 24);
    b.fill(0xFFFFFFFF);
    return b;
}

}  // namespace

TEST(PaintHatchCommit, BrickTwoByTwoLiesOnTheDivisionLinesOnly) {
    // Frame (10, 10)-(70, 40) in pixels: R = C = 3, courses at y 20 and 30,
    // joints at x 30 (rows 0 and 2) and x 50 (row 1).
    auto b = WhiteBitmap(80, 50);
    const HatchFrame f{QPointF(10, 10), QPointF(70, 10), QPointF(70, 40), QPointF(10, 40)};
    const QRgb ink = 0xFFFF0000;
    DrawHatch(b, f, 3, 2, 2, ink, 1, false);
    // Ends are included: a course covers x 10 to 70, and a joint touches the lines above and below
    // it.
    auto expected = [](int x, int y) {
        if ((y == 20 || y == 30) && x >= 10 && x <= 70) return true;
        if (x == 30 && ((y >= 10 && y <= 20) || (y >= 30 && y <= 40))) return true;
        return x == 50 && y >= 20 && y <= 30;
    };
    const QImage image = b.image();
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb want = expected(x, y) ? ink : 0xFFFFFFFF;
            // Alpha is forced to full so that only colour is compared. Every wrong pixel is
            // counted, but at most nine are reported one by one.
            if ((image.pixel(x, y) | 0xFF000000) != want && ++wrong < 10) ADD_FAILURE() << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(PaintHatchCommit, OutlineAtTwiceTheWidthAndClippedToTheRegion) {
    auto b = WhiteBitmap(60, 60);
    const HatchFrame f{QPointF(5, 5), QPointF(55, 5), QPointF(55, 55), QPointF(5, 55)};
    // Counts of 0 give no hatch lines, so only the outline is drawn.
    DrawHatch(b, f, 0, 0, 0, 0xFF000000, 1, true);
    // Two pixels wide edges, nothing outside the frame.
    int topRows = 0;
    // The top edge lies at y 5; of the five rows around it exactly two may be black for a line
    // width of 1.
    for (int y = 3; y <= 7; ++y) topRows += b.pixel(30, y) == 0xFF000000u;
    EXPECT_EQ(topRows, 2);
    EXPECT_EQ(b.pixel(30, 3), 0xFFFFFFFFu);
    EXPECT_EQ(b.pixel(30, 30), 0xFFFFFFFFu);
    // A circular region: the grid's lines only inside it.
    auto c = WhiteBitmap(60, 60);
    // A disc of radius 20 around (30, 30), since 400 is 20 squared.
    std::vector<std::uint8_t> mask(60 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) mask[size_t(y * 60 + x)] = (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 400;
    c.setRgnMask(mask);
    // 9 lines each way in a frame of 50 pixels lie 5 apart. The outline at 5 and 55 falls outside
    // the disc, so clipping must remove it entirely.
    DrawHatch(c, f, 2, 9, 9, 0xFF000000, 1, true);
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.pixel(x, y) != 0xFFFFFFFFu) {
                EXPECT_TRUE(mask[size_t(y * 60 + x)]) << x << "," << y;
                ++inside;
            }
    // Keeps a bitmap with nothing drawn on it from passing.
    EXPECT_GT(inside, 100);
}
