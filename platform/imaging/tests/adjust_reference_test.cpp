// Every colour adjustment and effect against a plain reference loop: the
// formula worked on a copy of the picture pixel by pixel, the result stored
// through setPixel inside the region. The adjustments work in place on the
// bitmap's rows; the bytes must be the same at every depth, with and without
// a region.
#include <gtest/gtest.h>

#include "platform/imaging/adjust.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>

using namespace platform::imaging;

namespace {

int Clamp(double v) { return std::clamp(int(std::lround(v)), 0, 255); }
// The weights add up to 1000 and the 500 rounds to nearest, so white gives 255500 / 1000 = 255 in
// whole numbers.
int Grey(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000; }
// Coordinates outside the picture repeat the nearest edge pixel, so a 3 by 3 window always has
// nine samples. At the top left corner that pixel counts four times.
QRgb At(const QImage& img, int x, int y) {
    return img.pixel(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1)) | 0xFF000000u;
}

// The sample: a colour gradient with flat shapes on it (spans of one colour,
// edges between them).
QImage Sample() {
    // Neither side is a multiple of 7, so the mosaic case also meets partial blocks. The red ramp
    // reaches 255 at x = 66 and the green one at y = 44.
    QImage img(67, 45, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 255 / 66, y * 255 / 44, (x * y) % 256));
    QPainter p(&img);
    p.fillRect(5, 5, 20, 12, QColor(200, 40, 40));
    // This grey is the colour that the third region setting cuts out. The square covers x 30 to
    // 54, and the region rectangle ends at x = 52, so the region's edge runs through it.
    p.fillRect(30, 20, 25, 20, QColor(128, 128, 128));
    p.fillRect(10, 28, 8, 8, Qt::white);
    p.fillRect(50, 2, 10, 10, Qt::black);
    return img;
}

// The reference store: the pixels of `out` where the region holds them.
void Store(Bitmap& b, const std::function<QRgb(int, int)>& out) {
    // The bitmap changes while this loop runs, so `out` must read from a separate copy. A formula
    // that looks at neighbours would otherwise mix old and new pixels.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!b.hasRgn() || b.region().contains(x, y)) b.setPixel(x, y, out(x, y));
}

// The reference of a per-pixel formula: every pixel of a copy, row by row.
void PerPixel(Bitmap& b, const std::function<QRgb(QRgb)>& f) {
    // The formula runs on every pixel of the copy, also those outside the region, and only Store
    // applies the region. A formula with state, like the noise, therefore advances once per pixel
    // in row order whatever the region is.
    QImage copy = b.image().copy();
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x) copy.setPixel(x, y, f(copy.pixel(x, y) | 0xFF000000u));
    Store(b, [&](int x, int y) { return copy.pixel(x, y); });
}

void PerChannel(Bitmap& b, const std::function<int(int)>& f) {
    PerPixel(b, [&](QRgb c) { return qRgb(f(qRed(c)), f(qGreen(c)), f(qBlue(c))); });
}

bool Inside(const Bitmap& b, int x, int y) { return !b.hasRgn() || b.region().contains(x, y); }

// Both functions receive bitmaps with equal pixels and an equal region, and must leave equal
// results. They run after Cases has returned, so what they take from it has to be captured by
// value.
struct Case {
    const char* name;
    std::function<void(Bitmap&)> ours, reference;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"invert", [](Bitmap& b) { Invert(b); }, [](Bitmap& b) { PerChannel(b, [](int v) { return 255 - v; }); }});
    // One change of each sign, in thousandths: the factors are 0.4 and 1.35. At 350 an intensity
    // of 200 gives 270, which is held at 255.
    for (int change : {-600, 350}) {
        cases.push_back({"intensity", [=](Bitmap& b) { Intensity(b, change); },
                         [=](Bitmap& b) { PerChannel(b, [&](int v) { return Clamp(v * (1000.0 + change) / 1000.0); }); }});
        // Values move away from or towards 128, which itself stays put. With -600, 228 becomes 128
        // + 100 * 0.4 = 168; with 350, 28 becomes -7 and is held at 0.
        cases.push_back({"contrast", [=](Bitmap& b) { Contrast(b, change); }, [=](Bitmap& b) {
                             PerChannel(b, [&](int v) { return Clamp(128.0 + (v - 128.0) * (1000.0 + change) / 1000.0); });
                         }});
        cases.push_back({"saturation", [=](Bitmap& b) { Saturation(b, change); }, [=](Bitmap& b) {
                             PerPixel(b, [&](QRgb c) {
                                 // Each channel's distance from the pixel's grey is scaled. For
                                 // (200, 40, 40) the grey is 88, and -600 gives (133, 69, 69).
                                 const double g = Grey(c), k = (1000.0 + change) / 1000.0;
                                 return qRgb(Clamp(g + (qRed(c) - g) * k), Clamp(g + (qGreen(c) - g) * k),
                                             Clamp(g + (qBlue(c) - g) * k));
                             });
                         }});
        cases.push_back({"sharpen", [=](Bitmap& b) { Sharpen(b, change); }, [=](Bitmap& b) {
                             // The neighbours must be the pixels from before the effect, so the
                             // window reads a copy while Store writes the bitmap.
                             const QImage img = b.image().copy();
                             const double k = change / 1000.0;
                             Store(b, [&](int x, int y) {
                                 int sum[3] = {0, 0, 0};
                                 for (int dy = -1; dy <= 1; ++dy)
                                     for (int dx = -1; dx <= 1; ++dx) {
                                         const QRgb c = At(img, x + dx, y + dy);
                                         sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
                                     }
                                 const QRgb c = At(img, x, y);
                                 const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
                                 int o[3];
                                 // Adds twice k times the distance from the window's mean. A value
                                 // of 100 over a mean of 90 becomes 107 at 350 and 88 at -600,
                                 // where the factor of -1.2 carries it past the mean.
                                 for (int i = 0; i < 3; ++i) o[i] = Clamp(v[i] + (v[i] - sum[i] / 9.0) * k * 2.0);
                                 return qRgb(o[0], o[1], o[2]);
                             });
                         }});
    }
    cases.push_back({"hue", [](Bitmap& b) { Hue(b, -100); }, [](Bitmap& b) {
                         PerPixel(b, [](QRgb c) {
                             QColor q = QColor::fromRgb(c).toHsv();
                             // Qt reports hue -1 for a colour without hue, and such greys stay as
                             // they are. Turning the -1 would make a real hue out of it.
                             if (q.hsvHue() < 0) return c;
                             // The remainder of a negative number is negative in C++, hence the
                             // added 360: hue 30 gives -70 and then 290.
                             const int h = ((q.hsvHue() - 100) % 360 + 360) % 360;
                             return QColor::fromHsv(h, q.hsvSaturation(), q.value()).rgb();
                         });
                     }});
    cases.push_back({"gamma", [](Bitmap& b) { GammaCorrect(b, 170); },
                     [](Bitmap& b) { PerChannel(b, [](int v) { return Clamp(255.0 * std::pow(v / 255.0, 100.0 / 170)); }); }});
    cases.push_back({"stretch", [](Bitmap& b) { StretchIntensity(b); }, [](Bitmap& b) {
                         // One pair of limits serves all three channels, and only pixels inside
                         // the region count towards it.
                         int lo = 255, hi = 0;
                         for (int y = 0; y < b.height(); ++y)
                             for (int x = 0; x < b.width(); ++x)
                                 if (Inside(b, x, y)) {
                                     const QRgb c = b.pixel(x, y);
                                     lo = std::min({lo, qRed(c), qGreen(c), qBlue(c)});
                                     hi = std::max({hi, qRed(c), qGreen(c), qBlue(c)});
                                 }
                         // A picture of a single level is left alone, which also avoids dividing
                         // by zero. With limits 50 and 200, 125 maps to 127.5 and is stored as
                         // 128.
                         if (hi > lo) PerChannel(b, [&](int v) { return Clamp((v - lo) * 255.0 / (hi - lo)); });
                     }});
    cases.push_back({"equalize", [](Bitmap& b) { HistoEqualize(b); }, [](Bitmap& b) {
                         std::array<std::array<long, 256>, 3> hist{};
                         long n = 0;
                         for (int y = 0; y < b.height(); ++y)
                             for (int x = 0; x < b.width(); ++x)
                                 if (Inside(b, x, y)) {
                                     const QRgb c = b.pixel(x, y);
                                     ++hist[0][size_t(qRed(c))], ++hist[1][size_t(qGreen(c))], ++hist[2][size_t(qBlue(c))];
                                     ++n;
                                 }
                         std::array<std::array<int, 256>, 3> lut{};
                         for (size_t ch = 0; ch < 3; ++ch) {
                             long cdf = 0, cdfMin = 0;
                             for (int i = 0; i < 256; ++i)
                                 if (hist[ch][size_t(i)]) {
                                     // The count of the lowest level that occurs; subtracting it
                                     // below sends that level to 0.
                                     cdfMin = hist[ch][size_t(i)];
                                     break;
                                 }
                             for (int i = 0; i < 256; ++i) {
                                 cdf += hist[ch][size_t(i)];
                                 // When all counted pixels share one level the divisor would be 0,
                                 // so the table keeps values as they are. For levels 10, 10, 20
                                 // and 30 the count is n = 4 and cdfMin = 2, so 10 maps to 0, 20
                                 // to 128 and 30 to 255.
                                 lut[ch][size_t(i)] = n == cdfMin ? i : Clamp(double(cdf - cdfMin) * 255.0 / double(n - cdfMin));
                             }
                         }
                         PerPixel(b, [&](QRgb c) {
                             return qRgb(lut[0][size_t(qRed(c))], lut[1][size_t(qGreen(c))], lut[2][size_t(qBlue(c))]);
                         });
                     }});
    cases.push_back({"mosaic", [](Bitmap& b) { Mosaic(b, 7); }, [](Bitmap& b) {
                         const QImage img = b.image().copy();
                         QImage out = img.copy();
                         for (int by = 0; by < img.height(); by += 7)
                             for (int bx = 0; bx < img.width(); bx += 7) {
                                 // Blocks at the right and bottom are cut to the picture: the last
                                 // column starts at x = 63 and is four pixels wide.
                                 const int ex = std::min(bx + 7, img.width()), ey = std::min(by + 7, img.height());
                                 long r = 0, g = 0, bl = 0, n = 0;
                                 for (int y = by; y < ey; ++y)
                                     for (int x = bx; x < ex; ++x)
                                         if (Inside(b, x, y)) {
                                             const QRgb c = At(img, x, y);
                                             r += qRed(c), g += qGreen(c), bl += qBlue(c), ++n;
                                         }
                                 // A block with no pixel in the region has no mean and would
                                 // divide by zero. Its pixels in `out` keep their old colour.
                                 if (n == 0) continue;
                                 // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives
                                 // 3.
                                 const QRgb mean = qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n));
                                 for (int y = by; y < ey; ++y)
                                     for (int x = bx; x < ex; ++x) out.setPixel(x, y, mean);
                             }
                         Store(b, [&](int x, int y) { return out.pixel(x, y); });
                     }});
    // Channel 0 adds the same amount to all three colours of a pixel, 2 changes green alone.
    for (int channel : {0, 2})
        cases.push_back({"noise", [=](Bitmap& b) { AddNoise(b, 300, channel, 99); }, [=](Bitmap& b) {
                             // The same seed gives the same sequence, so the results agree only if
                             // both sides draw equally often and in the same pixel order.
                             std::mt19937 gen(99);
                             // Whole-number division gives 76, so the noise runs from -76 to 76.
                             const int span = 300 * 255 / 1000;
                             std::uniform_int_distribution<int> d(-span, span);
                             PerPixel(b, [&](QRgb c) {
                                 // Drawn once per pixel, also outside the region. Skipping those
                                 // pixels would shift the noise of all that follow.
                                 const int n = d(gen);
                                 int r = qRed(c), g = qGreen(c), bl = qBlue(c);
                                 if (channel == 0 || channel == 1) r = std::clamp(r + n, 0, 255);
                                 if (channel == 0 || channel == 2) g = std::clamp(g + n, 0, 255);
                                 if (channel == 0 || channel == 3) bl = std::clamp(bl + n, 0, 255);
                                 return qRgb(r, g, bl);
                             });
                         }});
    cases.push_back({"emboss", [](Bitmap& b) { Emboss(b, 135, 250); }, [](Bitmap& b) {
                         const QImage img = b.image().copy();
                         const int dx = -1, dy = -1;  // 135 degrees: light from the upper left
                         Store(b, [&](int x, int y) {
                             // The upper left neighbour minus the lower right one, so flat areas
                             // give 0 and end as 128.
                             const int diff = Grey(At(img, x + dx, y + dy)) - Grey(At(img, x - dx, y - dy));
                             // The 250 is a percentage: a difference of 20 gives 178, and -60
                             // gives -22, held at 0.
                             const int g = Clamp(128.0 + diff * 250 / 100.0);
                             return qRgb(g, g, g);
                         });
                     }});
    cases.push_back({"edges", [](Bitmap& b) { EdgeDetect(b); }, [](Bitmap& b) {
                         const QImage img = b.image().copy();
                         Store(b, [&](int x, int y) {
                             int s[3] = {0, 0, 0};
                             for (int dy = -1; dy <= 1; ++dy)
                                 for (int dx = -1; dx <= 1; ++dx) {
                                     const QRgb c = At(img, x + dx, y + dy);
                                     // The nine weights add up to 0, so flat areas turn black, and
                                     // negative sums are held at 0.
                                     const int w = dx == 0 && dy == 0 ? 8 : -1;
                                     s[0] += w * qRed(c), s[1] += w * qGreen(c), s[2] += w * qBlue(c);
                                 }
                             return qRgb(Clamp(s[0]), Clamp(s[1]), Clamp(s[2]));
                         });
                     }});
    return cases;
}

}  // namespace

TEST(ImagingAdjustReference, EveryAdjustmentMatchesThePlainLoopAtEveryDepthWithAndWithoutARegion) {
    const QImage sample = Sample();
    for (const Case& c : Cases())
        for (int bits : {24, 16, 8, 4, 1})
            for (int region = 0; region < 3; ++region) {
                SCOPED_TRACE(std::string(c.name) + " bits " + std::to_string(bits) + " region " + std::to_string(region));
                Bitmap ours;
                ours.setImage(sample, bits);
                // A rectangle; a rectangle with the grey square's colour cut out.
                if (region >= 1) ours.setRgnRect(QRect(3, 4, 50, 36));
                // Cuts from the rectangle set just before, so the order matters. The grey goes
                // through storable because a low depth may not hold exactly 128.
                if (region == 2) ours.setRgnColor(ours.storable(qRgb(128, 128, 128)), rgn::Remove);
                // Copied after the region is set and before either side runs, so both start from
                // the same state.
                Bitmap reference = ours;
                c.ours(ours);
                c.reference(reference);
                // A difference here ends the whole test, so later cases, depths and regions are
                // not run.
                ASSERT_EQ(ours.image(), reference.image());
                // Both kept the region.
                EXPECT_EQ(ours.rgnMask(), reference.rgnMask());
                // The case does something (the sample already spans 0 .. 255,
                // so the stretch leaves it).
                if (bits == 24 && region == 0 && std::string(c.name) != "stretch") EXPECT_NE(ours.image(), sample);
            }
}

TEST(ImagingAdjustReference, ColourCountIsTheSizeOfTheSetOfPixels) {
    for (int bits : {24, 8, 4}) {
        Bitmap b;
        b.setImage(Sample(), bits);
        std::set<QRgb> seen;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) seen.insert(b.pixel(x, y));
        // A wrong count names its depth and the remaining depths are still checked.
        EXPECT_EQ(GetColorCount(b), int(seen.size())) << bits;
    }
}
