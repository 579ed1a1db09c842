#pragma once
// The placement frame of a part (or of a picture pasted from the clipboard)
// on the canvas: its grips, the handle drag steps and the size the part
// takes at the release. All positions are display twips, single precision,
// as the mouse handlers deliver them.

#include <QtCore/QRectF>
#include <QtCore/QSize>

#include <array>

namespace paint {

// Left, top, width and height of the frame (PlaceFrameX/Y elements 0 and 1).
struct PartFrame {
    float left = 0, top = 0, width = 0, height = 0;
};

// Grips of a press (PlaceGrip): 1 top-left, 2 bottom-right, 3 top-right,
// 4 bottom-left, 5 top, 6 bottom, 7 left, 8 right handle, 9 inside (move),
// 10 outside. A handle point is near within 100 twips in x and in y
// (strict); the points are tried in grip order and the first near one wins.
// The inside zone keeps 100 twips (strict) off every edge, so a frame of 200
// twips or less in either direction has none. `pointer` gets the display
// pointer shape: 8, 6, 7, 9 for the handles, 5 inside, 2 outside.
int PartGripAt(const PartFrame& frame, float x, float y, int* pointer = nullptr);

// One drag step (dx, dy) of handle `grip` 1..8. Corners keep the frame's
// proportion H/W and follow only dx, the opposite corner staying put; edge
// handles change one dimension. A step that would leave the width or the
// height at zero or below is refused and changes nothing. Returns whether
// the step was applied; other grips change nothing.
bool PartDragStep(PartFrame& frame, int grip, float dx, float dy);

// The rectangle outlines BuhinDsp draws, in order: the frame (10 twips in at
// the left and top), then the eight 100 x 100 handles top-left, bottom-left,
// top-right, bottom-right, top, bottom, left, right.
std::array<QRectF, 9> PartFrameOutlines(const PartFrame& frame);

// The part's size in picture pixels at the release: width / zx / t and
// height / zy / t, each rounded half to even, at least 1 x 1 (t twips per
// display pixel, zx and zy the display's zoom factors).
QSize PartPixelSize(const PartFrame& frame, double zx, double zy, double twipsPerPixel);

}  // namespace paint
