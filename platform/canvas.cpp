/*
 * Draws lines, boxes, ellipses, text, pictures and flood fills into one 32-bit QImage, in user
 * units that a linear scale maps to pixels. Lines and outlines become pixels in WalkLine and
 * PixelSet, fills become rows in FillRows, and Rop2 combines pen and pixel as the draw mode says.
 * Pixel words hold red high and alpha FF, while a Color holds red in its lowest byte, so ToQRgb
 * and FromQRgb convert between them. Text keeps a QPainter open between calls, which must end
 * before the image is replaced. CanvasView shows a canvas at the widget's size and reports the
 * mouse in canvas units.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cwchar>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QtCore/QBuffer>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/fonts.h"

namespace platform {

// ---------------------------------------------------------------------------
// Colours

Color QBColor(int index) {
    // The entries are written red first, as 0xRRGGBB, and are turned round on the way out: entry
    // 1, 0x000080, leaves as the Color 0x800000, which is dark blue in both notations.
    static constexpr uint32_t kRgb[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    if (index < 0 || index > 15) base::Raise(5, QStringLiteral("QBColor"));
    return FromQRgb(kRgb[index]);
}

// Out-of-range parts are clamped one by one, so that none spills into its neighbour's byte:
// RGB(300, -5, 16) gives 0x1000FF.
Color RGB(int red, int green, int blue) {
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return static_cast<Color>(clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16));
}

// Swaps red and blue and sets the alpha byte to FF, whatever the top byte of c holds: 0x1000FF
// becomes 0xFFFF0010. Code that compares whole pixel words, such as FloodFill, relies on that
// fixed alpha.
uint32_t ToQRgb(Color c) {
    const uint32_t v = static_cast<uint32_t>(c);
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// The reverse of ToQRgb; the alpha byte is dropped, so the result lies between 0 and 0xFFFFFF.
Color FromQRgb(uint32_t rgb) {
    return static_cast<Color>(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

namespace {

// The sixteen binary raster operations, combining the pen with the pixel.
inline uint32_t Rop2(int mode, uint32_t pen, uint32_t dst) {
    uint32_t r;
    switch (mode) {
    case 1: r = 0; break;
    case 2: r = ~(pen | dst); break;
    case 3: r = dst & ~pen; break;
    case 4: r = ~pen; break;
    case 5: r = pen & ~dst; break;
    case 6: r = ~dst; break;
    // Exclusive or undoes itself when the same figure is drawn again, but for the same reason a
    // pixel touched twice within one figure would vanish. That is why outlines are gathered in a
    // PixelSet.
    case 7: r = pen ^ dst; break;
    case 8: r = ~(pen & dst); break;
    case 9: r = pen & dst; break;
    case 10: r = ~(pen ^ dst); break;
    case 11: r = dst; break;
    case 12: r = dst | ~pen; break;
    case 14: r = pen | ~dst; break;
    case 15: r = pen | dst; break;
    case 16: r = 0xFFFFFFu; break;
    default: r = pen; break;  // 13 and anything else: copy
    }
    // The operations work on the alpha byte too (mode 7 turns FF ^ FF into 00), so it is set to FF
    // again here.
    return 0xFF000000u | (r & 0xFFFFFFu);
}

// Fixed pixel patterns of the line styles: alternating runs of set and clear
// pixels, starting with a set run.
struct Pattern {
    bool bits[32];
    int length;
};

// The runs may add up to 32 pixels at most, the size of bits. For {9, 6, 3, 6} the result is 9
// set, 6 clear, 3 set and 6 clear pixels, with a length of 24.
Pattern MakePattern(std::initializer_list<int> runs) {
    Pattern p{};
    int n = 0;
    bool on = true;
    for (int run : runs) {
        for (int i = 0; i < run; ++i) p.bits[n++] = on;
        on = !on;
    }
    p.length = n;
    return p;
}

// A null result means a line without gaps. Transparent gets null as well, so callers have to deal
// with that style before they ask for a pattern.
const Pattern* StylePattern(int style) {
    static const Pattern dash = MakePattern({18, 6});
    static const Pattern dot = MakePattern({3, 3});
    static const Pattern dashDot = MakePattern({9, 6, 3, 6});
    static const Pattern dashDotDot = MakePattern({9, 3, 3, 3, 3, 3});
    switch (style) {
    case draw_style::Dash: return &dash;
    case draw_style::Dot: return &dot;
    case draw_style::DashDot: return &dashDot;
    case draw_style::DashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// Pixel coordinates far outside the surface are clipped in floating point
// first so that the integer walk below never overflows.
constexpr double kFar = 1.0e7;

// Cuts the segment to the square of half side kFar by narrowing the range t0..t1 of its parameter,
// edge by edge. Returns false when nothing of it is inside. From x = -3e7 to 1e7 with y = 0, the
// left edge gives t = -2e7 / -4e7 = 0.5, so the new start is -3e7 + 0.5 * 4e7 = -1e7.
bool ClipFar(double& x0, double& y0, double& x1, double& y1) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    auto edge = [&](double p, double q) {
        // The segment runs parallel to this edge: it is either wholly on the inner side or wholly
        // outside, and dividing by p is impossible.
        if (p == 0) return q >= 0;
        const double t = q / p;
        // A negative p means the segment enters across this edge and can raise t0; a positive p
        // means it leaves and can lower t1. When the two would cross, no part is left.
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!edge(-dx, x0 + kFar) || !edge(dx, kFar - x0) || !edge(-dy, y0 + kFar) ||
        !edge(dy, kFar - y0))
        return false;
    // Both new ends are computed from the old start, so they are held aside until all four are
    // known.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    const double nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Moving a figure by whole
// pixels therefore does not change its shape.
inline int64_t RoundPx(double v) { return static_cast<int64_t>(std::floor(v + 0.5)); }

// Calls plot(x, y, k) for every pixel of the line (x0, y0)-(x1, y1), both end
// points included, that lies in the clip box [cx0, cx1] x [cy0, cy1]; k counts
// the pixels from (x0, y0). The pixels do not depend on the direction in which
// the line is given: ties of the minor axis are always broken the same way.
template <class F>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int cx0, int cy0, int cx1, int cy1,
              F&& plot) {
    const int64_t adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    // Puts the end with the smaller major coordinate first, so both directions walk the same
    // pixels. The caller's counting order is restored through kk below.
    const bool swapped = xMajor ? (x1 < x0 || (x1 == x0 && y1 < y0))
                                : (y1 < y0 || (y1 == y0 && x1 < x0));
    if (swapped) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t n = std::max(adx, ady);
    // Both ends fall on one pixel. The general path would divide by 2n = 0.
    if (n == 0) {
        if (x0 >= cx0 && x0 <= cx1 && y0 >= cy0 && y0 <= cy1)
            plot(static_cast<int>(x0), static_cast<int>(y0), 0);
        return;
    }
    // Major coordinate a (steps by 1), minor coordinate b.
    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t b0 = xMajor ? y0 : x0;
    const int64_t b1 = xMajor ? y1 : x1;
    const int64_t amin = xMajor ? cx0 : cy0, amax = xMajor ? cx1 : cy1;
    const int64_t bmin = xMajor ? cy0 : cx0, bmax = xMajor ? cy1 : cx1;
    const int64_t minor = xMajor ? ady : adx;
    const int64_t s = b1 >= b0 ? 1 : -1;
    // Steps outside the clip box along the major axis are skipped by arithmetic rather than
    // walked: with a0 = -1000 and amin = 0 the loop starts at k = 1000.
    const int64_t kmin = std::max<int64_t>(0, amin - a0);
    const int64_t kmax = std::min<int64_t>(n, amax - a0);
    if (kmin > kmax) return;
    // b(k) = b0 + s * floor((2 k minor + n) / 2n), stepped incrementally.
    const int64_t twoN = 2 * n;
    // Starting from the exact quotient and remainder at kmin makes a clipped line hit the same
    // pixels as an unclipped one. For (0,0)-(4,2), n = 4 and 2n = 8: the remainder starts at 4 and
    // grows by 4 a step, so y runs 0, 1, 1, 2, 2.
    const int64_t q = 2 * kmin * minor + n;
    int64_t off = q / twoN;
    int64_t rem = q % twoN;
    const int64_t inc = 2 * minor;
    for (int64_t k = kmin; k <= kmax; ++k) {
        const int64_t b = b0 + s * off;
        if (b >= bmin && b <= bmax) {
            const int64_t a = a0 + k;
            // Pattern phases count from the end the caller named first, which is the far end of
            // the walk after a swap.
            const int64_t kk = swapped ? n - k : k;
            if (xMajor)
                plot(static_cast<int>(a), static_cast<int>(b), kk);
            else
                plot(static_cast<int>(b), static_cast<int>(a), kk);
        } else if ((s > 0 && b > bmax) || (s < 0 && b < bmin)) {
            break;  // the minor coordinate only moves further away
        }
        // One addition and at most one carry replace a division per pixel; the minor distance is
        // not greater than n, so inc never exceeds twoN.
        rem += inc;
        if (rem >= twoN) {
            rem -= twoN;
            ++off;
        }
    }
}

// A set of distinct pixels of one figure, so that each is touched once.
struct PixelSet {
    // The key holds y in the upper and x in the lower 32 bits, so sorted keys run row by row from
    // left to right, the order FillRows needs for its exclusion.
    int w, h;
    std::vector<uint64_t> keys;
    PixelSet(int width, int height) : w(width), h(height) {}
    void add(int x, int y) {
        // Pixels off the surface are dropped here, which lets ApplySet write without checking
        // bounds.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        keys.push_back((static_cast<uint64_t>(y) << 32) | static_cast<uint32_t>(x));
    }
    // Has to run after the last add and before the set is applied or excluded from a fill; until
    // then the keys may be unsorted and hold duplicates.
    void finish() {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    static int X(uint64_t k) { return static_cast<int>(k & 0xFFFFFFFFu); }
    static int Y(uint64_t k) { return static_cast<int>(k >> 32); }
};

// The round brush of a pen wider than one pixel.
std::vector<std::pair<int, int>> Brush(int width) {
    // Offsets from the pen's position that belong to the disc. For width 4 they run from -1 to 2
    // around the centre 0.5, and r2 is 4.01: a corner lies at 1.5² + 1.5² = 4.5 and is left out,
    // which leaves 12 of 16 pixels. An even width reaches one pixel further right and down.
    std::vector<std::pair<int, int>> out;
    const int lo = -(width - 1) / 2;
    const int hi = lo + width - 1;
    const double c = (lo + hi) / 2.0;
    // The small addition keeps offsets that lie exactly on the rim from being lost to rounding.
    const double r2 = (width / 2.0) * (width / 2.0) + 0.01;
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx)
            if ((dx - c) * (dx - c) + (dy - c) * (dy - c) <= r2) out.emplace_back(dx, dy);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Internal drawing helpers working in pixels.

namespace {

// Direct access to the pixel words of a 32-bit image. The pointer is taken once, so a Raster must
// not outlive the image's present memory, and at() does no bounds check: coordinates have to be
// clipped beforehand.
struct Raster {
    uint32_t* bits;
    // Taken from bytesPerLine, since that, and not the width, is the distance between rows in
    // memory.
    int stride;  // in pixels
    int w, h;
    explicit Raster(QImage& img)
        : bits(reinterpret_cast<uint32_t*>(img.bits())),
          stride(static_cast<int>(img.bytesPerLine() / 4)),
          w(img.width()),
          h(img.height()) {}
    uint32_t& at(int x, int y) { return bits[static_cast<size_t>(y) * stride + x]; }
};

// Expects a finished set: a key left in twice would have the operation applied twice, which
// matters in modes that depend on the old pixel.
void ApplySet(Raster& r, const PixelSet& set, int mode, uint32_t pen) {
    for (uint64_t k : set.keys) {
        uint32_t& d = r.at(PixelSet::X(k), PixelSet::Y(k));
        d = Rop2(mode, pen, d);
    }
}

// Fills each row y of [y0, y1] over [xa(y), xb(y)] except the pixels of
// `exclude` (sorted), with the raster operation.
template <class Span>
void FillRows(Raster& r, int y0, int y1, Span&& span, const PixelSet* exclude, int mode,
              uint32_t pen) {
    // Clipping the rows first means span is not called for rows off the surface. When span returns
    // true it must have set both ends, which are inclusive.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, r.h - 1);
    for (int y = y0; y <= y1; ++y) {
        int xa, xb;
        if (!span(y, xa, xb)) continue;
        xa = std::max(xa, 0);
        xb = std::min(xb, r.w - 1);
        if (xa > xb) continue;
        uint32_t* row = r.bits + static_cast<size_t>(y) * r.stride;
        // An empty exclusion, such as the outline of a transparent pen, takes the quick path too.
        if (!exclude || exclude->keys.empty()) {
            if (mode == draw_mode::CopyPen) {
                // The C library's wide-character fill stores 32-bit words many
                // at a time; a plain loop here stores them one by one.
                static_assert(sizeof(wchar_t) == sizeof(uint32_t));
                // The assertion above stops the build where wchar_t is narrower than a pixel, as
                // on Windows.
                std::wmemset(reinterpret_cast<wchar_t*>(row + xa), static_cast<wchar_t>(pen), size_t(xb - xa + 1));
            } else {
                for (int x = xa; x <= xb; ++x) row[x] = Rop2(mode, pen, row[x]);
            }
            continue;
        }
        // The excluded keys are sorted, so one search finds the row's start and the iterator then
        // moves along with x. Leaving these pixels out lets the outline be combined with the
        // original picture instead of with the fill.
        const uint64_t first = (static_cast<uint64_t>(y) << 32) | static_cast<uint32_t>(xa);
        auto it = std::lower_bound(exclude->keys.begin(), exclude->keys.end(), first);
        for (int x = xa; x <= xb; ++x) {
            const uint64_t key = (static_cast<uint64_t>(y) << 32) | static_cast<uint32_t>(x);
            while (it != exclude->keys.end() && *it < key) ++it;
            if (it != exclude->keys.end() && *it == key) continue;
            row[x] = Rop2(mode, pen, row[x]);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int widthPx, int heightPx)
    : image_(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32) {
    // The background goes in first, as a new QImage holds undefined pixels. The unit then starts
    // out as one pixel.
    pixels().fill(ToQRgb(backColor_));
    ScalePixels();
}

Canvas::~Canvas() = default;

// Keeps the picture's top left part unscaled and shows the back colour in any area gained. The
// user extent stays as it was, so with an extent of 100 units a change from 200 to 400 pixels
// takes the scale from 2 to 4 pixels a unit for later drawing.
void Canvas::Resize(int widthPx, int heightPx) {
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    if (widthPx == image_.width() && heightPx == image_.height()) return;
    QImage next(widthPx, heightPx, QImage::Format_RGB32);
    next.fill(ToQRgb(backColor_));
    const int cw = std::min(widthPx, image_.width());
    const int ch = std::min(heightPx, image_.height());
    for (int y = 0; y < ch; ++y)
        std::memcpy(next.scanLine(y), image_.constScanLine(y), static_cast<size_t>(cw) * 4);
    // The text painter points into the old image and has to finish before that is replaced.
    endText();
    image_ = std::move(next);
    updateScaleFactors();
    // INT32_MIN marks that there is no previous end point, so the next patterned line starts its
    // pattern afresh.
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

// Pixels per user unit, to be recomputed whenever the image size or the extent changes. A reversed
// axis gives a negative factor: 200 pixels over a height of -10 units make -20.
void Canvas::updateScaleFactors() {
    sx_ = image_.width() / width_;
    sy_ = image_.height() / height_;
}

void Canvas::Scale(double x1, double y1, double x2, double y2) {
    // An empty extent would make the factors divide by zero, so the whole call is ignored and the
    // former scale stays.
    if (x2 == x1 || y2 == y1) return;
    left_ = x1;
    top_ = y1;
    width_ = x2 - x1;
    height_ = y2 - y1;
    updateScaleFactors();
}

// The extent is fixed at the size of this moment: after a Resize from 100 to 200 pixels a unit is
// two pixels wide until this is called again.
void Canvas::ScalePixels() { Scale(0, 0, image_.width(), image_.height()); }

void Canvas::SetScaleLeft(double v) { left_ = v; }
void Canvas::SetScaleTop(double v) { top_ = v; }
void Canvas::SetScaleWidth(double v) {
    // Zero is refused for the same reason as in Scale.
    if (v == 0) return;
    width_ = v;
    updateScaleFactors();
}
void Canvas::SetScaleHeight(double v) {
    if (v == 0) return;
    height_ = v;
    updateScaleFactors();
}

// Rounds as RoundPx does, but limits the result to a billion either way. The conversion to int
// stays defined for huge values, and the difference of two results, at most 2e9, still fits an
// int.
static int ClampPx(double v) {
    const double r = std::floor(v + 0.5);
    if (r < -1.0e9) return -1000000000;
    if (r > 1.0e9) return 1000000000;
    return static_cast<int>(r);
}

int Canvas::PixelX(double x) const { return ClampPx(ToPxX(x)); }
int Canvas::PixelY(double y) const { return ClampPx(ToPxY(y)); }

void Canvas::SetDrawStyle(int s) { drawStyle_ = s; }

uint32_t Canvas::pen(Color c) const {
    // The UseForeColor mark is compared before the mask is applied, because masking could change
    // it into an ordinary colour.
    return ToQRgb((c == UseForeColor ? foreColor_ : c) & 0xFFFFFF);
}

// Stores the colour already resolved together with the pen settings of this moment, so later
// changes to them do not alter calls already logged.
void Canvas::record(const char* op, std::vector<double> args, Color c, const QString& text) {
    CanvasCall call;
    call.op = QString::fromLatin1(op);
    call.args = std::move(args);
    call.color = (c == UseForeColor ? foreColor_ : c);
    call.drawMode = drawMode_;
    call.drawStyle = drawStyle_;
    call.drawWidth = drawWidth_;
    call.text = text;
    calls_.push_back(std::move(call));
}

// Switches the log on without emptying it: calls recorded after a second start are added behind
// the earlier ones.
void Canvas::startRecording() { recording_ = true; }
void Canvas::stopRecording() { recording_ = false; }

void Canvas::Cls() {
    if (recording_) record("Cls", {}, backColor_);
    pixels().fill(ToQRgb(backColor_));
    // The position returns to user coordinate (0, 0), which is not the top left corner when the
    // scale has another origin.
    curX_ = 0;
    curY_ = 0;
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

// The stroke of one segment given in exact pixel coordinates: the fast
// paths write straight into the scanlines; wide pens collect their pixels
// first so that every pixel is touched once.
namespace {

// Adds the segment's pixels (pattern and brush applied) to a set.
void CollectSegment(PixelSet& set, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                    const Pattern* pattern, int phase, const std::vector<std::pair<int, int>>& brush,
                    int reach) {
    // The clip box is widened by the brush's reach, so a line running just outside the surface
    // still shows the edge of its stroke. PixelSet::add drops what really falls outside.
    WalkLine(x0, y0, x1, y1, -reach, -reach, set.w - 1 + reach, set.h - 1 + reach,
             [&](int x, int y, int64_t k) {
                 if (pattern && !pattern->bits[(phase + k) % pattern->length]) return;
                 if (brush.empty())
                     set.add(x, y);
                 else
                     for (auto [dx, dy] : brush) set.add(x + dx, y + dy);
             });
}

}  // namespace

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
    if (recording_) record("Line", {x1, y1, x2, y2}, c);
    // The position moves before any early return, so a transparent or wholly clipped line still
    // carries LineTo forward.
    curX_ = x2;
    curY_ = y2;
    if (drawStyle_ == draw_style::Transparent) return;

    double px0 = ToPxX(x1), py0 = ToPxY(y1), px1 = ToPxX(x2), py1 = ToPxY(y2);
    // Clipping is kept to extreme coordinates, so ordinary lines use their exact end points.
    // Within the limit of 1e7 the products in WalkLine stay near 8e14, well inside 64 bits.
    if (std::fabs(px0) > kFar || std::fabs(py0) > kFar || std::fabs(px1) > kFar ||
        std::fabs(py1) > kFar) {
        if (!ClipFar(px0, py0, px1, py1)) return;
    }
    const int64_t ix0 = RoundPx(px0), iy0 = RoundPx(py0), ix1 = RoundPx(px1), iy1 = RoundPx(py1);
    const uint32_t p = pen(c);
    Raster r(pixels());
    const int W = r.w, H = r.h;

    // Patterns belong to the one-pixel pen; a wider pen draws the dashed styles without gaps.
    const Pattern* pattern = drawWidth_ == 1 ? StylePattern(drawStyle_) : nullptr;
    int phase = 0;
    if (pattern) {
        // A line that starts where the last one ended carries the pattern on, so a curve made of
        // short pieces keeps even dashes. After a dashed line of 30 steps the phase is 30 % 24 =
        // 6, and the shared pixel reads entry 6 in both lines.
        if (ix0 == lastEndPx_ && iy0 == lastEndPy_) phase = stylePhase_;
        const int64_t n = std::max(std::llabs(ix1 - ix0), std::llabs(iy1 - iy0));
        stylePhase_ = static_cast<int>((phase + n) % pattern->length);
    }
    // The lower limit is one above INT32_MIN, so a real end point cannot be taken for the mark
    // that means none.
    lastEndPx_ = static_cast<int>(std::clamp<int64_t>(ix1, INT32_MIN + 1, INT32_MAX));
    lastEndPy_ = static_cast<int>(std::clamp<int64_t>(iy1, INT32_MIN + 1, INT32_MAX));

    if (drawWidth_ == 1) {
        const int mode = drawMode_;
        if (!pattern && mode == draw_mode::CopyPen) {
            uint32_t* bits = r.bits;
            const size_t stride = static_cast<size_t>(r.stride);
            // WalkLine clips to the surface, so the pixel can be stored without a check, and
            // copying needs no look at the old value.
            WalkLine(ix0, iy0, ix1, iy1, 0, 0, W - 1, H - 1,
                     [&](int x, int y, int64_t) { bits[y * stride + x] = p; });
        } else {
            WalkLine(ix0, iy0, ix1, iy1, 0, 0, W - 1, H - 1, [&](int x, int y, int64_t k) {
                if (pattern && !pattern->bits[(phase + k) % pattern->length]) return;
                uint32_t& d = r.at(x, y);
                d = Rop2(mode, p, d);
            });
        }
    } else {
        // Neighbouring brush positions overlap heavily, so the stroke is gathered as a set before
        // the draw mode is applied.
        PixelSet set(W, H);
        const auto brush = Brush(drawWidth_);
        CollectSegment(set, ix0, iy0, ix1, iy1, nullptr, 0, brush, drawWidth_);
        set.finish();
        ApplySet(r, set, drawMode_, p);
    }
    notify();
}

void Canvas::LineTo(double x2, double y2, Color c) {
    // Copies, because Line overwrites the current position.
    const double x1 = curX_, y1 = curY_;
    const bool rec = recording_;
    if (rec) {
        record("LineTo", {x1, y1, x2, y2}, c);
        // Recording pauses so that the nested Line does not log the same stroke a second time; the
        // former state comes back afterwards.
        recording_ = false;
    }
    Line(x1, y1, x2, y2, c);
    recording_ = rec;
}

void Canvas::Box(double x1, double y1, double x2, double y2, Color c) {
    if (recording_) record("Box", {x1, y1, x2, y2}, c);
    curX_ = x2;
    curY_ = y2;
    // PixelX and PixelY limit the corners to a billion, and the sides run along the axes, so
    // WalkLine needs no clipping in floating point here.
    const int64_t ax = PixelX(x1), ay = PixelY(y1), bx = PixelX(x2), by = PixelY(y2);
    Raster r(pixels());
    if (drawStyle_ == draw_style::Solid && drawWidth_ == 1 && drawMode_ == draw_mode::CopyPen &&
        fillStyle_ != fill_style::Solid) {
        // A plain outline copied in the pen's colour: a corner written twice
        // is the same as written once, so the four sides go straight into the
        // scanlines, as Line's fast path draws them.
        const uint32_t p = pen(c);
        uint32_t* bits = r.bits;
        const size_t stride = static_cast<size_t>(r.stride);
        // The first corner is repeated at the end, so four steps through the list close the
        // outline.
        const int64_t pts[5][2] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}, {ax, ay}};
        for (int i = 0; i < 4; ++i)
            WalkLine(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 0, 0, r.w - 1, r.h - 1,
                     [&](int x, int y, int64_t) { bits[y * stride + x] = p; });
        lastEndPx_ = lastEndPy_ = INT32_MIN;
        notify();
        return;
    }
    // In other modes a corner shared by two sides must not be combined twice, so the sides are
    // gathered in one set.
    PixelSet outline(r.w, r.h);
    if (drawStyle_ != draw_style::Transparent) {
        const Pattern* pattern = drawWidth_ == 1 ? StylePattern(drawStyle_) : nullptr;
        const auto brush = drawWidth_ > 1 ? Brush(drawWidth_) : std::vector<std::pair<int, int>>{};
        const int64_t pts[5][2] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}, {ax, ay}};
        // The pattern runs on round the corners: with dashes of length 24 and sides of 10 steps,
        // the sides start at phases 0, 10, 20 and 30 % 24 = 6.
        int phase = 0;
        for (int i = 0; i < 4; ++i) {
            CollectSegment(outline, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], pattern,
                           phase, brush, drawWidth_);
            // Kept within the pattern (a side may be longer than an int can add up).
            const int64_t n = std::max(std::llabs(pts[i + 1][0] - pts[i][0]), std::llabs(pts[i + 1][1] - pts[i][1]));
            if (pattern) phase = static_cast<int>((phase + n) % pattern->length);
        }
        outline.finish();
    }
    // The fill covers the whole rectangle, edges included, except for outline pixels. The gaps of
    // a dashed outline are not in the set, so they show the fill colour.
    if (fillStyle_ == fill_style::Solid) {
        const int xa = static_cast<int>(std::min(ax, bx)), xb = static_cast<int>(std::max(ax, bx));
        FillRows(
            r, static_cast<int>(std::min(ay, by)), static_cast<int>(std::max(ay, by)),
            [&](int, int& a, int& b) {
                a = xa;
                b = xb;
                return true;
            },
            &outline, drawMode_, ToQRgb(fillColor_ & 0xFFFFFF));
    }
    ApplySet(r, outline, drawMode_, pen(c));
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

// Fills with the pen colour, both corners included, and draws no separate outline. The fill style,
// line style and pen width have no effect here, but the draw mode does.
void Canvas::BoxF(double x1, double y1, double x2, double y2, Color c) {
    if (recording_) record("BoxF", {x1, y1, x2, y2}, c);
    curX_ = x2;
    curY_ = y2;
    const int ax = PixelX(x1), ay = PixelY(y1), bx = PixelX(x2), by = PixelY(y2);
    const int xa = std::min(ax, bx), xb = std::max(ax, bx);
    Raster r(pixels());
    FillRows(
        r, std::min(ay, by), std::max(ay, by),
        [&](int, int& a, int& b) {
            a = xa;
            b = xb;
            return true;
        },
        nullptr, drawMode_, pen(c));
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

void Canvas::PSet(double x, double y, Color c) {
    if (recording_) record("PSet", {x, y}, c);
    curX_ = x;
    curY_ = y;
    const int px = PixelX(x), py = PixelY(y);
    Raster r(pixels());
    PixelSet set(r.w, r.h);
    // A single pixel is a finished set already; a brush has to be sorted.
    if (drawWidth_ <= 1) {
        set.add(px, py);
    } else {
        for (auto [dx, dy] : Brush(drawWidth_)) set.add(px + dx, py + dy);
        set.finish();
    }
    ApplySet(r, set, drawMode_, pen(c));
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

Color Canvas::PointPx(int px, int py) const {
    // Outside the surface the result is -1, which no pixel can give, as FromQRgb returns 0 to
    // 0xFFFFFF.
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) return -1;
    // Reading through image() ends a running text painter, so alternating Print with Point starts
    // a new painter for each text.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(image().constScanLine(py));
    return FromQRgb(row[px]);
}

// Stores the colour directly: the draw mode is not applied, nothing is recorded and the current
// position stays where it is.
void Canvas::PutPx(int px, int py, Color c) {
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) return;
    QImage& img = pixels();
    reinterpret_cast<uint32_t*>(img.scanLine(py))[px] = ToQRgb(c & 0xFFFFFF);
    notify();
}

Color Canvas::Point(double x, double y) const { return PointPx(PixelX(x), PixelY(y)); }

namespace {

// Half widths of the rows of a pixel ellipse of radii rx, ry around its
// centre: row dy (|dy| <= ry) spans -h..h. A circle (rx == ry) uses the
// midpoint rule x^2 + y^2 <= r^2 + r.
struct EllipseRows {
    int rx, ry;
    EllipseRows(int rxIn, int ryIn) : rx(rxIn), ry(ryIn) {}
    int at(int dy) const {
        // Rows beyond the figure report -1, which the outline code uses as a neighbour with no
        // pixels at all.
        if (dy < -ry || dy > ry) return -1;
        if (rx == ry) {
            // h is the largest number with h² + dy² <= r² + r. For r = 3 the limit is 12, so the
            // rows 0, 1, 2 and 3 have half widths 3, 3, 2 and 1. The two loops correct a square
            // root that was rounded to the wrong side.
            const int64_t v = int64_t(rx) * rx + rx - int64_t(dy) * dy;
            int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(std::max<int64_t>(0, v))));
            while ((h + 1) * (h + 1) <= v) ++h;
            while (h > 0 && h * h > v) --h;
            return static_cast<int>(h);
        }
        // Half a pixel is added to each radius so that the outermost rows keep some width. With rx
        // = 4 and ry = 2, row 2 gives 4.5 * sqrt(1 - 4 / 6.25) = 2.7, hence 2; with the bare radii
        // it would shrink to one pixel.
        const double a = rx + 0.5, b = ry + 0.5;
        const double t = 1.0 - (double(dy) * dy) / (b * b);
        return t <= 0 ? 0 : static_cast<int>(std::floor(a * std::sqrt(t)));
    }
};

}  // namespace

// Draws a circle, ellipse or arc; angles only when arc is true.
static void DrawEllipse(QImage& image, int cx, int cy, int rx, int ry, uint32_t pen,
                        int mode, int width, bool fill, uint32_t fillPen, bool arc, double start,
                        double end) {
    Raster r(image);
    PixelSet outline(r.w, r.h);
    const EllipseRows rows(rx, ry);
    const auto brush = width > 1 ? Brush(width) : std::vector<std::pair<int, int>>{};

    constexpr double kTwoPi = 6.283185307179586;
    bool radiusStart = false, radiusEnd = false;
    if (arc) {
        // A negative angle asks for a line from the centre to that end of the arc; its size alone
        // gives the direction. Zero has no sign to test, but minus a full turn draws the radius at
        // angle 0, since fmod brings it to 0.
        radiusStart = start < 0;
        radiusEnd = end < 0;
        start = std::fmod(std::fabs(start), kTwoPi);
        end = std::fmod(std::fabs(end), kTwoPi);
    }
    const double a = rx + 0.5, b = ry + 0.5;
    auto inArc = [&](int dx, int dy) {
        if (!arc) return true;
        // The centre pixel has no angle, so it counts as part of the arc.
        if (dx == 0 && dy == 0) return true;
        // Pixel rows grow downwards, hence the minus sign. Dividing by the half axes measures the
        // angle on the unit circle, which agrees with how radius() places its end points.
        double t = std::atan2(-dy / b, dx / a);
        if (t < 0) t += kTwoPi;
        // When start is greater than end the arc passes through angle 0: from 5 to 1 it covers 5
        // to a full turn and 0 to 1.
        if (start <= end) return t >= start && t <= end;
        return t >= start || t <= end;
    };
    auto plot = [&](int x, int y) {
        if (brush.empty())
            outline.add(x, y);
        else
            for (auto [dx, dy] : brush) outline.add(x + dx, y + dy);
    };
    // Outline: the pixels of each row that have a vertical neighbour outside
    // the ellipse, and the row's two ends.
    // Only the rows that can reach the surface.
    const int dyFrom = static_cast<int>(std::max<int64_t>(-ry, int64_t(-cy) - width));
    const int dyTo = static_cast<int>(std::min<int64_t>(ry, int64_t(r.h) - 1 - cy + width));
    for (int dy = dyFrom; dy <= dyTo; ++dy) {
        const int h = rows.at(dy);
        // Outline pixels run from m + 1 to h. In a circle of radius 3, row 2 has h = 2 and
        // neighbours 3 and 1, so m = 1 and just dx = 2 is set. Row 3 has h = 1 and an empty
        // neighbour, so m = -1 and the cap from the middle outwards is set. The h - 1 term keeps
        // the row's end even between equally wide rows.
        const int m = std::min({rows.at(dy - 1), rows.at(dy + 1), h - 1});
        // Only the part of the row that can reach the surface: a figure far
        // larger than the surface costs no more than the surface.
        const int64_t lo = m + 1, hi = h;
        const int64_t rightFrom = std::max<int64_t>(lo, int64_t(-cx) - width);
        const int64_t rightTo = std::min<int64_t>(hi, int64_t(r.w) - 1 - cx + width);
        for (int64_t dx = rightFrom; dx <= rightTo; ++dx)
            if (inArc(int(dx), dy)) plot(int(cx + dx), cy + dy);
        // The left side starts at 1 at the earliest, because the right side has already taken the
        // middle column.
        const int64_t leftFrom = std::max<int64_t>(std::max<int64_t>(lo, 1), int64_t(cx) - (r.w - 1) - width);
        const int64_t leftTo = std::min<int64_t>(hi, int64_t(cx) + width);
        for (int64_t dx = leftFrom; dx <= leftTo; ++dx)
            if (inArc(int(-dx), dy)) plot(int(cx - dx), cy + dy);
    }
    // Uses the bare radii, with y subtracted so that angles run anticlockwise on the screen.
    auto radius = [&](double angle) {
        const int64_t ex = cx + RoundPx(rx * std::cos(angle));
        const int64_t ey = cy - RoundPx(ry * std::sin(angle));
        WalkLine(cx, cy, ex, ey, -width, -width, r.w - 1 + width, r.h - 1 + width,
                 [&](int x, int y, int64_t) { plot(x, y); });
    };
    if (radiusStart) radius(start);
    if (radiusEnd) radius(end);
    // Sorts the set after the radii have been added and before the fill has to leave these pixels
    // out.
    outline.finish();
    if (fill) {
        FillRows(
            r, cy - ry, cy + ry,
            [&](int y, int& xa, int& xb) {
                const int h = rows.at(y - cy);
                xa = cx - h;
                xb = cx + h;
                return h >= 0;
            },
            &outline, mode, fillPen);
    }
    ApplySet(r, outline, mode, pen);
}

namespace {
// Pixel radii of a circle of radius r (already in pixels) with the given
// aspect: the radius is the larger axis. False when the figure is too far out to draw.
bool EllipseRadiiPx(double r, double aspect, double& prx, double& pry) {
    const double pr = std::fabs(r);
    // Written as a negation so that a NaN aspect is replaced by 1 too, along with zero and
    // negative ones.
    if (!(aspect > 0)) aspect = 1.0;
    // A radius of 10 gives 5 by 10 pixels for aspect 2 and 10 by 5 for aspect 0.5.
    prx = aspect > 1 ? pr / aspect : pr;
    pry = aspect > 1 ? pr : pr * aspect;
    return prx <= kFar && pry <= kFar;
}
}  // namespace

void Canvas::Circle(double x, double y, double r, Color c, double aspect) {
    if (recording_) record("Circle", {x, y, r, aspect}, c);
    // The position moves to the centre even if nothing is drawn afterwards.
    curX_ = x;
    curY_ = y;
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    if (drawStyle_ == draw_style::Transparent && fillStyle_ != fill_style::Solid) return;
    double prx, pry;
    // The radius is measured in horizontal units for both axes, so with aspect 1 the figure is
    // round in pixels even when the vertical scale differs.
    if (!EllipseRadiiPx(r * sx_, aspect, prx, pry)) return;
    DrawEllipse(pixels(), PixelX(x), PixelY(y), static_cast<int>(RoundPx(prx)),
                static_cast<int>(RoundPx(pry)), pen(c), drawMode_, drawWidth_,
                fillStyle_ == fill_style::Solid, ToQRgb(fillColor_ & 0xFFFFFF), false, 0, 0);
    notify();
}

void Canvas::Arc(double x, double y, double r, Color c, double start, double end, double aspect) {
    if (recording_) record("Arc", {x, y, r, start, end, aspect}, c);
    curX_ = x;
    curY_ = y;
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    // An arc is not filled, so a transparent pen leaves nothing to draw whatever the fill style
    // is.
    if (drawStyle_ == draw_style::Transparent) return;
    double prx, pry;
    if (!EllipseRadiiPx(r * sx_, aspect, prx, pry)) return;
    DrawEllipse(pixels(), PixelX(x), PixelY(y), static_cast<int>(RoundPx(prx)),
                static_cast<int>(RoundPx(pry)), pen(c), drawMode_, drawWidth_, false, 0, true,
                start, end);
    notify();
}

// ---------------------------------------------------------------------------
// Text

// The font and its metrics are built once per font setting: building them is
// what a text costs most.
struct Canvas::TextCache {
    QString name;
    // No real font has this size, so the first textCache() call builds the font.
    double size = -1;
    bool bold = false;
    QFont font;
    // QFontMetrics has no default constructor, so it starts on a default font until the real one
    // is known.
    QFontMetrics metrics{QFont()};
    // One painter serves a run of texts; any other drawing ends it first.
    QPainter painter;
    // The painter holds `font` already: setting it again on every text
    // would have it look its glyphs up afresh.
    bool painterHasFont = false;
};

void Canvas::endText() const {
    if (text_ && text_->painter.isActive()) text_->painter.end();
}

// The text painter draws straight into the image's memory, so pixel-level
// drawing may go on beside it; only another painter, a new image or a reader
// outside the canvas ends the run.
QImage& Canvas::pixels() { return image_; }

const QImage& Canvas::image() const {
    endText();
    return image_;
}

// Builds or refreshes the cache on demand, even from const measuring calls. A change of name, size
// or weight takes effect at the next text or measurement.
const Canvas::TextCache& Canvas::textCache() const {
    if (!text_) text_ = std::make_unique<TextCache>();
    TextCache& t = *text_;
    if (t.size != fontSize_ || t.bold != fontBold_ || t.name != fontName_) {
        t.name = fontName_;
        t.size = fontSize_;
        t.bold = fontBold_;
        t.font = MakeFont(fontName_, fontSize_, fontBold_);
        // A drawing's text is solid in its pen colour, bold or not: fills and
        // pen modes work on exact colours.
        t.font.setStyleStrategy(QFont::NoAntialias);
        t.metrics = QFontMetrics(t.font);
        // A painter may still be running with the old font, so Print has to hand it the new one.
        t.painterHasFont = false;
    }
    return t;
}

void Canvas::Print(const QString& text, bool newLine) {
    if (recording_) record("Print", {curX_, curY_}, foreColor_, text);
    const TextCache& t = textCache();
    const QFontMetrics& fm = t.metrics;
    // The current position is the top left corner of the text, rounded to a whole pixel.
    const int px = PixelX(curX_), py = PixelY(curY_);
    if (!text.isEmpty()) {
        QPainter& painter = text_->painter;
        if (!painter.isActive()) {
            painter.begin(&image_);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            // begin() resets the painter's state, its font included.
            text_->painterHasFont = false;
        }
        if (!t.painterHasFont) {
            painter.setFont(t.font);
            text_->painterHasFont = true;
        }
        painter.setPen(QColor::fromRgb(ToQRgb(foreColor_ & 0xFFFFFF)));
        // drawText places the baseline, so the ascent is added to reach it from the top edge.
        painter.drawText(QPoint(px, py + fm.ascent()), text);
    }
    if (newLine) {
        // The next line starts at the scale's left edge, not at the column where this text began.
        // An empty text with newLine still moves down one row.
        curX_ = left_;
        // Counting on from the rounded pixel row keeps successive lines a whole number of pixels
        // apart.
        curY_ = FromPxY(py + fm.height());
    } else {
        curX_ = FromPxX(px + fm.horizontalAdvance(text));
    }
    lastEndPx_ = lastEndPy_ = INT32_MIN;
    notify();
}

double Canvas::TextWidth(const QString& text) const {
    // The absolute value keeps the width positive when the scale runs from right to left.
    return textCache().metrics.horizontalAdvance(text) / std::fabs(sx_);
}

double Canvas::TextHeight(const QString& text) const {
    // "a\nb" counts as two lines and an empty text as one.
    const int lines = std::max<int>(1, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
    return textCache().metrics.height() * lines / std::fabs(sy_);
}

// ---------------------------------------------------------------------------
// Pixels

bool Canvas::FloodFill(int px, int py, Color border) {
    // The start is given in pixels, not user units. The region ends at pixels of the border
    // colour, whatever other colours lie inside it. The result tells whether anything was filled.
    if (recording_) record("FloodFill", {double(px), double(py), double(border)}, fillColor_);
    const int W = image_.width(), H = image_.height();
    if (fillStyle_ == fill_style::Transparent) return false;
    if (px < 0 || py < 0 || px >= W || py >= H) return false;
    Raster r(pixels());
    const uint32_t stop = ToQRgb(border & 0xFFFFFF);
    const uint32_t fill = ToQRgb(fillColor_ & 0xFFFFFF);
    if (r.at(px, py) == stop) return false;

    // Pixels already filled, a bit each, in a bitmap the canvas keeps between
    // fills; only the words the fill touched are cleared again, so time
    // follows the region, not the canvas.
    const size_t rowWords = (static_cast<size_t>(W) + 63) / 64;
    // The bitmap is all zero between fills, so after a change of shape that happens to need the
    // same number of words it can be used as it is.
    if (fillSeen_.size() != rowWords * H) fillSeen_.assign(rowWords * H, 0);
    uint64_t* const seenBits = fillSeen_.data();
    int minX = px, maxX = px, minY = py, maxY = py;
    auto rowOf = [&](int y) { return seenBits + static_cast<size_t>(y) * rowWords; };
    auto pixRow = [&](int y) { return r.bits + static_cast<size_t>(y) * r.stride; };
    // Every pixel filled so far holds the fill colour, so the bitmap is read
    // only for a pixel of that colour.
    auto open = [&](const uint32_t* pix, const uint64_t* seen, int x) {
        const uint32_t v = pix[x];
        // Pixels that had the fill colour beforehand are not yet marked, so the fill still passes
        // through them to what lies behind, and the marks keep it from going round for ever.
        return v != stop && (v != fill || !((seen[x >> 6] >> (x & 63)) & 1));
    };
    // Marks the pixels xa .. xb of a row as filled, a word at a time.
    auto mark = [](uint64_t* seen, int xa, int xb) {
        const int wa = xa >> 6, wb = xb >> 6;
        // first has the bits from xa upwards and last those up to xb. For 3 to 5 in one word their
        // overlap is 0x38, bits 3, 4 and 5.
        const uint64_t first = ~uint64_t(0) << (xa & 63), last = ~uint64_t(0) >> (63 - (xb & 63));
        if (wa == wb) {
            seen[wa] |= first & last;
            return;
        }
        seen[wa] |= first;
        for (int w = wa + 1; w < wb; ++w) seen[w] = ~uint64_t(0);
        seen[wb] |= last;
    };
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(px, py);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        uint64_t* row = rowOf(y);
        uint32_t* pix = pixRow(y);
        // Another run may have filled this pixel since it was put on the stack.
        if (!open(pix, row, x)) continue;
        int xa = x, xb = x;
        while (xa > 0 && open(pix, row, xa - 1)) --xa;
        while (xb < W - 1 && open(pix, row, xb + 1)) ++xb;
        mark(row, xa, xb);
        // The fill overwrites the pixels, whatever the draw mode.
        std::wmemset(reinterpret_cast<wchar_t*>(pix + xa), static_cast<wchar_t>(fill), size_t(xb - xa + 1));
        minX = std::min(minX, xa);
        maxX = std::max(maxX, xb);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // Each run of open pixels directly above or below the filled run gets one seed, and its
        // full width is found when the seed is taken up. Columns beyond xa and xb are not tested,
        // so the fill does not slip through diagonal gaps.
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= H) continue;
            const uint64_t* next = rowOf(ny);
            const uint32_t* npix = pixRow(ny);
            bool inRun = false;
            for (int i = xa; i <= xb; ++i) {
                const bool o = open(npix, next, i);
                if (o && !inRun) stack.emplace_back(i, ny);
                inRun = o;
            }
        }
    }
    // Sets the bitmap back to all zero within the box that was touched, as the next fill expects.
    for (int y = minY; y <= maxY; ++y)
        std::fill(rowOf(y) + (minX >> 6), rowOf(y) + (maxX >> 6) + 1, uint64_t(0));
    notify();
    return true;
}

void Canvas::CopyRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    if (recording_)
        record("CopyRect", {double(sx), double(sy), double(w), double(h), double(dx), double(dy)}, 0);
    // Clip against the source, then against the destination.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, src.image_.width() - sx, image_.width() - dx});
    h = std::min({h, src.image_.height() - sy, image_.height() - dy});
    // Nothing is left when the areas miss each other or the size was not positive.
    if (w <= 0 || h <= 0) return;
    const QImage piece = src.image().copy(sx, sy, w, h);  // safe when src is this canvas
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels().scanLine(dy + y) + static_cast<size_t>(dx) * 4, piece.constScanLine(y),
                    static_cast<size_t>(w) * 4);
    notify();
}

void Canvas::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    if (recording_) record("PaintPicture", {x, y, w, h}, 0);
    if (picture.isNull()) return;
    const int x0 = PixelX(x), y0 = PixelY(y);
    // A negative width or height stands for the picture's own size in pixels on that axis,
    // whatever the scale.
    int x1 = w < 0 ? x0 + picture.width() : PixelX(x + w);
    int y1 = h < 0 ? y0 + picture.height() : PixelY(y + h);
    // Sorting the corners keeps the picture upright when an axis of the scale is reversed.
    QRect target(QPoint(std::min(x0, x1), std::min(y0, y1)),
                 QSize(std::abs(x1 - x0), std::abs(y1 - y0)));
    if (target.isEmpty()) return;
    // Qt allows one active painter on an image, so the text painter has to give way.
    endText();
    QPainter painter(&image_);
    // Without smoothing, scaling brings in no blended colours that the exact comparisons of
    // FloodFill would miss.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    notify();
}

bool Canvas::SaveBmp(const QString& path, int widthPx, int heightPx) const {
    // A width or height of zero or less selects the canvas's own size.
    const bool same = widthPx <= 0 || heightPx <= 0 || (widthPx == image_.width() && heightPx == image_.height());
    const QImage out = same ? image() : image().scaled(widthPx, heightPx, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failure to encode leaves the target file
    // untouched.
    if (!out.save(&buffer, "BMP")) return false;
    // Written as every save: a link out of the file's folder is refused.
    try {
        base::WriteFileAtomic(path, bytes);
    } catch (const base::RunError&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// CanvasView

CanvasView::CanvasView(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<Canvas>()) {
    // Qt need not clear the background, because paintEvent covers the widget with a canvas kept at
    // the same size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are then reported without a button held as well.
    setMouseTracking(true);
    // update() merely schedules a repaint, and Qt merges several requests into one paint event, so
    // a long run of drawing calls does not paint each time.
    canvas_->SetChangedHook([this] { update(); });
    syncSize();
}

// The hook captures this view, so it is removed before the view's parts are destroyed.
CanvasView::~CanvasView() { canvas_->SetChangedHook({}); }

void CanvasView::paintEvent(QPaintEvent*) {
    canvas_->ChangeShown();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), canvas_->image());
}

void CanvasView::syncSize() const {
    // Uses the same lower limit as Canvas::Resize, so a collapsed widget compares equal to its
    // one-pixel canvas.
    const int w = std::max(1, width()), h = std::max(1, height());
    if (w != canvas_->WidthPx() || h != canvas_->HeightPx()) canvas_->Resize(w, h);
}

void CanvasView::resizeEvent(QResizeEvent*) { syncSize(); }

namespace {
// The codes add up: left and right held together give 3.
int ButtonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code |= 1;
    if (b & Qt::RightButton) code |= 2;
    if (b & Qt::MiddleButton) code |= 4;
    return code;
}
// Adds up likewise: Control with Alt gives 6.
int ShiftCode(Qt::KeyboardModifiers m) {
    int code = 0;
    if (m & Qt::ShiftModifier) code |= 1;
    if (m & Qt::ControlModifier) code |= 2;
    if (m & Qt::AltModifier) code |= 4;
    return code;
}
}  // namespace

void CanvasView::mousePressEvent(QMouseEvent* e) {
    // A resize event may still be pending, so the canvas is matched to the widget before the
    // position is converted with its scale.
    syncSize();
    const QPoint p = e->position().toPoint();
    emit mouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), canvas_->FromPxX(p.x()),
                   canvas_->FromPxY(p.y()));
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
    syncSize();
    const QPoint p = e->position().toPoint();
    // A move passes all buttons held down, whereas press and release pass the one that changed.
    emit mouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), canvas_->FromPxX(p.x()),
                   canvas_->FromPxY(p.y()));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
    syncSize();
    // Qt keeps sending events to the widget where the button went down, so the position may lie
    // outside the canvas.
    const QPoint p = e->position().toPoint();
    emit mouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), canvas_->FromPxX(p.x()),
                 canvas_->FromPxY(p.y()));
}

}  // namespace platform
