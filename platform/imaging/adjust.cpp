/*
 * Works out colour adjustments and effects on a Bitmap. Formulas that depend on one pixel go
 * through PerPixel, or through PerChannel when a channel depends on itself alone. Filters that
 * look at neighbours read the old picture, fill a separate QImage and hand it to Store.
 * HistoEqualize and StretchIntensity first make a counting pass with ForCounted, then map the
 * pixels. Mosaic works block by block, and ColorRes replaces the picture altogether. Arguments are
 * checked before the first pixel is written, so a bad one leaves the picture as it was.
 */
#include "platform/imaging/adjust.h"

#include "base/run_error.h"

#include <QtGui/QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace platform::imaging {
namespace {

// Rounds before it limits, with halves going away from zero: 127.5 gives 128, 255.4 gives 255 and
// -3.2 gives 0.
int Clamp(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

void Need(const Bitmap& b) {
    if (b.isNull()) base::Raise(err::BadParameter);
}
void Range(int v, int lo, int hi) {
    if (v < lo || v > hi) base::Raise(err::BadParameter);
}

// Writes the new picture's pixels into b inside its region (or everywhere).
void Store(Bitmap& b, QImage& result) { b.storeImage(std::move(result)); }

template <class F>
void PerPixel(Bitmap& b, F f) {
    Need(b);
    b.mapPixels(f);
}

// f on a colour, remembering the last colour asked: pictures run in spans
// of one colour, and the slow formulas (hue) are asked once a span.
template <class F>
auto Remembered(F f) {
    return [f, last = QRgb(0), result = QRgb(0), any = false](QRgb c) mutable {
        // any covers the first call: last starts at 0, so a first colour of 0 would otherwise
        // return the initial 0 without f being asked. f must depend on the colour alone, so the
        // random formula of AddNoise cannot be wrapped in this.
        if (!any || c != last) last = c, result = f(c), any = true;
        return result;
    };
}

// Asks f once for each of the 256 channel values and then looks the answers up, so a slow f costs
// the same for a large picture as for a small one. f has to return 0 .. 255, because qRgb keeps
// just the low 8 bits.
template <class F>
void PerChannel(Bitmap& b, F f) {
    std::array<int, 256> lut;
    for (int i = 0; i < 256; ++i) lut[size_t(i)] = f(i);
    PerPixel(b, [&](QRgb c) { return qRgb(lut[size_t(qRed(c))], lut[size_t(qGreen(c))], lut[size_t(qBlue(c))]); });
}

// The pixel at (x, y) with the edges repeated.
QRgb At(const QImage& img, int x, int y) {
    x = std::clamp(x, 0, img.width() - 1);
    y = std::clamp(y, 0, img.height() - 1);
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// out's pixel (x, y) = f(rows, x - 1, x, x + 1) over the picture, rows being
// the rows y - 1, y, y + 1: the edge rows and columns repeat.
template <class F>
void ForNeighbours(const QImage& img, QImage& out, F f) {
    // out must be a separate picture of img's size: row y - 1 is read after out's row y - 1 was
    // written, so working in place would mix new values into the sums.
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* rows[3];
        // In the top row the pointers are rows 0, 0 and 1; in a picture one pixel high all three
        // are row 0.
        for (int dy = -1; dy <= 1; ++dy)
            rows[dy + 1] = reinterpret_cast<const QRgb*>(img.constScanLine(std::clamp(y + dy, 0, h - 1)));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) o[x] = f(rows, std::max(x - 1, 0), x, std::min(x + 1, w - 1));
    }
}

// f on every pixel the adjustment counts: those of the region, or all.
template <class F>
void ForCounted(const Bitmap& b, F f) {
    const QImage& img = b.image();
    const bool masked = b.hasRgn();
    const Region& region = b.region();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (!masked || region.contains(x, y)) f(row[x]);
    }
}

// The weights add up to 1000 and the 500 rounds, so white stays 255 and pure red gives (76245 +
// 500) / 1000 = 76.
int Grey(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000; }

}  // namespace

void Invert(Bitmap& b) {
    PerChannel(b, [](int v) { return 255 - v; });
}

void Intensity(Bitmap& b, int change) {
    Range(change, -1000, 1000);
    PerChannel(b, [&](int v) { return Clamp(v * (1000.0 + change) / 1000.0); });
}

// Moves values away from 128 or towards it: with 500, 100 goes to 86 and 200 to 236; with -1000
// everything becomes 128.
void Contrast(Bitmap& b, int change) {
    Range(change, -1000, 1000);
    PerChannel(b, [&](int v) { return Clamp(128.0 + (v - 128.0) * (1000.0 + change) / 1000.0); });
}

void Hue(Bitmap& b, int angle) {
    Range(angle, -360, 360);
    PerPixel(b, Remembered([&](QRgb c) {
        QColor q = QColor::fromRgb(c).toHsv();
        if (q.hsvHue() < 0) return c;  // grey has no hue
        // % keeps the sign of its left side, so 360 is added before the second %: hue 10 turned by
        // -30 gives -20, then 340.
        const int h = ((q.hsvHue() + angle) % 360 + 360) % 360;
        return QColor::fromHsv(h, q.hsvSaturation(), q.value()).rgb();
    }));
}

void Saturation(Bitmap& b, int change) {
    Range(change, -1000, 1000);
    PerPixel(b, Remembered([&](QRgb c) {
        // Each channel moved away from (or towards) the pixel's grey.
        const double g = Grey(c), k = (1000.0 + change) / 1000.0;
        return qRgb(Clamp(g + (qRed(c) - g) * k), Clamp(g + (qGreen(c) - g) * k), Clamp(g + (qBlue(c) - g) * k));
    }));
}

void GammaCorrect(Bitmap& b, int gamma) {
    if (gamma < 0) base::Raise(err::BadParameter);
    Need(b);
    // Need runs before this return, so a null bitmap raises even for 0. The return also keeps the
    // next line from dividing by zero.
    if (gamma == 0) return;
    const double inv = 100.0 / gamma;
    // A gamma above 100 lightens the middle values and leaves 0 and 255 alone: with 200 the
    // exponent is 0.5 and 64 goes to 128.
    PerChannel(b, [&](int v) { return Clamp(255.0 * std::pow(v / 255.0, inv)); });
}

void HistoEqualize(Bitmap& b) {
    Need(b);
    std::array<std::array<long, 256>, 3> hist{};
    long n = 0;
    ForCounted(b, [&](QRgb c) {
        ++hist[0][size_t(qRed(c))], ++hist[1][size_t(qGreen(c))], ++hist[2][size_t(qBlue(c))];
        ++n;
    });
    std::array<std::array<int, 256>, 3> lut{};
    for (size_t ch = 0; ch < 3; ++ch) {
        // cdfMin is the count of the lowest value in use, taken off so that this value lands on 0.
        // Four pixels of 10, 10, 20 and 30 have cdfMin 2 and n 4: 10 goes to 0, 20 to 1 * 255 / 2,
        // rounded to 128, and 30 to 255.
        long cdf = 0, cdfMin = 0;
        for (int i = 0; i < 256; ++i)
            if (hist[ch][size_t(i)]) {
                cdfMin = hist[ch][size_t(i)];
                break;
            }
        for (int i = 0; i < 256; ++i) {
            cdf += hist[ch][size_t(i)];
            // n equals cdfMin when the channel holds a single value; it is then left alone, which
            // avoids a division by zero.
            lut[ch][size_t(i)] = n == cdfMin ? i : Clamp(double(cdf - cdfMin) * 255.0 / double(n - cdfMin));
        }
    }
    PerPixel(b, [&](QRgb c) { return qRgb(lut[0][size_t(qRed(c))], lut[1][size_t(qGreen(c))], lut[2][size_t(qBlue(c))]); });
}

void StretchIntensity(Bitmap& b) {
    Need(b);
    int lo = 255, hi = 0;
    ForCounted(b, [&](QRgb c) {
        lo = std::min({lo, qRed(c), qGreen(c), qBlue(c)});
        hi = std::max({hi, qRed(c), qGreen(c), qBlue(c)});
    });
    // A single value has no range to stretch and would divide by zero below. With lo 50 and hi
    // 200, 100 goes to 50 * 255 / 150 = 85; all three channels share lo and hi and so are scaled
    // alike.
    if (hi <= lo) return;
    PerChannel(b, [&](int v) { return Clamp((v - lo) * 255.0 / (hi - lo)); });
}

void ColorRes(Bitmap& b, int bits, int palette, int dither) {
    (void)dither;
    Need(b);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) base::Raise(err::BadBits);
    if (palette != 0 && palette != 1) base::Raise(err::BadParameter);
    QImage img = b.image().copy();
    if (palette == 1 && bits <= 8) {
        // The most used colours, as many as the depth's palette holds.
        std::map<QRgb, long> use;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ++use[StorableColour(At(img, x, y), bits)];
        std::vector<std::pair<long, QRgb>> order;
        // Counts are negated so that the ascending sort puts the most used colour first; equal
        // counts fall back to the lower colour value, which keeps the outcome repeatable.
        for (auto [c, k] : use) order.push_back({-k, c});
        std::sort(order.begin(), order.end());
        const size_t keep = std::min(order.size(), size_t(1) << bits);
        std::vector<QRgb> pal;
        for (size_t i = 0; i < keep; ++i) pal.push_back(order[i].second);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // The distance is taken from the pixel's original colour, not its rounded one. On
                // a tie the strict < below keeps the more used colour.
                const QRgb c = row[x];
                QRgb best = pal.front();
                long bestD = 1L << 40;
                for (QRgb p : pal) {
                    const long dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
                    const long d = dr * dr + dg * dg + db * db;
                    if (d < bestD) bestD = d, best = p;
                }
                row[x] = best;
            }
        }
    }
    // setImage drops the region, so the mask is saved first and put back after. The palette
    // colours are storable already, so the rounding in setImage leaves them unchanged.
    const bool had = b.hasRgn();
    const std::vector<std::uint8_t> mask = b.rgnMask();
    b.setImage(img, bits);
    if (had) b.setRgnMask(mask);
}

int GetColorCount(const Bitmap& b) {
    Need(b);
    // One bit for each of the 2^24 opaque colours.
    std::vector<std::uint64_t> seen(size_t(1) << 18, 0);
    int count = 0;
    const QImage& img = b.image();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const std::uint32_t c = row[x] & 0xFFFFFFu;
            // The upper 18 bits of the colour choose the word and the lower 6 the bit in it:
            // 0x0000FF is 255, thus word 3, bit 63.
            std::uint64_t& word = seen[c >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (c & 63u);
            if (!(word & bit)) word |= bit, ++count;
        }
    }
    return count;
}

namespace {

// Mosaic of a 24-bit picture without a region whose pixels are shared (with
// the undo copy): rather than a copy of the old pixels overwritten, each band
// of `size` rows is summed block by block from the old pixels, row after
// row, and every new pixel is written once with its block's mean.
void MosaicIntoNew(Bitmap& b, int size) {
    const QImage& img = b.image();
    const int w = img.width(), h = img.height();
    QImage fresh(img.size(), QImage::Format_RGB32);
    if (fresh.isNull()) base::Raise(err::NoMemory);
    // Rounded up for a narrower last block: width 10 with size 4 gives 9 / 4 + 1 = 3 blocks, the
    // last 2 pixels wide.
    const size_t blocks = size_t((w - 1) / size + 1);
    std::vector<std::uint64_t> sum(3 * blocks);
    std::vector<QRgb> mean(blocks);
    for (int by = 0; by < h; by += size) {
        const int ey = std::min(by + size, h);
        std::fill(sum.begin(), sum.end(), 0);
        for (int y = by; y < ey; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            std::uint64_t* s = sum.data();
            for (int bx = 0; bx < w; bx += size, s += 3) {
                const int ex = std::min(bx + size, w);
                std::uint64_t r = 0, g = 0, bl = 0;
                for (int x = bx; x < ex; ++x) {
                    const QRgb c = row[x];
                    r += (c >> 16) & 0xFFu, g += (c >> 8) & 0xFFu, bl += c & 0xFFu;
                }
                s[0] += r, s[1] += g, s[2] += bl;
            }
        }
        const std::uint64_t rows = std::uint64_t(ey - by);
        for (size_t k = 0; k < blocks; ++k) {
            const int bx = int(k) * size;
            // Blocks at the right and bottom edges hold fewer pixels, so n comes from the clipped
            // sizes. Adding n / 2 rounds the mean: a sum of 7 over 4 pixels gives 9 / 4 = 2.
            const std::uint64_t n = rows * std::uint64_t(std::min(bx + size, w) - bx);
            const std::uint64_t* s = sum.data() + 3 * k;
            mean[k] = qRgb(int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n));
        }
        for (int y = by; y < ey; ++y) {
            QRgb* out = reinterpret_cast<QRgb*>(fresh.scanLine(y));
            for (size_t k = 0; k < blocks; ++k) {
                const int bx = int(k) * size;
                std::fill_n(out + bx, std::min(bx + size, w) - bx, mean[k]);
            }
        }
    }
    // The pixels are opaque already, as qRgb makes them, so true spares storeImage a pass over
    // them. img refers to b's own picture and must not be read as the old one after this.
    b.storeImage(std::move(fresh), true);
}

}  // namespace

void Mosaic(Bitmap& b, int size) {
    Need(b);
    if (size < 0) base::Raise(err::BadParameter);
    if (size <= 1) return;
    const bool masked = b.hasRgn();
    // At lower depths the means must be rounded and with a region they must be masked; storeRect
    // does both below, so those cases take the slower way.
    if (!masked && b.bits() == 24 && b.pixelsShared()) {
        MosaicIntoNew(b, size);
        return;
    }
    // Each block reads and writes only its own pixels, so the blocks are
    // worked out in place, one after the other. A block with no pixel of
    // the region is left as it is.
    const Region& region = b.region();
    const int w = b.width(), h = b.height();
    for (int by = 0; by < h; by += size)
        for (int bx = 0; bx < w; bx += size) {
            const int ex = std::min(bx + size, w), ey = std::min(by + size, h);
            long r = 0, g = 0, bl = 0, n = 0;
            // Within a region only its pixels count, so what lies outside
            // (white on a work surface) does not bleed into the blocks.
            for (int y = by; y < ey; ++y) {
                // Fetched again for each block: storeRect may detach the picture from a shared
                // copy, and a pointer kept from before would still show the old pixels.
                const QRgb* row = reinterpret_cast<const QRgb*>(b.image().constScanLine(y));
                if (!masked) {
                    for (int x = bx; x < ex; ++x) r += qRed(row[x]), g += qGreen(row[x]), bl += qBlue(row[x]);
                    n += ex - bx;
                    continue;
                }
                for (int x = bx; x < ex; ++x) {
                    if (!region.contains(x, y)) continue;
                    const QRgb c = row[x];
                    r += qRed(c), g += qGreen(c), bl += qBlue(c), ++n;
                }
            }
            if (n == 0) continue;
            const QRgb mean = qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n));
            b.storeRect(QRect(bx, by, ex - bx, ey - by), mean);
        }
}

void Sharpen(Bitmap& b, int amount) {
    Range(amount, -1000, 1000);
    Need(b);
    const QImage& img = b.image();
    QImage out(img.size(), QImage::Format_RGB32);
    const double k = amount / 1000.0;
    ForNeighbours(img, out, [k](const QRgb* const* rows, int xl, int x, int xr) {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 3; ++dy)
            for (int xx : {xl, x, xr}) {
                const QRgb c = rows[dy][xx];
                sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
            }
        const QRgb c = rows[1][x];
        const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
        int o[3];
        // With centre 100 and a mean of 92, amount 500 gives 100 + 8 * 0.5 * 2 = 108, while -500
        // gives the mean itself, a plain blur.
        for (int i = 0; i < 3; ++i) o[i] = Clamp(v[i] + (v[i] - sum[i] / 9.0) * k * 2.0);
        return qRgb(o[0], o[1], o[2]);
    });
    Store(b, out);
}

void AddNoise(Bitmap& b, int range, int channel, std::uint32_t seed) {
    Range(range, 0, 1000);
    Range(channel, 0, 3);
    Need(b);
    std::mt19937 gen(seed);
    // Rounded down, so a range below 4 gives span 0 and no noise; 100 gives 25, thus -25 .. 25.
    const int span = range * 255 / 1000;
    std::uniform_int_distribution<int> d(-span, span);
    PerPixel(b, [&](QRgb c) {
        // One number for each pixel: with channel 0 all three channels move by the same amount
        // before clamping.
        const int n = d(gen);
        int r = qRed(c), g = qGreen(c), bl = qBlue(c);
        if (channel == 0 || channel == 1) r = std::clamp(r + n, 0, 255);
        if (channel == 0 || channel == 2) g = std::clamp(g + n, 0, 255);
        if (channel == 0 || channel == 3) bl = std::clamp(bl + n, 0, 255);
        return qRgb(r, g, bl);
    });
}

void Emboss(Bitmap& b, int direction, int depth) {
    Range(direction, 0, 359);
    Range(depth, 0, 1000);
    Need(b);
    const double a = direction * M_PI / 180.0;
    // The angle is rounded to one of the 8 neighbours: 0 gives (1, 0) and 45 gives (1, -1). The
    // sine is negated because y grows downwards.
    const int dx = int(std::lround(std::cos(a))), dy = -int(std::lround(std::sin(a)));
    const QImage& img = b.image();
    QImage out(img.size(), QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* ahead = reinterpret_cast<const QRgb*>(img.constScanLine(std::clamp(y + dy, 0, h - 1)));
        const QRgb* behind = reinterpret_cast<const QRgb*>(img.constScanLine(std::clamp(y - dy, 0, h - 1)));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int diff = Grey(ahead[std::clamp(x + dx, 0, w - 1)]) - Grey(behind[std::clamp(x - dx, 0, w - 1)]);
            // Flat areas turn to grey 128. Depth 100 adds the difference once: a difference of 20
            // at depth 300 gives 128 + 60 = 188.
            const int g = Clamp(128.0 + diff * depth / 100.0);
            o[x] = qRgb(g, g, g);
        }
    }
    Store(b, out);
}

void EdgeDetect(Bitmap& b) {
    Need(b);
    const QImage& img = b.image();
    QImage out(img.size(), QImage::Format_RGB32);
    ForNeighbours(img, out, [](const QRgb* const* rows, int xl, int x, int xr) {
        int s[3] = {0, 0, 0};
        const int xs[3] = {xl, x, xr};
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                const QRgb c = rows[dy][xs[dx]];
                // The weights add up to 0, so just differences remain: 100 among 90s gives 800 -
                // 720 = 80, while 90 among 100s gives -80 and is clamped to 0.
                const int w = dy == 1 && dx == 1 ? 8 : -1;
                s[0] += w * qRed(c), s[1] += w * qGreen(c), s[2] += w * qBlue(c);
            }
        return qRgb(Clamp(s[0]), Clamp(s[1]), Clamp(s[2]));
    });
    Store(b, out);
}

void CombineAdd(Bitmap& dst, const Bitmap& src) {
    Need(dst);
    Need(src);
    const int w = std::min(dst.width(), src.width()), h = std::min(dst.height(), src.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both pixels are read before the write, so a bitmap can be added to itself. setPixel
            // rounds the sum to dst's depth.
            const QRgb a = dst.pixel(x, y), c = src.pixel(x, y);
            dst.setPixel(x, y, qRgb(std::min(255, qRed(a) + qRed(c)), std::min(255, qGreen(a) + qGreen(c)),
                                    std::min(255, qBlue(a) + qBlue(c))));
        }
}

}  // namespace platform::imaging
