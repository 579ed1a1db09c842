/*
 * Checks how three stacked bitmaps are flattened, for the screen and for a stored composite, and
 * how scroll bars and zoom are fitted to a view. In both flattenings a pure white pixel in an
 * upper layer lets the layer below show through, so the tests paint a few coloured pixels on white
 * and read the result back. Each test builds its own bitmaps and shares nothing with the others.
 * One test also runs a Python script on the fixture files and compares its picture with the
 * composite pixel by pixel.
 */
#include <gtest/gtest.h>

#include "base/testing/test_support.h"
#include "paint/canvas/layers.h"
#include "platform/imaging/imaging.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

using platform::imaging::Bitmap;
using namespace paint;

namespace {
// NearWhite differs from White by one step of blue, the smallest difference that must still count
// as paint.
constexpr QRgb White = 0xFFFFFFFF, NearWhite = 0xFFFFFFFE, Red = 0xFFFF0000, Green = 0xFF00FF00,
               Blue = 0xFF0000FF, Grey = 0xFF808080;

Bitmap Filled(int w, int h, QRgb c) {
    Bitmap b;
    b.create(w, h, 24);
    b.fill(c);
    return b;
}

// The index is the stacking order, 0 at the bottom. A null work pointer composes the layers alone.
QImage Screen(std::array<Bitmap, 3>& l, std::array<bool, 3> visible, const Bitmap* work = nullptr) {
    return ComposeScreen({&l[0], &l[1], &l[2]}, visible, work);
}
}  // namespace

TEST(PaintLayers, ScreenShowsTheTopmostPixelThatIsNotPureWhite) {
    std::array<Bitmap, 3> l = {Filled(4, 1, Grey), Filled(4, 1, White), Filled(4, 1, White)};
    Bitmap work = Filled(4, 1, White);
    l[1].setPixel(0, 0, NearWhite);  // 255, 255, 254 covers
    l[1].setPixel(1, 0, Red);
    l[2].setPixel(1, 0, Green);      // foreground above building
    l[2].setPixel(2, 0, Blue);
    work.setPixel(2, 0, Red);        // work surface above everything
    const QImage s = Screen(l, {true, true, true}, &work);
    EXPECT_EQ(s.pixel(0, 0), NearWhite);
    EXPECT_EQ(s.pixel(1, 0), Green);
    EXPECT_EQ(s.pixel(2, 0), Red);
    EXPECT_EQ(s.pixel(3, 0), Grey);  // pure white covers nothing

    // Hidden layers drop out; a hidden background shows the window's colour.
    const QImage noBuilding = Screen(l, {true, false, true});
    EXPECT_EQ(noBuilding.pixel(0, 0), Grey);
    EXPECT_EQ(noBuilding.pixel(1, 0), Green);
    // The foreground is hidden here as well, so column 1 falls back from green to the building's
    // red.
    const QImage noBack = Screen(l, {false, true, false});
    EXPECT_EQ(noBack.pixel(3, 0), CanvasBackColour);
    EXPECT_EQ(noBack.pixel(1, 0), Red);
    EXPECT_EQ(CanvasBackColour, qRgb(239, 250, 255));
}

TEST(PaintLayers, CompositeHoldsAllLayersAndLeavesThemWithoutRegions) {
    std::array<Bitmap, 3> l = {Filled(3, 2, Grey), Filled(3, 2, White), Filled(3, 2, White)};
    Bitmap composite;
    ComposeLayers(composite, l);  // white upper layers: the background itself
    EXPECT_EQ(composite.image(), l[0].image());
    l[1].setPixel(0, 0, NearWhite);
    l[1].setPixel(1, 1, Red);
    l[2].setPixel(1, 1, Blue);
    l[2].setPixel(2, 0, Green);
    // The same composite is filled a second time, so the result must replace the earlier content.
    ComposeLayers(composite, l);
    EXPECT_EQ(composite.pixel(0, 0), NearWhite);
    EXPECT_EQ(composite.pixel(1, 1), Blue);
    EXPECT_EQ(composite.pixel(2, 0), Green);
    EXPECT_EQ(composite.pixel(0, 1), Grey);
    EXPECT_EQ(composite.bits(), 24);
    EXPECT_FALSE(l[1].hasRgn());
    EXPECT_FALSE(l[2].hasRgn());
    EXPECT_FALSE(composite.hasRgn());
}

// The composite of three fixture layers against the one a short Pillow
// script computes from the same files.
TEST(PaintLayers, CompositeMatchesAnIndependentFlattening) {
    const QString dir = testing_support::SourceFile(QStringLiteral("paint/canvas/tests/fixtures"));
    // The order matters twice: it gives the layer index and the order of the script's arguments,
    // with the output path last.
    const QStringList names = {QStringLiteral("layer_background.bmp"), QStringLiteral("layer_building.bmp"),
                               QStringLiteral("layer_foreground.bmp")};
    std::array<Bitmap, 3> l;
    QStringList args = {dir + QStringLiteral("/compose_layers.py")};
    for (int i = 0; i < 3; ++i) {
        QImage img;
        ASSERT_TRUE(platform::imaging::Load24(dir + u'/' + names[i], img)) << names[i].toStdString();
        l[size_t(i)].setImage(img, 24);
        args << dir + u'/' + names[i];
    }
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("composite.bmp"));
    args << out;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    // The wait also fails if the interpreter cannot be started, and the exit code means something
    // only after it succeeds.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QImage expected;
    ASSERT_TRUE(platform::imaging::Load24(out, expected));

    Bitmap composite;
    ComposeLayers(composite, l);
    ASSERT_EQ(composite.size(), expected.size());
    int covered = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            // Alpha is forced to opaque on the expected side, so only the colours are compared.
            EXPECT_EQ(composite.pixel(x, y), expected.pixel(x, y) | 0xFF000000u) << x << "," << y;
            if (composite.pixel(x, y) != l[0].pixel(x, y)) ++covered;
        }
    EXPECT_GE(covered, 8);  // the fixture does lay something over the background
}

TEST(PaintLayers, ScrollBarsFitTheView) {
    // The page step is the client length less 20, and the small step a tenth of that: 500 gives
    // 480 and 48. The maximum is the absolute difference between display and page, so 300 against
    // 480 gives 180. The value is the negated origin held within 0 and the maximum: -600 becomes
    // 520, and 30 becomes 0.
    struct Case {
        int display, client, dst;
        ScrollFit fit;
    } cases[] = {
        {300, 500, 0, {180, 480, 48, 0}},   // smaller than the client: the shortfall
        {200, 400, 0, {180, 380, 38, 0}},
        {1000, 500, 0, {520, 480, 48, 0}},
        {800, 400, 0, {420, 380, 38, 0}},
        {1000, 500, -600, {520, 480, 48, 520}},  // origin clamped into the range
        {1000, 500, -100, {520, 480, 48, 100}},
        {1000, 500, 30, {520, 480, 48, 0}},
        {480, 500, 0, {0, 480, 48, 0}},
    };
    for (const Case& c : cases) {
        const ScrollFit f = FitScrollBar(c.display, c.client, c.dst);
        EXPECT_EQ(f.maximum, c.fit.maximum) << c.display << " in " << c.client;
        EXPECT_EQ(f.largeChange, c.fit.largeChange);
        EXPECT_EQ(f.smallChange, c.fit.smallChange);
        EXPECT_EQ(f.value, c.fit.value);
    }
    // The smaller of the two ratios wins: 500/1000 is 50 % and 400/500 is 80 %, so 50. Small
    // pictures are enlarged, and an empty size gives 0.
    EXPECT_DOUBLE_EQ(FitZoom(QSize(1000, 500), QSize(500, 400)), 50.0);
    EXPECT_DOUBLE_EQ(FitZoom(QSize(100, 200), QSize(500, 400)), 200.0);
    EXPECT_EQ(FitZoom(QSize(), QSize(500, 400)), 0.0);
}
