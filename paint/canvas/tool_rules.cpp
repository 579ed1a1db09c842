/*
 * Turns pointer positions and zoom percentages into pen widths, rectangles, figures and bitmap
 * pixels. The functions keep no state; results go back by value, into the bitmap or mask passed
 * in, or through an out parameter. Both figure entry points share one painter routine, so a mask
 * covers the same shape as the figure drawn with equal arguments. Zoom region and pick undo the
 * same display mapping: subtract the display origin, then divide by the on-screen scale.
 */
#include "paint/canvas/tool_rules.h"

#include "base/numbers.h"
#include "platform/twips.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace paint {

int ZoomStep(double zoom) { return int(std::floor(zoom / 100.0 - 0.5)) + 1; }

int PenWidth(double zoom, int widthStep) { return std::max(0, ZoomStep(zoom)) * widthStep; }

int BitmapPenWidth(int penWidth, double zoom) {
    if (penWidth <= 0 || zoom <= 0) return 1;
    // A width of 6 at 300 % gives 6 * 100 / 300 = 2 bitmap pixels.
    return std::max(1, base::CLng(penWidth * 100.0 / zoom));
}

QRectF BandRect(float x0, float y0, float x1, float y1) {
    return {double(std::min(x0, x1)), double(std::min(y0, y1)), double(std::fabs(x1 - x0)), double(std::fabs(y1 - y0))};
}

namespace {

void PaintFigure(QPainter& p, int kind, QPoint a, QPoint b, QColor colour, int width) {
    p.setRenderHint(QPainter::Antialiasing, false);
    if (a == b) {
        // No length: a dot of the pen width.
        if (width <= 1) {
            p.setPen(QPen(colour, 1));
            p.drawPoint(a);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // The half-pixel shift puts the dot's centre in the middle of pixel a, not on its
            // corner.
            p.drawEllipse(QPointF(a) + QPointF(0.5, 0.5), width / 2.0, width / 2.0);
        }
        return;
    }
    // Width 1 is the cosmetic pen: exactly one pixel, end points included.
    QPen pen(colour, width <= 1 ? 0 : width, Qt::SolidLine, width <= 1 ? Qt::SquareCap : Qt::RoundCap,
             width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    switch (kind) {
    // QRect counts both corner pixels, while an outline reaches one pixel past the width given.
    // Corners at x 2 and 5 give width 4; drawing 3 puts the sides on columns 2 and 5.
    case FigureRect: p.drawRect(r.left(), r.top(), r.width() - 1, r.height() - 1); break;
    case FigureEllipse: p.drawEllipse(r.left(), r.top(), r.width() - 1, r.height() - 1); break;
    default: p.drawLine(a, b); break;
    }
}

}  // namespace

void DrawFigure(platform::imaging::Bitmap& target, int kind, QPoint a, QPoint b, QRgb colour, int width) {
    const QColor c = QColor::fromRgb(target.storable(colour));
    target.draw([&](QPainter& p) { PaintFigure(p, kind, a, b, c, width); });
}

void DrawFigureMask(QImage& mask, int kind, QPoint a, QPoint b, int width) {
    QPainter p(&mask);
    // Only the figure is painted, so the caller must clear the mask beforehand.
    PaintFigure(p, kind, a, b, Qt::white, width);
}

ZoomRegionResult ZoomRegion(float x0, float y0, float x1, float y1, double zoom, QSizeF clientTwips, QRect dst,
                            QSize picture) {
    ZoomRegionResult r;
    // On these early returns zoom stays 0, so callers must test changed before using the result.
    if (zoom >= MaxZoom || x0 == x1 || y0 == y1) return r;
    if (dst.width() <= 0 || dst.height() <= 0 || picture.isEmpty()) return r;
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    const double w = right - left, h = bottom - top;
    // The longer side of the frame sets the zoom: at 100 %, a 3000 x 1500 frame in a window 10200
    // wide gives (10200 + 1800) / 3000 = 4, so 400 %.
    const double ratio = w > h ? (clientTwips.width() + ZoomMargin) / w : (clientTwips.height() + ZoomMargin) / h;
    r.zoom = std::clamp(zoom * ratio, MinZoom, MaxZoom);
    // The frame's corner in bitmap pixels, through the old mapping.
    const double tw = platform::TwipsPerPixel;
    const double bx = (left - dst.left() * tw) / (dst.width() * tw / (picture.width() * tw)) / tw;
    const double by = (top - dst.top() * tw) / (dst.height() * tw / (picture.height() * tw)) / tw;
    // Uses the clamped zoom, so the frame's corner lands at the window's origin: bitmap column 20
    // at 400 % gives -80.
    r.originX = -r.zoom / 100.0 * bx;
    r.originY = -r.zoom / 100.0 * by;
    r.changed = true;
    return r;
}

bool PickPixel(QPointF twips, QRect dst, QSize picture, QPoint& pixel) {
    if (dst.width() <= 0 || dst.height() <= 0) return false;
    const double tw = platform::TwipsPerPixel;
    const double px = (twips.x() - dst.left() * tw) / (dst.width() * tw / (picture.width() * tw)) / tw;
    const double py = (twips.y() - dst.top() * tw) / (dst.height() * tw / (picture.height() * tw)) / tw;
    // Floor comes before the range test because a cast to int would turn -0.4 into pixel 0.
    const double fx = std::floor(px), fy = std::floor(py);
    if (fx < 0 || fy < 0 || fx >= picture.width() || fy >= picture.height()) return false;
    pixel = QPoint(int(fx), int(fy));
    return true;
}

}  // namespace paint
