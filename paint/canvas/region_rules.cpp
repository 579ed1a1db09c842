/*
 * Builds the pixel masks of the selection shapes and the pictures and positions used to show and
 * place a selected piece. Masks hold one byte per pixel, row by row, 1 for selected, and have the
 * size of the whole bitmap, so shapes reaching past its edges are clipped. The mask builders and
 * image makers only read their inputs and return new data. Colour comparisons force the alpha byte
 * to opaque first, so only red, green and blue decide what counts as white.
 */
#include "paint/canvas/region_rules.h"

#include "base/numbers.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

constexpr QRgb White = 0xFFFFFFFFu;

}  // namespace

namespace {

// The pixels spanned by two corner pixels, both included, whatever their order.
QRect Span(QPoint a, QPoint b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// A negative width or height counts as zero and gives an empty mask.
PixelMask EmptyMask(QSize size) {
    return PixelMask(size_t(std::max(0, size.width())) * size_t(std::max(0, size.height())), 0);
}

}  // namespace

PixelMask RectMask(QSize size, QPoint a, QPoint b) {
    PixelMask m = EmptyMask(size);
    // Without the clip, fill_n would write outside the mask. A span wholly off the bitmap gives an
    // empty rectangle, and the loop does not run.
    const QRect r = Span(a, b).intersected(QRect(QPoint(0, 0), size));
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(m.begin() + std::ptrdiff_t(size_t(y) * size_t(size.width()) + size_t(r.left())), r.width(), 1);
    return m;
}

PixelMask EllipseMask(QSize size, QPoint a, QPoint b) {
    PixelMask m = EmptyMask(size);
    // The ellipse through the outer edges of the corner pixels; a pixel is
    // inside when its centre is.
    const QRect r = Span(a, b);
    // The radii come from the unclipped span, so an ellipse partly off the bitmap keeps its shape.
    // A span is at least one pixel wide, so neither radius is zero. In a 4 x 4 span a corner has
    // dx and dy of 0.75, sum 1.125, and stays out; in a 3 x 3 span the sum is 0.89 and it is in.
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    const double cx = r.left() + rx, cy = r.top() + ry;
    const QRect area = r.intersected(QRect(QPoint(0, 0), size));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        for (int x = area.left(); x <= area.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            if (dx * dx + dy * dy <= 1.0) m[size_t(y) * size_t(size.width()) + size_t(x)] = 1;
        }
    }
    return m;
}

PixelMask PolygonMask(QSize size, const std::vector<QPointF>& vertices) {
    PixelMask m = EmptyMask(size);
    if (vertices.size() < 3) return m;
    std::vector<double> xs;
    const size_t n = vertices.size();
    for (int y = 0; y < size.height(); ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const QPointF& p = vertices[i];
            const QPointF& q = vertices[(i + 1) % n];
            // An end exactly on the scan line counts as above it, so a vertex there is not counted
            // twice where the outline passes through. Horizontal edges are skipped too, which
            // keeps the division below from dividing by zero. The number of crossings in a row is
            // therefore even.
            if ((p.y() <= yc) == (q.y() <= yc)) continue;
            xs.push_back(p.x() + (yc - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
        }
        std::sort(xs.begin(), xs.end());
        // Even-odd: the spans between the first and second crossing, the third and fourth...
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // The first pixel whose centre is at or right of the crossing: 2.5 gives 2, 2.6 gives
            // 3. The end is exclusive by the same rule, so crossings at 2.0 and 5.0 fill pixels 2
            // to 4, and shapes sharing an edge do not share pixels.
            const int from = std::max(0, int(std::ceil(xs[k] - 0.5)));
            const int to = std::min(size.width(), int(std::ceil(xs[k + 1] - 0.5)));
            for (int x = from; x < to; ++x) m[size_t(y) * size_t(size.width()) + size_t(x)] = 1;
        }
    }
    return m;
}

// On white, every white pixel of the layer is selected, connected or not. On another colour, the
// flood crosses all non-white pixels joined by their sides but marks only those of the clicked
// colour. Two red patches linked by a black line are thus both selected, while one cut off by
// white is not. A point off the layer gives an empty mask.
PixelMask AutoSelectMask(const platform::imaging::Bitmap& layer, QPoint p) {
    const int w = layer.width(), h = layer.height();
    PixelMask m(size_t(std::max(0, w)) * size_t(std::max(0, h)), 0);
    if (layer.isNull() || p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) return m;
    const QImage& img = layer.image();
    auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] | 0xFF000000u; };
    const QRgb c = at(p.x(), p.y());
    if (c == White) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m[size_t(y) * size_t(w) + size_t(x)] = at(x, y) == White;
        return m;
    }
    // Scan-line flood over the non-white pixels; `seen` marks the area.
    std::vector<std::uint8_t> seen(m.size(), 0);
    std::vector<QPoint> stack{p};
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        const int y = s.y();
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* seenRow = seen.data() + size_t(y) * size_t(w);
        // The same run can be pushed from the row above and the row below before it is visited.
        if (seenRow[s.x()]) continue;
        int l = s.x(), r = s.x();
        while (l > 0 && !seenRow[l - 1] && (row[l - 1] | 0xFF000000u) != White) --l;
        while (r + 1 < w && !seenRow[r + 1] && (row[r + 1] | 0xFF000000u) != White) ++r;
        for (int x = l; x <= r; ++x) {
            seenRow[x] = 1;
            if ((row[x] | 0xFF000000u) == c) m[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            const QRgb* nrow = reinterpret_cast<const QRgb*>(img.constScanLine(ny));
            const std::uint8_t* nseen = seen.data() + size_t(ny) * size_t(w);
            bool open = false;
            for (int x = l; x <= r; ++x) {
                const bool fillable = !nseen[x] && (nrow[x] | 0xFF000000u) != White;
                // One seed per run is enough, since the run is widened both ways when its seed is
                // popped, even beyond l and r.
                if (fillable && !open) stack.emplace_back(x, ny);
                open = fillable;
            }
        }
    }
    return m;
}

// Moves the rectangle without resizing it. At most one side per axis is aligned, so a picture
// larger than the display still overhangs.
QRectF PushBack(const QRectF& picture, const QRectF& display) {
    QRectF r = picture;
    if (r.left() < display.left()) r.moveLeft(display.left());
    else if (r.right() > display.right()) r.moveRight(display.right());
    if (r.top() < display.top()) r.moveTop(display.top());
    else if (r.bottom() > display.bottom()) r.moveBottom(display.bottom());
    return r;
}

QImage OutlineImage(const platform::imaging::Region& region, QRect box, bool around) {
    // The outer outline lies outside the region, so the box needs one more pixel on each side. The
    // image's origin is then one pixel left of and above the box passed in.
    if (around) box.adjust(-1, -1, 1, 1);
    QImage img(box.size(), QImage::Format_ARGB32);
    img.fill(0);
    for (int y = 0; y < box.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int by = box.top() + y;
        for (int x = 0; x < box.width(); ++x) {
            const int bx = box.left() + x;
            bool edge = false;
            if (around) {
                if (region.contains(bx, by)) continue;
                // Diagonal neighbours count here, so the outer outline closes around corners; the
                // inner one tests only the four side neighbours.
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) edge = region.contains(bx + dx, by + dy);
            } else {
                if (!region.contains(bx, by)) continue;
                edge = !region.contains(bx - 1, by) || !region.contains(bx + 1, by) || !region.contains(bx, by - 1) ||
                       !region.contains(bx, by + 1);
            }
            // The dash phase follows bitmap coordinates, not the box: sums 0 to 2 are black, 3 to
            // 5 white. Other pixels stay transparent.
            if (edge) row[x] = ((bx + by) / 3) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    return img;
}

QImage FloatImage(const platform::imaging::Bitmap& piece) {
    if (piece.isNull()) return {};
    // The conversion yields a separate image with an alpha channel, so clearing white and
    // out-of-region pixels leaves the piece itself unchanged.
    QImage img = piece.image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) == White || (piece.hasRgn() && !piece.region().contains(x, y))) row[x] = 0;
    }
    return img;
}

int MaskCount(const PixelMask& mask) { return int(std::count(mask.begin(), mask.end(), std::uint8_t(1))); }

// Halves are kept: a box at 10 of width 5 and a size of 2 give 11.5. A size larger than the box
// gives a corner before the box's own.
QPointF CentredTopLeft(const QRect& box, QSize size) {
    const float l = float(box.left()) + float(box.width()) / 2.0f - float(size.width()) / 2.0f;
    const float t = float(box.top()) + float(box.height()) / 2.0f - float(size.height()) / 2.0f;
    return QPointF(l, t);
}

QPoint LaidAt(QPointF topLeft) { return QPoint(base::CLng(topLeft.x()), base::CLng(topLeft.y())); }

}  // namespace paint
