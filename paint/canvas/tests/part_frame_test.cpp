// The parts tool's placement frame: grips, handle drag steps and the size
// in whole picture pixels at the release.
#include "paint/canvas/part_frame.h"

#include <gtest/gtest.h>

using namespace paint;

namespace {

const PartFrame kFrame{1000, 2000, 1200, 600};  // R 2200, B 2600

}  // namespace

TEST(PaintPartFrame, GripTableOrderAndPointers) {
    struct Case {
        float x, y;
        int grip, pointer;
    } cases[] = {
        {1000, 2000, 1, 8}, {2200, 2600, 2, 8}, {2200, 2000, 3, 6}, {1000, 2600, 4, 6},
        {1600, 2000, 5, 7}, {1600, 2600, 6, 7}, {1000, 2300, 7, 9}, {2200, 2300, 8, 9},
        {1600, 2300, 9, 5}, {900.5f, 1900.5f, 1, 8},  // a handle taken outside the frame too
        {900, 2000, 10, 2},                           // exactly 100 twips off: not near
        {1100, 2300, 10, 2},                          // on the inside zone's edge: outside
        {5000, 5000, 10, 2},
    };
    for (const Case& c : cases) {
        int pointer = 0;
        EXPECT_EQ(PartGripAt(kFrame, c.x, c.y, &pointer), c.grip) << c.x << "," << c.y;
        EXPECT_EQ(pointer, c.pointer) << c.x << "," << c.y;
    }
    // On a small frame the handle squares overlap: the first in grip order wins.
    const PartFrame small{0, 0, 150, 150};
    EXPECT_EQ(PartGripAt(small, 75, 75), 1);
    EXPECT_EQ(PartGripAt(small, 140, 140), 2);
    EXPECT_EQ(PartGripAt(small, 140, 10), 3);
    // A frame of 200 twips or less has no inside zone: it cannot be moved.
    const PartFrame twoHundred{0, 0, 200, 200};
    for (float x = 0; x <= 200; x += 5)
        for (float y = 0; y <= 200; y += 5) EXPECT_NE(PartGripAt(twoHundred, x, y), 9);
}

TEST(PaintPartFrame, CornerDragsKeepProportionAndOppositeCorner) {
    PartFrame f = kFrame;
    ASSERT_TRUE(PartDragStep(f, 1, 120, 999));  // dy is ignored by corners
    EXPECT_FLOAT_EQ(f.left, 1120);
    EXPECT_FLOAT_EQ(f.width, 1080);
    EXPECT_FLOAT_EQ(f.height, 540);
    EXPECT_FLOAT_EQ(f.left + f.width, 2200);
    EXPECT_FLOAT_EQ(f.top + f.height, 2600);

    f = kFrame;
    ASSERT_TRUE(PartDragStep(f, 3, 300, -50));
    EXPECT_FLOAT_EQ(f.left, 1000);
    EXPECT_FLOAT_EQ(f.width, 1500);
    EXPECT_FLOAT_EQ(f.height, 750);
    EXPECT_FLOAT_EQ(f.top + f.height, 2600);  // bottom-left stays

    f = kFrame;
    ASSERT_TRUE(PartDragStep(f, 4, -200, 0));
    EXPECT_FLOAT_EQ(f.left, 800);
    EXPECT_FLOAT_EQ(f.top, 2000);  // top-right stays
    EXPECT_FLOAT_EQ(f.height, 700);

    f = kFrame;
    ASSERT_TRUE(PartDragStep(f, 2, 600, 0));
    EXPECT_FLOAT_EQ(f.width, 1800);
    EXPECT_FLOAT_EQ(f.height, 900);
}

TEST(PaintPartFrame, EdgeDragsAndRefusedSteps) {
    PartFrame f = kFrame;
    ASSERT_TRUE(PartDragStep(f, 5, 0, 100));
    EXPECT_FLOAT_EQ(f.top, 2100);
    EXPECT_FLOAT_EQ(f.height, 500);
    ASSERT_TRUE(PartDragStep(f, 8, 300, 0));
    EXPECT_FLOAT_EQ(f.width, 1500);
    // The edge drag changed the proportion the next corner drag keeps.
    ASSERT_TRUE(PartDragStep(f, 2, 150, 0));
    EXPECT_FLOAT_EQ(f.height, 550);

    const PartFrame before = kFrame;
    struct Case {
        int grip;
        float dx, dy;
    } refused[] = {{1, 1200, 0}, {4, 1500, 0}, {2, -1200, 0}, {3, -2000, 0}, {5, 0, 600},
                   {6, 0, -600}, {7, 1200, 0}, {8, -1200, 0}, {9, 50, 50}, {10, 50, 50}};
    for (const Case& c : refused) {
        f = before;
        EXPECT_FALSE(PartDragStep(f, c.grip, c.dx, c.dy)) << c.grip;
        EXPECT_EQ(f.left, before.left);
        EXPECT_EQ(f.top, before.top);
        EXPECT_EQ(f.width, before.width);
        EXPECT_EQ(f.height, before.height);
    }
}

TEST(PaintPartFrame, OutlinesInDrawingOrder) {
    const auto r = PartFrameOutlines(kFrame);
    EXPECT_EQ(r[0], QRectF(1010, 2010, 1190, 590));
    EXPECT_EQ(r[1], QRectF(1000, 2000, 100, 100));
    EXPECT_EQ(r[2], QRectF(1000, 2500, 100, 100));
    EXPECT_EQ(r[3], QRectF(2100, 2000, 100, 100));
    EXPECT_EQ(r[4], QRectF(2100, 2500, 100, 100));
    EXPECT_EQ(r[5], QRectF(1550, 2000, 100, 100));
    EXPECT_EQ(r[6], QRectF(1550, 2500, 100, 100));
    EXPECT_EQ(r[7], QRectF(1000, 2250, 100, 100));
    EXPECT_EQ(r[8], QRectF(2100, 2250, 100, 100));
}

TEST(PaintPartFrame, ReleaseSizeWholePixelsHalfToEvenAtLeastOne) {
    // 15 twips per pixel at zoom 1: 37.5 -> 38, 22.5 -> 22 (halves to even).
    EXPECT_EQ(PartPixelSize(PartFrame{0, 0, 562.5f, 337.5f}, 1, 1, 15), QSize(38, 22));
    // Zoom 2: the frame covers half as many picture pixels.
    EXPECT_EQ(PartPixelSize(PartFrame{0, 0, 600, 300}, 2, 2, 15), QSize(20, 10));
    // Less than half a pixel keeps the part 1 x 1.
    EXPECT_EQ(PartPixelSize(PartFrame{0, 0, 5, 0.5f}, 1, 1, 15), QSize(1, 1));
    EXPECT_EQ(PartPixelSize(PartFrame{0, 0, 7.5f, 7.5f}, 1, 1, 15), QSize(1, 1));  // 0.5 -> 0 -> 1
    EXPECT_EQ(PartPixelSize(PartFrame{0, 0, 100, 100}, 0, 0, 15), QSize(1, 1));
}
