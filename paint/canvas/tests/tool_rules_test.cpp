#include "paint/canvas/tool_rules.h"

#include <gtest/gtest.h>

using namespace paint;

TEST(PaintToolRules, PenWidthGrowsByZoomStep) {
    struct Case {
        double zoom;
        int step, pen;
    } cases[] = {
        {49, 3, 0}, {49.9, 5, 0}, {50, 3, 3}, {100, 1, 1}, {149, 3, 3}, {150, 3, 6}, {200, 2, 4},
        {250, 3, 9}, {300, 1, 3}, {300, 3, 9}, {300, 5, 15}, {500, 5, 25}, {1, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PenWidth(c.zoom, c.step), c.pen) << c.zoom << " " << c.step;
    // In the bitmap the width stays near the step: 0 is the thinnest line.
    EXPECT_EQ(BitmapPenWidth(0, 49), 1);
    EXPECT_EQ(BitmapPenWidth(15, 300), 5);
    EXPECT_EQ(BitmapPenWidth(4, 200), 2);
    EXPECT_EQ(BitmapPenWidth(5, 100), 5);
}

TEST(PaintToolRules, BandRectIsTheSameForEveryDragDirection) {
    const QRectF r(10, 20, 30, 40);
    EXPECT_EQ(BandRect(10, 20, 40, 60), r);
    EXPECT_EQ(BandRect(40, 60, 10, 20), r);
    EXPECT_EQ(BandRect(40, 20, 10, 60), r);
    EXPECT_EQ(BandRect(10, 60, 40, 20), r);
}

TEST(PaintToolRules, FiguresAreDrawnWithoutAntialiasingAndDotsForNoLength) {
    platform::imaging::Bitmap b;
    b.create(40, 30, 24);
    b.fill(0xFFFFFFFF);
    const QRgb ink = 0xFF0A0A0A;
    DrawFigure(b, FigureRect, {30, 20}, {5, 4}, ink, 1);
    for (QPoint p : {QPoint(5, 4), QPoint(30, 4), QPoint(5, 20), QPoint(30, 20), QPoint(17, 4), QPoint(5, 12)})
        EXPECT_EQ(b.pixel(p.x(), p.y()), ink) << p.x() << "," << p.y();
    EXPECT_EQ(b.pixel(6, 5), 0xFFFFFFFFu);
    EXPECT_EQ(b.pixel(31, 20), 0xFFFFFFFFu);
    // Only the two colours: no antialiasing.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb c = b.pixel(x, y);
            ASSERT_TRUE(c == ink || c == 0xFFFFFFFFu);
        }
    b.fill(0xFFFFFFFF);
    DrawFigure(b, FigureLine, {10, 10}, {10, 10}, ink, 5);
    EXPECT_EQ(b.pixel(10, 10), ink);
    EXPECT_EQ(b.pixel(8, 10), ink);
    EXPECT_EQ(b.pixel(10, 14), 0xFFFFFFFFu);
    b.fill(0xFFFFFFFF);
    DrawFigure(b, FigureLine, {3, 3}, {3, 3}, ink, 1);
    EXPECT_EQ(b.pixel(3, 3), ink);
    EXPECT_EQ(b.pixel(4, 3), 0xFFFFFFFFu);
}

TEST(PaintToolRules, ZoomRegionRatioLimitsAndCorner) {
    const QSizeF client(600 * 15.0, 400 * 15.0);
    const QRect dst(0, 0, 320, 240);
    const QSize picture(320, 240);
    // Worked by hand: a frame 100 x 50 pixels at (40, 30): wider than high, so
    // ratio = (9000 + 1800) / 1500 = 7.2, zoom 720 -> 500; corner (40, 30) ->
    // origin (-200, -150).
    ZoomRegionResult r = ZoomRegion(40 * 15, 30 * 15, 140 * 15, 80 * 15, 100, client, dst, picture);
    ASSERT_TRUE(r.changed);
    EXPECT_DOUBLE_EQ(r.zoom, 500);
    EXPECT_DOUBLE_EQ(r.originX, -200);
    EXPECT_DOUBLE_EQ(r.originY, -150);
    // 240 x 120 pixels at 50 %: ratio (9000 + 1800) / 3600 = 3, zoom 150; the
    // corner is bitmap pixel (20, 10) -> origin (-30, -15).
    r = ZoomRegion(10 * 15, 5 * 15, 250 * 15, 125 * 15, 50, client, QRect(0, 0, 160, 120), picture);
    ASSERT_TRUE(r.changed);
    EXPECT_DOUBLE_EQ(r.zoom, 150);
    EXPECT_DOUBLE_EQ(r.originX, -30);
    EXPECT_DOUBLE_EQ(r.originY, -15);
    // Reversed drag: the same.
    const ZoomRegionResult back = ZoomRegion(250 * 15, 125 * 15, 10 * 15, 5 * 15, 50, client, QRect(0, 0, 160, 120), picture);
    EXPECT_EQ(back.zoom, r.zoom);
    EXPECT_EQ(back.originX, r.originX);
    EXPECT_EQ(back.originY, r.originY);
    // A square frame is fitted by its height: (6000 + 1800) / (130 * 15) = 4.
    r = ZoomRegion(0, 0, 130 * 15, 130 * 15, 100, client, dst, picture);
    EXPECT_DOUBLE_EQ(r.zoom, 400);
    // No change: equal X, equal Y, at 500 % already.
    EXPECT_FALSE(ZoomRegion(100, 100, 100, 900, 100, client, dst, picture).changed);
    EXPECT_FALSE(ZoomRegion(100, 100, 900, 100, 100, client, dst, picture).changed);
    EXPECT_FALSE(ZoomRegion(100, 100, 900, 900, 500, client, dst, picture).changed);
    // A frame far larger than the window zooms out, never below 1 %.
    r = ZoomRegion(0, 0, 1e9f, 1e9f, 100, client, dst, picture);
    EXPECT_DOUBLE_EQ(r.zoom, MinZoom);
}

TEST(PaintToolRules, PickPixelThroughTheView) {
    QPoint p;
    // 200 %: two display pixels right of and below the corner is pixel (1, 1).
    ASSERT_TRUE(PickPixel({2 * 15.0, 2 * 15.0}, QRect(0, 0, 640, 480), QSize(320, 240), p));
    EXPECT_EQ(p, QPoint(1, 1));
    ASSERT_TRUE(PickPixel({(-50 + 7) * 15.0, 3 * 15.0}, QRect(-60, 0, 640, 480), QSize(320, 240), p));
    EXPECT_EQ(p, QPoint(8, 1));
    EXPECT_FALSE(PickPixel({641 * 15.0, 2 * 15.0}, QRect(0, 0, 640, 480), QSize(320, 240), p));
    EXPECT_FALSE(PickPixel({-1.0, 2 * 15.0}, QRect(0, 0, 640, 480), QSize(320, 240), p));
}
