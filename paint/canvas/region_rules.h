#pragma once
// The arithmetic of the selection, free of windows: the pixel masks of the
// marked shapes, the automatic selection by colour, and where a dropped
// floating picture comes to rest. The region tool of MqpSaku calls these.
//
// A mask has one byte per pixel of a picture of `size`, row by row, 1 inside.
#include "platform/imaging/bitmap.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <vector>

namespace paint {

using PixelMask = std::vector<std::uint8_t>;

// The rectangle spanned by two pixels, both included.
PixelMask RectMask(QSize size, QPoint a, QPoint b);
// The ellipse filling the rectangle spanned by two pixels (both included).
PixelMask EllipseMask(QSize size, QPoint a, QPoint b);
// A closed polygon (vertices in pixel coordinates, the last joined to the
// first), filled by the even-odd rule: a pixel is inside when its centre is.
// Fewer than three vertices give an empty mask.
PixelMask PolygonMask(QSize size, const std::vector<QPointF>& vertices);

// Automatic selection by colour on a layer, clicking pixel p. The clicked
// colour C: when C is white, every white pixel of the layer; otherwise the
// pixels of colour C inside the 4-connected area of non-white pixels around
// p (other colours join the area, white bounds it). Works in its own scratch
// mask; the layer is only read. A point outside the layer gives an empty mask.
PixelMask AutoSelectMask(const platform::imaging::Bitmap& layer, QPoint p);

// A floating picture's display rectangle pushed back into the display
// rectangle: per axis, a picture lying before the start moves to the start;
// else one passing the end moves back until its end lies there (so one
// larger than the display rectangle ends at the start only when it lay
// before it).
QRectF PushBack(const QRectF& picture, const QRectF& display);

// The outline of a region over its bounding box `box` (pixels of the
// region with a 4-neighbour outside it), as an image of the box's size:
// outline pixels alternate black and white, the rest is transparent.
// With `around` the outline runs just outside the region instead (pixels
// outside it with one of their eight neighbours in it), over the box grown
// by a pixel on each side, and the image has that grown box's size: the
// frame of a placed text, which keeps off every pixel of its glyphs.
QImage OutlineImage(const platform::imaging::Region& region, QRect box, bool around = false);
// The same picture with its white pixels transparent (how the floating
// picture is shown over the layers), limited to its region when it has one.
QImage FloatImage(const platform::imaging::Bitmap& piece);

// Where a transformed piece of size `size` comes to rest when it keeps the
// centre of the old bounding box `box`: in single precision, fractions kept
// (an odd width turned a quarter gives a half-pixel left edge).
QPointF CentredTopLeft(const QRect& box, QSize size);
// The whole pixel a fractional top-left position is laid at (halves to even).
QPoint LaidAt(QPointF topLeft);

// Number of pixels inside a mask.
int MaskCount(const PixelMask& mask);

}  // namespace paint
