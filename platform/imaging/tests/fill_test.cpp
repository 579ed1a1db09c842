#include <gtest/gtest.h>

#include "platform/imaging/fill.h"

#include <algorithm>
#include <set>

using namespace platform::imaging;

namespace {
constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;
int Grey(const QImage& img, int x, int y) { return qRed(img.pixel(x, y)); }
}  // namespace

// Where the first colour (dark) and the second (light) lie for each style.
TEST(ImagingFill, EveryStyleHasItsOwnLook) {
    struct Case {
        int style;
        QPoint darkest, lightest;
    };
    const Case cases[] = {
        {1000, {0, 50}, {99, 50}},  {1002, {50, 0}, {50, 99}}, {1004, {99, 50}, {0, 50}},
        {1006, {50, 99}, {50, 0}},  {1008, {0, 0}, {99, 99}},  {1010, {99, 99}, {0, 0}},
        {1012, {99, 0}, {0, 99}},   {1014, {0, 99}, {99, 0}},  {2000, {0, 0}, {99, 99}},
        {2001, {99, 0}, {0, 99}},   {2002, {99, 99}, {0, 0}},  {2003, {0, 99}, {99, 0}},
        {3000, {50, 50}, {0, 0}},   {4000, {50, 50}, {0, 0}},  {5000, {50, 50}, {0, 50}},
        {5002, {50, 50}, {0, 0}},   {5004, {0, 50}, {50, 0}},  {5006, {50, 0}, {0, 50}},
    };
    std::set<QByteArray> looks;
    for (const Case& c : cases) {
        const QImage g = GradientFill(QSize(100, 100), Black, White, c.style);
        ASSERT_EQ(g.size(), QSize(100, 100));
        EXPECT_LT(Grey(g, c.darkest.x(), c.darkest.y()), 20) << c.style;
        EXPECT_GT(Grey(g, c.lightest.x(), c.lightest.y()), 200) << c.style;
        looks.insert(QByteArray(reinterpret_cast<const char*>(g.constBits()), int(g.sizeInBytes())));
    }
    EXPECT_EQ(looks.size(), 18u);
    for (int s : GradientStyles) EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [s](const Case& c) { return c.style == s; }));
    // An unknown number draws as 1000.
    EXPECT_EQ(GradientFill(QSize(9, 3), Black, White, 7), GradientFill(QSize(9, 3), Black, White, 1000));
}

TEST(ImagingFill, PatternTilesAndTranslucencyHalves) {
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, Black);
    tile.setPixel(1, 0, White);
    const QImage p = PatternFill(QSize(5, 2), tile);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(p.pixel(x, 1), x % 2 ? White : Black);
    EXPECT_EQ(Translucent(qRgb(255, 0, 0), White), qRgb(255, 127, 127));
    EXPECT_EQ(Translucent(qRgb(255, 0, 0), Black), qRgb(127, 0, 0));
}
