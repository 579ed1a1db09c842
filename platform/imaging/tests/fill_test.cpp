#include <gtest/gtest.h>

#include "platform/imaging/fill.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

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

// The fill works out a row once where the colour does not change down the
// picture (and a colour once per row where it does not change across): the
// same bytes as working out every pixel on its own, on odd sizes and with
// colours whose steps round both ways.
TEST(ImagingFill, RowsWorkedOutOnceGiveTheSameBytesAsEveryPixel) {
    const auto mix = [](QRgb a, QRgb b, double t) {
        t = std::clamp(t, 0.0, 1.0);
        auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
        return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
    };
    // The position of each pixel centre, per style, written out plainly.
    const auto position = [](int style, double u, double v) {
        switch (style) {
        case 1002: return v;
        case 1004: return 1.0 - u;
        case 1006: return 1.0 - v;
        case 5004: return std::fabs(v - 0.5) / 0.5;
        case 5006: return std::fabs(u - 0.5) / 0.5;
        default: return u;
        }
    };
    const QRgb from = qRgb(13, 200, 77), to = qRgb(250, 3, 129);
    for (int style : {1000, 1002, 1004, 1006, 5004, 5006, 7}) {
        for (QSize size : {QSize(1, 1), QSize(7, 3), QSize(101, 37)}) {
            QImage expected(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    expected.setPixel(x, y, mix(from, to, position(style, (x + 0.5) / size.width(),
                                                                   (y + 0.5) / size.height())));
            EXPECT_EQ(GradientFill(size, from, to, style), expected) << style << " " << size.width();
        }
    }
}

// The centre-symmetric styles work out one quarter and mirror it: the same
// bytes as every pixel worked out on its own, on odd and even sizes (where a
// pixel's distance from the middle and its mirror's differ in the last bits)
// and with colours whose steps round both ways.
TEST(ImagingFill, MirroredQuartersGiveTheSameBytesAsEveryPixel) {
    const std::pair<QRgb, QRgb> colours[] = {{Black, White}, {qRgb(13, 200, 77), qRgb(250, 3, 129)}, {qRgb(20, 90, 200), qRgb(250, 240, 180)}};
    std::vector<QSize> sizes = {QSize(1, 1), QSize(2, 1), QSize(1, 5), QSize(1000, 7), QSize(3, 707)};
    for (int w = 2; w <= 64; w += 3)
        for (int h : {w, w + 1, 2 * w + 3}) sizes.push_back(QSize(w, h));
    for (int style : {3000, 4000, 5000, 5002})
        for (const auto& [from, to] : colours)
            for (const QSize& size : sizes)
                ASSERT_EQ(GradientFill(size, from, to, style), GradientFill(size, from, to, style, true))
                    << style << " " << size.width() << "x" << size.height() << " " << std::hex << from << " " << to;
}
