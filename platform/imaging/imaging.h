// Raster helpers over QImage for laying pictures over a drawing: loading at
// 24 bits per pixel, quarter-turn rotation, fitting into a box, resizing, the
// bounds of the pixels that are not of a given colour, and combining one
// image into another through a transparent colour.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>

namespace platform::imaging {

inline constexpr QRgb White = 0xFFFFFFFF;

// Loads a picture file (BMP, PNG, JPEG, TIFF ...) as 24 bits per pixel,
// through LoadPicture (a file cut short: the missing part in
// MissingPartColour). False (out left empty) when the file is missing or not
// a picture.
bool Load24(const QString& path, QImage& out);

// Turns a picture clockwise by a multiple of 90 degrees, the angle given in
// hundredths of a degree (9000, 18000, 27000; other angles leave it as it
// is). With enlarge the result takes the turned size; without it keeps the
// original size, centred, with the uncovered pixels in fill.
QImage Rotate(const QImage& picture, int hundredthsOfDegree, bool enlarge, QRgb fill = White);

// The size at which a picture is shown inside a box: scaled to touch the box
// in one direction, keeping its aspect ratio (an empty size for an empty box
// or picture).
QSize FitInside(const QSize& picture, const QSize& box);

// The picture scaled to exactly that size (nearest pixel).
QImage Resized(const QImage& picture, const QSize& size);

// Bounds of the pixels that are not of colour c (an empty rect when none).
QRect RegionNotOfColour(const QImage& image, QRgb c);

// Copies the pixels of src that are not of colour transparent into dest with
// src's top-left corner at `at`; pixels outside dest are dropped. Returns the
// number of pixels copied.
int CombineTransparent(QImage& dest, const QPoint& at, const QImage& src, QRgb transparent = White);

}  // namespace platform::imaging
