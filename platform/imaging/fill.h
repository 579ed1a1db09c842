// Area fills of the paint program: the gradations of the 18 style numbers,
// a tiled pattern, and the 50 % translucency of the "半透明" kinds.
//
// Each gradation runs from colour `from` (t = 0) to colour `to` (t = 1), per
// channel from + (to - from) x t rounded to the nearest, with t measured from
// pixel centres over the w x h area:
//   1000  left to right          1002  top to bottom
//   1004  right to left          1006  bottom to top
//   1008  top-left to bottom-right   1010  bottom-right to top-left
//   1012  top-right to bottom-left   1014  bottom-left to top-right
//   2000, 2001, 2002, 2003  from the top-left, top-right, bottom-right,
//         bottom-left corner out to the opposite corner (circular about it)
//   3000  circular: `from` at the centre, `to` at the corners
//   4000  elliptic: as 3000 with the ellipse following the area's shape
//   5000  pointed from the four edges: `to` on the edges, `from` in the
//         middle, rectangular rings
//   5002  pointed from the four edges, diamond rings (`from` at the centre)
//   5004  pointed from the top and bottom edges to the middle line
//   5006  pointed from the left and right edges to the middle line
// Any other number draws as 1000.
#pragma once

#include <QtGui/QImage>

namespace platform::imaging {

// The 18 style numbers, in the order the gradation chooser shows them.
inline constexpr int GradientStyles[18] = {1002, 1000, 1004, 1006, 1008, 1010, 1012, 1014, 2000,
                                           2001, 2002, 2003, 3000, 4000, 5000, 5002, 5004, 5006};

// The gradation picture (Format_RGB32) of a style. The centre-symmetric
// styles (3000, 4000, 5000, 5002) work out one quarter and mirror it;
// everyPixel works out every pixel on its own, as a check of the former.
QImage GradientFill(QSize size, QRgb from, QRgb to, int style, bool everyPixel = false);
// The tile repeated from the top-left corner over the area.
QImage PatternFill(QSize size, const QImage& tile);
// `colour` laid at 50 % over `beneath` (per channel the mean, rounded down).
QRgb Translucent(QRgb colour, QRgb beneath);

}  // namespace platform::imaging
