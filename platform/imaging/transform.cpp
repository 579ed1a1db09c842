/*
 * Flips, turns, shears and scales a bitmap by asking, for each destination pixel, which source
 * pixel it shows. Remap does the shared work of filling picture and mask from such a lookup, and
 * each transform supplies its own; only smooth scaling goes through QImage instead. Working
 * backwards from the destination leaves no holes inside the result. The result is built apart and
 * moved into the argument at the end, so an error raised earlier leaves the caller's bitmap
 * untouched.
 */
#include "platform/imaging/transform.h"

#include "base/run_error.h"

#include <cmath>
#include <new>

namespace platform::imaging {

namespace {

constexpr QRgb Black = 0xFF000000u;

// Checks the size and turns both forms of allocation failure, an exception and a null image, into
// the same error. The black fill is what uncovered pixels keep, since Remap skips them.
QImage NewImage(int w, int h) {
    if (w < 1 || h < 1) base::Raise(err::BadSize);
    QImage img;
    try {
        img = QImage(w, h, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        base::Raise(err::NoMemory);
    }
    if (img.isNull()) base::Raise(err::NoMemory);
    img.fill(Black);
    return img;
}

// Without a region each pixel counts as inside, so callers can index a mask in either case.
std::vector<std::uint8_t> MaskOf(const Bitmap& b) {
    if (b.hasRgn()) return b.rgnMask();
    return std::vector<std::uint8_t>(size_t(b.width()) * size_t(b.height()), 1);
}

// Builds the result from a source-pixel lookup: src(x, y) gives the source
// pixel of a destination pixel, or (-1, -1) when none covers it.
template <typename Lookup>
void Remap(Bitmap& b, int w, int h, bool regionAlways, Lookup src) {
    // Comes before the picture is read and before NewImage, so a null bitmap is reported as a bad
    // parameter.
    if (b.isNull()) base::Raise(err::BadParameter);
    const QImage& in = b.image();
    const std::vector<std::uint8_t> inMask = MaskOf(b);
    QImage out = NewImage(w, h);
    std::vector<std::uint8_t> mask(size_t(w) * size_t(h), 0);
    bool uncovered = false;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPoint s = src(x, y);
            // Lookups may return any point outside the picture, not just (-1, -1). This test also
            // guards the two reads below.
            if (s.x() < 0 || s.y() < 0 || s.x() >= in.width() || s.y() >= in.height()) {
                uncovered = true;
                continue;
            }
            row[x] = in.pixel(s);
            mask[size_t(y) * size_t(w) + size_t(x)] = inMask[size_t(s.y()) * size_t(in.width()) + size_t(s.x())];
        }
    }
    // The region state and depth are read before b is replaced. A bitmap that had a region gets
    // the remapped mask, in which uncovered pixels are 0.
    const bool hadRgn = b.hasRgn();
    const int bits = b.bits();
    Bitmap result;
    result.setImage(out, bits);
    if (hadRgn || (regionAlways && uncovered)) result.setRgnMask(mask);
    b = std::move(result);
}

}  // namespace

void FlipBitmap(Bitmap& b) {
    const int w = b.width(), h = b.height();
    Remap(b, w, h, false, [&](int x, int y) { return QPoint(x, h - 1 - y); });
}

void ReverseBitmap(Bitmap& b) {
    const int w = b.width(), h = b.height();
    Remap(b, w, h, false, [&](int x, int y) { return QPoint(w - 1 - x, y); });
}

namespace {
// Cosine and sine of a clockwise turn; exact for quarter turns.
void CosSin(long angle, double& c, double& s) {
    // Brings the angle into 0 to 35999, so -9000 uses the exact case for 27000. Library cosines of
    // quarter turns are not exactly 0, hence the table.
    long a = angle % 36000;
    if (a < 0) a += 36000;
    switch (a) {
    case 0: c = 1; s = 0; return;
    case 9000: c = 0; s = 1; return;
    case 18000: c = -1; s = 0; return;
    case 27000: c = 0; s = -1; return;
    default: break;
    }
    const double r = double(a) / 100.0 * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}
}  // namespace

QSize RotatedSize(int w, int h, long angle) {
    double c = 0, s = 0;
    CosSin(angle, c, s);
    // Width and height of the upright box around the turned corners. For 100 x 40 at 4500 both are
    // 98.99, rounded up to 99; taking off 1e-6 first stops rounding noise from adding a pixel to a
    // whole number.
    const double nw = std::fabs(w * c) + std::fabs(h * s);
    const double nh = std::fabs(w * s) + std::fabs(h * c);
    return QSize(std::max(1, int(std::ceil(nw - 1e-6))), std::max(1, int(std::ceil(nh - 1e-6))));
}

void RotateBitmap(Bitmap& b, long angle, bool grow) {
    if (b.isNull()) base::Raise(err::BadParameter);
    const int w = b.width(), h = b.height();
    const QSize size = grow ? RotatedSize(w, h, angle) : b.size();
    double c = 0, s = 0;
    CosSin(angle, c, s);
    // The turn is about the middle of each box, and the lookup uses pixel centres, hence the 0.5.
    // At 9000 a 100 x 40 picture becomes 40 x 100, and destination (39, 0) has dx = 19.5 and dy =
    // -49.5, which leads to (0.5, 0.5), the source's top-left pixel.
    const double cx = w / 2.0, cy = h / 2.0, ncx = size.width() / 2.0, ncy = size.height() / 2.0;
    Remap(b, size.width(), size.height(), false, [&](int x, int y) {
        // Clockwise on the screen (y down): back from the destination by the
        // opposite turn.
        const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
        const double sx = dx * c + dy * s + cx, sy = -dx * s + dy * c + cy;
        // floor is needed because a plain cast would turn -0.5 into 0 and smear the edge pixels
        // outward. The 1e-9 keeps a value just under a whole number from falling to the pixel
        // before.
        return QPoint(int(std::floor(sx + 1e-9)), int(std::floor(sy + 1e-9)));
    });
}

void ShearBitmap(Bitmap& b, int angle, bool horizontal) {
    if (b.isNull() || angle < -4500 || angle > 4500) base::Raise(err::BadParameter);
    const double t = std::tan(angle / 100.0 * M_PI / 180.0);
    const int w = b.width(), h = b.height();
    const int along = horizontal ? h : w;
    // The largest slide, rounded up. At 4500 with 40 rows it is 40, so a width of 100 becomes 140.
    const int grow = int(std::ceil(along * std::fabs(t) - 1e-6));
    // The slide of a row (column) whose centre is at u.
    auto slide = [&](double u) { return t >= 0 ? (along - u) * t : u * -t; };
    if (horizontal) {
        Remap(b, w + grow, h, false, [&](int x, int y) {
            // One slide applies to the whole row, so its pixels stay together. At 4500 with 40
            // rows, row 0 slides by 39.5 and destination x = 39 reads source 0, while the last row
            // slides by 0.5 and starts at x = 0.
            return QPoint(int(std::floor(x + 0.5 - slide(y + 0.5) + 1e-9)), y);
        });
    } else {
        Remap(b, w, h + grow, false, [&](int x, int y) {
            // Positive: the left column lowest.
            return QPoint(x, int(std::floor(y + 0.5 - slide(x + 0.5) + 1e-9)));
        });
    }
}

void ResizeBitmap(Bitmap& b, int width, int height, int flag) {
    if (b.isNull()) base::Raise(err::BadParameter);
    if (width < 1 || height < 1) base::Raise(err::BadSize);
    const int w = b.width(), h = b.height();
    // Any flag other than 1 takes the pixel-repeating path at the end.
    if (flag == 1) {
        // Resampling: the picture smoothed, the region pixel by pixel.
        NewImage(width, height);  // the memory check
        const QImage scaled =
            b.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) base::Raise(err::NoMemory);
        const bool hadRgn = b.hasRgn();
        std::vector<std::uint8_t> mask;
        if (hadRgn) {
            const std::vector<std::uint8_t> in = b.rgnMask();
            // The mask uses the same centre rule as the plain path, since a region pixel is either
            // in or out and cannot be blended. For 4 columns scaled to 8, x = 7 reads 15 * 4 / 16
            // = 3; the result stays below the source size, so no bounds check is needed.
            mask.assign(size_t(width) * size_t(height), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    mask[size_t(y) * size_t(width) + size_t(x)] =
                        in[size_t((2 * std::int64_t(y) + 1) * h / (2 * std::int64_t(height))) * size_t(w) +
                           size_t((2 * std::int64_t(x) + 1) * w / (2 * std::int64_t(width)))];
        }
        Bitmap result;
        result.setImage(scaled, b.bits());
        if (hadRgn) result.setRgnMask(mask);
        b = std::move(result);
        return;
    }
    Remap(b, width, height, false, [&](int x, int y) {
        // Pixel centres: the last pixel of each row and column is kept.
        return QPoint(int((2 * std::int64_t(x) + 1) * w / (2 * std::int64_t(width))),
                      int((2 * std::int64_t(y) + 1) * h / (2 * std::int64_t(height))));
    });
}

}  // namespace platform::imaging
