/*
 * Checks the bitmap transforms by following marked pixels and a hole in the region to the places
 * where they must land. Piece supplies an asymmetric bitmap for tests where direction matters, and
 * ErrorOf turns a raised RunError into a number that can be compared. Exact transforms are checked
 * by exact pixel counts, while a free rotation is given a tolerance. Each test builds its own
 * bitmaps, because the transforms change their argument in place.
 */
#include <gtest/gtest.h>

#include "base/run_error.h"
#include "platform/imaging/transform.h"

using namespace platform::imaging;

namespace {
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Black = 0xFF000000, White = 0xFFFFFFFF;

// Returns 0 when f raises nothing. An exception of another type is not caught here and fails the
// calling test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RunError& e) {
        return e.number();
    }
    return 0;
}

// 100 x 40, white, red top-left pixel, blue bottom-right pixel, region the
// whole box but its top-right pixel.
Bitmap Piece() {
    Bitmap b;
    b.create(100, 40, 24);
    b.setPixel(0, 0, Red);
    b.setPixel(99, 39, Blue);
    std::vector<std::uint8_t> mask(100 * 40, 1);
    // The mask is stored row by row, so index 99 is row 0, column 99. The hole leaves 3999 pixels
    // in the region.
    mask[99] = 0;
    b.setRgnMask(mask);
    return b;
}
}  // namespace

TEST(ImagingTransform, QuarterTurnsMovePixelsAndRegionExactly) {
    Bitmap b = Piece();
    RotateBitmap(b, 9000, true);
    ASSERT_EQ(b.size(), QSize(40, 100));
    // Clockwise: the top-left corner goes to the top right.
    EXPECT_EQ(b.pixel(39, 0), Red);
    EXPECT_EQ(b.pixel(0, 99), Blue);
    // The top-right pixel (outside the region) is now at the bottom right.
    EXPECT_FALSE(b.region().contains(39, 99));
    EXPECT_EQ(b.region().pixelCount(), 100 * 40 - 1);

    // Two quarter turns equal one half turn.
    Bitmap half = Piece();
    // b has already had one quarter turn, so one more must match this single half turn in both
    // picture and region.
    RotateBitmap(half, 18000, true);
    RotateBitmap(b, 9000, true);
    EXPECT_EQ(b.image(), half.image());
    EXPECT_EQ(b.rgnMask(), half.rgnMask());
    EXPECT_EQ(half.pixel(99, 39), Red);

    Bitmap back = Piece();
    RotateBitmap(back, 27000, true);
    EXPECT_EQ(back.size(), QSize(40, 100));
    EXPECT_EQ(back.pixel(0, 99), Red);
}

TEST(ImagingTransform, FreeRotationGrowsOrKeepsTheBoxAndBlacksTheCorners) {
    Bitmap kept = Piece();
    // At 45 degrees pixel (0, 39) looks back to about (28.8, 68.8), below the 40 source rows, so
    // nothing covers it. Pixel (50, 20) lies next to the centre and looks back to itself.
    RotateBitmap(kept, 4500, false);
    EXPECT_EQ(kept.size(), QSize(100, 40));
    // The corners are uncovered: black and outside the region.
    EXPECT_EQ(kept.pixel(0, 39), Black);
    EXPECT_FALSE(kept.region().contains(0, 39));
    EXPECT_EQ(kept.pixel(50, 20), White);
    EXPECT_TRUE(kept.region().contains(50, 20));

    Bitmap grown = Piece();
    // The box side is (100 + 40) * 0.7071 = 98.99, rounded up to 99. Nearest-pixel sampling may
    // skip or repeat a source pixel, so the region count below is only approximate.
    RotateBitmap(grown, 4500, true);
    EXPECT_EQ(grown.size(), RotatedSize(100, 40, 4500));
    EXPECT_EQ(grown.size(), QSize(99, 99));
    EXPECT_EQ(grown.pixel(0, 0), Black);
    EXPECT_FALSE(grown.region().contains(0, 0));
    // Nearly every pixel of the piece survives the turn.
    EXPECT_NEAR(grown.region().pixelCount(), 4000, 120);
}

TEST(ImagingTransform, FlipAndMirrorOfSymmetricShapesKeepTheRegion) {
    Bitmap b;
    b.create(9, 5, 8);
    // Row 2 is full, rows 1 and 3 hold x = 2 to 6, and rows 0 and 4 hold only x = 4. The red pixel
    // set below is the left tip, so mirroring takes it to (8, 2) and the flip leaves it in the
    // middle row.
    std::vector<std::uint8_t> mask(9 * 5, 0);
    for (int y = 0; y < 5; ++y)  // a diamond, symmetric both ways
        for (int x = 0; x < 9; ++x) mask[size_t(y * 9 + x)] = std::abs(x - 4) + 2 * std::abs(y - 2) <= 4;
    b.setRgnMask(mask);
    b.setPixel(0, 2, Red);
    ReverseBitmap(b);
    EXPECT_EQ(b.rgnMask(), mask);
    EXPECT_EQ(b.pixel(8, 2), Red);
    FlipBitmap(b);
    EXPECT_EQ(b.rgnMask(), mask);
    EXPECT_EQ(b.bits(), 8);

    // A flip of an asymmetric region moves it.
    Bitmap p = Piece();
    FlipBitmap(p);
    EXPECT_EQ(p.pixel(0, 39), Red);
    EXPECT_FALSE(p.region().contains(99, 39));
    EXPECT_TRUE(p.region().contains(99, 0));
}

TEST(ImagingTransform, ShearGrowsBySlideAndLeavesWedgesOutside) {
    struct Case {
        int angle;
        bool horizontal;
        QSize size;
        QPoint red;  // where the top-left pixel lands
    };
    // At 45 degrees the slide equals the length sheared along: 40 rows widen 100 to 140, and 100
    // columns raise 40 to 140. The top row then moves by 39 pixels, the left column by 99.
    const Case cases[] = {
        {4500, true, QSize(140, 40), QPoint(39, 0)},   // top row furthest right
        {-4500, true, QSize(140, 40), QPoint(0, 0)},
        {4500, false, QSize(100, 140), QPoint(0, 99)},  // left column lowest
        {0, true, QSize(100, 40), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        Bitmap b = Piece();
        ShearBitmap(b, c.angle, c.horizontal);
        EXPECT_EQ(b.size(), c.size) << c.angle << c.horizontal;
        EXPECT_EQ(b.pixel(c.red.x(), c.red.y()), Red) << c.angle << c.horizontal;
        // Each row or column slides as a whole, so no region pixel is lost or doubled.
        EXPECT_EQ(b.region().pixelCount(), 100 * 40 - 1) << c.angle << c.horizontal;
    }
    Bitmap b = Piece();
    ShearBitmap(b, 4500, true);
    EXPECT_EQ(b.pixel(0, 0), Black);
    EXPECT_FALSE(b.region().contains(0, 0));
    EXPECT_EQ(ErrorOf([&] { ShearBitmap(b, 4501, true); }), err::BadParameter);
}

TEST(ImagingTransform, ResizePlainAndResampling) {
    for (int flag : {0, 1}) {
        Bitmap b;
        b.create(4, 2, 24);
        // The region covers the same left half that is painted red, so after doubling the width
        // both must end at x = 4. The corners checked lie far enough from the colour edge to stay
        // pure when smoothed.
        b.setRgnRect(QRect(0, 0, 2, 2));
        for (int y = 0; y < 2; ++y) {
            b.setPixel(0, y, Red);
            b.setPixel(1, y, Red);
        }
        ResizeBitmap(b, 8, 6, flag);
        ASSERT_EQ(b.size(), QSize(8, 6)) << flag;
        EXPECT_EQ(b.pixel(0, 0), Red) << flag;
        EXPECT_EQ(b.pixel(7, 5), White) << flag;
        EXPECT_EQ(b.rgnBounds(), QRect(0, 0, 4, 6)) << flag;
    }
    Bitmap b = Piece();
    EXPECT_EQ(ErrorOf([&] { ResizeBitmap(b, 0, 5, 0); }), err::BadSize);
    // The size is refused before anything is changed.
    EXPECT_EQ(b.size(), QSize(100, 40));
    Bitmap none;
    EXPECT_EQ(ErrorOf([&] { FlipBitmap(none); }), err::BadParameter);
}
