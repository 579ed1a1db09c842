#include "platform/imaging/fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::imaging {

namespace {

QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

// t of a pixel centre (u, v in 0..1 over the area) for a style.
double Position(int style, double u, double v) {
    const double du = u - 0.5, dv = v - 0.5;
    switch (style) {
    case 1002: return v;
    case 1004: return 1.0 - u;
    case 1006: return 1.0 - v;
    case 1008: return (u + v) / 2.0;
    case 1010: return 1.0 - (u + v) / 2.0;
    case 1012: return ((1.0 - u) + v) / 2.0;
    case 1014: return (u + (1.0 - v)) / 2.0;
    case 2000: return std::hypot(u, v) / std::sqrt(2.0);
    case 2001: return std::hypot(1.0 - u, v) / std::sqrt(2.0);
    case 2002: return std::hypot(1.0 - u, 1.0 - v) / std::sqrt(2.0);
    case 2003: return std::hypot(u, 1.0 - v) / std::sqrt(2.0);
    case 3000: return std::hypot(du, dv) / std::sqrt(0.5);
    case 4000: return std::hypot(du, dv) / 0.5;
    case 5000: return std::max(std::fabs(du), std::fabs(dv)) / 0.5;
    case 5002: return (std::fabs(du) + std::fabs(dv)) / 1.0;
    case 5004: return std::fabs(dv) / 0.5;
    case 5006: return std::fabs(du) / 0.5;
    default: return u;  // 1000 and any other number
    }
}

// The styles whose colour changes only across (a row is the same all the way
// down) or only down (each row is one colour).
bool AcrossOnly(int style) {
    switch (style) {
    case 1002: case 1006: case 1008: case 1010: case 1012: case 1014:
    case 2000: case 2001: case 2002: case 2003: case 3000: case 4000:
    case 5000: case 5002: case 5004: return false;
    default: return true;  // 1000, 1004, 5006 and any other number
    }
}
bool DownOnly(int style) { return style == 1002 || style == 1006 || style == 5004; }
// The styles whose t depends only on how far the pixel centre lies from the
// middle, across and down, whichever side: circle, ellipse, square, diamond.
bool CentreSymmetric(int style) { return style == 3000 || style == 4000 || style == 5000 || style == 5002; }

// How far a pixel centre lies from the middle, as the formulas work it out.
double FromMiddle(int i, int n) { return std::fabs((i + 0.5) / n - 0.5); }

// The values of t near which Mix(from, to, t) changes colour: a value of t
// in a bucket not marked lies more than 1e-9 from every one of them, so a t
// that differs from it in the last bits gives the same colour.
class Steps {
public:
    Steps(QRgb from, QRgb to) : near_(Buckets + 1, 0) {
        const int a[3] = {qRed(from), qGreen(from), qBlue(from)}, b[3] = {qRed(to), qGreen(to), qBlue(to)};
        for (int c = 0; c < 3; ++c) {
            if (a[c] == b[c]) continue;
            for (int k = std::min(a[c], b[c]); k < std::max(a[c], b[c]); ++k) {
                const double t = (k + 0.5 - a[c]) / double(b[c] - a[c]);
                for (double e : {-1e-9, 1e-9}) near_[Bucket(t + e)] = 1;
            }
        }
    }
    bool clear(double t) const { return !near_[Bucket(t)]; }

private:
    static constexpr int Buckets = 1 << 16;
    static size_t Bucket(double t) { return size_t(std::clamp(t, 0.0, 1.0) * Buckets); }
    std::vector<unsigned char> near_;
};

// Mix with the rounding worked out inline: for v >= 0 the whole part plus one
// where the rest is a half or more is std::lround(v), and v - int(v) is exact.
class Mixer {
public:
    Mixer(QRgb from, QRgb to)
        : a_{qRed(from), qGreen(from), qBlue(from)},
          d_{qRed(to) - qRed(from), qGreen(to) - qGreen(from), qBlue(to) - qBlue(from)} {}
    QRgb operator()(double t) const {
        t = std::clamp(t, 0.0, 1.0);
        return qRgb(Round(a_[0] + d_[0] * t), Round(a_[1] + d_[1] * t), Round(a_[2] + d_[2] * t));
    }

private:
    static int Round(double v) {
        const int whole = int(v);
        return whole + (v - whole >= 0.5);
    }
    int a_[3], d_[3];
};

// A centre-symmetric gradation: the left half of each row of the upper half
// worked out, the rest copied from the pixel mirrored across the middle
// lines. A pixel whose distance from the middle differs from its mirror's in
// the last bits is copied only where that cannot change its colour, and
// worked out on its own otherwise, so the bytes are those of every pixel
// worked out on its own. at(x, y) is t of the pixel (x, y).
template <class At>
void MirroredFill(QImage& out, QRgb from, QRgb to, At at) {
    const int w = out.width(), h = out.height();
    const Steps steps(from, to);
    const Mixer mix(from, to);
    // Columns (rows) whose distance from the middle equals their mirror's.
    std::vector<unsigned char> sameX(static_cast<size_t>(w)), sameY(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) sameX[size_t(x)] = FromMiddle(x, w) == FromMiddle(w - 1 - x, w);
    for (int y = 0; y < h; ++y) sameY[size_t(y)] = FromMiddle(y, h) == FromMiddle(h - 1 - y, h);
    // Whether a t differing from the row's in the last bits gives the same
    // colour.
    std::vector<unsigned char> clear(static_cast<size_t>(w));
    const int half = (w + 1) / 2;
    for (int y = 0; y <= (h - 1) / 2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int ym = h - 1 - y;
        const bool everyColumn = ym != y && !sameY[size_t(ym)];
        for (int x = 0; x < half; ++x) {
            const double tx = at(x, y);
            row[x] = mix(tx);
            clear[size_t(x)] = steps.clear(tx);
        }
        // Almost every pixel is copied: one test of both flags together
        // keeps the branch predictable where the columns' own pattern is not.
        for (int x = half; x < w; ++x) {
            const size_t m = size_t(w - 1 - x);
            if (sameX[size_t(x)] | clear[m]) {
                row[x] = row[m];
                clear[size_t(x)] = clear[m];
                continue;
            }
            const double tx = at(x, y);
            row[x] = mix(tx);
            clear[size_t(x)] = steps.clear(tx);
        }
        if (ym == y) continue;
        QRgb* mrow = reinterpret_cast<QRgb*>(out.scanLine(ym));
        std::copy_n(row, w, mrow);
        if (!everyColumn) continue;
        for (int x = 0; x < w; ++x)
            if (!clear[size_t(x)]) mrow[x] = mix(at(x, ym));
    }
}

// The centre-symmetric styles by the same formulas as Position, with the
// distances from the middle of each column and row worked out once.
void CentreSymmetricFill(QImage& out, QRgb from, QRgb to, int style, double sx, double sy) {
    const int w = out.width(), h = out.height();
    std::vector<double> du(static_cast<size_t>(w)), dv(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) du[size_t(x)] = (x + 0.5) / w - 0.5;
    for (int y = 0; y < h; ++y) dv[size_t(y)] = (y + 0.5) / h - 0.5;
    const double* u = du.data();
    const double* v = dv.data();
    switch (style) {
    case 3000: {
        const double reach = std::hypot(0.5 * sx, 0.5 * sy);
        MirroredFill(out, from, to, [=](int x, int y) { return std::hypot(u[x] * sx, v[y] * sy) / reach; });
        break;
    }
    case 4000: MirroredFill(out, from, to, [=](int x, int y) { return std::hypot(u[x], v[y]) / 0.5; }); break;
    case 5000:
        MirroredFill(out, from, to, [=](int x, int y) { return std::max(std::fabs(u[x]), std::fabs(v[y])) / 0.5; });
        break;
    default:
        MirroredFill(out, from, to, [=](int x, int y) { return (std::fabs(u[x]) + std::fabs(v[y])) / 1.0; });
        break;
    }
}

}  // namespace

QImage GradientFill(QSize size, QRgb from, QRgb to, int style, bool everyPixel) {
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (out.isNull()) return out;
    const int w = out.width(), h = out.height();
    // The circular style keeps its rings round: measured on the longer side.
    const double sx = style == 3000 ? double(w) / std::max(w, h) : 1.0;
    const double sy = style == 3000 ? double(h) / std::max(w, h) : 1.0;
    if (AcrossOnly(style)) {
        // One row worked out, then copied down.
        QRgb* first = reinterpret_cast<QRgb*>(out.scanLine(0));
        for (int x = 0; x < w; ++x) first[x] = Mix(from, to, Position(style, (x + 0.5) / w, 0.5));
        for (int y = 1; y < h; ++y) std::copy_n(first, w, reinterpret_cast<QRgb*>(out.scanLine(y)));
        return out;
    }
    if (DownOnly(style)) {
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            std::fill_n(row, w, Mix(from, to, Position(style, 0.5, (y + 0.5) / h)));
        }
        return out;
    }
    if (!everyPixel && CentreSymmetric(style)) {
        CentreSymmetricFill(out, from, to, style, sx, sy);
        return out;
    }
    // t of the pixel (x, y), worked out on its own.
    const auto at = [&](int x, int y) {
        const double u = (x + 0.5) / w, v = (y + 0.5) / h;
        if (style == 3000) return std::hypot((u - 0.5) * sx, (v - 0.5) * sy) / std::hypot(0.5 * sx, 0.5 * sy);
        return Position(style, u, v);
    };
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = Mix(from, to, at(x, y));
    }
    return out;
}

QImage PatternFill(QSize size, const QImage& tile) {
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (out.isNull()) return out;
    if (tile.isNull()) {
        out.fill(Qt::white);
        return out;
    }
    const QImage t = tile.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* src = reinterpret_cast<const QRgb*>(t.constScanLine(y % t.height()));
        for (int x = 0; x < out.width(); ++x) row[x] = src[x % t.width()] | 0xFF000000u;
    }
    return out;
}

QRgb Translucent(QRgb colour, QRgb beneath) {
    auto ch = [](int a, int b) { return (a + b) / 2; };
    return qRgb(ch(qRed(colour), qRed(beneath)), ch(qGreen(colour), qGreen(beneath)), ch(qBlue(colour), qBlue(beneath)));
}

}  // namespace platform::imaging
