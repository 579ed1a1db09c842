/*
 * Draws lines, boxes, arcs, fills, text and copies on small in-memory canvases, then reads the
 * pixels back and checks them against worked-out positions, a second canvas, or a reference built
 * with QPainter or a plain search. Drawing calls take the user units set by Scale, while PointPx,
 * FloodFill and CopyRect take pixels, so the tests convert between the two by hand. Pen width,
 * style, fill, mode, colour and current position stay on the canvas from call to call, so the
 * order of the setters matters. The remaining tests cover the BMP writer, the recorder of drawing
 * calls, font mapping, and the widget that turns mouse positions into user units.
 */
#include "platform/canvas.h"

#include <array>
#include <cmath>
#include <random>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include "base/run_error.h"
#include "platform/fonts.h"

namespace {

using platform::Canvas;
using platform::Color;
using platform::QBColor;

constexpr Color kWhite = 0xFFFFFF;
constexpr double kPi = 3.14159265358979;

// Pixels that differ from the background, as a list of (x, y).
std::vector<std::pair<int, int>> Marked(const Canvas& c, Color background = kWhite) {
    // Reads through PointPx, so the result is in pixels whatever scale is set. A shape painted in
    // the background colour does not show up in the list.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < c.HeightPx(); ++y)
        for (int x = 0; x < c.WidthPx(); ++x)
            if (c.PointPx(x, y) != background) out.emplace_back(x, y);
    return out;
}

TEST(CanvasColours, PaletteHasTheClassicValues) {
    const uint32_t rgb[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                              0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                              0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(platform::ToQRgb(QBColor(i)), 0xFF000000u | rgb[i]) << i;
        // The classic colour value keeps red in the low byte.
        const int r = (rgb[i] >> 16) & 0xFF, g = (rgb[i] >> 8) & 0xFF, b = rgb[i] & 0xFF;
        // Entry 12 is 0xFF0000 in the table, so r is 255 and the Color comes out as 0x0000FF, the
        // value checked again below the loop.
        EXPECT_EQ(QBColor(i), platform::RGB(r, g, b)) << i;
    }
    EXPECT_EQ(QBColor(12), 0x0000FF);
    // The values just outside 0 to 15 must raise error 5. ADD_FAILURE is reached when nothing is
    // thrown, which would otherwise pass unnoticed.
    for (int bad : {-1, 16}) {
        try {
            QBColor(bad);
            ADD_FAILURE() << bad;
        } catch (const base::RunError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

TEST(CanvasScale, UserUnitsMapToPixelsBothWays) {
    Canvas c(2592 / 2, 1824 / 2);  // half a pixel per unit
    // The arguments are left, top, right, bottom: 1616 + 976 = 2592 units lie across 1296 pixels.
    c.Scale(-976, -489, 1616, 1335);
    EXPECT_DOUBLE_EQ(c.ScaleLeft(), -976);
    EXPECT_DOUBLE_EQ(c.ScaleTop(), -489);
    EXPECT_DOUBLE_EQ(c.ScaleWidth(), 2592);
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), 1824);
    struct Case {
        double x, y;
        int px, py;
    } cases[] = {{-976, -489, 0, 0}, {-975, -488, 1, 1},  // 0.5 rounds up
                 {-975.2, -488.2, 0, 0}, {0, 0, 488, 245}, {1616, 1335, 1296, 912}};
    // For (0, 0), x gives 976 / 2 = 488 and y gives 489 / 2 = 244.5, which rounds up to 245. At
    // -975.2 the distance is 0.8 units or 0.4 pixels, which stays at 0. The right and bottom edges
    // map to 1296 and 912, one past the last column and row.
    for (const Case& k : cases) {
        EXPECT_EQ(c.PixelX(k.x), k.px) << k.x;
        EXPECT_EQ(c.PixelY(k.y), k.py) << k.y;
    }
    // y up: the top of the scale is the top pixel row.
    c.Scale(0, 100, 100, 0);
    // The height is bottom minus top, so it is negative when y runs up. Code that needs a size
    // must take the absolute value.
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), -100);
    EXPECT_EQ(c.PixelY(100), 0);
    EXPECT_EQ(c.PixelY(0), c.HeightPx());
    // Temporary pixel scale and back.
    c.ScalePixels();
    EXPECT_DOUBLE_EQ(c.ScaleWidth(), c.WidthPx());
    c.Scale(0, 100, 100, 0);
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), -100);
}

TEST(CanvasLines, IncludeBothEndsAndDoNotDependOnDirection) {
    // A fixed seed repeats the same lines on every run. Ends from -20 to 80 on a 64-pixel surface
    // give lines that are inside, cut at an edge, or wholly outside.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-20, 80);
    for (int i = 0; i < 200; ++i) {
        const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        Canvas a(64, 64), b(64, 64);
        a.Line(x1, y1, x2, y2, 0);
        b.Line(x2, y2, x1, y1, 0);
        // Both directions must round alike, or a line drawn one way and erased the other way would
        // leave pixels behind.
        ASSERT_EQ(a.image(), b.image()) << x1 << "," << y1 << "-" << x2 << "," << y2;
        // An end off the surface has no pixel to read, since PointPx gives -1 there.
        if (x1 >= 0 && x1 < 64 && y1 >= 0 && y1 < 64) {
            EXPECT_EQ(a.PointPx(x1, y1), 0);
        }
        if (x2 >= 0 && x2 < 64 && y2 >= 0 && y2 < 64) {
            EXPECT_EQ(a.PointPx(x2, y2), 0);
        }
    }
    // A line far outside the surface on both sides still crosses it.
    Canvas c(10, 10);
    // Ends this far out do not fit a 32-bit int, so turning them into pixel numbers without
    // limiting them first would lose the line.
    c.Line(-1e12, 5, 1e12, 5, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.PointPx(x, 5), 0) << x;
}

TEST(CanvasLines, WidthAndFilledBox) {
    Canvas c(40, 40);
    c.SetDrawWidth(3);
    c.Line(5, 20, 30, 20, 0);
    int thick = 0;
    // Counts down column 15, well away from both ends, so the shape of the line's caps does not
    // affect the thickness.
    for (int y = 0; y < 40; ++y) thick += c.PointPx(15, y) == 0;
    EXPECT_EQ(thick, 3);
    c.SetDrawWidth(1);
    c.Cls();
    c.BoxF(10, 12, 4, 6, QBColor(2));  // corners in any order, edges included
    // Columns 4 to 10 and rows 6 to 12, both ends included, are 7 each.
    EXPECT_EQ(Marked(c).size(), 7u * 7u);
    EXPECT_EQ(c.PointPx(4, 6), QBColor(2));
    EXPECT_EQ(c.PointPx(10, 12), QBColor(2));
}

// A plain box outline (solid, one pixel, copy, no fill) drawn straight into
// the scanlines: the pixels of the outline as a set (not-xor on white writes
// the pen's colour once per pixel of the set), and those of QPainter's
// one-pixel rectangle, for boxes inside, across the edges, far outside,
// flat and reversed, on a canvas that already holds a drawing.
TEST(CanvasLines, PlainBoxOutlineIsTheOutlineSet) {
    struct Case {
        double x1, y1, x2, y2;
    };
    // The last three are a 2 by 2 box that is all outline, a box wholly left of the surface, and
    // one wholly right of it. The last two must leave both canvases white.
    const Case cases[] = {{5, 6, 40, 30},  {40, 30, 5, 6},   {-10, 8, 20, 70},   {30, -1e9, 1e9, 20},
                          {7, 7, 7, 25},   {3, 12, 50, 12},  {9, 9, 9, 9},       {-1e12, -1e12, 1e12, 1e12},
                          {60, 50, 61, 51}, {-20, -20, -5, 30}, {70, 10, 90, 20}};
    for (const Case& k : cases) {
        Canvas copy(64, 56), set(64, 56);
        // A pixel written twice in this mode goes back to white, so a corner drawn by two edges
        // would show as a hole against the copy canvas.
        set.SetDrawMode(platform::draw_mode::NotXorPen);
        copy.Box(k.x1, k.y1, k.x2, k.y2, QBColor(4));
        set.Box(k.x1, k.y1, k.x2, k.y2, QBColor(4));
        ASSERT_EQ(copy.image(), set.image()) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
        // The huge boxes are compared between the two canvases and go no further, because casting
        // 1e12 to int is undefined. Testing the first corner is enough, as each huge case has a
        // huge coordinate there.
        if (std::fabs(k.x1) > 1e3 || std::fabs(k.y1) > 1e3) continue;
        QImage painted(64, 56, QImage::Format_RGB32);
        painted.fill(Qt::white);
        {
            // The inner block ends the painter before the image is compared.
            QPainter p(&painted);
            p.setPen(QColor(128, 0, 0));
            const int l = int(std::min(k.x1, k.x2)), t = int(std::min(k.y1, k.y2));
            // With a one-pixel pen drawRect covers one column and row more than the width and
            // height it is given, so the plain differences reach the far edges.
            p.drawRect(l, t, int(std::max(k.x1, k.x2)) - l, int(std::max(k.y1, k.y2)) - t);
            // A flat box is drawn as a line too, so that the reference does not depend on how
            // drawRect treats a rectangle of no width or height.
            if (k.x1 == k.x2 || k.y1 == k.y2) p.drawLine(int(k.x1), int(k.y1), int(k.x2), int(k.y2));
        }
        // QImage comparison takes the format into account, so the canvas is brought to the format
        // of the reference first.
        EXPECT_EQ(copy.image().convertToFormat(QImage::Format_RGB32), painted)
            << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
    }
    // Over a drawing: only the outline changes.
    Canvas over(40, 40);
    over.BoxF(0, 0, 39, 39, QBColor(2));
    over.Box(10, 10, 30, 20, QBColor(0));
    EXPECT_EQ(over.PointPx(10, 15), QBColor(0));
    EXPECT_EQ(over.PointPx(30, 20), QBColor(0));
    EXPECT_EQ(over.PointPx(20, 15), QBColor(2));
    // Two full rows of 21 pixels (10 to 30) and two sides of 9 (rows 11 to 19, the corners being
    // counted already) make 60.
    EXPECT_EQ(Marked(over, QBColor(2)).size(), size_t(2 * 21 + 2 * 9));
}

TEST(CanvasModes, NotXorAndInvertTwiceRestore) {
    // Runs twice per mode and must draw the same pixels both times. It therefore puts width, line
    // style and fill style back before it ends, and opens with a Line that gives its own start
    // instead of continuing from the current position.
    auto figures = [](Canvas& c) {
        c.Line(3, 4, 90, 61, QBColor(12));
        c.LineTo(10, 70, QBColor(4));
        c.Box(20, 20, 60, 50, QBColor(4));
        c.Circle(50, 40, 25, QBColor(9));
        c.Arc(40, 40, 18, QBColor(2), -0.5, -4.0);
        c.SetDrawWidth(4);
        c.Line(0, 79, 99, 0, QBColor(6));
        c.Circle(30, 30, 12, QBColor(1));
        c.PSet(70, 10, QBColor(3));
        c.SetDrawWidth(1);
        c.SetDrawStyle(platform::draw_style::DashDot);
        c.Line(5, 75, 95, 75, QBColor(5));
        c.LineTo(95, 5, QBColor(5));
        c.SetDrawStyle(platform::draw_style::Solid);
        c.SetFillStyle(platform::fill_style::Solid);
        c.SetFillColor(QBColor(14));
        c.Box(60, 60, 80, 78, QBColor(0));
        c.Circle(15, 15, 8, QBColor(0));
        c.SetFillStyle(platform::fill_style::Transparent);
        c.BoxF(70, 30, 90, 45, QBColor(13));
    };
    for (int mode : {platform::draw_mode::NotXorPen, platform::draw_mode::Invert}) {
        Canvas c(100, 80);
        c.Scale(0, 80, 100, 0);  // y up as well
        // The ground holds colours besides white, so restoring is tested on mixed pixel values. It
        // is drawn before the mode changes, while the pen still copies.
        c.BoxF(0, 0, 50, 40, QBColor(10));
        c.Line(0, 0, 100, 80, QBColor(8));
        // A deep copy, so that later drawing on the canvas cannot alter the snapshot.
        const QImage before = c.image().copy();
        c.SetDrawMode(mode);
        figures(c);
        // Without this check a canvas that drew nothing at all would pass the restore check that
        // follows.
        EXPECT_NE(c.image(), before) << mode;
        figures(c);
        EXPECT_EQ(c.image(), before) << mode;
    }
    // Not-xor on white shows the pen colour; invert of white is black.
    Canvas c(10, 10);
    // White has all colour bits set, and not-xor with all ones gives back the pen. Invert ignores
    // the pen, so the same QBColor(12) leaves black in the next check.
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    c.PSet(2, 2, QBColor(12));
    EXPECT_EQ(c.PointPx(2, 2), QBColor(12));
    c.SetDrawMode(platform::draw_mode::Invert);
    c.PSet(3, 3, QBColor(12));
    EXPECT_EQ(c.PointPx(3, 3), QBColor(0));
}

TEST(CanvasStyles, PatternsRepeatAndContinueAlongAPolyline) {
    struct Case {
        int style;
        std::vector<int> runs;  // set, clear, set, ... pixels
    } cases[] = {{platform::draw_style::Dash, {18, 6}},
                 {platform::draw_style::Dot, {3, 3}},
                 {platform::draw_style::DashDot, {9, 6, 3, 6}},
                 {platform::draw_style::DashDotDot, {9, 3, 3, 3, 3, 3}}};
    for (const Case& k : cases) {
        // Unrolls the runs into one flag per pixel. Dash gives 18 set and 6 clear, a period of 24,
        // so x = 24 begins the next dash.
        std::vector<bool> period;
        for (size_t i = 0; i < k.runs.size(); ++i)
            period.insert(period.end(), k.runs[i], i % 2 == 0);
        Canvas one(200, 3), two(200, 3);
        one.SetDrawStyle(k.style);
        one.Line(0, 1, 199, 1, 0);
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(one.PointPx(x, 1) == 0, period[x % period.size()]) << k.style << " x=" << x;
        // The same line in three pieces, each starting where the last ended.
        two.SetDrawStyle(k.style);
        two.Line(0, 1, 37, 1, 0);
        // The pattern carries on from the end of the previous piece. Pixel 37 belongs to two
        // pieces but must count once; counting it twice would shift the rest of the pattern by one
        // pixel.
        two.LineTo(120, 1, 0);
        two.LineTo(199, 1, 0);
        EXPECT_EQ(one.image(), two.image()) << k.style;
    }
}

TEST(CanvasArcs, CounterClockwiseOnTheScreenWhateverTheScale) {
    // Angles are radians, counted counter-clockwise as seen on the screen, so turning the y scale
    // over must not mirror the arc. When the end is smaller than the start, as in 3π/2 to π/2, the
    // arc runs on through 0.
    struct Case {
        double top, bottom;  // y of the top and bottom edges
        double start, end;
        bool right, left, upper, lower;  // which half planes get pixels
    } cases[] = {
        {0, 100, 0, kPi / 2, true, false, true, false},           // y down
        {100, 0, 0, kPi / 2, true, false, true, false},           // y up
        {0, 100, kPi, 3 * kPi / 2, false, true, false, true},     // lower left
        {100, 0, 3 * kPi / 2, kPi / 2, true, false, true, true},  // through 0: right half
    };
    for (const Case& k : cases) {
        Canvas c(101, 101);
        c.Scale(0, k.top, 100, k.bottom);
        c.Arc(50, 50, 30, 0, k.start, k.end);
        const auto px = Marked(c);
        ASSERT_FALSE(px.empty());
        bool right = false, left = false, upper = false, lower = false;
        for (auto [x, y] : px) {
            // 100 units on 101 pixels put the centre at 50.5, so pixels 49 to 51 count for neither
            // side. An arc end lying on an axis then cannot tip the result by rounding.
            right |= x > 51;
            left |= x < 49;
            upper |= y < 49;
            lower |= y > 51;
        }
        EXPECT_EQ(right, k.right) << k.start << " " << k.top;
        EXPECT_EQ(left, k.left) << k.start << " " << k.top;
        EXPECT_EQ(upper, k.upper) << k.start << " " << k.top;
        EXPECT_EQ(lower, k.lower) << k.start << " " << k.top;
        EXPECT_NE(c.PointPx(50, 50), 0);  // no radius
    }
    // Negative angles draw the radius to the centre.
    Canvas c(101, 101);
    // Zero has no usable minus sign, as -0.0 is not less than 0, so a radius at angle 0 is asked
    // for with a tiny negative angle. At 30 pixels it is off by 0.003 pixels.
    c.Arc(50, 50, 30, 0, -0.0001, -kPi / 2);
    EXPECT_EQ(c.PointPx(50, 50), 0);
    EXPECT_EQ(c.PointPx(65, 50), 0);  // on the radius along angle 0
    EXPECT_EQ(c.PointPx(50, 35), 0);  // on the radius pointing up
}

TEST(CanvasCircles, TruePixelCircleUnderAnUnevenScale) {
    Canvas c(200, 100);
    c.Scale(0, 0, 100, 200);  // 2 px per unit across, 0.5 px per unit down
    // The radius follows the horizontal scale: 20 units at 2 pixels make 40, where the vertical
    // scale would give 10. The centre is at pixel (100, 50), so the circle starts at column 60 and
    // row 10.
    c.Circle(50, 100, 20, 0);  // radius 40 px
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (auto [x, y] : Marked(c)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_EQ(maxX - minX, 80);
    EXPECT_EQ(maxY - minY, 80);
    EXPECT_EQ(minX, 60);
    EXPECT_EQ(minY, 10);
}

TEST(CanvasFill, ClosedBoxFillsWithoutLeaking) {
    Canvas c(60, 60);
    c.Scale(0, 0, 120, 120);  // user units of half a pixel
    c.Box(20, 20, 80, 100, QBColor(8));
    c.Line(20, 20, 80, 100, QBColor(8));  // a diagonal splits the box
    c.SetFillStyle(platform::fill_style::Solid);
    c.SetFillColor(QBColor(14));
    // The seed is in pixels. The box covers pixels 10 to 40 across and 10 to 50 down, so (35, 15)
    // is inside it; read as user units it would fall near (18, 8), outside.
    EXPECT_TRUE(c.FloodFill(35, 15, QBColor(8)));  // upper-right triangle
    int filled = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const Color p = c.PointPx(x, y);
            const bool insideBox = x > 10 && x < 40 && y > 10 && y < 50;
            if (!insideBox) {
                EXPECT_NE(p, QBColor(14)) << x << "," << y;
            }
            filled += p == QBColor(14);
        }
    EXPECT_GT(filled, 100);
    EXPECT_EQ(c.PointPx(12, 45), kWhite);  // the other triangle stays
    // Seed on the border or off the surface: nothing.
    EXPECT_FALSE(c.FloodFill(10, 10, QBColor(8)));
    EXPECT_FALSE(c.FloodFill(-1, 10, QBColor(8)));
    // A gap in the border lets the fill out.
    Canvas d(30, 30);
    d.Box(5, 5, 20, 20, QBColor(8));
    // Opens one pixel in the right edge, which is enough for a fill that moves between
    // side-by-side pixels.
    d.PSet(20, 12, kWhite);
    d.SetFillStyle(platform::fill_style::Solid);
    d.SetFillColor(QBColor(1));
    d.FloodFill(10, 10, QBColor(8));
    EXPECT_EQ(d.PointPx(28, 28), QBColor(1));
}

// The fill against a plain 4-connected search that stops only at the border
// colour: random borders, patches already of the fill colour inside the
// region (the fill runs through them), rows wider than a 64-pixel word, and
// fills one after another on the same canvas.
TEST(CanvasFill, MatchesAPlainSearchThroughPatchesOfTheFillColour) {
    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round) {
        // Widths run from 150 to 227, so rows take three or four 64-pixel words. Round 6 gives
        // 192, where the row ends exactly on a word boundary.
        const int W = 150 + round * 7, H = 90;
        Canvas c(W, H);
        std::uniform_int_distribution<int> x(0, W - 1), y(0, H - 1);
        for (int i = 0; i < 14; ++i) c.Line(x(rng), y(rng), x(rng), y(rng), QBColor(8));
        for (int i = 0; i < 30; ++i) {
            const int a = x(rng), b = y(rng);
            c.BoxF(a, b, a + x(rng) % 9 + 1, b + y(rng) % 5, QBColor(14));
        }
        c.SetFillStyle(platform::fill_style::Solid);
        c.SetFillColor(QBColor(14));
        for (int fill = 0; fill < 3; ++fill) {
            const int sx = x(rng), sy = y(rng);
            const auto rgb = [](Color v) { return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };
            // Must name the colour the canvas holds in this turn: 14, then 3, then 14, as set
            // before the loop and at its end.
            const QRgb stop = rgb(QBColor(8)), paint = rgb(fill == 1 ? QBColor(3) : QBColor(14));
            QImage expected = c.image().convertToFormat(QImage::Format_RGB32);
            const bool onBorder = expected.pixel(sx, sy) == stop;
            if (!onBorder) {
                // Visited pixels need their own marks, because a patch may already have the fill
                // colour and would look finished.
                std::vector<unsigned char> seen(size_t(W) * H, 0);
                std::vector<std::pair<int, int>> todo{{sx, sy}};
                seen[size_t(sy) * W + sx] = 1;
                while (!todo.empty()) {
                    const auto [px, py] = todo.back();
                    todo.pop_back();
                    expected.setPixel(px, py, paint);
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= W || ny >= H || seen[size_t(ny) * W + nx]) continue;
                        // Reading the image while painting it is sound here because neither paint
                        // colour equals the border colour.
                        if (expected.pixel(nx, ny) == stop) continue;
                        seen[size_t(ny) * W + nx] = 1;
                        todo.emplace_back(nx, ny);
                    }
                }
            }
            EXPECT_EQ(c.FloodFill(sx, sy, QBColor(8)), !onBorder);
            // Stops at the first mismatch, since the next fill starts from what this one left on
            // the canvas.
            ASSERT_EQ(c.image().convertToFormat(QImage::Format_RGB32), expected) << "round " << round << " fill " << fill;
            c.SetFillColor(fill == 0 ? QBColor(3) : QBColor(14));
        }
    }
}

TEST(CanvasPixels, PointOffTheSurfaceAndCopies) {
    Canvas c(20, 10);
    c.Scale(0, 0, 2, 1);
    // There are 10 pixels to a unit, so this sets pixel (5, 5), the one the copies below follow.
    c.PSet(0.5, 0.5, QBColor(4));
    EXPECT_EQ(c.Point(0.5, 0.5), QBColor(4));
    // The right and bottom edges, 2.0 and 1.0, already lie off the surface at column 20 and row
    // 10. At -0.06 the row is -0.6, which rounds to -1.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{-0.1, 0.5}, {2.0, 0.5}, {0.5, 1.0}, {1, -0.06}})
        EXPECT_EQ(c.Point(x, y), -1) << x << "," << y;
    EXPECT_EQ(c.PointPx(20, 0), -1);

    Canvas d(20, 10);
    EXPECT_EQ(c.PointPx(5, 5), QBColor(4));
    // Takes the source corner, width, height and target corner in pixels, whatever the source's
    // scale: (5, 5) less (3, 3) lands on (2, 2).
    d.CopyRect(c, 3, 3, 5, 5, 0, 0);
    EXPECT_EQ(d.PointPx(2, 2), QBColor(4));
    EXPECT_EQ(Marked(d).size(), 1u);
    // Copying in place from the top left would read (6, 6) after it was written and carry the mark
    // on to (7, 7) and (8, 8). The count of two rules that out.
    c.CopyRect(c, 5, 5, 3, 3, 6, 6);  // overlapping copy within one canvas
    EXPECT_EQ(c.PointPx(6, 6), QBColor(4));
    EXPECT_EQ(c.PointPx(5, 5), QBColor(4));
    EXPECT_EQ(Marked(c).size(), 2u);
    d.Cls();
    d.CopyRect(c, -3, -3, 100, 100, 10, 0);  // clipped on both sides: (0,0) lands on (13,3)
    EXPECT_EQ(d.PointPx(18, 8), QBColor(4));
    EXPECT_EQ(d.PointPx(19, 9), QBColor(4));
    EXPECT_EQ(Marked(d).size(), 2u);
}

TEST(CanvasFiles, BmpHasTheAskedSize) {
    QTemporaryDir dir;
    Canvas c(96, 67);
    c.BoxF(0, 0, 47, 66, QBColor(9));
    // Asking for 0 by 0 writes the canvas's own size, 96 by 67.
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {{600, 424, 600, 424}, {0, 0, 96, 67}, {48, 33, 48, 33}};
    for (const Case& k : cases) {
        const QString path = dir.filePath(QStringLiteral("無題%1.bmp").arg(k.w));
        ASSERT_TRUE(c.SaveBmp(path, k.w, k.h));
        QImage back(path, "BMP");
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.width(), k.expectW);
        EXPECT_EQ(back.height(), k.expectH);
        // The blue box fills the left half over the full height, so this pixel is blue and the
        // bottom right one white at each of the sizes.
        EXPECT_EQ(back.pixel(1, 1), 0xFF0000FFu);
        EXPECT_EQ(back.pixel(k.expectW - 1, k.expectH - 1), 0xFFFFFFFFu);
    }
    EXPECT_FALSE(c.SaveBmp(dir.filePath(QStringLiteral("missing/x.bmp"))));

    // A link to a file in another folder is not written through.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.bmp"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_FALSE(c.SaveBmp(link));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep me"));
    // Replacing the link by a new file would also leave the target's content whole, so the link
    // itself has to be checked.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(CanvasRecorder, GivesUserUnits) {
    Canvas c(100, 100);
    c.Scale(-50, 50, 50, -50);
    c.SetForeColor(QBColor(3));
    // Made before the drawing starts. The setters called in between do not appear as entries; what
    // they set shows up in the entries that follow, such as the draw mode of the arc.
    Canvas::Recorder rec(c);
    c.Line(-10, 5, 20, 25, QBColor(4));
    c.LineTo(30, -40);
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    c.Arc(1, 2, 3, QBColor(2), 0.5, 1.5);
    c.SetCurrentX(-40);
    c.SetCurrentY(40);
    c.Print(QStringLiteral("A"));
    const auto& calls = rec.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "Line");
    EXPECT_EQ(calls[0].args, (std::vector<double>{-10, 5, 20, 25}));
    EXPECT_EQ(calls[0].color, QBColor(4));
    EXPECT_EQ(calls[1].op, "LineTo");
    // LineTo records its start as well, the end of the Line before it, and takes the fore colour
    // because no colour was passed.
    EXPECT_EQ(calls[1].args, (std::vector<double>{20, 25, 30, -40}));
    EXPECT_EQ(calls[1].color, QBColor(3));
    EXPECT_EQ(calls[2].op, "Arc");
    EXPECT_EQ(calls[2].args, (std::vector<double>{1, 2, 3, 0.5, 1.5, 1}));
    EXPECT_EQ(calls[2].drawMode, platform::draw_mode::NotXorPen);
    EXPECT_EQ(calls[3].op, "Print");
    EXPECT_EQ(calls[3].text, "A");
    // The position is the one before printing, since Print itself moves the current position.
    EXPECT_EQ(calls[3].args, (std::vector<double>{-40, 40}));
}

// The bold captions and buttons (the launcher's データ設定 and 設　　定, the
// frames' captions) are emboldened from a family with no bold face. Through
// the radical of 設 some column must still show its strokes apart: darkness
// that falls by a quarter between two darker rows, at least twice.
TEST(CanvasText, BoldInterfaceFontKeepsADenseCharactersStrokesApart) {
    for (double points : {9.0, 9.75}) {
        QImage img(32, 32, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), points, true));
            p.setPen(Qt::black);
            p.drawText(4, 22, QStringLiteral("設"));
        }
        // Grows to the smallest rectangle around the dark pixels. The scan below covers its left
        // third and one column more, where the radical stands.
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        int bestDips = 0;
        for (int x = ink.left(); x < ink.left() + ink.width() / 3 + 1; ++x) {
            int dips = 0, peak = 0, low = 255;
            bool falling = false;
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                const int dark = 255 - qGray(img.pixel(x, y));
                // Walks down one column looking for dark, lighter, dark. With darkness 255, 180,
                // 150, 220 the fall to 180 opens a dip, 150 becomes its low, and 220 closes it,
                // being at least 64 above. A dip still open at the bottom is not counted.
                if (!falling) {
                    peak = std::max(peak, dark);
                    if (dark <= peak - 64) falling = true, low = dark;
                } else if (dark < low) {
                    low = dark;
                } else if (dark >= low + 64) {
                    ++dips;
                    falling = false;
                    peak = dark;
                }
            }
            // One good column is enough, because strokes may touch elsewhere. Two dips mean three
            // strokes seen apart.
            bestDips = std::max(bestDips, dips);
        }
        EXPECT_GE(bestDips, 2) << points << " pt";
    }
}

TEST(CanvasText, MappedFontPrintsAndMeasures) {
    struct Case {
        const char* name;
        const char* family;
    } cases[] = {{"ＭＳ ゴシック", "IPAGothic"},
                 {"ＭＳ Ｐゴシック", "IPAPGothic"},
                 {"ＭＳ 明朝", "IPAMincho"},
                 {"Other", "Other"}};
    // A name without a mapping comes back unchanged.
    for (const Case& k : cases)
        EXPECT_EQ(platform::MapFontFamily(QString::fromUtf8(k.name)), QString::fromUtf8(k.family));
    // QFontInfo tells which font was really found, so this needs IPAGothic installed on the
    // machine.
    EXPECT_EQ(QFontInfo(platform::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10)).family(),
              "IPAGothic");

    Canvas c(200, 100);
    c.Scale(0, 0, 100, 50);  // 2 px per unit
    c.SetFontSize(12);
    c.SetForeColor(QBColor(4));
    c.SetCurrentX(10);
    c.SetCurrentY(10);
    const double w = c.TextWidth(QStringLiteral("平面図"));
    const double h = c.TextHeight(QStringLiteral("平面図"));
    EXPECT_NEAR(w, 3 * 16 / 2.0, 1.0);  // 12 pt = 16 px per full-width character
    EXPECT_GT(h, 7.0);
    c.Print(QStringLiteral("平面図"));
    // Print ends the line: x returns to the left edge and y moves down by the text height.
    EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
    EXPECT_NEAR(c.CurrentY(), 10 + h, 0.5);
    const auto px = Marked(c);
    ASSERT_FALSE(px.empty());
    for (auto [x, y] : px) {
        EXPECT_EQ(c.PointPx(x, y), QBColor(4));  // no antialiased shades
        EXPECT_GE(x, 20);
        // The width is in units of 2 pixels, so it is doubled, with one pixel allowed for
        // rounding.
        EXPECT_LE(x, 20 + 2 * w + 1);
        EXPECT_GE(y, 20);
    }
}

}  // namespace

namespace {

TEST(CanvasCircles, HugeCircleDrawsOnlyWhatIsVisible) {
    Canvas c(50, 50);
    // Over the 25 pixels to either side the circle drops by about 25² / 2000000 = 0.0003 pixels,
    // so the visible part is one straight row.
    c.Circle(25, 1000025, 1000000, 0);  // its top passes through row 25
    int row25 = 0;
    for (int x = 0; x < 50; ++x) row25 += c.PointPx(x, 25) == 0;
    EXPECT_EQ(row25, 50);
    EXPECT_EQ(Marked(c).size(), 50u);
}

TEST(CanvasView, ResizesItsCanvasAndReportsUserUnits) {
    platform::CanvasView view;
    // The view is never shown, and Qt holds back a hidden widget's resize event until it is, so
    // the canvas must have the right size without that event.
    view.resize(200, 100);
    EXPECT_EQ(view.canvas().WidthPx(), 200);
    EXPECT_EQ(view.canvas().HeightPx(), 100);
    view.canvas().Scale(0, 1000, 2000, 0);  // 10 units per pixel, y up
    std::vector<std::array<double, 4>> got;
    QObject::connect(&view, &platform::CanvasView::mouseDown,
                     [&](int b, int s, double x, double y) { got.push_back({double(b), double(s), x, y}); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), QPointF(20, 30), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&view, &press);
    ASSERT_EQ(got.size(), 1u);
    // The right button arrives as 2 and Shift as 1. Pixel (20, 30) becomes x = 20 * 10 = 200 and y
    // = 1000 - 30 * 10 = 700.
    EXPECT_EQ(got[0], (std::array<double, 4>{2, 1, 200, 700}));
}

}  // namespace
