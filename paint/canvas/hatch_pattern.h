#pragma once
// The seven hatch patterns, free of windows: the lines that join division
// points on the edges of the hatching frame's four corners. HachSet draws
// them on the work surface; tests call HatchLines directly.
#include "platform/imaging/bitmap.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <array>
#include <vector>

namespace paint {

// One line of a pattern, from its first point to its second, in the frame's
// units (display twips), single precision as the line drawing takes them.
struct HatchLine {
    float x1, y1, x2, y2;
};

// The frame's corners P0 top left, P1 top right, P2 bottom right, P3 bottom
// left as created.
using HatchFrame = std::array<QPointF, 4>;

// The largest line count a box may give; a count outside 0..HatchMaxCount
// (a minus sign, or a number with an exponent) draws nothing in its
// direction, so no point list is ever indexed outside its range.
constexpr double HatchMaxCount = 999;

// The count of a box: the number at the start of its text (0 when none).
double HatchCount(const QString& boxText);

// The lines of pattern `kind` (0 horizontal, 1 vertical, 2 grid, 3 brick
// bond, 4 diagonals falling right, 5 falling left, 6 both) for h horizontal
// and v vertical lines, in drawing order. Any other kind gives no lines.
std::vector<HatchLine> HatchLines(int kind, const HatchFrame& frame, double h, double v);

// ---- The hatching frame's mouse rules (display twips) ------------------------
// The frame made with no region: corners (30, 30), (2000, 30), (2000, 2000),
// (30, 2000).
HatchFrame DefaultHatchFrame();
// What a left press takes (PlaceGrip): 1..4 corner 0..3 when within 100
// twips in x and in y (strict), tried 0, 2, 1, 3; 5 inside the frame's
// bounding box; 0 nothing. `pointer` gets the display pointer for it: 8, 6,
// 5 or 2 (cross-hair).
int HatchGripAt(const HatchFrame& frame, float x, float y, int* pointer = nullptr);
// One drag step of `grip` to (x, y): each corner coordinate tested and set
// on its own; grip 5 moves the frame by the step from (bandX, bandY), which
// then follow the mouse. Grip 0 changes nothing.
void HatchDrag(HatchFrame& frame, int grip, float x, float y, float& bandX, float& bandY);

// The commit of a hatching into a bitmap: the frame (corners in bitmap
// pixels) outlined at 2 × width when `outline`, and the pattern at width
// (0 the thinnest line), in `colour`, without antialiasing. Every pixel is
// clipped to the frame's quadrilateral and, when the bitmap has a region,
// to that region, so the paste that takes every non-white pixel of the work
// surface takes only the hatching inside both.
void DrawHatch(platform::imaging::Bitmap& target, const HatchFrame& pixels, int kind, double h, double v,
               QRgb colour, int width, bool outline);

}  // namespace paint
