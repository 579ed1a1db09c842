#pragma once
// The arithmetic of the drawing tools, free of windows: pen widths by zoom,
// the band rectangle of a drag, figures drawn into a bitmap, the zoom-region
// result and the pixel under a pick. The mouse branches of MqpSaku call these.
#include "platform/imaging/bitmap.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

namespace paint {

// Figure kinds of the decorative line (the line-kind box's index).
enum FigureKind { FigureLine = 0, FigureRect = 1, FigureEllipse = 2, FigureFree = 3 };

// ⌊zoom ÷ 100 − 0.5⌋ + 1: 0 under 50 %, 1 from 50 %, 2 from 150 % ...
int ZoomStep(double zoom);
// The pen width of a stroke: zoom step × width step (0 is the thinnest line).
int PenWidth(double zoom, int widthStep);
// A pen width given in display pixels, as bitmap pixels at that zoom (at
// least 1: pen width 0 is the thinnest line).
int BitmapPenWidth(int penWidth, double zoom);

// The rectangle spanned by two corners, whatever the drag's direction.
QRectF BandRect(float x0, float y0, float x1, float y1);

// Draws a figure with a solid pen of `width` pixels (no fill) into a bitmap,
// corners in bitmap pixels: kind 0 the line from a to b, 1 the rectangle,
// 2 the ellipse in the rectangle spanned by a and b. A figure of no length
// paints a dot of the pen width.
void DrawFigure(platform::imaging::Bitmap& target, int kind, QPoint a, QPoint b, QRgb colour, int width);

// The same figure as a mask (white on black) of `size`, for the screen's
// invert overlay; coordinates in display pixels.
void DrawFigureMask(QImage& mask, int kind, QPoint a, QPoint b, int width);

// The zoom region's result: the new zoom and display origin (pixels).
struct ZoomRegionResult {
    bool changed = false;  // false: only redraw
    double zoom = 0;
    double originX = 0, originY = 0;
};
// frame: the dragged frame in display twips (either direction); zoom: the
// current zoom; clientTwips: the window's inner size in twips; dst: the
// display origin (pixels) and the picture's size on the screen (pixels);
// picture: the bitmap's size.
ZoomRegionResult ZoomRegion(float x0, float y0, float x1, float y1, double zoom, QSizeF clientTwips, QRect dst,
                            QSize picture);

inline constexpr double MaxZoom = 500.0;
inline constexpr double MinZoom = 1.0;
inline constexpr double ZoomMargin = 1800.0;  // twips added to the window's inner size

// The bitmap pixel under a display point (twips), through the display
// rectangle dst (pixels) and the picture's size; false outside the picture.
bool PickPixel(QPointF twips, QRect dst, QSize picture, QPoint& pixel);

}  // namespace paint
