#include <gtest/gtest.h>

#include "base/run_error.h"
#include "platform/imaging/adjust.h"

#include <functional>
#include <initializer_list>

using namespace platform::imaging;

namespace {
constexpr QRgb Red = 0xFFFF0000, Black = 0xFF000000, White = 0xFFFFFFFF;

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RunError& e) {
        return e.number();
    }
    return 0;
}

// A w x h 24-bit picture from its pixels, row by row.
Bitmap Pic(int w, int h, std::initializer_list<QRgb> px) {
    Bitmap b;
    b.create(w, h, 24);
    int i = 0;
    for (QRgb c : px) b.setPixel(i % w, i / w, c), ++i;
    return b;
}
QRgb G(int v) { return qRgb(v, v, v); }
}  // namespace

TEST(ImagingAdjust, PointOperationsOnHandComputedPictures) {
    Bitmap b = Pic(2, 2, {Black, White, qRgb(10, 20, 30), qRgb(200, 100, 0)});
    Invert(b);
    EXPECT_EQ(b.pixel(0, 0), White);
    EXPECT_EQ(b.pixel(1, 0), Black);
    EXPECT_EQ(b.pixel(0, 1), qRgb(245, 235, 225));
    EXPECT_EQ(b.pixel(1, 1), qRgb(55, 155, 255));

    Bitmap g = Pic(2, 2, {G(0), G(64), G(128), G(255)});
    const QImage before = g.image().copy();
    GammaCorrect(g, 100);  // gamma 1.0
    EXPECT_EQ(g.image(), before);
    GammaCorrect(g, 200);  // brightens the middle, keeps the ends
    EXPECT_EQ(g.pixel(0, 0), G(0));
    EXPECT_EQ(g.pixel(1, 1), G(255));
    EXPECT_EQ(g.pixel(0, 1), G(181));  // 255 * (128/255)^0.5

    Bitmap i = Pic(2, 1, {G(100), G(200)});
    Intensity(i, 200);  // +20 %
    EXPECT_EQ(i.pixel(0, 0), G(120));
    EXPECT_EQ(i.pixel(1, 0), G(240));
    Intensity(i, 0);
    EXPECT_EQ(i.pixel(0, 0), G(120));

    Bitmap c = Pic(2, 1, {G(28), G(228)});
    Contrast(c, -500);  // halves the distance from the middle grey
    EXPECT_EQ(c.pixel(0, 0), G(78));
    EXPECT_EQ(c.pixel(1, 0), G(178));

    Bitmap h = Pic(1, 1, {Red});
    Hue(h, 180);
    EXPECT_EQ(h.pixel(0, 0), qRgb(0, 255, 255));

    Bitmap s = Pic(1, 1, {qRgb(200, 100, 100)});
    Saturation(s, -1000);  // all grey
    EXPECT_EQ(qRed(s.pixel(0, 0)), qGreen(s.pixel(0, 0)));
    EXPECT_EQ(qGreen(s.pixel(0, 0)), qBlue(s.pixel(0, 0)));
}

TEST(ImagingAdjust, EqualiseAndStretch) {
    Bitmap e = Pic(2, 2, {G(90), G(90), G(140), G(140)});
    HistoEqualize(e);
    EXPECT_EQ(e.pixel(0, 0), G(0));
    EXPECT_EQ(e.pixel(1, 1), G(255));

    Bitmap s = Pic(2, 2, {G(50), G(75), G(100), G(100)});
    StretchIntensity(s);
    EXPECT_EQ(s.pixel(0, 0), G(0));
    EXPECT_EQ(s.pixel(1, 0), G(128));  // 25 * 255 / 50 rounded
    EXPECT_EQ(s.pixel(0, 1), G(255));
}

TEST(ImagingAdjust, ColourResolutionAndCount) {
    Bitmap b = Pic(2, 2, {Red, Red, White, qRgb(3, 200, 7)});
    EXPECT_EQ(GetColorCount(b), 3);
    b.setRgnRect(QRect(0, 0, 1, 1));
    ColorRes(b, 1, 0, 0);
    EXPECT_EQ(b.bits(), 1);
    EXPECT_TRUE(b.hasRgn());  // the selection survives the conversion
    EXPECT_EQ(GetColorCount(b), 2);
    for (int bits : {4, 8, 16, 24}) {
        Bitmap c = Pic(2, 1, {Red, qRgb(12, 34, 56)});
        ColorRes(c, bits, 1, 0);
        EXPECT_EQ(c.bits(), bits);
        EXPECT_EQ(c.pixel(0, 0), StorableColour(Red, bits));
    }
    Bitmap two = Pic(2, 2, {Red, White, White, Red});
    EXPECT_EQ(GetColorCount(two), 2);
    EXPECT_EQ(ErrorOf([&] { ColorRes(two, 12, 0, 0); }), err::BadBits);
    EXPECT_EQ(two.bits(), 24);
}

TEST(ImagingAdjust, EffectsAndTheirMask) {
    // Mosaic 2 x 2 blocks of a 4 x 4 picture: each block its mean.
    Bitmap m;
    m.create(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) m.setPixel(x, y, G(x * 40 + y * 10));
    Bitmap masked = m;
    Mosaic(m, 2);
    EXPECT_EQ(m.pixel(0, 0), G(25));  // (0 + 40 + 10 + 50) / 4
    EXPECT_EQ(m.pixel(1, 1), G(25));
    EXPECT_EQ(m.pixel(3, 3), G(125));
    // m shared its pixels with `masked` (written into new ones, `masked`
    // keeps its own); a picture of its own is written in place: the same.
    EXPECT_EQ(masked.pixel(1, 1), G(50));
    Bitmap alone;
    alone.setImage(masked.image().copy(), 24);
    ASSERT_FALSE(alone.pixelsShared());
    Mosaic(alone, 2);
    EXPECT_EQ(alone.image(), m.image());
    // Inside a region only.
    masked.setRgnRect(QRect(0, 0, 2, 1));
    Mosaic(masked, 2);
    EXPECT_EQ(masked.pixel(0, 0), G(20));  // the mean of the two pixels inside
    EXPECT_EQ(masked.pixel(1, 0), G(20));
    EXPECT_EQ(masked.pixel(0, 1), G(10));

    Bitmap flat = Pic(2, 2, {Red, Red, Red, Red});
    Emboss(flat, 45, 500);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flat.pixel(i % 2, i / 2), G(128));

    Bitmap edge = Pic(2, 2, {G(90), G(90), G(90), G(90)});
    EdgeDetect(edge);
    EXPECT_EQ(edge.pixel(0, 0), Black);  // a flat picture has no edge

    Bitmap a = Pic(1, 1, {qRgb(200, 10, 0)}), add = Pic(1, 1, {qRgb(100, 10, 0)});
    CombineAdd(a, add);
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 20, 0));

    Bitmap sh = Pic(3, 1, {G(100), G(100), G(100)});
    Sharpen(sh, 1000);
    EXPECT_EQ(sh.pixel(1, 0), G(100));  // nothing to sharpen on a flat row

    // Seeded noise repeats; range 0 changes nothing.
    Bitmap n1 = Pic(2, 2, {G(100), G(100), G(100), G(100)}), n2 = n1, n0 = n1;
    AddNoise(n1, 500, 0, 7);
    AddNoise(n2, 500, 0, 7);
    AddNoise(n0, 0, 0, 7);
    EXPECT_EQ(n1.image(), n2.image());
    EXPECT_NE(n1.image(), n0.image());
    EXPECT_EQ(n0.pixel(0, 0), G(100));

    EXPECT_EQ(ErrorOf([&] { Intensity(n0, 1001); }), err::BadParameter);
    EXPECT_EQ(ErrorOf([&] { Emboss(n0, 360, 1); }), err::BadParameter);
    Bitmap none;
    EXPECT_EQ(ErrorOf([&] { Invert(none); }), err::BadParameter);
}
